// Cars and scenery described in content: the physics, renderer and vehicle components read from
// an object tree.
#include "engine/assets/ObjectTree.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/vehicle/ChaseCamera.h"
#include "engine/vehicle/VehicleComponentTypes.h"
#include "engine/vehicle/VehicleController.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Feeds JSON text to ObjectTree::Build and checks the components on the objects that come back.
// One test reads a whole car and follows its references between objects; the other feeds broken
// trees and checks that the error names the place. The fixture holds an engine with a physics
// world, and registers the vehicle component types before a test body runs, since the trees name
// those types.
class ContentTypes : public ::testing::Test {
protected:
    Engine engine;
    // Declared after engine because members are initialised in declaration order and this
    // initialiser calls into engine. The unique_ptr is handed over, so this raw pointer must not
    // be deleted here.
    PhysicsWorld* world = engine.AddSystem(std::make_unique<PhysicsWorld>());
    // GoogleTest builds a new fixture for each test, so a run of both tests registers the types
    // twice in one process.
    ContentTypes() { RegisterVehicleComponentTypes(); }
};

// References are paths from the car's root, and "/" alone is the car itself. The controller names
// its wheels before the children that hold them appear in the text. Body and Door repeat the same
// mesh and the same first material so that sharing can be checked.
const char* kCar = R"({
  "name": "Car", "layer": 8,
  "RigidBody": {"mass": 900, "drag": 0.1, "angularDrag": 0.3, "centerOfMass": [0, 0.3, 0.1], "interpolate": true,
                "neverSleep": true},
  "VehicleController": {"wheels": {"FL": "/W0", "FR": "/W1", "RL": "/W2", "RR": "/W3"},
                        "wheelMounts": {"FL": "/M0", "FR": "/M1", "RL": "/M2", "RR": "/M3"},
                        "chassis": "/Chassis", "drivetrain": "FrontWheels", "gearRatios": [3, 2, 1],
                        "torqueCurve": [[0, 0.5], [1, 1]], "maxRpm": 6000},
  "children": [
    {"name": "Chassis", "BoxCollider": {"center": [0, 0.7, 0], "size": [1.6, 0.5, 3.8]}},
    {"name": "W0", "position": [-0.7, 0.4, 1.2], "WheelCollider": {"radius": 0.3, "suspensionDistance": 0.15,
      "suspensionSpring": {"spring": 30000, "damper": 4000, "targetPosition": 0.4},
      "sidewaysFriction": {"extremumSlip": 0.25, "extremumValue": 1.2, "asymptoteSlip": 0.6, "asymptoteValue": 0.9,
                           "stiffness": 1.1}}},
    {"name": "W1", "WheelCollider": {}}, {"name": "W2", "WheelCollider": {}}, {"name": "W3", "WheelCollider": {}},
    {"name": "M0"}, {"name": "M1"}, {"name": "M2"}, {"name": "M3"},
    {"name": "Body", "MeshRenderer": {"mesh": {"shape": "bevelledBox", "size": [1.7, 0.5, 4], "bevel": 0.1},
                                      "material": {"shader": "Lit", "color": [1, 0, 0, 1], "glossiness": 0.8}}},
    {"name": "Door", "MeshRenderer": {"mesh": {"shape": "bevelledBox", "size": [1.7, 0.5, 4], "bevel": 0.1},
                                      "materials": [{"shader": "Lit", "color": [1, 0, 0, 1], "glossiness": 0.8},
                                                    {"shader": "Lit", "color": [0, 0, 0, 0.5], "blend": "Transparent"}],
                                      "castShadows": false}},
    {"name": "Smoke", "ParticleSystem": {"look": "Smoke", "simulationSpace": "World", "emissionRate": 0,
                                         "startColor": [0, 0, 1, 1], "playing": false}},
    {"name": "Camera", "ChaseCamera": {"target": "/", "distance": 7, "ignoreLayers": [8, 9]}}
  ]})";

} // namespace

