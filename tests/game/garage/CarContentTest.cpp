// The shipped car content: every model the garage can name loads, and says what it is.
#include "engine/assets/AssetRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderComponentTypes.h"
#include "engine/ui/Text3D.h"
#include "engine/ui/UiComponentTypes.h"
#include "game/garage/CarInfo.h"
#include "game/garage/GarageComponentTypes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using engine::AssetRegistry;
using engine::GameObject;
using engine::Json;

namespace {

class CarContent : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterRenderComponentTypes();
        engine::RegisterUiComponentTypes();
        RegisterGarageComponentTypes();
    }
    static GameObject* Load(const std::string& name) { return AssetRegistry::Default().Instantiate(name); }
    static bool Uses(GameObject* o, const std::string& material) {
        auto m = engine::MaterialLibrary::Get(material);
        for (auto* r : o->GetComponentsInChildren<engine::MeshRenderer>(true))
            for (auto& used : r->materials)
                if (used == m) return true;
        return false;
    }
    engine::Engine engine;
};

TEST_F(CarContent, EveryCarCodeHasAModelWithItsCarInfo) {
    std::set<std::string> names;
    for (int code = 0; code <= 38; ++code) {
        SCOPED_TRACE(code);
        GameObject* car = Load("Cars/" + std::to_string(code));
        ASSERT_TRUE(car);
        names.insert(car->Name());
        const CarInfo* info = car->GetComponent<CarInfo>();
        ASSERT_TRUE(info);
        // Special cars 22 and up have a fixed look; the ordinary ones take the shared paint and tint.
        EXPECT_EQ(info->isSpecialCar, code >= 22);
        EXPECT_EQ(Uses(car, "CarBody"), code < 22);
        EXPECT_EQ(Uses(car, "CarWindow"), code < 22);
        EXPECT_EQ(info->isMotorcycle, code == 38);
        EXPECT_EQ(bool(info->TruckTrailer), code == 37);
        EXPECT_EQ(bool(info->LimousinePassanger), code == 36);
        if (code == 36) {
            EXPECT_FALSE(info->LimousinePassanger->ActiveSelf()); // shown by the limousine mission
        }
        EXPECT_TRUE(info->PlatePosition && info->SpoilerPosition && info->FlameParent);
        EXPECT_TRUE(info->ExhaustFlame && !info->ExhaustFlame->ActiveSelf());
        EXPECT_TRUE(info->NitroFlame && !info->NitroFlame->ActiveSelf());
        // Braking swaps the tail-light mesh's material between the two.
        ASSERT_TRUE(info->CarLightMesh && info->LightNormal && info->LightBrake);
        EXPECT_EQ(info->CarLightMesh->SharedMaterial(), info->LightNormal);
        EXPECT_NE(info->LightNormal, info->LightBrake);
        // Wheels: left at -x, front at +z, a sensible size.
        EXPECT_LT(info->FLWheelPosition.x, 0.0f);
        EXPECT_GT(info->FRWheelPosition.x, 0.0f);
        EXPECT_GT(info->FLWheelPosition.z, info->RLWheelPosition.z);
        EXPECT_EQ(info->FLWheelPosition.z, info->FRWheelPosition.z);
        // Wheel radii of 0.3 to 0.55 m on the rig's 0.34 m wheels; a chassis at least half the rig's.
        EXPECT_GT(info->WheelScale.y, 0.85f);
        EXPECT_LT(info->WheelScale.y, 1.65f);
        EXPECT_GT(info->CarColliderScale.z, 0.45f);
    }
    EXPECT_EQ(names.size(), 39u); // 39 different models
}

TEST_F(CarContent, WheelsSpoilersSkinsAndUnderglowLoad) {
    const Json* items = AssetRegistry::Default().LoadResourceJson("CarParts/Items");
    ASSERT_TRUE(items);
    const int wheels = (*items)["wheels"], spoilers = (*items)["spoilers"], skins = (*items)["skins"], neons = (*items)["neons"];
    EXPECT_GE(wheels, 54);
    EXPECT_GE(spoilers, 16); // with 0, no spoiler
    EXPECT_GE(skins, 10);
    EXPECT_GE(neons, 8);
    std::set<int> premium((*items)["premiumWheels"].begin(), (*items)["premiumWheels"].end());
    EXPECT_FALSE(premium.empty());
    for (int i = 0; i < wheels; ++i) {
        SCOPED_TRACE("wheel " + std::to_string(i));
        GameObject* w = Load("Wheels/" + std::to_string(i));
        ASSERT_TRUE(w);
        // Premium wheels keep their own finish: the rim colour does not reach them.
        EXPECT_EQ(Uses(w, "WheelPaint"), premium.count(i) == 0);
    }
    EXPECT_FALSE(Load("Wheels/" + std::to_string(wheels)));
    for (int i = 0; i + 1 < spoilers; ++i) {
        SCOPED_TRACE("spoiler " + std::to_string(i));
        GameObject* s = Load("Spoiler/" + std::to_string(i));
        ASSERT_TRUE(s);
        EXPECT_TRUE(Uses(s, "SpoilerPaint"));
    }
    EXPECT_FALSE(Load("Spoiler/" + std::to_string(spoilers - 1)));
    for (int i = 0; i < skins; ++i) EXPECT_TRUE(engine::MaterialLibrary::GetTexture("Skins/" + std::to_string(i))) << i;
    for (int i = 0; i < neons; ++i) EXPECT_TRUE(Load("Neon/" + std::to_string(i))) << i;
    GameObject* plate = Load("CarParts/Plate");
    ASSERT_TRUE(plate);
    EXPECT_TRUE(plate->GetComponentInChildren<engine::Text3D>());
}

TEST_F(CarContent, ThePaletteAndTheCamberPresets) {
    const Json* data = AssetRegistry::Default().LoadResourceJson("CarParts/Appearance");
    ASSERT_TRUE(data);
    const Json& palette = (*data)["CarBodyColor"];
    // The first-run profile uses colours up to 10; 8 lies under skins, 9 is the window tint.
    ASSERT_GE(palette.size(), 11u);
    EXPECT_GT(palette[8][0].get<float>(), 0.9f);
    EXPECT_LT(palette[9][0].get<float>(), 0.15f);
    const Json expected = Json::parse("[[0,0],[0,8],[0,18],[8,0],[8,8],[8,18],[18,0],[18,8],[18,18]]");
    EXPECT_EQ((*data)["CamberPresets"], expected);
    const Json* items = AssetRegistry::Default().LoadResourceJson("CarParts/Items");
    EXPECT_EQ((*items)["colors"].get<size_t>(), palette.size());
    EXPECT_EQ((*items)["neons"].get<size_t>(), (*data)["NeonObj"].size());
}

} // namespace
