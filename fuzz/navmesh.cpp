// The navigation mesh file (assets/city/navmesh.bin); a mesh that loads is also queried.
#include "FuzzSupport.h"

#include "engine/nav/NavMesh.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::string error;
    std::unique_ptr<engine::NavMesh> mesh = engine::NavMesh::FromFileData({data, data + size}, "navmesh.bin", error);
    if (!mesh) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    std::vector<glm::vec3> corners;
    mesh->CalculatePath({1, 0, 1}, {40, 0, 40}, corners);
    glm::vec3 onMesh;
    mesh->SamplePosition({10, 0, 10}, onMesh);
    return 0;
}
