// A copy of the player's car rig (as traffic and racer pools will make them) is a car of its own:
// its controller, anti-roll bars and assistant work its own wheels, body and lights, and gas on
// the copy moves the copy alone.
#include "DriveGround.h"

#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/vehicle/AntiRollBar.h"

#include <glm/geometric.hpp>

using namespace engine;

namespace {

// Whether o is root or below it.
bool Inside(const GameObject& o, const GameObject& root) {
    for (const Transform* t = &o.transform(); t; t = t->Parent())
        if (&t->gameObject() == &root) return true;
    return false;
}

GameObject& Part(GameObject& car, std::string_view path) { return car.transform().Find(path)->gameObject(); }

} // namespace

TEST_F(DriveGround, ACopiedCarDrivesOnItsOwnParts) {
    GameObject& original = car->gameObject();
    GameObject* copy = Instantiate(original);
    copy->transform().SetPosition(original.transform().Position() + Vec3(8, 0, 0));

    auto* copied = copy->GetComponent<VehicleController>();
    ASSERT_NE(copied, nullptr);
    const char* wheels[] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
    const char* mounts[] = {"MountFL", "MountFR", "MountRL", "MountRR"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(copied->wheels[i].get(), Part(*copy, wheels[i]).GetComponent<WheelCollider>()) << wheels[i];
        EXPECT_EQ(copied->wheels[i]->AttachedRigidbody(), copied->Body()) << wheels[i];
        EXPECT_EQ(copied->wheelMounts[i].get(), &Part(*copy, mounts[i])) << mounts[i];
    }
    EXPECT_EQ(copied->chassis.get(), &Part(*copy, "Chassis"));
    ASSERT_EQ(copy->GetComponents<AntiRollBar>().size(), 2u);
    for (AntiRollBar* bar : copy->GetComponents<AntiRollBar>()) {
        EXPECT_TRUE(Inside(bar->WheelL->gameObject(), *copy));
        EXPECT_TRUE(Inside(bar->WheelR->gameObject(), *copy));
    }
    auto* copiedAssistant = copy->GetComponent<CarAssistant>();
    ASSERT_NE(copiedAssistant, nullptr);
    ASSERT_TRUE(copiedAssistant->car.tailLights);
    EXPECT_TRUE(Inside(copiedAssistant->car.tailLights->gameObject(), *copy));

    Steps(25); // the copy settles on its springs
    EXPECT_EQ(copiedAssistant->VehicleControl.get(), copied);
    Vec3 originalAt = original.transform().Position(), copyAt = copy->transform().Position();
    Drive(0, 0);
    copied->gasInput = 1.0f;
    copied->handbrakeInput = 0.0f; // the assistant holds a car that stands without pedals
    Steps(100);
    EXPECT_GT(glm::distance(copy->transform().Position(), copyAt), 5.0f) << "the copy drives off";
    EXPECT_LT(glm::distance(original.transform().Position(), originalAt), 0.1f) << "the original stays put";
}
