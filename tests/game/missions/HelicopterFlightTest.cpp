// The player's helicopter flown by its two sticks: the velocity each stick asks for, the height
// limits, walls that stop it, the rotors spinning up, and the autopilot's pilot flying it by the
// sticks over a building into a gate.
#include "engine/audio/AudioSource.h"
#include "engine/platform/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/physics/PhysicsScene.h"
#include "game/missions/HelicopterPilot.h"
#include "game/missions/HelicopterPlayerControl.h"
#include "game/world/CityData.h"
#include "game/ui/JoystickUI.h"

using namespace engine;

namespace {

// Flies a helicopter built from parts in a bare physics scene: a weightless rigid body with a box
// collider, its control, two joysticks, a rotor and a sound. The tests write stick values through
// Hold as a finger would, run fixed steps of 0.02 s, and read velocity, attitude, height and rotor
// speed back from the body and the control. The control smooths the sticks, so a test gives them
// time to settle before it measures a steady value. The last test hands the sticks to the pilot,
// which steers through the same two joysticks instead of moving the body.
class HelicopterFlight : public PhysicsScene {
protected:
    HelicopterFlight() {
        engine.AddSystem(std::make_unique<Input>());
        heli = GameObject::Create("HelicopterPlayer");
        heli->AddComponent<BoxCollider>()->SetSize({2.4f, 2.2f, 8.0f});
        body = heli->AddComponent<RigidBody>();
        body->SetMass(1500);
        // Without gravity the body keeps its height when the sticks are let go, so the velocities
        // measured come from the control alone.
        body->SetUseGravity(false);
        control = heli->AddComponent<HelicopterPlayerControl>();
        control->HelicopterBody = body;
        control->EnginePower = 20;
        control->LeftJoystick = Stick("Left");
        control->RightJoystick = Stick("Right");
        GameObject* mainRotor = GameObject::Create("MainRotor", &heli->transform());
        rotor = &mainRotor->transform();
        control->MainRotor = mainRotor;
        control->HelicopterSound = heli->AddComponent<AudioSource>();
        heli->transform().SetPosition({0, 60, 0});
        Steps(1); // everything started
    }
    JoystickUI* Stick(const char* name) {
        GameObject* holder = GameObject::Create(name);
        // Kept inactive while it is put together, so that the stick first becomes active with its
        // image already assigned.
        holder->SetActive(false);
        auto* stick = holder->AddComponent<JoystickUI>();
        GameObject* knob = GameObject::Create("Knob", &holder->transform());
        knob->AddComponent<RectTransform>();
        stick->joystickImage = knob->AddComponent<Image>();
        holder->SetActive(true);
        return stick;
    }
    // A finger holding each stick at these values (zero: let go).
    void Hold(Vec2 left, Vec2 right) {
        for (auto [stick, v] : {std::pair{control->LeftJoystick.get(), left}, std::pair{control->RightJoystick.get(), right}}) {
            // A zero value also clears the touched flag, so a centred stick counts as released,
            // not as held in the middle.
            stick->joystickeDokunuluyor = v != Vec2(0.0f);
            stick->_sonucDeger = v;
        }
    }
    // Adding a half rounds to the nearest step, so a quotient that lands just under 300 for 6 s
    // isn't cut down to 299.
    void Seconds(float s) { Steps(static_cast<int>(s / 0.02f + 0.5f)); }

    GameObject* heli = nullptr;
    RigidBody* body = nullptr;
    HelicopterPlayerControl* control = nullptr;
    Transform* rotor = nullptr;
};

} // namespace

