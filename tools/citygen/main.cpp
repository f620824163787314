// citygen: writes the city under assets/city/ from a seed and a few parameters.
//   citygen --out DIR [--params FILE]
#include "tools/citygen/CityGenerator.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

int Usage() {
    std::fprintf(stderr, "usage: citygen --out DIR [--params FILE]\n"
                         "  writes city.json, navmesh.bin, map.png, missions.json and params.json into DIR;\n"
                         "  the parameters default to %s/city/params.json\n",
                 CITYDRIVE_ASSETS_DIR);
    // Wrong usage exits with 2, a failed run with 1.
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    std::string out, paramsPath = std::string(CITYDRIVE_ASSETS_DIR) + "/city/params.json";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option given last without its value fails this test and ends in the usage text, like
        // an unknown argument.
        if ((arg == "--out" || arg == "--params") && i + 1 < argc)
            (arg == "--out" ? out : paramsPath) = argv[++i];
        else
            return Usage();
    }
    if (out.empty()) return Usage();

    CityParams params;
    std::string error;
    if (!ReadCityParams(paramsPath, params, error)) {
        std::fprintf(stderr, "citygen: %s\n", error.c_str());
        return 1;
    }
    std::vector<GeneratedFile> files;
    // Nothing is written until the whole city has been generated, so a failure here leaves the
    // files of an earlier run as they were.
    if (!GenerateCity(params, files, error)) {
        std::fprintf(stderr, "citygen: %s\n", error.c_str());
        return 1;
    }
    std::error_code failure;
    // The error code is not examined: a folder that could not be made shows up below as a file
    // that cannot be written.
    std::filesystem::create_directories(out, failure);
    for (const GeneratedFile& file : files) {
        const std::filesystem::path path = std::filesystem::path(out) / file.name;
        std::ofstream stream(path, std::ios::binary | std::ios::trunc);
        stream.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
        // A stream that failed to open arrives here too, since writing to it fails. Files written
        // before the failing one stay in place.
        if (!stream) {
            std::fprintf(stderr, "citygen: %s: cannot be written\n", path.string().c_str());
            return 1;
        }
        std::printf("%s: %zu bytes\n", path.string().c_str(), file.bytes.size());
    }
    return 0;
}
