/*
 * Ties component names used in content to C++ types, each with a reader that fills the component's
 * fields. Packages with a registration function of their own are called from
 * RegisterSceneComponentTypes; the remaining components registered here sit in the three local
 * functions. No component is created here: the registry is handed the readers, for use when
 * content naming a type is loaded. Scene builders therefore register before they load a layout, as
 * BuildStartScene does ahead of the splash.
 */
#include "game/scene/SceneComponentTypes.h"

#include "engine/animation/AnimationComponentTypes.h"
#include "engine/assets/ComponentTypes.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/physics/PhysicsComponentTypes.h"
#include "engine/physics/RigidBody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/OrbitCamera.h"
#include "engine/render/RenderComponentTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiComponentTypes.h"
#include "game/garage/GarageComponentTypes.h"
#include "game/localization/LocalizationComponentTypes.h"
#include "game/missions/HelicopterControl.h"
#include "game/missions/HelicopterPlayerControl.h"
#include "game/missions/MissionComponentTypes.h"
#include "game/scene/BankedTrack.h"
#include "game/scene/DriveHud.h"
#include "game/scene/Repeat.h"
#include "game/ui/AppearAnimation.h"
#include "game/ui/FollowCamera.h"
#include "game/ui/JoystickUI.h"
#include "game/ui/JustRotate.h"
#include "game/ui/MobileControlForCameraRig.h"
#include "game/ui/buttonScaleAnim.h"
#include "game/ui/ShowHide.h"
#include "game/ui/MapDestination.h"
#include "game/ui/MessagesControl.h"
#include "game/ui/NavigationDebugger.h"
#include "game/vehicle/CarComponentTypes.h"
#include "game/world/TrafficComponentTypes.h"
#include "game/world/WorldComponentTypes.h"

using engine::ComponentTypes;
using engine::FieldReader;