TEST_F(HelicopterFlight, EachStickAsksForItsVelocityAlongTheHelicoptersOwnAxes) {
    struct Case {
        const char* what;
        Vec2 left, right;
        Vec3 local; // the velocity reached, in the helicopter's own axes
    };
    // The engine power is 20, so full throw gives 20 m/s forward or sideways and half throw gives
    // 10, while climbing and sinking reach only 10 at full throw.
    for (Case c : {Case{"full right stick up climbs at half the power", {0, 0}, {0, 1}, {0, 10, 0}},
                   Case{"full right stick down sinks", {0, 0}, {0, -1}, {0, -10, 0}},
                   Case{"full left stick forward flies along the nose", {0, 1}, {0, 0}, {0, 0, 20}},
                   Case{"half left stick back", {0, -0.5f}, {0, 0}, {0, 0, -10}},
                   Case{"right stick sideways slides right", {0, 0}, {1, 0}, {20, 0, 0}},
                   Case{"sticks let go: hover", {0, 0}, {0, 0}, {0, 0, 0}}}) {
        SCOPED_TRACE(c.what);
        // Each case starts level at 60 m. Six seconds at 10 m/s cover at most 60 m, so neither the
        // ground level nor the ceiling at 120 m cuts the climb or the descent short.
        heli->transform().SetPositionAndRotation({0, 60, 0}, Quat(1, 0, 0, 0));
        body->SetVelocity(Vec3(0.0f));
        Hold(c.left, c.right);
        // The smoothed sticks carry over from the case before, so the time must also be enough for
        // the old motion to die away, as in the hover case after the slide.
        Seconds(6);
        Transform& t = heli->transform();
        Vec3 v = body->Velocity();
        // The helicopter tilts as it flies, so the velocity is projected on its own axes; the
        // world axes would mix forward speed with climb.
        EXPECT_NEAR(glm::dot(v, t.Right()), c.local.x, 0.1f);
        EXPECT_NEAR(glm::dot(v, t.Up()), c.local.y, 0.1f);
        EXPECT_NEAR(glm::dot(v, t.Forward()), c.local.z, 0.1f);
        // The attitude follows the sticks: nose down going forward, rolled into a slide.
        Vec3 e = t.EulerAngles();
        // Euler angles are brought to the range around zero first, so that 352 compares as -8.
        auto signedAngle = [](float a) { return a > 180 ? a - 360 : a; };
        // Full throw tilts it by 8 degrees, so half stick back lifts the nose by 4.
        EXPECT_NEAR(signedAngle(e.x), 8 * c.left.y, 0.1f);
        EXPECT_NEAR(signedAngle(e.z), -8 * c.right.x, 0.1f);
    }
}

TEST_F(HelicopterFlight, TheLeftStickSidewaysTurnsTwoDegreesAFrameAtFullThrow) {
    heli->transform().SetPosition({0, 60, 0});
    Hold({1, 0}, {0, 0});
    Seconds(4); // the smoothed stick is at full throw by now
    float before = heli->transform().EulerAngles().y;
    Steps(5);
    // Adding 360 before the remainder keeps a turn across north right: from 355 to 5 the
    // difference is -350, which becomes 10.
    float turned = std::fmod(heli->transform().EulerAngles().y - before + 360.0f, 360.0f);
    // Five steps at 2 degrees each.
    EXPECT_NEAR(turned, 10.0f, 0.1f);
}

TEST_F(HelicopterFlight, ItStaysBetweenTheGroundLevelAndTheCeiling) {
    struct Case {
        float start, stick, lowest, highest;
    };
    for (Case c : {Case{115, 1, 115, 120}, Case{5, -1, 0, 5}}) {
        SCOPED_TRACE(c.start);
        heli->transform().SetPositionAndRotation({0, c.start, 0}, Quat(1, 0, 0, 0));
        body->SetVelocity(Vec3(0.0f));
        // Clears what is left of the climb in the first case. Otherwise the second would begin by
        // rising above its 5 m start and break its upper bound.
        control->RightJoystickValue = Vec2(0.0f);
        Hold({0, 0}, {0, c.stick});
        float lowest = 1e9f, highest = -1e9f;
        // 400 steps are 8 s, far longer than the 5 m to the limit needs, so the stick goes on
        // pushing against it for most of the run.
        for (int i = 0; i < 400; ++i) {
            Steps(1);
            lowest = std::min(lowest, heli->transform().Position().y);
            highest = std::max(highest, heli->transform().Position().y);
        }
        EXPECT_GE(lowest, c.lowest - 1e-3f);
        EXPECT_LE(highest, c.highest + 1e-3f);
        // Staying within the bounds is not enough, since a helicopter that never moved would do
        // that too.
        EXPECT_NEAR(c.stick > 0 ? highest : lowest, c.stick > 0 ? c.highest : c.lowest, 1e-3f) << "it reaches the limit";
    }
}

TEST_F(HelicopterFlight, AWallStopsIt) {
    GameObject* wall = GameObject::Create("Building");
    wall->transform().SetPosition({0, 50, 40});
    // The near face is at z = 40 - 5 = 35 and the wall spans heights 0 to 100, so it can't be
    // passed over at 60 m. With 4 m of body ahead of its centre, the helicopter should stop near z
    // = 31.
    wall->AddComponent<BoxCollider>()->SetSize({60, 100, 10});
    heli->transform().SetPosition({0, 60, 0});
    Hold({0, 1}, {0, 0});
    for (int i = 0; i < 500; ++i) {
        // The position is checked after each step, so passing through is caught where it happens
        // and not only at the end.
        Steps(1);
        ASSERT_LT(heli->transform().Position().z, 35.0f) << "through the wall at step " << i;
    }
    EXPECT_GT(heli->transform().Position().z, 25.0f) << "it flew up to the wall";
}

