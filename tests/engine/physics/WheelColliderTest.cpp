#include "PhysicsScene.h"
#include "TestCar.h"

#include "engine/core/Random.h"
#include "engine/core/WorldOrigin.h"
#include "engine/physics/CollisionMesh.h"
#include "engine/physics/MeshCollider.h"

#include <array>
#include <cmath>

using namespace engine;

namespace {

// Pushes the body down every fixed step, like a load in the boot.
struct Payload : Component {
    RigidBody* body;
    float newtons;
    Payload(RigidBody* b, float n) : body(b), newtons(n) {}
    void FixedUpdate() override { body->AddForce({0, -newtons, 0}); }
};

// Angle between where the car points and where it goes, degrees.
float SlipAngle(const TestCar& car) {
    Vec3 v = car.body->Velocity();
    v.y = 0;
    return glm::length(v) < 0.5f ? 0.0f : Angle(car.body->transform().Forward(), v);
}

} // namespace

class Wheels : public PhysicsScene {
protected:
    void SetUp() override { Ground(0.0f, 2000.0f); }
};

TEST_F(Wheels, ACarAtRestSitsOnItsSpringsAsItsWheelsReport) {
    TestCar car;
    car.body->gameObject().AddComponent<Payload>(car.body, 0.0f);
    Steps(150);
    float load = 0;
    for (WheelCollider* w : car.wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_NEAR(w->SuspensionTravel(), w->suspensionSpring.targetPosition, 0.01f) << "the springs carry the weight";
        // The contact point seen from the wheel gives the same travel (the way a stabiliser reads it).
        Vec3 local = w->transform().InverseTransformPoint(hit.point);
        EXPECT_NEAR((-local.y - w->radius) / w->suspensionDistance, w->SuspensionTravel(), 1e-3f);
        EXPECT_NEAR(hit.point.y, 0.0f, 0.005f);
        Vec3 centre;
        Quat rotation;
        w->GetWorldPose(centre, rotation);
        EXPECT_NEAR(centre.y, w->radius, 0.005f) << "the drawn wheel touches the road";
        EXPECT_NEAR(hit.forwardSlip, 0.0f, 0.01f);
        EXPECT_NEAR(hit.sidewaysSlip, 0.0f, 0.01f);
        EXPECT_NEAR(w->SprungMass(), 300.0f, 1.0f);
        load += hit.force;
    }
    EXPECT_NEAR(load, 1200.0f * 9.81f, 0.01f * 1200.0f * 9.81f);

    // 300 kg more presses the four springs down by its weight over their stiffness.
    car.body->gameObject().GetComponent<Payload>()->newtons = 300.0f * 9.81f;
    Steps(150);
    for (WheelCollider* w : car.wheels) {
        float sink = 300.0f * 9.81f / 4.0f / w->suspensionSpring.spring;
        EXPECT_NEAR(w->SuspensionCompression(), (1.0f - w->suspensionSpring.targetPosition) * w->suspensionDistance + sink, 0.005f);
    }
}

// What the wheels tell between two steps (a stabiliser reads it in the next fixed step): when the
// world is re-centred their ground moves along with it; when the car is put somewhere else by
// hand, straight or switched kinematic and back as a respawn does, the ground it left is no longer
// under it until the wheels have looked again.
TEST_F(Wheels, TheGroundAWheelReportsMovesWithTheWorldAndLapsesWhenTheCarIsPutElsewhere) {
    using Move = void (*)(RigidBody&, const Vec3&);
    const struct {
        const char* how;
        Move move;
        bool stands; // the wheels still report the ground they found
    } cases[] = {
        {"the world re-centred", [](RigidBody&, const Vec3& to) { WorldOrigin::Shift(Vec3(-to.x, 0, -to.z)); }, true},
        {"put there", [](RigidBody& b, const Vec3& to) { b.transform().SetPosition(b.transform().Position() + to); }, false},
        {"respawned there",
         [](RigidBody& b, const Vec3& to) {
             b.SetIsKinematic(true);
             b.transform().SetPosition(b.transform().Position() + to);
             b.SetIsKinematic(false);
         },
         false},
    };
    float x = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        TestCar car({x += 10.0f, 0.2f, 0});
        Steps(100);
        std::array<Vec3, 4> rest; // each wheel's ground as seen from the wheel
        for (size_t i = 0; i < 4; ++i) {
            WheelHit hit;
            ASSERT_TRUE(car.wheels[i]->GetGroundHit(hit));
            rest[i] = car.wheels[i]->transform().InverseTransformPoint(hit.point);
        }
        c.move(*car.body, Vec3(300, 0, -120));
        for (size_t i = 0; i < 4; ++i) {
            const WheelCollider& w = *car.wheels[i];
            WheelHit hit;
            ASSERT_EQ(w.GetGroundHit(hit), c.stands) << "wheel " << i;
            EXPECT_EQ(w.IsGrounded(), c.stands) << "wheel " << i;
            if (c.stands) {
                EXPECT_LT(glm::distance(w.transform().InverseTransformPoint(hit.point), rest[i]), 1e-3f) << "wheel " << i;
            }
        }
        Steps(50);
        for (size_t i = 0; i < 4; ++i) {
            WheelHit hit;
            ASSERT_TRUE(car.wheels[i]->GetGroundHit(hit)) << "wheel " << i;
            EXPECT_LT(glm::distance(car.wheels[i]->transform().InverseTransformPoint(hit.point), rest[i]), 1e-3f) << "wheel " << i;
        }
        EXPECT_GT(car.body->transform().Up().y, 0.9999f);
        EXPECT_LT(car.Speed(), 0.01f);
    }
}

