#include "game/missions/BallControl.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RigidBody.h"
#include "game/missions/GameControl.h"
#include "game/profile/CoinsAndXp.h"
#include "game/ui/GameUiController.h"

void BallControl::Start() { FirstPos = transform().Position(); }

void BallControl::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().Name() != "GoalCollider") return;
    if (GameControl* control = GameControl::instance.get()) {
        if (engine::GameObject* effect = control->GoalEffect.get()) {
            effect->SetActive(false); // hidden and shown: the effect starts over
            effect->SetActive(true);
        }
        control->PopupGoldTimer = 1.0f;
        control->PopupEarnedCoinCount = kGoalReward;
    }
    AddToTotalCoin(kGoalReward);
    AddToXp(static_cast<float>(kGoalReward));
    if (GameUiController* ui = GameUiController::instance.get()) ui->RefreshCoinAndLevel();
    Invoke("ReloadBall", 2.0f);
}

// Back on the spot at rest: a ball put back still rolling would leave its spot at once. The
// celebration lasts until then.
void BallControl::ReloadBall() {
    if (GameControl* control = GameControl::instance.get())
        if (control->GoalEffect) control->GoalEffect->SetActive(false);
    auto* body = GetComponent<engine::RigidBody>();
    if (!body) return;
    body->SetIsKinematic(true);
    transform().SetPosition(FirstPos);
    body->SetIsKinematic(false);
    body->SetVelocity(engine::Vec3(0.0f));
    body->SetAngularVelocity(engine::Vec3(0.0f));
}
