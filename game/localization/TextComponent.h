#pragma once
#include <string>

namespace Vantrel {

// A text found in a scene by the authoring tools, with the word id it is bound to.
struct TextComponent {
    std::string ComponentText;
    std::string TextId;
    bool IsApply = true;
    std::string SceneName;
};

} // namespace Vantrel
