// Mission points read from content: every scene field, the references into the tree, and the
// start-up step that follows (badge, marker, container of all points).
#include "engine/assets/AssetError.h"
#include "engine/assets/ObjectTree.h"
#include "game/missions/RacePoint.h"
#include "support/MainSceneTest.h"

namespace {

// Builds small object trees from JSON text and looks at the mission point that comes out. Building
// fills the component's fields and resolves its references; the game step after it runs the
// start-up that sets the marker, the container and the badge, so start-up results are only checked
// after a step. A mode that cannot be read fails during the build itself.
class MissionContent : public MainSceneTest {
protected:
    // Points > Branch > Point (marker and badge inside), with a checkpoint row and start slots.
    static engine::Json Tree(const std::string& mode, int raceId) {
        // Mode and id are spliced into the raw text. Paths with a leading slash start at the root,
        // so "/Checkpoints/A" is found under "Points", while "Badge" names a child of the point
        // itself.
        return engine::Json::parse(R"({"name": "Points", "children": [
            {"name": "Branch", "children": [
                {"name": "Point", "position": [10, 0, 20],
                 "RacePoint": {"RacePointMode": ")" + mode + R"(", "RaceId": )" + std::to_string(raceId) + R"(,
                     "CheckPoints": ["/Checkpoints/A", "/Checkpoints/B"], "Reward": 750, "TargetValue": 95,
                     "RaceModeSprite": "ModeSprint", "MapIconIsNew": "Badge",
                     "RacerSpawnPoint": ["/Slots/0", "/Slots/1"], "TrainWayColliderClose": true},
                 "children": [{"name": "Marker"}, {"name": "Badge", "active": false}]}]},
            {"name": "Checkpoints", "children": [{"name": "A", "tag": "CheckPoint"}, {"name": "B", "tag": "CheckPoint"}]},
            {"name": "Slots", "children": [{"name": "0"}, {"name": "1"}]}]})");
    }
    static RacePoint& PointOf(engine::GameObject& root) {
        return *root.transform().Find("Branch/Point")->gameObject().GetComponent<RacePoint>();
    }
};

} // namespace

TEST_F(MissionContent, APointReadsItsFieldsAndStartsUpInItsTree) {
    engine::GameObject* root = engine::ObjectTree::Build(Tree("TimeLeft", 4101), "missions.json");
    game.Step();
    RacePoint& p = PointOf(*root);
    EXPECT_EQ(p.RacePointMode, RacePoint::Mode::TimeLeft);
    EXPECT_EQ(p.RaceId, 4101);
    ASSERT_EQ(p.CheckPoints.size(), 2u);
    EXPECT_EQ(p.CheckPoints[1]->Name(), "B");
    ASSERT_EQ(p.RacerSpawnPoint.size(), 2u);
    EXPECT_EQ(p.Reward, 750);
    EXPECT_FLOAT_EQ(p.TargetValue, 95);
    EXPECT_TRUE(p.TrainWayColliderClose);
    EXPECT_EQ(p.RacePointTransform->Name(), "Marker");
    // The container is the grandparent: Point lies in Branch, and Branch in Points.
    EXPECT_EQ(p.Parent.get(), root) << "the container of all points";
    EXPECT_TRUE(p.FinishRace);
    EXPECT_TRUE(p.MapIconIsNew->ActiveSelf()) << "never won: the badge shows";
}

TEST_F(MissionContent, AWonPointAndARadarShowNoBadgeAndAnUnknownModeIsNamed) {
    // The won flag is stored under the race id written as text. 4103 gets no flag, so the radar's
    // badge is hidden because of its mode alone.
    engine::PlayerPrefs::SetInt("4102", 1);
    for (auto [mode, id] : {std::pair{"Sprint", 4102}, std::pair{"Radar", 4103}}) {
        SCOPED_TRACE(mode);
        engine::GameObject* root = engine::ObjectTree::Build(Tree(mode, id), "missions.json");
        game.Step();
        EXPECT_FALSE(PointOf(*root).MapIconIsNew->ActiveSelf());
    }
    try {
        engine::ObjectTree::Build(Tree("Sprnt", 4104), "missions.json");
        FAIL() << "accepted a misspelt mode";
    } catch (const engine::AssetError& e) {
        // The message has to name the field, so that whoever edits the content can find the
        // misspelt entry.
        EXPECT_NE(std::string(e.what()).find("RacePointMode"), std::string::npos) << e.what();
    }
}
