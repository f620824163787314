/*
 * Ties component names in the city's content to their C++ types and tells the loader how to fill
 * each one. Every registration pairs a type name with a function that reads named fields into a
 * component's members. The strings are the contract with the content: renaming a member is
 * harmless, while changing its string breaks the link to stored data.
 */
#include "game/missions/MissionComponentTypes.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/missions/MissionButton.h"
#include "engine/render/MeshRenderer.h"
#include "game/missions/RaceArrowShaderFX.h"
#include "engine/physics/RigidBody.h"
#include "engine/ui/Text3D.h"
#include "game/missions/AiPlayerControl.h"
#include "game/missions/AiRacerColliderDetector.h"
#include "game/missions/AiRacerControl.h"
#include "game/missions/RacePoint.h"

using engine::FieldReader;

void RegisterMissionComponentTypes() {
    // Only the authored setup of a point is read here. Progress such as FinishRace, CountDown or
    // RadarUsed belongs to the running mission and has no field.
    engine::ComponentTypes::Register<RacePoint>("RacePoint", [](RacePoint& p, FieldReader& r) {
        using Mode = RacePoint::Mode;
        // The mode is matched by name, so the order of the enumerators may change without touching
        // the content. A new mode needs an entry here before content can use it.
        r.ReadEnum("RacePointMode", p.RacePointMode,
                   {{"Sprint", Mode::Sprint},
                    {"Circuit", Mode::Circuit},
                    {"Drift", Mode::Drift},
                    {"TimeLeft", Mode::TimeLeft},
                    {"PassNear", Mode::PassNear},
                    {"Radar", Mode::Radar},
                    {"Speed", Mode::Speed},
                    {"DriftFree", Mode::DriftFree},
                    {"Truck", Mode::Truck},
                    {"CopChase", Mode::CopChase},
                    {"Limousine", Mode::Limousine},
                    {"MotorcycleStunt", Mode::MotorcycleStunt},
                    {"MotorcycleTransport", Mode::MotorcycleTransport},
                    {"Helicopter", Mode::Helicopter},
                    {"CopHelicopter", Mode::CopHelicopter}});
        r.Read("RaceId", p.RaceId);
        r.Read("CheckPoints", p.CheckPoints);
        r.Read("Reward", p.Reward);
        r.Read("TargetValue", p.TargetValue);
        r.Read("RaceModeSprite", p.RaceModeSprite);
        r.Read("MapIconIsNew", p.MapIconIsNew);
        r.Read("MiniMapIcon", p.MiniMapIcon);
        r.Read("BigMapIcon", p.BigMapIcon);
        r.Read("RacerSpawnPoint", p.RacerSpawnPoint);
        r.Read("TrainWayColliderClose", p.TrainWayColliderClose);
    });
    // ReadRef takes the references to components, here the race point, labels and image;
    // CompleteImage refers to a whole game object and goes through Read.
    engine::ComponentTypes::Register<MissionButton>("MissionButton", [](MissionButton& b, FieldReader& r) {
        r.ReadRef("MissionInfo", b.MissionInfo);
        r.ReadRef("MissionIndexText", b.MissionIndexText);
        r.ReadRef("MissionModeText", b.MissionModeText);
        r.ReadRef("MissionRewardText", b.MissionRewardText);
        r.ReadRef("MissionModeImage", b.MissionModeImage);
        r.Read("CompleteImage", b.CompleteImage);
    });
    engine::ComponentTypes::Register<RaceArrowShaderFX>("RaceArrowShaderFX", [](RaceArrowShaderFX& a, FieldReader& r) {
        r.Read("ScrollSpeed", a.ScrollSpeed);
        r.ReadRef("Rend", a.Rend);
        r.Read("TextureName", a.TextureName);
    });
    // Route progress such as AiTotalPassedCheckpoint is not read, so content cannot start a racer
    // partway through.
    engine::ComponentTypes::Register<AiRacerControl>("AiRacerControl", [](AiRacerControl& a, FieldReader& r) {
        r.Read("CarObject", a.CarObject);
        r.ReadRef("DistanceText", a.DistanceText);
        r.Read("DistanceParent", a.DistanceParent);
        r.Read("AiWheels", a.AiWheels);
    });
    // Nothing to read, but the type still has to be registered for content to name it.
    engine::ComponentTypes::Register<AiRacerColliderDetector>("AiRacerColliderDetector", [](AiRacerColliderDetector&, FieldReader&) {});
    engine::ComponentTypes::Register<AiPlayerControl>("AiPlayerControl", [](AiPlayerControl& a, FieldReader& r) {
        r.Read("FriendCar", a.FriendCar);
        r.Read("OffenderCar", a.OffenderCar);
        r.ReadRef("DistanceText", a.DistanceText);
        r.Read("DistanceParent", a.DistanceParent);
        r.Read("AiWheels", a.AiWheels);
        r.Read("TargetLockAi", a.TargetLockAi);
        r.ReadRef("AiPlayerRB", a.AiPlayerRB);
    });
}
