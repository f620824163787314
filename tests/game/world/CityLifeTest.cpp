// Pedestrians, the weather and the traffic's zones in the real main scene: the pool follows the
// player onto the sidewalk it enters, the car's contacts reach the real figures, the garage keeps
// the weather, a traffic car's combo zone meets the player's car alone, and the report tells
// the pedestrians and the weather.
#include "engine/animation/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/world/PedestrianControl.h"
#include "game/world/PedestrianSidewalkControl.h"
#include "game/world/TrafficCarControl.h"
#include "game/world/TrafficControl.h"
#include "game/world/WeatherSystem.h"
#include "support/CitydriveProcess.h"
#include "support/MainSceneTest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace {

class CityLife : public MainSceneTest {
protected:
    PedestrianSidewalkControl& Pool() { return *PedestrianSidewalkControl::instance; }
    WeatherSystem& Cycle() { return *WeatherSystem::instance; }
    const engine::RenderSettings& Look() { return game.Engine().GetSystem<engine::Renderer>()->Settings(); }
    // A city sidewalk other than the one the pool is on.
    engine::GameObject* OtherSidewalk() {
        for (const auto& o : game.Engine().Objects())
            if (o->CompareTag("Sidewalk") && o.get() != Pool().ActiveSidewalk.get() && o->GetComponent<engine::BoxCollider>())
                return o.get();
        return nullptr;
    }
};

} // namespace

TEST_F(CityLife, EnteringASidewalksZoneBringsTheWholePoolOntoItsPoints) {
    ASSERT_TRUE(PedestrianSidewalkControl::instance && Pool().ActiveSidewalk);
    EXPECT_EQ(Pool().ActiveCount(), 12);
    engine::GameObject* walk = OtherSidewalk();
    ASSERT_NE(walk, nullptr);
    Enter(*walk->GetComponent<engine::BoxCollider>());
    EXPECT_EQ(Pool().ActiveSidewalk.get(), walk);
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        engine::GameObject& p = *Pool().Pedestrians[static_cast<size_t>(i)];
        EXPECT_LT(glm::distance(p.transform().Position(), walk->transform().GetChild(i)->Position()), 1e-3f);
        EXPECT_EQ(p.GetComponent<PedestrianControl>()->PedestrianTarget.get(), &walk->transform().GetChild(i)->gameObject());
    }
}

TEST_F(CityLife, TheCarsContactsStopOrKnockDownARealFigure) {
    engine::GameObject& figure = *Pool().Pedestrians[3];
    auto& walker = *figure.GetComponent<PedestrianControl>();
    auto& body = *figure.GetComponent<engine::BoxCollider>();
    SetSpeed(5.0f);
    Touch(body);
    EXPECT_TRUE(walker.AnyObstacles);
    Untouch(body);
    EXPECT_FALSE(walker.AnyObstacles);
    SetSpeed(40.0f);
    Touch(body);
    EXPECT_TRUE(walker.isDeath);
    game.StepSeconds(1.0f);
    EXPECT_EQ(figure.GetComponent<engine::Animator>()->CurrentState(), "KnockedDown");
    EXPECT_TRUE(body.IsTrigger()) << "cars pass over it";
    game.StepSeconds(3.2f);
    EXPECT_FALSE(walker.isDeath);
    EXPECT_FALSE(body.IsTrigger());
}

TEST_F(CityLife, TheGarageKeepsThePresetAndTheCityViewTakesItsFogAndRainBack) {
    ASSERT_TRUE(WeatherSystem::instance);
    engine::GameObject& rain = Cycle().RainParticle->transform().Parent()->gameObject();
    const int preset = Cycle().SelectedWeather;
    const Weather& shown = Cycle().WeatherMode[static_cast<size_t>(preset)];
    EXPECT_TRUE(rain.ActiveSelf());
    Ui().OpenGarage();
    EXPECT_FALSE(rain.ActiveSelf());
    EXPECT_NE(Look().fogEnd, shown.Fog_End) << "the garage's own fog";
    Ui().OpenGame();
    EXPECT_EQ(Cycle().SelectedWeather, preset);
    EXPECT_TRUE(rain.ActiveSelf());
    EXPECT_EQ(Look().fogColor, shown.FogColor);
    EXPECT_EQ(Look().fogStart, shown.Fog_Start);
    EXPECT_EQ(Look().fogEnd, shown.Fog_End);
}

