#pragma once
#include <string>

namespace Vantrel {

// Settings of the authoring tools. It holds the service key, so its file is owner-only and the
// key is never logged or printed.
struct PanelOptions {
    std::string apiKey;
    bool soundActive = false;
    float soundVolume = 0.5f;
    float temperature = 0.1f;
    int maxToken = 2048;
    std::string prompt;

    bool operator==(const PanelOptions&) const = default;
};

} // namespace Vantrel
