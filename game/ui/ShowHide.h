#pragma once
#include "engine/core/Component.h"

// Lets a button show or hide the object this sits on by name ("Show", "Hide"), for panels that
// close themselves.
class ShowHide : public engine::Component {
public:
    void Show();
    void Hide();

    CD_OPERATIONS(ShowHide, {"Show", &ShowHide::Show}, {"Hide", &ShowHide::Hide})
};
