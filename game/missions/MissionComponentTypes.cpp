#include "game/missions/MissionComponentTypes.h"

#include "engine/assets/ComponentTypes.h"
#include "engine/render/MeshRenderer.h"
#include "game/missions/RaceArrowShaderFX.h"
#include "game/missions/RacePoint.h"

using engine::FieldReader;

void RegisterMissionComponentTypes() {
    engine::ComponentTypes::Register<RacePoint>("RacePoint", [](RacePoint& p, FieldReader& r) {
        using Mode = RacePoint::Mode;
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
    engine::ComponentTypes::Register<RaceArrowShaderFX>("RaceArrowShaderFX", [](RaceArrowShaderFX& a, FieldReader& r) {
        r.Read("ScrollSpeed", a.ScrollSpeed);
        r.ReadRef("Rend", a.Rend);
        r.Read("TextureName", a.TextureName);
    });
}