TEST_F(Wheels, MotorTorqueDrivesToASteadyTopSpeedAndBrakeTorqueStopsTheCar) {
    TestCar car;
    car.body->SetDrag(0.25f);
    Steps(50);
    car.Drive(0, 600);
    Steps(250);
    EXPECT_GT(car.ForwardSpeed(), 6.0f);
    WheelHit rear, front;
    ASSERT_TRUE(car.wheels[2]->GetGroundHit(rear));
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(front));
    EXPECT_GT(rear.forwardSlip, 0.02f) << "a driven wheel turns faster than the road";
    EXPECT_NEAR(front.forwardSlip, 0.0f, 0.01f) << "a free wheel rolls";
    float rolling = car.ForwardSpeed() / (2.0f * 3.14159265f * car.wheels[0]->radius) * 60.0f;
    EXPECT_NEAR(car.wheels[0]->Rpm(), rolling, 0.02f * rolling);

    Steps(1250);
    float before = car.ForwardSpeed();
    Steps(250);
    float top = car.ForwardSpeed();
    EXPECT_NEAR(top, before, 0.005f * top) << "top speed reached";
    float pushLimit = 2.0f * 600.0f / car.wheels[2]->radius / 1200.0f / 0.25f; // drive force against drag alone
    EXPECT_GT(top, 0.8f * pushLimit);
    EXPECT_LT(top, pushLimit);
    EXPECT_LT(std::fabs(car.body->transform().Position().x), 0.5f) << "it kept straight";

    Vec3 braking = car.body->transform().Position();
    car.Drive(0, 0, 3000);
    Steps(25);
    for (WheelCollider* w : car.wheels) {
        WheelHit hit;
        ASSERT_TRUE(w->GetGroundHit(hit));
        EXPECT_LT(hit.forwardSlip, -0.5f) << "the brakes lock the wheels";
        EXPECT_EQ(w->Rpm(), 0.0f);
    }
    Steps(400);
    EXPECT_LT(car.Speed(), 0.01f);
    EXPECT_LT(glm::length(car.body->transform().Position() - braking), 100.0f);
}

TEST_F(Wheels, SteeringTurnsTheCarTheWayTheWheelsPoint) {
    const float wheelbase = 2.7f;
    float x = 0;
    for (float steer : {12.0f, -12.0f}) {
        TestCar car({x += 100.0f, 0.2f, 0});
        car.body->SetDrag(0.1f);
        car.Drive(0, 300, 0, steer);
        Steps(300);
        float v = car.ForwardSpeed();
        float yawRate = car.body->AngularVelocity().y;
        float geometric = v * std::tan(steer * Mathf::Deg2Rad) / wheelbase; // rolling without slip
        EXPECT_GT(v, 3.0f);
        EXPECT_GT(yawRate * steer, 0.0f) << "positive steer turns right (clockwise from above)";
        EXPECT_NEAR(yawRate, geometric, 0.25f * std::fabs(geometric)) << "steer " << steer;
        // Both front wheels steer alike, so the outer one does the turning.
        WheelHit outer;
        ASSERT_TRUE(car.wheels[steer > 0 ? 0 : 1]->GetGroundHit(outer));
        EXPECT_LT(outer.sidewaysSlip * steer, 0.0f) << "the outer front tyre is pushed outwards";
    }
}