TEST_F(ContentTypes, ACarIsReadWithItsBodyWheelsControllerLookAndCamera) {
    GameObject* car = ObjectTree::Build(Json::parse(kCar), "car.json");
    auto* body = car->GetComponent<RigidBody>();
    // 900 is exact in a float and can be compared with EXPECT_EQ; 0.1 is not, so the drag gets the
    // tolerant comparison.
    EXPECT_EQ(body->Mass(), 900.0f);
    EXPECT_FLOAT_EQ(body->Drag(), 0.1f);
    EXPECT_EQ(body->CenterOfMass(), Vec3(0, 0.3f, 0.1f));
    EXPECT_TRUE(body->Interpolate());
    // The flag "neverSleep" has no field of its own here: it shows up as a special sleep
    // threshold.
    EXPECT_EQ(body->SleepThreshold(), RigidBody::kNeverSleep);

    auto* vc = car->GetComponent<VehicleController>();
    const char* wheels[4] = {"W0", "W1", "W2", "W3"};
    const char* mounts[4] = {"M0", "M1", "M2", "M3"};
    // The slots run front left, front right, rear left, rear right, so FL is index 0 and must be
    // W0, and RR is index 3 and must be W3.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(&vc->wheels[i]->gameObject(), &car->transform().Find(wheels[i])->gameObject());
        EXPECT_EQ(vc->wheelMounts[i]->Name(), mounts[i]);
    }
    EXPECT_EQ(vc->chassis->GetComponent<BoxCollider>()->Size(), Vec3(1.6f, 0.5f, 3.8f));
    EXPECT_EQ(vc->drivetrain, VehicleController::Drivetrain::FrontWheels);
    EXPECT_EQ(vc->gearRatios, (std::vector<float>{3, 2, 1}));
    EXPECT_EQ(vc->torqueCurve.size(), 2u);

    // W0 is the wheel with written values; W1 to W3 are given as empty objects.
    const WheelCollider& w = *vc->wheels[0];
    EXPECT_FLOAT_EQ(w.radius, 0.3f);
    EXPECT_FLOAT_EQ(w.suspensionSpring.targetPosition, 0.4f);
    EXPECT_FLOAT_EQ(w.sidewaysFriction.extremumValue, 1.2f);
    EXPECT_FLOAT_EQ(w.sidewaysFriction.stiffness, 1.1f);

    auto* bodyLook = car->transform().Find("Body")->gameObject().GetComponent<MeshRenderer>();
    auto* door = car->transform().Find("Door")->gameObject().GetComponent<MeshRenderer>();
    // Must stop the test here: two null meshes would compare equal and let the sharing check below
    // pass.
    ASSERT_TRUE(bodyLook->mesh);
    EXPECT_EQ(bodyLook->mesh, door->mesh) << "equal shapes share one mesh";
    // Body writes a single "material" and Door a "materials" list, so this also shows both
    // spellings ending in the same material.
    EXPECT_EQ(bodyLook->SharedMaterial(), door->materials[0]) << "equal materials are one, drawn together";
    EXPECT_EQ(door->materials[1]->Blend(), BlendMode::Transparent);
    EXPECT_FLOAT_EQ(bodyLook->SharedMaterial()->GetFloat("_Glossiness"), 0.8f);
    EXPECT_FALSE(door->castShadows);

    auto* smoke = car->transform().Find("Smoke")->gameObject().GetComponent<ParticleSystem>();
    EXPECT_EQ(smoke->simulationSpace, SimulationSpace::World);
    EXPECT_EQ(smoke->startColor, Vec4(0, 0, 1, 1));
    EXPECT_FALSE(smoke->IsPlaying());

    auto* cam = car->transform().Find("Camera")->gameObject().GetComponent<ChaseCamera>();
    // The path "/" names the car object, while the camera holds the controller found on it.
    EXPECT_EQ(cam->target.get(), vc);
    EXPECT_EQ(cam->distance, 7.0f);
    // Ignored layers are cleared from a full mask: bits 8 and 9 make 0x300, and the rest stay set.
    // Layer 8 is the car's own, so the car does not count as an obstacle.
    EXPECT_EQ(cam->obstacleMask, ~((LayerMask{1} << 8) | (LayerMask{1} << 9)));
}

TEST_F(ContentTypes, AMisspeltFieldOrAWrongShapeIsAnErrorNamingThePlace) {
    struct Case {
        const char* json;
        // A piece of text the error message must contain.
        const char* place;
    };
    // One mistake in each: a misspelt key, two numbers for a size that needs three, an unknown
    // blend name and a path that leads to no object.
    const Case cases[] = {
        {R"({"name": "A", "WheelCollider": {"radious": 0.3}})", "WheelCollider: unknown field 'radious'"},
        {R"({"name": "A", "MeshRenderer": {"mesh": {"shape": "box", "size": [1, 1]}}})", "MeshRenderer/mesh/size"},
        {R"({"name": "A", "MeshRenderer": {"material": {"blend": "Glass"}}})", "material/blend"},
        {R"({"name": "A", "VehicleController": {"wheels": {"FL": "/Nowhere"}}})", "wheels/FL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        try {
            ObjectTree::Build(Json::parse(c.json), "bad.json");
            // Reached only when Build returned without throwing. An exception of another type
            // passes the catch below and fails the test as well.
            ADD_FAILURE() << "accepted";
        } catch (const AssetError& e) {
            EXPECT_NE(std::string(e.what()).find(c.place), std::string::npos) << e.what();
        }
    }
}