TEST_F(HelicopterFlight, TheRotorsSpinUpOnceAndTheSoundFollows) {
    heli->transform().SetPosition({0, 60, 0});
    Seconds(1);
    const float afterOne = control->RotorRpm;
    EXPECT_GT(afterOne, 30.0f);
    EXPECT_LT(afterOne, 66.0f);
    // The volume is the share of full rotor speed, so 33 of 66 would play at half.
    EXPECT_FLOAT_EQ(control->HelicopterSound->Volume(), afterOne / 66.0f);
    Quat before = rotor->LocalRotation();
    Steps(1);
    // Multiplying by the inverse of the earlier rotation leaves only the turn made in this one
    // step.
    EXPECT_GT(glm::angle(glm::normalize(rotor->LocalRotation() * glm::inverse(before))), glm::radians(30.0f));
    Seconds(9);
    EXPECT_NEAR(control->RotorRpm, 66.0f, 0.01f);
    heli->SetActive(false);
    Seconds(2);
    heli->SetActive(true);
    EXPECT_NEAR(control->RotorRpm, 66.0f, 0.01f) << "a hidden helicopter's rotors keep their speed";
}

TEST_F(HelicopterFlight, ThePilotFliesItByTheSticksOverABuildingAndDownIntoAGateTwoHundredMetresOff) {
    struct Case {
        const char* what;
        Vec3 gate;
        float gateTop; // the height its trigger reaches
        bool block;    // a 60 m block halfway
    };
    // The first gate reaches only 40 m behind a 60 m roof, so the pilot has to climb and then come
    // down again. The second is about 198 m away (140 m on both axes) and lies behind the nose, so
    // it has to turn first.
    for (Case c : {Case{"over a block into a gate lower than its roof", {0, 0, 200}, 40, true},
                   Case{"round to a gate behind it on the right", {140, 0, -140}, 90, false}}) {
        SCOPED_TRACE(c.what);
        CityData city;
        GameObject* block = nullptr;
        if (c.block) {
            // The pilot knows the block from the city data and the physics from the collider
            // below. Both must describe the same box: x from -20 to 20, z from 85 to 115, up to 60
            // m.
            city.buildings.push_back(BuildingData{{0, 100}, {40, 30}, 0, 60, "tower", 0});
            block = GameObject::Create("Building");
            block->transform().SetPosition({0, 30, 100});
            block->AddComponent<BoxCollider>()->SetSize({40, 60, 30});
        }
        heli->transform().SetPositionAndRotation({0, 4, 0}, Quat(1, 0, 0, 0));
        body->SetVelocity(Vec3(0.0f));
        HelicopterPilot pilot(city);
        const HelicopterPilot::Gate gate{c.gate, c.gateTop};
        // -1 means the gate hasn't been reached yet; the first height recorded there ends the
        // loop.
        float overRoof = 1e9f, atGate = -1;
        for (int i = 0; i < 3000 && atGate < 0; ++i) { // a minute at most
            Steps(1);
            // The pilot only sets the sticks, so it has to be asked again after each step, and its
            // answer takes effect in the next one.
            pilot.FlyTo(*control, gate);
            const Vec3 p = heli->transform().Position();
            // Keeps the lowest height flown while the centre is above the block's footprint.
            if (c.block && std::abs(p.x) < 20 && std::abs(p.z - 100) < 15) overRoof = std::min(overRoof, p.y);
            if (glm::length(Vec2(p.x - c.gate.x, p.z - c.gate.z)) < 6) atGate = p.y;
        }
        ASSERT_GE(atGate, 0.0f) << "it got to the gate";
        // The 3 m margin means passing below 37 m at the first gate and below 87 m at the second.
        EXPECT_LT(atGate, c.gateTop - 3) << "inside the gate's height";
        if (c.block) {
            EXPECT_GT(overRoof, 62.0f) << "clear over the roof";
        }
        EXPECT_TRUE(control->LeftJoystick->joystickeDokunuluyor && control->RightJoystick->joystickeDokunuluyor) << "thumbs on both sticks";
        pilot.LetGo(*control);
        EXPECT_FALSE(control->LeftJoystick->joystickeDokunuluyor || control->RightJoystick->joystickeDokunuluyor);
        // The second case has an empty city, so the block must not stay behind in the physics
        // scene.
        if (block) Destroy(block);
        Steps(1);
    }
}
