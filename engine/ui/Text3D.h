#pragma once
#include "engine/core/Component.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/TextMeasurer.h"
#include "engine/ui/UiDrawList.h"

#include <string>

namespace engine {

// Text standing in the world (labels above cars, the number plate), facing along the object's
// -Z like a sign read from in front. One font unit is characterSize world units; the text's
// block is placed on the object's position by anchor (MiddleCenter: centred on it). A headline
// that sits at a spot of the screen follows the UI's direction: on a right-to-left UI its
// anchor's left and right swap, so it grows from the other side.
class Text3D : public Component {
public:
    std::string text;
    int fontSize = 32;
    float characterSize = 0.01f;
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool followsUiDirection = false;
    Vec4 color{1.0f};
    std::string language; // empty: the UI's language

    const std::string& Language() const;
    void OnEnable() override;
    void OnDisable() override;
    // Adds the text's item to a world batch.
    void Draw(UiDrawBatch& batch) const;

private:
    mutable RecentMeasures measured_;
};

} // namespace engine