TEST_F(Wheels, LessSidewaysStiffnessOfTheGroundMaterialMakesTheCarSlide) {
    // A car entering a 10 degree turn at 14 m/s on grounds of different grip.
    auto asphalt = std::make_shared<PhysicsMaterial>();
    auto ice = std::make_shared<PhysicsMaterial>();
    auto mud = std::make_shared<PhysicsMaterial>();
    struct Case {
        const char* name;
        std::vector<GroundMaterial> table;
        std::shared_ptr<PhysicsMaterial> ground;
        bool slides;
    };
    const Case cases[] = {
        {"first entry at 1.52", {{nullptr, 1.0f, 1.52f}}, nullptr, false},
        {"first entry at 0.82", {{nullptr, 1.0f, 0.82f}}, nullptr, true},
        {"the ground's own entry", {{asphalt, 1.0f, 1.52f}, {ice, 1.0f, 0.82f}}, ice, true},
        {"a ground with no entry takes the first", {{asphalt, 1.0f, 1.52f}, {ice, 1.0f, 0.82f}}, mud, false},
    };
    const float steer = 10.0f, wheelbase = 2.7f;
    float x = 0;
    for (const Case& c : cases) {
        world->GroundMaterials() = c.table;
        GameObject* pad = Ground(0.0f, 200.0f);
        pad->transform().SetPosition({x += 300.0f, -0.4f, 0}); // 0.1 m above the big ground
        pad->GetComponent<BoxCollider>()->SetMaterial(c.ground);
        TestCar car({x, 0.3f, -80});
        car.Drive(0, 400);
        for (int step = 0; step < 1000 && car.ForwardSpeed() < 14.0f; ++step) engine.Frame(0.02f);
        car.Drive(0, 0, 0, steer);
        float slide = 0;
        for (int step = 0; step < 100; ++step) {
            engine.Frame(0.02f);
            slide = std::max(slide, SlipAngle(car));
        }
        float yawShare = car.body->AngularVelocity().y / (car.Speed() * std::tan(steer * Mathf::Deg2Rad) / wheelbase);
        if (c.slides) {
            EXPECT_GT(slide, 6.0f) << c.name;
            EXPECT_LT(yawShare, 0.9f) << c.name << ": runs wide";
        } else {
            EXPECT_LT(slide, 2.0f) << c.name;
            EXPECT_NEAR(yawShare, 1.0f, 0.05f) << c.name << ": holds the line";
        }
    }
}

TEST_F(Wheels, AHandbrakeHoldsTheCarWithoutCreepingOnTheFlatAndOnASlope) {
    for (float slope : {0.0f, 8.0f}) {
        GameObject* hill = Ground(0.0f, 60.0f);
        hill->transform().SetPosition({500, -0.5f, 500});
        hill->transform().SetEulerAngles({-slope, 0, 0}); // rises toward +Z
        Quat tilt = hill->transform().Rotation();
        TestCar car(Vec3(500, 0, 500) + tilt * Vec3(0, 0.2f, 0));
        car.body->transform().SetRotation(tilt);
        car.body->SetSleepThreshold(RigidBody::kNeverSleep); // creeping must not hide behind sleep
        car.wheels[2]->brakeTorque = car.wheels[3]->brakeTorque = 1e5f;
        Steps(150);
        Vec3 parked = car.body->transform().Position();
        Steps(3000);
        EXPECT_LT(glm::length(car.body->transform().Position() - parked), 0.001f) << "slope " << slope;
        EXPECT_LT(car.Speed(), 1e-3f);
        Destroy(&car.body->gameObject());
        Destroy(hill);
        engine.Frame(0.02f);
    }
}

TEST_F(Wheels, StaysComposedAt300KmH) {
    TestCar car;
    Steps(50);
    car.body->SetVelocity({0, 0, 300.0f / 3.6f});
    car.Drive(0, 0, 0, 1.5f);
    float worstRoll = 0, worstPitch = 0;
    for (int step = 0; step < 150; ++step) {
        engine.Frame(0.02f);
        for (WheelCollider* w : car.wheels) ASSERT_TRUE(w->IsGrounded()) << "step " << step;
        Vec3 e = car.body->transform().EulerAngles();
        worstRoll = std::max(worstRoll, std::fabs(Mathf::SignedAngle(e.z)));
        worstPitch = std::max(worstPitch, std::fabs(Mathf::SignedAngle(e.x)));
    }
    EXPECT_LT(worstRoll, 5.0f);
    EXPECT_LT(worstPitch, 2.0f);
    EXPECT_GT(car.Speed(), 250.0f / 3.6f);
    EXPECT_GT(car.body->AngularVelocity().y, 0.0f) << "still steering";
}

