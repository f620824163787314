#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The command line of the citydrive executable.
struct Options {
    bool headless = false;
    std::optional<std::uint64_t> frames; // quit after this many frames
    std::optional<float> fixedDt;        // each frame advances exactly this much
    std::uint32_t seed = 0;
    bool seedGiven = false;
    std::string dataDir;
    std::string scene;   // --scene: a name or a build index; empty: the game's first scene
    // --camera x,y,z,yaw,pitch: where the main camera stands once the scene is built (metres, degrees)
    std::optional<std::array<float, 5>> camera;
    bool help = false;
    bool windowed = false;
    bool fullscreen = false;
    int width = 0, height = 0; // --resolution; 0: the default size
    std::string screenshot;    // PNG of the last frame
    std::string report;        // JSON figures of the run
    std::string autoplay;      // --autoplay: "pursuit" plays one police pursuit out, "missions" the mission points
    std::vector<int> missions; // --missions: the RaceIds --autoplay missions plays; empty: all
    double autoplayFor = 0;    // --autoplay-for: game seconds of mission tours; 0: one tour
    // Ads: over the data folder's ads.json; empty leaves the file's (or the default) value.
    std::string adsProvider, adInterstitial, adRewarded;
};

struct ParseResult {
    Options options;
    std::string error; // empty when the command line was understood
};

ParseResult ParseOptions(const std::vector<std::string>& args);
std::string Usage();
