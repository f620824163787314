#pragma once
#include "game/localization/ILocalize.h"

#include <functional>

namespace Vantrel {

// How the manager reaches the bound text elements: the active ones of the loaded scenes.
class LocalizeTargets {
public:
    virtual ~LocalizeTargets() = default;
    virtual void ForEachActive(const std::function<void(ILocalize&)>& visit) = 0;
};

} // namespace Vantrel