TEST_F(Wheels, TenMinutesOfRandomDrivingNeverPutANaNIntoATransform) {
    // Kerbs, a ramp and walls to run into.
    for (int i = 0; i < 40; ++i) {
        GameObject* block = GameObject::Create("block");
        block->transform().SetPositionAndRotation({(i % 8) * 25.0f - 100.0f, 0.0f, (i / 8) * 25.0f - 60.0f},
                                                   EulerToQuat({i % 3 == 0 ? 12.0f : 0.0f, i * 37.0f, 0}));
        block->AddComponent<BoxCollider>()->SetSize({i % 2 ? 6.0f : 0.5f, i % 5 ? 0.3f : 3.0f, 4.0f});
    }
    TestCar car;
    Random::InitState(2024);
    for (int frame = 0; frame < 30000; ++frame) {
        if (frame % 25 == 0) {
            float gas = Random::Range(-3000.0f, 3000.0f);
            if (Random::Range(0, 10) == 0) gas = 0.02f * 1e12f; // absurd torque: only grip bounds it
            float brake = Random::Range(0, 3) == 0 ? Random::Range(0.0f, 6000.0f) : 0.0f;
            if (Random::Range(0, 15) == 0) brake = 2e12f;
            car.Drive(gas, gas, brake, Random::Range(-40.0f, 40.0f));
            for (WheelCollider* w : car.wheels) w->forwardFriction.stiffness = Random::Range(0.0f, 20.0f);
            world->GroundMaterials() = {GroundMaterial{nullptr, 1.0f, Random::Range(0.0f, 3.0f)}};
            if (Random::Range(0, 20) == 0) car.body->AddForce(Vec3(0, 0, 85.0f), ForceMode::VelocityChange);
            if (Random::Range(0, 30) == 0) car.body->AddTorque({Random::Range(-5.0f, 5.0f), 0, 8}, ForceMode::VelocityChange);
        }
        Vec3 p = car.body->transform().Position();
        if (std::fabs(p.x) > 900.0f || std::fabs(p.z) > 900.0f || p.y < -20.0f) {
            car.body->SetIsKinematic(true);
            car.body->transform().SetPositionAndRotation({0, 1, 0}, Quat(1, 0, 0, 0));
            car.body->SetIsKinematic(false);
        }
        engine.Frame(0.02f);
        const Transform& t = car.body->transform();
        ASSERT_TRUE(IsFinite(t.Position()) && IsFinite(t.Rotation())) << "frame " << frame;
        ASSERT_TRUE(IsFinite(car.body->Velocity()) && IsFinite(car.body->AngularVelocity())) << "frame " << frame;
        for (WheelCollider* w : car.wheels) {
            Vec3 wp;
            Quat wr;
            w->GetWorldPose(wp, wr);
            ASSERT_TRUE(IsFinite(wp) && IsFinite(wr) && std::isfinite(w->Rpm())) << "frame " << frame;
        }
    }
}

