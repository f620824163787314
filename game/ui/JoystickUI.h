#pragma once
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandler.h"

#include <functional>
#include <vector>

namespace engine {
class Image;
class PointerEventTrigger;
class RectTransform;
} // namespace engine

// An on-screen analogue stick: the knob is dragged inside a circle of the given radius and the
// value is the knob's offset over the radius, linear with no dead zone, saturating at the circle.
// A fixed stick is dragged from where the layout puts it; a dynamic one stays invisible until a
// finger touches its touch area, shows centred under the finger and fades out after release.
// Positions are screen pixels (a screen-space canvas), and so is the radius.
class JoystickUI : public engine::Component {
public:
    enum class HareketModu { XveY = 0, SadeceX = 1, SadeceY = 2 }; // axis lock

    // Listeners get every new value.
    struct JoystickEvent {
        std::vector<std::function<void(engine::Vec2)>> listeners;
        void Invoke(engine::Vec2 value) const {
            for (const auto& listener : listeners) listener(value);
        }
    };

    engine::Ref<engine::Image> joystickImage;           // the knob, required
    engine::Ref<engine::Image> joystickArkaplanImage;   // the background ring, optional
    engine::Ref<engine::RectTransform> joystickImageTR;
    engine::Ref<engine::RectTransform> joystickArkaplanImageTR;
    float _hareketAlaniYaricapDeger = 128.0f;
    HareketModu hareketEkseni = HareketModu::XveY;
    bool dinamikKonumlandir = false;
    engine::Ref<engine::RectTransform> dinamikJoystickHareketAlani; // created when missing
    bool joystickeDokunuluyor = false;
    int joystickeDokunanParmakID = -99;
    engine::Vec3 parmakDeltaPosition{0.0f};   // finger to knob centre, at touch-down
    engine::Vec3 arkaplanDeltaPosition{0.0f}; // knob to background, at start
    float _1BoluHareketAlaniYaricap = 1.0f / 128.0f;
    float hareketAlaniYaricapKaresi = 128.0f * 128.0f;
    engine::Vec3 merkezNoktasi{0.0f};
    float gorunurluk = 1.0f; // a dynamic stick's alpha
    JoystickEvent joystickHareketEvent;
    engine::Vec2 _sonucDeger{0.0f};

    float hareketAlaniYaricap() const { return _hareketAlaniYaricapDeger; }
    void hareketAlaniYaricap(float value);
    engine::Vec2 sonuc() const { return _sonucDeger; }

    void Awake() override { AwakeHS(); }
    void Start() override { StartHS(); }
    void Update() override;
    void OnDisable() override { ParmakKalktiCustom(); }

    void AwakeHS();
    void StartHS();
    void EventSisteminiHazirla(engine::PointerEventTrigger& eventTrigger);
    void ParmakDokundu(const engine::PointerEventData& eventData);
    void ParmakSuruklendi(const engine::PointerEventData& eventData);
    void ParmakKalkti(const engine::PointerEventData& eventData);
    void ParmakKalktiCustom(); // unconditional release, also on deactivation
    void JoystickDegeriniHesapla(engine::Vec3 parmakKonum);

private:
    void SetAlpha(float alpha);
    engine::RectTransform* CreateTouchArea();
};