namespace {

// The strings are the names content files use, separate from the C++ members beside them: renaming
// a member leaves content valid, while changing a string makes files with the old key miss it. The
// lambdas capture nothing, so they can run long after this function has returned.
void RegisterTestGroundParts() {
    ComponentTypes::Register<Repeat>("Repeat", [](Repeat& r, FieldReader& f) {
        // Counts the first child too, so 5 adds four copies and 1 or less adds none. Repeat reads
        // both fields once, in Awake, so they have to be filled before it wakes.
        f.Read("count", r.count);
        f.Read("step", r.step);
    });
    ComponentTypes::Register<BankedTrack>("BankedTrack", [](BankedTrack& t, FieldReader& f) {
        f.Read("innerRadius", t.innerRadius);
        f.Read("width", t.width);
        f.Read("bankAngle", t.bankAngle);
        f.Read("arc", t.arc);
        f.Read("blendArc", t.blendArc);
        f.Read("segments", t.segments);
    });
    // The two panels go through Read, the texts, the fill and the slider through ReadRef; the call
    // has to suit the member's type, so check it when a field changes type.
    ComponentTypes::Register<DriveHud>("DriveHud", [](DriveHud& h, FieldReader& f) {
        f.ReadRef("speedText", h.speedText);
        f.ReadRef("gearText", h.gearText);
        f.ReadRef("nitroFill", h.nitroFill);
        f.Read("panel", h.panel);
        f.Read("driftPanel", h.driftPanel);
        f.ReadRef("driftText", h.driftText);
        f.ReadRef("driftXText", h.driftXText);
        f.ReadRef("coinText", h.coinText);
        f.ReadRef("levelText", h.levelText);
        f.ReadRef("driftSlider", h.driftSlider);
    });
}

void RegisterGarageParts() {
    // Only fields listed in a reader are filled by it; a new member of the component keeps its C++
    // default until it gets a line here.
    ComponentTypes::Register<engine::OrbitCamera>("OrbitCamera", [](engine::OrbitCamera& o, FieldReader& r) {
        r.Read("target", o.target);
        r.Read("pivot", o.pivot);
        r.Read("distance", o.distance);
        r.Read("pitch", o.pitch);
        r.Read("minPitch", o.minPitch);
        r.Read("maxPitch", o.maxPitch);
        r.Read("autoRotateSpeed", o.autoRotateSpeed);
        r.Read("dragDegreesPerPixel", o.dragDegreesPerPixel);
        r.Read("resumeAfterSeconds", o.resumeAfterSeconds);
        r.Read("easeSeconds", o.easeSeconds);
    });
    ComponentTypes::Register<JustRotate>("JustRotate", [](JustRotate& j, FieldReader& r) {
        r.Read("canRotate", j.canRotate);
        r.Read("speed", j.speed);
    });
    // Keys repeat the members' spelling, capitals included, so the mix of HalfDoze here and
    // canRotate above is what content has to write.
    ComponentTypes::Register<buttonScaleAnim>("buttonScaleAnim", [](buttonScaleAnim& b, FieldReader& r) {
        r.Read("HalfDoze", b.HalfDoze);
        r.Read("RotateZ", b.RotateZ);
    });
    ComponentTypes::Register<MobileControlForCameraRig>("MobileControlForCameraRig", [](MobileControlForCameraRig& m, FieldReader& r) {
        r.Read("TouchSensitivity_x", m.TouchSensitivity_x);
        r.Read("TouchSensitivity_y", m.TouchSensitivity_y);
        r.ReadRef("Cfl", m.Cfl);
    });
    // No settings to read, but the entry is still needed for content to attach the component by
    // name.
    ComponentTypes::Register<ShowHide>("ShowHide", [](ShowHide&, FieldReader&) {});
    ComponentTypes::Register<MapDestination>("MapDestination", [](MapDestination& d, FieldReader& r) { r.Read("Destination", d.Destination); });
    ComponentTypes::Register<NavigationDebugger>("NavigationDebugger", [](NavigationDebugger& n, FieldReader& r) {
        r.ReadRef("LineMesh", n.LineMesh);
        r.Read("LineHeight", n.LineHeight);
    });
    ComponentTypes::Register<MessagesControl>("MessagesControl", [](MessagesControl& m, FieldReader& r) {
        r.ReadRef("MessagePanel", m.MessagePanel);
        r.ReadRef("MessageBoxes", m.MessageBoxes);
        r.Read("MessagesBackButton", m.MessagesBackButton);
        r.Read("NotificationText", m.NotificationText);
        r.Read("ContactName", m.ContactName);
        r.Read("ContactPicture", m.ContactPicture);
        r.Read("StoperMessageBox", m.StoperMessageBox);
    });
    ComponentTypes::Register<AppearAnimation>("AppearAnimation", [](AppearAnimation& a, FieldReader& r) {
        r.Read("duration", a.duration);
        r.Read("startScale", a.startScale);
        r.Read("offset", a.offset);
        r.Read("holdSeconds", a.holdSeconds);
        r.Read("fadeSeconds", a.fadeSeconds);
    });
    ComponentTypes::Register<FollowCamera>("FollowCamera", [](FollowCamera& f, FieldReader& r) {
        r.Read("viewportPoint", f.viewportPoint);
        r.Read("distance", f.distance);
    });
}

void RegisterHelicopterParts() {
    ComponentTypes::Register<JoystickUI>("JoystickUI", [](JoystickUI& j, FieldReader& r) {
        r.ReadRef("joystickImage", j.joystickImage);
        r.ReadRef("joystickArkaplanImage", j.joystickArkaplanImage);
        // The radius sits behind a getter and a setter, so it takes a detour through a local that
        // starts at the current value.
        float radius = j.hareketAlaniYaricap();
        r.Read("hareketAlaniYaricap", radius);
        // Written as a negated test so that NaN is refused along with 0 and negative numbers; the
        // check comes ahead of the setter.
        if (!(radius > 0.0f)) r.Fail("hareketAlaniYaricap", "the radius must be above 0");
        j.hareketAlaniYaricap(radius);
        // These three words are the ones mapped; a new HareketModu value needs its own pair here
        // before content can choose it.
        r.ReadEnum("hareketEkseni", j.hareketEkseni,
                   {{"XveY", JoystickUI::HareketModu::XveY}, {"SadeceX", JoystickUI::HareketModu::SadeceX},
                    {"SadeceY", JoystickUI::HareketModu::SadeceY}});
        r.Read("dinamikKonumlandir", j.dinamikKonumlandir);
        r.ReadRef("dinamikJoystickHareketAlani", j.dinamikJoystickHareketAlani);
    });
    ComponentTypes::Register<HelicopterPlayerControl>("HelicopterPlayerControl", [](HelicopterPlayerControl& h, FieldReader& r) {
        r.ReadRef("HelicopterBody", h.HelicopterBody);
        r.Read("EnginePower", h.EnginePower);
        r.Read("MainRotor", h.MainRotor);
        r.Read("TailRotor", h.TailRotor);
    });
    ComponentTypes::Register<HelicopterControl>("HelicopterControl", [](HelicopterControl& h, FieldReader& r) {
        r.Read("FollowSpeed", h.FollowSpeed);
        r.Read("LightHelicopter", h.LightHelicopter);
    });
}

} // namespace

// The three local groups sit among the package calls. One left out of this list would leave its
// types unregistered, since the unnamed namespace keeps other files from calling it.
void RegisterSceneComponentTypes() {
    engine::RegisterUiComponentTypes();
    engine::RegisterRenderComponentTypes();
    engine::RegisterPhysicsComponentTypes();
    engine::RegisterAnimationComponentTypes();
    RegisterCarComponentTypes();
    Vantrel::RegisterLocalizationComponentTypes();
    RegisterGarageComponentTypes();
    RegisterMissionComponentTypes();
    RegisterWorldComponentTypes();
    RegisterTestGroundParts();
    RegisterGarageParts();
    RegisterHelicopterParts();
    RegisterTrafficComponentTypes();
}
