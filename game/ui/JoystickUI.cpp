/*
 * Turns one finger's drag into a stick value and reports it through joystickHareketEvent. StartHS
 * picks the object that receives touches and hooks three pointer handlers to it; touch-down fixes
 * the centre, dragging runs JoystickDegeriniHesapla, and release returns the knob and reports
 * zero. The flag joystickeDokunuluyor and the stored pointer id tie these handlers to a single
 * finger. AwakeHS must run before StartHS, because it finds the transforms that the rest uses.
 */
#include "game/ui/JoystickUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventTrigger.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

using engine::Vec2;
using engine::Vec3;

// Keeps the radius, its inverse and its square in step: 128 gives 0.0078125 and 16384. The value
// must not be 0. Writing _hareketAlaniYaricapDeger directly leaves the other two stale until
// StartHS runs.
void JoystickUI::hareketAlaniYaricap(float value) {
    _hareketAlaniYaricapDeger = value;
    _1BoluHareketAlaniYaricap = 1.0f / value;
    hareketAlaniYaricapKaresi = value * value;
}

void JoystickUI::AwakeHS() {
    if (!joystickImage) {
        engine::Log::Error("Joystick scriptine joystick Image'ını değer olarak vermelisin!");
        // Without a knob image the transforms stay unset; StartHS and Update test for the image
        // again and do nothing.
        return;
    }
    joystickImageTR = joystickImage->GetComponent<engine::RectTransform>();
    if (joystickArkaplanImage) joystickArkaplanImageTR = joystickArkaplanImage->GetComponent<engine::RectTransform>();
    if (dinamikKonumlandir) {
        gorunurluk = 0.0f;
        SetAlpha(0.0f);
    }
}

void JoystickUI::StartHS() {
    if (!joystickImage) return;
    joystickImageTR->transform().SetLocalPosition(Vec3(0.0f));
    // Passing the field through the setter brings the inverse and the square up to date with a
    // radius set before start.
    hareketAlaniYaricap(_hareketAlaniYaricapDeger);
    parmakDeltaPosition = arkaplanDeltaPosition = merkezNoktasi = Vec3(0.0f);
    _sonucDeger = Vec2(0.0f);
    // The ring must not catch touches meant for the knob or the touch area.
    if (joystickArkaplanImage) joystickArkaplanImage->raycastTarget = false;

    engine::GameObject* touchTarget = nullptr;
    if (dinamikKonumlandir) {
        joystickImage->raycastTarget = false;
        if (joystickArkaplanImageTR)
            arkaplanDeltaPosition = joystickArkaplanImageTR->transform().Position() - joystickImageTR->transform().Position();
        if (!dinamikJoystickHareketAlani) dinamikJoystickHareketAlani = CreateTouchArea();
        engine::GameObject& area = dinamikJoystickHareketAlani->gameObject();
        auto* image = area.GetComponent<engine::Image>();
        if (!image) image = area.AddComponent<engine::Image>();
        image->sprite = joystickImage->sprite;
        // Fully transparent, yet still a raycast target: the area is invisible but receives the
        // finger.
        image->color = engine::Vec4(0.0f);
        image->raycastTarget = true;
        touchTarget = &area;
    } else {
        joystickImage->raycastTarget = true;
        merkezNoktasi = joystickImageTR->transform().Position();
        touchTarget = &joystickImage->gameObject();
    }
    auto* trigger = touchTarget->GetComponent<engine::PointerEventTrigger>();
    if (!trigger) trigger = touchTarget->AddComponent<engine::PointerEventTrigger>();
    EventSisteminiHazirla(*trigger);
}

// Covers the whole canvas, behind everything else on it.
engine::RectTransform* JoystickUI::CreateTouchArea() {
    engine::GameObject* area = engine::GameObject::Create("Dinamik Joystick Hareket Alani");
    auto* rect = area->AddComponent<engine::RectTransform>();
    area->AddComponent<engine::Image>();
    // The parent is set before the sibling order, because being first has meaning just among the
    // children of that parent.
    if (auto* canvas = joystickImage->GetComponentInParent<engine::Canvas>()) area->transform().SetParent(&canvas->transform(), false);
    area->transform().SetAsFirstSibling();
    // Anchors from corner to corner with a size delta of zero make the area follow the canvas
    // size.
    rect->SetAnchors(Vec2(0.0f), Vec2(1.0f));
    rect->SetSizeDelta(Vec2(0.0f));
    rect->SetAnchoredPosition(Vec2(0.0f));
    return rect;
}

