/*
 * Animates the selected car's flames from two flags that other code sets. Each frame first shows
 * or hides the flame objects, then either grows and flickers them or shrinks them, with
 * ExhaustLerp deciding when a flame is short enough to hide. The nitro trail shares the flame
 * length, and the colour temperature follows its own slower value.
 */
#include "game/vehicle/ExhaustControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/render/ColorGrading.h"
#include "game/garage/CarAndUpgrades.h"
#include "game/garage/CarInfo.h"

#include <cmath>

engine::Ref<ExhaustControl> ExhaustControl::instance;

namespace {

void Show(engine::GameObject* o, bool shown) {
    if (o) o->SetActive(shown);
}

void SetLength(engine::GameObject* o, float length) {
    if (o) o->transform().SetLocalScale(engine::Vec3(1.0f, 1.0f, length));
}

} // namespace

void ExhaustControl::Awake() { engine::RegisterSingleInstance(instance, this); }

void ExhaustControl::Update() {
    CarAndUpgrades* garage = CarAndUpgrades::instance.get();
    CarInfo* car = garage ? garage->SelectedCarInfo.get() : nullptr;
    if (!car) return;
    using engine::Mathf::Lerp;
    const float dt = engine::Time::deltaTime();
    engine::GameObject* flames = car->FlameParent.get();
    // The length is read back from the flame's z scale, so growing and shrinking start from what
    // is on screen.
    const float length = flames ? flames->transform().LocalScale().z : 0.0f;

    if (NitroActive) {
        Show(car->NitroFlame.get(), true);
        Show(NitroTrailer.get(), true);
    } else if (ExhaustLerp < 0.1f) {
        Show(car->NitroFlame.get(), false);
        Show(NitroTrailer.get(), false);
        ExhaustLerp = 0.0f;
    }
    if (ExhaustActive) {
        Show(car->ExhaustFlame.get(), true);
    } else if (ExhaustLerp < 0.1f) {
        Show(car->ExhaustFlame.get(), false);
        ExhaustLerp = 0.0f;
    }

    if (NitroActive || ExhaustActive) {
        // Growth stops at 0.6 and the sine takes over, adding between 0.30 and 0.66 to the held
        // length.
        if (ExhaustLerp < 0.6f)
            ExhaustLerp = Lerp(length, 1.0f, dt * 22.0f);
        else
            ExhaustFlipEffect = std::sin(engine::Time::time() * 66.0f) * 0.18f + 0.48f;
        SetLength(flames, ExhaustLerp + ExhaustFlipEffect);
        SetLength(NitroTrailer.get(), ExhaustLerp + ExhaustFlipEffect);
        // A backfire without nitro leaves the warmth where it is; it cools only when both flags
        // are down.
        if (NitroActive) {
            CameraNitroEffect = Lerp(CameraNitroEffect, 4.0f, 2.0f * dt);
            if (ColorEffect) ColorEffect->temperature = CameraNitroEffect * -0.25f - 0.2f;
        }
        return;
    }
    ExhaustLerp = Lerp(length, 0.0f, dt * 22.0f);
    SetLength(flames, ExhaustLerp);
    CameraNitroEffect = Lerp(CameraNitroEffect, 0.0f, dt * 0.5f);
    if (ColorEffect) ColorEffect->temperature = CameraNitroEffect * -0.25f - 0.2f;
}
