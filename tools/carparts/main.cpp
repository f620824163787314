// citydrive-carparts: writes the car content (models, wheels, spoilers, underglow, plate, skins,
// materials and the appearance data) into the asset folder's resources. Deterministic: the same
// program writes the same files.
//   citydrive-carparts [resources folder]   (default: the source tree's assets/resources)
#include "Cars.h"
#include "Materials.h"
#include "Parts.h"

#include <cstdio>
#include <exception>
#include <filesystem>

namespace fs = std::filesystem;
using namespace carparts;

int main(int argc, char** argv) {
    try {
        // An argument replaces the whole path, so it must name the resources folder itself, not
        // its parent.
        fs::path out = argc > 1 ? fs::path(argv[1]) : fs::path(CITYDRIVE_ASSETS_DIR) / "resources";
        auto json = [&](const std::string& name, const Json& j) { WriteJson(out / (name + ".json"), j); };
        auto png = [&](const std::string& name, const Picture& p) { WritePng(out / (name + ".png"), p.width, p.height, p.rgba); };

        std::vector<MaterialSpec> materials = AllMaterials();
        for (MaterialSpec& m : PartMaterials()) materials.push_back(std::move(m));
        // The loop keeps the returned temporary vector alive to its end, so its elements can be
        // moved out.
        for (MaterialSpec& m : TrafficMaterials()) materials.push_back(std::move(m));
        for (const MaterialSpec& m : materials) json("Materials/" + m.name, m.json);

        for (const CarSpec& car : Catalogue()) json("Cars/" + std::to_string(car.code), BuildModel(car));
        // These names already carry their Traffic/ folder, so no prefix is added.
        for (const TrafficModel& m : TrafficModels()) json(m.name, m.tree);
        // BuildWheel looks premium finishes up in a table of seven, so kWheelCount may be at most
        // kFirstPremiumWheel + 7. Add a finish there before raising the count.
        for (int i = 0; i < kWheelCount; ++i) json("Wheels/" + std::to_string(i), BuildWheel(i));
        // A spoiler index above 14 has no case in StyleOf and comes out in SpoilerStyle's default
        // shape.
        for (int i = 0; i < kSpoilerCount; ++i) json("Spoiler/" + std::to_string(i), BuildSpoiler(i));
        for (int i = 0; i < kNeonCount; ++i) json("Neon/" + std::to_string(i), BuildNeon(i));
        json("CarParts/Plate", BuildPlate());
        json("CarParts/Appearance", AppearanceData());
        json("CarParts/Items", ItemsData());
        for (int i = 0; i < kSkinCount; ++i) png("Skins/" + std::to_string(i), BuildSkin(i));
        png("CarParts/NeonGlow", BuildNeonGlow());
        for (const auto& [name, picture] : BuildLiveries()) png(name, picture);
        std::printf("car parts written to %s\n", out.string().c_str());
        return 0;
    } catch (const std::exception& e) {
        // An exception ends the run with status 1, and the files written before it stay in the
        // folder.
        std::fprintf(stderr, "citydrive-carparts: %s\n", e.what());
        return 1;
    }
}