void JoystickUI::EventSisteminiHazirla(engine::PointerEventTrigger& eventTrigger) {
    // The trigger may sit on a different object, such as the touch area, so the reference to the
    // joystick is tested before it is used.
    engine::Ref<JoystickUI> self(this);
    auto handler = [self](void (JoystickUI::*f)(const engine::PointerEventData&)) {
        return [self, f](const engine::PointerEventData& data) {
            if (self) (self.get()->*f)(data);
        };
    };
    eventTrigger.Add(engine::PointerEventType::Down, handler(&JoystickUI::ParmakDokundu));
    eventTrigger.Add(engine::PointerEventType::Up, handler(&JoystickUI::ParmakKalkti));
    eventTrigger.Add(engine::PointerEventType::Drag, handler(&JoystickUI::ParmakSuruklendi));
}

void JoystickUI::ParmakDokundu(const engine::PointerEventData& eventData) {
    if (joystickeDokunuluyor) return; // a second finger never takes over
    joystickeDokunuluyor = true;
    joystickeDokunanParmakID = eventData.pointerId;
    if (dinamikKonumlandir) {
        // A zero offset keeps a dynamic knob exactly under the finger.
        parmakDeltaPosition = Vec3(0.0f);
        merkezNoktasi = Vec3(eventData.position, 0.0f);
        // The ring first: the knob may be its child.
        if (joystickArkaplanImageTR) joystickArkaplanImageTR->transform().SetPosition(merkezNoktasi + arkaplanDeltaPosition);
        joystickImageTR->transform().SetPosition(merkezNoktasi);
    } else {
        // The idle knob sits at home: its place now is the centre, whatever the layout did since
        // start. Dragging keeps the knob's offset from the finger, so the knob does not jump.
        Vec3 knob = joystickImageTR->transform().Position();
        merkezNoktasi = knob;
        // With the knob at (200, 200) and the finger at (210, 195) the offset is (-10, 5).
        // Dragging to (274, 195) then puts the knob at (264, 200), half of a 128 radius to the
        // right. Keeping the knob's z makes the later difference from the centre flat.
        parmakDeltaPosition = Vec3(knob.x - eventData.position.x, knob.y - eventData.position.y, knob.z);
    }
}

void JoystickUI::ParmakSuruklendi(const engine::PointerEventData& eventData) {
    if (!joystickeDokunuluyor || eventData.pointerId != joystickeDokunanParmakID) return;
    JoystickDegeriniHesapla(Vec3(eventData.position.x + parmakDeltaPosition.x, eventData.position.y + parmakDeltaPosition.y,
                                 parmakDeltaPosition.z));
}

void JoystickUI::JoystickDegeriniHesapla(Vec3 parmakKonum) {
    Vec3 d = parmakKonum - merkezNoktasi;
    // The locked axis is dropped before the length is measured, so sideways drift does not use up
    // the range. With x alone, a drag of (100, 200) gives 100 / 128, about 0.78.
    if (hareketEkseni == HareketModu::SadeceX) d.y = 0.0f;
    if (hareketEkseni == HareketModu::SadeceY) d.x = 0.0f;
    // Inside the circle costs one comparison; the root is taken only outside it.
    if (glm::dot(d, d) > hareketAlaniYaricapKaresi) {
        float length = glm::length(d);
        // At radius 128 a drag of (300, 400) has length 500 and becomes (76.8, 102.4), which gives
        // the value (0.6, 0.8). The small limit avoids dividing by a length near zero.
        d = length > 1e-5f ? d * (_hareketAlaniYaricapDeger / length) : Vec3(0.0f);
    }
    joystickImageTR->transform().SetPosition(merkezNoktasi + d);
    _sonucDeger = Vec2(d.x, d.y) * _1BoluHareketAlaniYaricap;
    joystickHareketEvent.Invoke(_sonucDeger);
}

void JoystickUI::ParmakKalkti(const engine::PointerEventData& eventData) {
    // Lifting another finger must not release the stick.
    if (!joystickeDokunuluyor || eventData.pointerId != joystickeDokunanParmakID) return;
    ParmakKalktiCustom();
}

void JoystickUI::ParmakKalktiCustom() {
    joystickeDokunuluyor = false;
    _sonucDeger = Vec2(0.0f);
    if (joystickImageTR) joystickImageTR->transform().SetLocalPosition(Vec3(0.0f));
    // Zero is reported even if no finger was down, so listeners do not keep the last value when
    // the stick is disabled. The null test above covers a stick whose knob was not set.
    joystickHareketEvent.Invoke(_sonucDeger);
}

void JoystickUI::Update() {
    if (!dinamikKonumlandir || !joystickImage) return;
    // A full fade in or out takes a quarter of a second, and one that is reversed midway continues
    // from the alpha it has reached.
    float step = engine::Time::deltaTime() * 4.0f;
    gorunurluk = std::clamp(gorunurluk + (joystickeDokunuluyor ? step : -step), 0.0f, 1.0f);
    SetAlpha(gorunurluk);
}

void JoystickUI::SetAlpha(float alpha) {
    // The knob image must exist here; both callers have checked it.
    joystickImage->color.a = alpha;
    if (joystickArkaplanImage) joystickArkaplanImage->color.a = alpha;
}
