#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class AiRacerControl;

// On a rival racer's car body: while the player's car touches it the body follows its agent
// slowly (it gives way to the push), and afterwards the follow rate climbs back.
class AiRacerColliderDetector : public engine::Component {
public:
    engine::Ref<AiRacerControl> ParentRacer; // set by the racer at its start

    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionStay(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
};
