/*
 * Start queues OpenGameScene by its registered name, so renaming it means changing the string too.
 */
#include "game/profile/GameFirstScene.h"

#include "engine/core/Engine.h"

void GameFirstScene::Start() { Invoke("OpenGameScene", kSplashSeconds); }

void GameFirstScene::OpenGameScene() { gameObject().engine().LoadScene(kMainScene); }