// The wheels find a triangle mesh (the city's streets) where its shape is: a kerb 12 cm high
// across the road and a wall as low without a top face, the front wheels short of them, reaching
// the top edge from beside the face (a sphere meets the edge before the road), just past the
// face and further on.
TEST(WheelGround, TheWheelsMeetAMeshKerbOrLowWallWhereItsShapeIs) {
    Engine engine;
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    constexpr float kStep = 0.12f, kHeight = 0.05f; // the car held with its origin this high
    // Between x0 and x0 + 100: a kerb (the road to z = 0, the face there and the kerb's top
    // beyond) or a wall (the face standing on the road that goes on beyond it).
    auto build = [](float x0, bool kerb) {
        auto mesh = std::make_shared<CollisionMesh>();
        const float ys[4] = {0.0f, 0.0f, kStep, kStep}, zs[4] = {-20.0f, 0.0f, 0.0f, 20.0f};
        for (int i = 0; i < 4; ++i) {
            mesh->vertices.push_back({x0, ys[i], zs[i]});
            mesh->vertices.push_back({x0 + 100.0f, ys[i], zs[i]});
        }
        if (!kerb) {
            mesh->vertices.push_back({x0, 0.0f, 20.0f});
            mesh->vertices.push_back({x0 + 100.0f, 0.0f, 20.0f});
        }
        const std::uint32_t quad[6] = {0, 2, 1, 1, 2, 3};
        for (std::uint32_t k : quad) mesh->indices.push_back(k);     // the road
        for (std::uint32_t k : quad) mesh->indices.push_back(2 + k); // the face
        const std::uint32_t on[6] = {2, 8, 3, 3, 8, 9};
        for (int k = 0; k < 6; ++k) mesh->indices.push_back(kerb ? 4 + quad[k] : on[k]); // the top, or the road on
        GameObject::Create("step")->AddComponent<MeshCollider>()->SetMesh(std::move(mesh));
    };
    build(-100.0f, true);
    build(0.0f, false);

    const float frontToFace[] = {-0.6f, -0.25f, 0.1f, 0.6f}; // the front wheels' centres from the face
    for (const bool kerb : {true, false})
        for (const float d : frontToFace) {
            const float x = (kerb ? -50.0f : 50.0f) + 20.0f * d;
            TestCar car({x, kHeight, d - 1.35f});
            car.body->SetIsKinematic(true);
            engine.Frame(0.02f);
            for (size_t i = 0; i < 4; ++i) {
                const WheelCollider& w = *car.wheels[i];
                const float r = w.radius, along = i < 2 ? d : d - 2.7f;
                // Where the wheel's centre comes to rest, and the ground's normal there.
                float centre = kerb && along >= 0.0f ? kStep + r : r;
                Vec3 normal(0, 1, 0);
                if (std::fabs(along) < r && kStep + std::sqrt(r * r - along * along) > centre) {
                    centre = kStep + std::sqrt(r * r - along * along);
                    normal = Vec3(0, centre - kStep, along) / r;
                }
                const std::string which = std::string(kerb ? "kerb " : "wall ") + std::to_string(d) + " wheel " + std::to_string(i);
                WheelHit hit;
                ASSERT_TRUE(w.GetGroundHit(hit)) << which;
                EXPECT_NEAR(w.SuspensionCompression(), w.suspensionDistance - (kHeight + 0.45f - centre), 1e-3f) << which;
                EXPECT_GT(glm::dot(hit.normal, normal), 0.9999f) << which;
            }
        }
}

// Wheels that find the ground with a ray stand on a street mesh as wheels with the sphere do:
// at the same height, parked where the sphere's car is after a minute, and on the flat without
// creeping, though each tyre stands on a corner where several triangles meet.
TEST(WheelGround, RayWheelsParkOnAStreetMeshAsSphereWheelsDo) {
    Engine engine;
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    auto mesh = std::make_shared<CollisionMesh>();
    constexpr int kCells = 40;
    constexpr float kDx = 0.8f, kDz = 1.35f; // the test car's wheel places fall on vertices
    for (int i = 0; i <= kCells; ++i)
        for (int j = 0; j <= kCells; ++j) mesh->vertices.push_back({(i - kCells / 2) * kDx, 0.0f, (j - kCells / 2) * kDz});
    for (std::uint32_t i = 0; i < kCells; ++i)
        for (std::uint32_t j = 0; j < kCells; ++j) {
            const std::uint32_t a = i * (kCells + 1) + j, b = a + kCells + 1;
            for (std::uint32_t k : {a, a + 1, b, b, a + 1, b + 1}) mesh->indices.push_back(k);
        }
    const Vec3 origin(500, 0, 500);
    for (float slope : {0.0f, 8.0f}) {
        float height[2];
        Vec3 moved[2];
        for (const bool ray : {false, true}) {
            GameObject* street = GameObject::Create("street");
            street->AddComponent<MeshCollider>()->SetMesh(mesh);
            street->transform().SetPosition(origin);
            street->transform().SetEulerAngles({-slope, 0, 0});
            const Quat tilt = street->transform().Rotation();
            TestCar car(origin + tilt * Vec3(0, 0.2f, 0));
            car.body->transform().SetRotation(tilt);
            car.body->SetSleepThreshold(RigidBody::kNeverSleep);
            for (WheelCollider* w : car.wheels) w->groundRay = ray;
            car.wheels[2]->brakeTorque = car.wheels[3]->brakeTorque = 1e5f;
            for (int i = 0; i < 150; ++i) engine.Frame(0.02f);
            const Vec3 parked = car.body->transform().Position();
            height[ray] = glm::dot(parked - origin, tilt * kUp);
            for (int i = 0; i < 3000; ++i) engine.Frame(0.02f);
            moved[ray] = car.body->transform().Position() - parked;
            const std::string which = std::string(ray ? "ray" : "sphere") + ", slope " + std::to_string(slope);
            for (WheelCollider* w : car.wheels) EXPECT_TRUE(w->IsGrounded()) << which;
            if (slope == 0.0f) {
                EXPECT_LT(glm::length(moved[ray]), 0.001f) << which;
            }
            Destroy(&car.body->gameObject());
            Destroy(street);
            engine.Frame(0.02f);
        }
        EXPECT_NEAR(height[1], height[0], 1e-3f) << "slope " << slope;
        EXPECT_LT(glm::length(moved[1] - moved[0]), 0.01f) << "slope " << slope;
    }
}

