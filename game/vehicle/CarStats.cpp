/*
 * Supplies car stats from two sides: one function reads a complete base set from JSON and throws
 * if anything is missing, the other adds the profile's upgrade levels to a base set without
 * changing it.
 */
#include "game/vehicle/CarStats.h"

#include "engine/assets/AssetRegistry.h"
#include "game/profile/ProfileKeys.h"
#include "game/profile/StoredValues.h"

#include <string>

CarStats CarStats::Default(std::string_view file) {
    const engine::Json* json = engine::AssetRegistry::Default().LoadJson(file);
    if (!json) throw engine::AssetError(std::string(file) + ": missing");
    CarStats stats;
    engine::FieldReader r(*json, std::string(file) + ": ");
    if (!r.Has("default")) r.Fail("default", "the stand-in car's stats are missing");
    r.ReadObject("default", [&](engine::FieldReader& s) {
        // A missing key has to fail here, since the stat would otherwise keep its initial 0.
        for (const char* key : {"speed", "brake", "handling", "nitro", "ecu"})
            if (!s.Has(key)) s.Fail(key, "every stat is needed");
        s.Read("speed", stats.speed);
        s.Read("brake", stats.brake);
        s.Read("handling", stats.handling);
        s.Read("nitro", stats.nitro);
        s.Read("ecu", stats.ecu);
    });
    r.Finish();
    return stats;
}

CarStats CarStats::Effective(const CarStats& base, int carCode) {
    // A base speed of 0.5 with speed level 3 gives 0.5 + 3 * 0.04 = 0.62.
    auto level = [&](const char* prefix) { return 0.04f * static_cast<float>(StoredUpgradeLevel(prefix, carCode)); };
    return {base.speed + level(ProfileKeys::CarSpeedLevel), base.brake + level(ProfileKeys::CarBrakeLevel),
            base.handling + level(ProfileKeys::CarHandlingLevel), base.nitro + level(ProfileKeys::CarNitroLevel),
            base.ecu + level(ProfileKeys::CarEcuLevel)};
}
