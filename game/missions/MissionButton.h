#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
class Image;
class Label;
} // namespace engine
class RacePoint;

// One entry of the phone's mission list: a mission point's number, mode title, reward, mode icon
// and a mark once it is won. Its button takes the car straight into the point's volume, unless a
// mission or a pursuit is on.
//   Each time it is shown (the list opens): the texts, the icon and the mark from the point.
class MissionButton : public engine::Component {
public:
    engine::Ref<RacePoint> MissionInfo;
    engine::Ref<engine::Label> MissionIndexText, MissionModeText, MissionRewardText;
    engine::Ref<engine::Image> MissionModeImage;
    engine::Ref<engine::GameObject> CompleteImage;

    void OnEnable() override;
    // The title: the translated title of the point's mode; the two modes without one keep the
    // layout's text.
    void EnterDescription();
    void GoRacePoint();

    CD_OPERATIONS(MissionButton, {"GoRacePoint", &MissionButton::GoRacePoint})
};

// The point's mode icon on the image; a mode whose picture is not painted keeps the image's own.
void ShowModeIcon(engine::Image& image, const RacePoint& point);