// Wheels that find the ground with a ray meet a box where its face is, as the sphere's wheels do
// on a face wide enough under them: a flat ground, a turned and sloped one, a raised slab under
// one wheel; and a ray that passes a small turned box within its bounds misses it.
TEST(WheelGround, RayWheelsMeetBoxesWhereTheirFacesAre) {
    struct Slab {
        Vec3 position, euler, size;
    };
    struct Case {
        const char* name;
        std::vector<Slab> boxes;
    };
    const Slab ground{{0, -0.5f, 0}, {0, 0, 0}, {40, 1, 40}};
    const Case cases[] = {
        {"flat", {ground}},
        {"turned and sloped", {{{0, -0.5f, 0}, {-3, 30, 0}, {40, 1, 40}}}},
        {"a raised slab under the front left wheel", {ground, {{-0.8f, 0.03f, 1.35f}, {0, 30, 0}, {1.6f, 0.1f, 1.6f}}}},
    };
    for (const Case& c : cases) {
        float compression[2][4];
        Vec3 normal[2][4];
        for (const bool ray : {false, true}) {
            Engine engine;
            engine.AddSystem(std::make_unique<PhysicsWorld>());
            for (const Slab& s : c.boxes) {
                GameObject* o = GameObject::Create("box");
                o->transform().SetPositionAndRotation(s.position, EulerToQuat(s.euler));
                o->AddComponent<BoxCollider>()->SetSize(s.size);
            }
            TestCar car({0.3f, 0.0f, 0.2f});
            car.body->SetIsKinematic(true);
            for (WheelCollider* w : car.wheels) w->groundRay = ray;
            engine.Frame(0.02f);
            for (size_t i = 0; i < 4; ++i) {
                WheelHit hit;
                ASSERT_TRUE(car.wheels[i]->GetGroundHit(hit)) << c.name << (ray ? ", ray" : ", sphere") << " wheel " << i;
                compression[ray][i] = car.wheels[i]->SuspensionCompression();
                normal[ray][i] = hit.normal;
            }
        }
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_NEAR(compression[1][i], compression[0][i], 1e-4f) << c.name << " wheel " << i;
            EXPECT_GT(glm::dot(normal[1][i], normal[0][i]), 0.99999f) << c.name << " wheel " << i;
        }
    }

    // A post turned 45 degrees and leaning beside the front right wheel, its bounds around the
    // wheel's middle.
    Engine engine;
    engine.AddSystem(std::make_unique<PhysicsWorld>());
    GameObject::Create("ground")->AddComponent<BoxCollider>()->SetSize({40, 1, 40});
    GameObject* post = GameObject::Create("post");
    post->transform().SetPositionAndRotation({0.8f - 0.3f, 0.5f, 1.35f - 0.3f}, EulerToQuat({20, 45, 0}));
    post->AddComponent<BoxCollider>()->SetSize({0.4f, 0.6f, 0.4f});
    TestCar car({0, 0.5f, 0});
    car.body->SetIsKinematic(true);
    for (WheelCollider* w : car.wheels) w->groundRay = true;
    engine.Frame(0.02f);
    WheelHit front, rear;
    ASSERT_TRUE(car.wheels[1]->GetGroundHit(front));
    ASSERT_TRUE(car.wheels[3]->GetGroundHit(rear));
    EXPECT_NEAR(car.wheels[1]->SuspensionCompression(), car.wheels[3]->SuspensionCompression(), 1e-5f) << "on the ground, not the post";
    EXPECT_EQ(front.collider, rear.collider);
}
