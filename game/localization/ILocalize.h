#pragma once

namespace Vantrel {

// An element that shows a localized text and can re-read it in the current language.
class ILocalize {
public:
    virtual ~ILocalize() = default;
    virtual void UpdateLocalize() = 0;
};

} // namespace Vantrel
