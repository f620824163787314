// The route from the car to a target on the real main scene: along the navigation mesh on the
// road and on both maps, recomputed on game time, the arrow turned toward the target, and the
// moments that close it.
#include "engine/core/Time.h"
#include "engine/core/WorldOrigin.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/UiLine.h"
#include "game/ui/NavigationDebugger.h"
#include "game/world/PoliceCarControl.h"
#include "support/MainSceneTest.h"

#include <vector>

namespace {

class Route : public MainSceneTest {
protected:
    void SetUp() override {
        MainSceneTest::SetUp();
        ASSERT_TRUE(NavigationDebugger::instance && engine::NavMeshSystem::Current());
        // A spawn point on another street, a few hundred metres away by road.
        for (const auto& spawn : Control().PlayerSpawnPosList) {
            const float d = glm::distance(spawn->transform().Position(), Car().transform().Position());
            if (d > 250.0f && d < 700.0f) target = spawn.get();
        }
        ASSERT_NE(target, nullptr);
    }
    NavigationDebugger& Nav() { return *NavigationDebugger::instance; }
    const std::vector<engine::Vec3>& Street() { return Nav().LineMesh->Positions(); }
    // The street line where it lies in the city, which a re-centred scene keeps while its own
    // numbers move.
    std::vector<engine::Vec3> CityStreet() {
        std::vector<engine::Vec3> city;
        for (const engine::Vec3& p : Street()) city.push_back(engine::WorldOrigin::ToCity(p));
        return city;
    }
    static bool SameLine(const std::vector<engine::Vec3>& a, const std::vector<engine::Vec3>& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (glm::distance(a[i], b[i]) > 0.01f) return false;
        return true;
    }
    static float Flat(const engine::Vec3& a, const engine::Vec3& b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

    engine::GameObject* target = nullptr;
};

TEST_F(Route, RunsAlongTheMeshFromTheCarToTheTargetOnTheRoadAndOnBothMaps) {
    // The scene has been re-centred: the street line is in the scene, the maps in city units.
    engine::WorldOrigin::Shift({-300.0f, 0.0f, 200.0f});
    game.Step();
    Nav().NavigationOpen(*target);
    game.StepSeconds(0.15f);
    ASSERT_TRUE(Nav().LineMesh->IsActiveAndEnabled());
    const std::vector<engine::Vec3>& line = Street();
    ASSERT_GE(line.size(), 3u) << "the roads between two streets turn";
    EXPECT_LT(Flat(line.front(), Car().transform().Position()), 8.0f);
    EXPECT_LT(Flat(line.back(), target->transform().Position()), 8.0f);
    const engine::NavMesh& mesh = *engine::NavMeshSystem::Current();
    for (std::size_t i = 0; i < line.size(); ++i) {
        SCOPED_TRACE(i);
        const engine::Vec3 city = engine::WorldOrigin::ToCity(line[i]);
        engine::Vec3 onMesh;
        ASSERT_TRUE(mesh.SamplePosition(city, onMesh));
        EXPECT_LT(Flat(onMesh, city), 0.01f);
        EXPECT_NEAR(city.y - onMesh.y, Nav().LineHeight, 0.05f) << "just above the road";
        if (i > 0) {
            const engine::Vec3 mid = engine::WorldOrigin::ToCity((line[i] + line[i - 1]) * 0.5f);
            ASSERT_TRUE(mesh.SamplePosition(mid, onMesh));
            EXPECT_LT(Flat(onMesh, mid), 0.5f) << "the leg keeps to the road";
        }
    }
    // The maps draw the turns, in city units; the street band passes through each of them.
    ASSERT_EQ(Nav().LineMeshNavigator.size(), 2u);
    for (const auto& map : Nav().LineMeshNavigator) {
        ASSERT_TRUE(map && map->Enabled());
        ASSERT_GE(map->Points().size(), 3u);
        std::size_t at = 0;
        for (const glm::vec2& turn : map->Points()) {
            auto flat = [](const engine::Vec3& p) { return glm::vec2(engine::WorldOrigin::ToCity(p).x, engine::WorldOrigin::ToCity(p).z); };
            while (at < line.size() && glm::distance(flat(line[at]), turn) > 0.01f) ++at;
            EXPECT_LT(at, line.size()) << "a turn at " << turn.x << ", " << turn.y << " the street band misses";
        }
    }

    // Free driving, the arrow points at the target, level.
    engine::GameObject& arrow = *Control().ArrowNavigator;
    EXPECT_TRUE(arrow.ActiveInHierarchy());
    const engine::Vec3 toTarget = target->transform().Position() - arrow.transform().Position();
    const engine::Vec3 ahead = arrow.transform().Forward();
    EXPECT_NEAR(ahead.y, 0.0f, 1e-4f);
    EXPECT_GT(glm::dot(glm::normalize(glm::vec2(ahead.x, ahead.z)), glm::normalize(glm::vec2(toTarget.x, toTarget.z))), 0.9999f);
}

TEST_F(Route, ClimbsTheRampOntoTheOverpassJustAboveTheRoad) {
    // Between two turns the road rises onto the deck over the railway.
    engine::GameObject* bridge = game.Find("Rail Overpass");
    ASSERT_NE(bridge, nullptr);
    const engine::Bounds box = bridge->GetComponent<engine::MeshRenderer>()->WorldBounds();
    engine::GameObject* deck = engine::GameObject::Create("On the deck");
    deck->transform().SetPosition(engine::Vec3(box.center.x, box.center.y + box.extents.y - 0.5f, box.center.z));
    Nav().NavigationOpen(*deck);
    Nav().Route();
    ASSERT_FALSE(Street().empty());
    EXPECT_GT(engine::WorldOrigin::ToCity(Street().back()).y, 5.0f) << "the route ends on the deck";
    const engine::NavMesh& mesh = *engine::NavMeshSystem::Current();
    for (std::size_t i = 1; i < Street().size(); ++i) {
        const engine::Vec3 mid = engine::WorldOrigin::ToCity((Street()[i] + Street()[i - 1]) * 0.5f);
        engine::Vec3 onMesh;
        ASSERT_TRUE(mesh.SamplePosition(mid, onMesh));
        EXPECT_NEAR(mid.y - onMesh.y, Nav().LineHeight, 0.6f) << "leg " << i << ": the band keeps just above the road";
    }
}

TEST_F(Route, IsRecomputedFirstAfterATenthThenEveryHalfSecondOfGameTimeAndKeptOffTheMesh) {
    Nav().NavigationOpen(*target);
    game.StepSeconds(0.05f);
    EXPECT_TRUE(Street().empty()) << "not before 0.1 s";
    game.StepSeconds(0.07f);
    ASSERT_FALSE(Street().empty());
    const engine::Vec3 first = CityStreet().front();

    // The car is put elsewhere: the line follows at the next half second, not before.
    engine::GameObject* elsewhere = nullptr;
    for (const auto& spawn : Control().PlayerSpawnPosList)
        if (spawn.get() != target && glm::distance(spawn->transform().Position(), Car().transform().Position()) > 100.0f)
            elsewhere = spawn.get();
    ASSERT_NE(elsewhere, nullptr);
    Control().SpawnPlayer(elsewhere->transform());
    game.StepSeconds(0.3f);
    EXPECT_LT(glm::distance(CityStreet().front(), first), 0.01f);
    game.StepSeconds(0.25f);
    EXPECT_LT(Flat(Street().front(), elsewhere->transform().Position()), 8.0f);

    // Paused, nothing is recomputed; in the air, off the mesh, the last line stays.
    const std::vector<engine::Vec3> onTheGround = CityStreet();
    engine::Time::SetTimeScale(0.0f);
    Control().SpawnPlayer(target->transform());
    game.StepSeconds(1.0f);
    EXPECT_TRUE(SameLine(CityStreet(), onTheGround));
    engine::Time::SetTimeScale(1.0f);
    auto* body = Car().GetComponent<engine::RigidBody>();
    body->SetIsKinematic(true);
    Car().transform().SetPosition(Car().transform().Position() + engine::Vec3(0.0f, 60.0f, 0.0f));
    game.StepSeconds(1.1f);
    EXPECT_TRUE(SameLine(CityStreet(), onTheGround));
    EXPECT_TRUE(Nav().LineMesh->IsActiveAndEnabled());
}

TEST_F(Route, ClosesOnAPursuitAndOnReachingTheGarageAsTheMapTargetAndClosingTwiceDoesNothing) {
    engine::GameObject& arrow = *Control().ArrowNavigator;
    EXPECT_FALSE(Nav().gameObject().ActiveSelf()) << "closed at start-up";
    EXPECT_FALSE(arrow.ActiveSelf());

    Nav().NavigationOpen(*target);
    game.StepSeconds(0.2f);
    ASSERT_TRUE(PoliceCarControl::instance);
    PoliceCarControl::instance->PoliceActivating(true);
    EXPECT_FALSE(Nav().gameObject().ActiveSelf()) << "the police start a chase";
    EXPECT_FALSE(arrow.ActiveSelf());
    for (const auto& map : Nav().LineMeshNavigator) EXPECT_FALSE(map->Enabled());
    PoliceCarControl::instance->PoliceActivating(false);

    Nav().NavigationClose();
    EXPECT_FALSE(Nav().gameObject().ActiveSelf());

    Nav().NavigationOpen(*target);
    Ui().TempNavigationTarget = Control().GaragePoint;
    engine::GameObject* entrance = nullptr;
    for (const auto& o : game.Engine().Objects())
        if (!o->IsDestroyed() && o->CompareTag("Garage") && o->GetComponent<engine::Collider>()) entrance = o.get();
    ASSERT_NE(entrance, nullptr);
    Control().OnTriggerEnter(*entrance->GetComponent<engine::Collider>());
    EXPECT_FALSE(Nav().gameObject().ActiveSelf()) << "the garage reached as the map's target";
}

} // namespace
