/*
 * Switches its own object on or off when a button asks.
 */
#include "game/ui/ShowHide.h"

#include "engine/core/GameObject.h"

void ShowHide::Show() { gameObject().SetActive(true); }
void ShowHide::Hide() { gameObject().SetActive(false); }
