/*
 * Contact with the player's car drops both rates to 1.5 at once, while the end of contact raises
 * just the target to 4, leaving the racer's own update to ease the current rate back up.
 */
#include "game/missions/AiRacerColliderDetector.h"

#include "engine/physics/Collision.h"
#include "game/missions/AiRacerControl.h"

namespace {
constexpr float kPushedRate = 1.5f, kFollowRate = 4;
} // namespace

void AiRacerColliderDetector::OnCollisionEnter(const engine::Collision& collision) { OnCollisionStay(collision); }

void AiRacerColliderDetector::OnCollisionStay(const engine::Collision& collision) {
    if (!ParentRacer || !collision.CompareTag("Player")) return;
    ParentRacer->PlayerCrashed = ParentRacer->PlayerCrashedNew = kPushedRate;
}

void AiRacerColliderDetector::OnCollisionExit(const engine::Collision& collision) {
    if (ParentRacer && collision.CompareTag("Player")) ParentRacer->PlayerCrashedNew = kFollowRate;
}