// The weather is wired to the city it was built with: it lights the buildings' panes at night and
// carries the rain along with the car.
TEST_F(CityLife, AtNightTheBuildingsPanesGlowAndTheRainGoesWithTheCar) {
    ASSERT_TRUE(Cycle().LitWindows) << "the weather knows the lit-window material";
    bool onBuildings = false;
    for (const auto& o : game.Engine().Objects())
        if (auto* r = o->GetComponent<engine::MeshRenderer>(); r && o->Name().ends_with(" Buildings"))
            onBuildings = onBuildings || std::find(r->materials.begin(), r->materials.end(), Cycle().LitWindows) != r->materials.end();
    EXPECT_TRUE(onBuildings);
    while (Cycle().CurrentName() != "Night") Cycle().GoNextWeather();
    EXPECT_GT(Cycle().LitWindows->GetColor("_EmissionColor").r, 0.5f);
    EXPECT_EQ(Cycle().RainParticle->transform().Parent()->Parent(), &Car().transform());
}

// Standing on the street with the player's car and another traffic car inside it, a traffic car's
// combo zone reports the player's car and nothing else (not the street, the other car or its zones).
TEST_F(CityLife, ATrafficCarsComboZoneMeetsOnlyThePlayersCar) {
    struct BodyLog : engine::Component {
        std::vector<std::string> tags; // of the other side's body, or of its own object without one
        void OnTriggerEnter(engine::Collider& other) override {
            const engine::RigidBody* body = other.AttachedRigidbody();
            tags.push_back((body ? body->gameObject() : other.gameObject()).Tag());
        }
    };
    TrafficControl* traffic = TrafficControl::instance.get();
    ASSERT_TRUE(traffic && traffic->SpawnedTrafficCars.size() >= 2);
    const engine::Transform& at = Car().transform();
    TrafficCarControl* cars[2];
    for (int i = 0; i < 2; ++i) {
        cars[i] = traffic->SpawnedTrafficCars[static_cast<size_t>(i)]->GetComponent<TrafficCarControl>();
        cars[i]->SetEnabled(false); // stands where it is put
        cars[i]->RB->SetIsKinematic(true);
        cars[i]->transform().SetPositionAndRotation(at.Position() + at.Right() * 2.2f + at.Forward() * (2.5f * static_cast<float>(i)),
                                                    at.Rotation());
    }
    auto* log = cars[0]->ComboTrigger->AddComponent<BodyLog>();
    cars[0]->ComboTrigger->SetActive(true);
    cars[1]->ComboTrigger->SetActive(true);
    for (int i = 0; i < 10; ++i) game.Step();
    EXPECT_EQ(log->tags, std::vector<std::string>{"Player"});
}

TEST(CityLifeReport, TheReportTellsTheActivePedestriansAndTheWeather) {
    namespace fs = std::filesystem;
    const fs::path report = fs::path(testing::TempDir()) / "citydrive-world.json";
    fs::remove(report);
    Outcome r = Citydrive("--scene main --headless --frames 20 --fixed-dt 0.02 --report '" + report.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    std::ifstream in(report);
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(j.contains("world")) << j.dump();
    EXPECT_EQ(j["world"]["pedestrians"], 12);
    const std::string weather = j["world"]["weather"];
    EXPECT_TRUE(weather == "Clear" || weather == "Overcast" || weather == "Rain" || weather == "Dusk" || weather == "Night") << weather;
}
