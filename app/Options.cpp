/*
 * Turns the argument list into Options or a single error message, without printing or quitting.
 * ParseOptions walks the arguments from left to right, and the small parsers above it accept a
 * value only when its whole text fits. The first error ends the walk; rules between flags are
 * checked afterwards, once all flags are known. On an error the options may be partly filled, so
 * the caller has to look at error before using them.
 */
#include "app/Options.h"

#include <charconv>
#include <cmath>

namespace {

// Does not depend on the locale and takes no leading blank or plus sign. Empty text, a number too
// large for T and a minus sign for an unsigned T all fail, and out then keeps its old value.
template <class T> bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Requires the number to reach the end of the text: "12x" converts to 12 but stops at the x,
    // so it is refused.
    return ec == std::errc() && ptr == end;
}

// "1280x720": both sides whole numbers from 1 to 16384.
bool ParseResolution(const std::string& text, int& width, int& height) {
    // Splits at the first x of either case, so "1280x720" gives "1280" and "720". In "1x2x3" the
    // second part is "2x3", which fails as a number.
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    if (!ParseNumber(text.substr(0, x), width) || !ParseNumber(text.substr(x + 1), height)) return false;
    return width >= 1 && height >= 1 && width <= 16384 && height <= 16384;
}

// "x,y,z,yaw,pitch": five finite numbers.
bool ParseCamera(const std::string& text, std::array<float, 5>& out) {
    size_t start = 0;
    for (size_t i = 0; i < out.size(); ++i) {
        size_t comma = text.find(',', start);
        // A comma must follow each number but the last. "1,2,3,4" fails at the fourth number,
        // where a comma is still due, and a sixth value fails at the fifth, where none may follow.
        if ((comma == std::string::npos) != (i + 1 == out.size())) return false;
        // The finite check is needed because from_chars also reads "inf" and "nan" as floats.
        if (!ParseNumber(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start), out[i]) ||
            !std::isfinite(out[i]))
            return false;
        // After the last number comma is npos and the sum wraps to 0, but the loop ends before
        // start is used again.
        start = comma + 1;
    }
    return true;
}

// "4101,4102": whole numbers separated by commas.
bool ParseIds(const std::string& text, std::vector<int>& out) {
    // A repeated flag replaces the earlier list instead of adding to it.
    out.clear();
    size_t start = 0;
    for (;;) {
        size_t comma = text.find(',', start);
        int id = 0;
        // Empty pieces are not numbers, so "", "4101," and "4101,,4102" all fail. A successful
        // call therefore leaves at least one id, in the order given and with duplicates kept.
        if (!ParseNumber(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start), id)) return false;
        out.push_back(id);
        if (comma == std::string::npos) return true;
        start = comma + 1;
    }
}

} // namespace

std::string Usage() {
    // Nothing ties this text to the parser: a flag added to or changed in ParseOptions has to be
    // changed here by hand.
    return "usage: citydrive [flags]\n"
           "  --help             show this text\n"
           "  --headless         no window and no sound device\n"
           "  --frames N         quit after N frames\n"
           "  --fixed-dt SECONDS each frame advances exactly this much game time\n"
           "  --seed N           seed the random source\n"
           "  --data DIR         folder for saves (default: $XDG_DATA_HOME/citydrive)\n"
           "  --scene NAME|N     start in this scene, by name (start, main, drive, city, city-fly, demo) or\n"
           "                     build index\n"
           "  --camera X,Y,Z,YAW,PITCH\n"
           "                     put the main camera there once the scene is built (metres, degrees)\n"
           "  --windowed         play in a window (the game keeps it a window)\n"
           "  --fullscreen       play full screen\n"
           "  --resolution WxH   window size, or the full-screen resolution (e.g. 1280x720)\n"
           "  --screenshot FILE  write the last frame as a PNG (needs a window; SDL_VIDEODRIVER=offscreen\n"
           "                     works without a display)\n"
           "  --report FILE      write frame times, draw calls, object counts, peak memory, where the\n"
           "                     player ended (scene and view) and the city's life (world) as JSON\n"
           "  --autoplay pursuit start one police pursuit in the city and flee it along the big roads,\n"
           "                     then quit; the report lists it under pursuits\n"
           "  --autoplay missions\n"
           "                     visit every mission point in turn and let the autopilot play it, then\n"
           "                     quit; the report lists them under autoplay and the pursuits met along\n"
           "                     the way under pursuits (with a window: attract mode)\n"
           "  --missions ID,ID,... only these mission points (by RaceId), in this order\n"
           "  --autoplay-for SECONDS\n"
           "                     tour the mission points again until this much game time has passed, a\n"
           "                     log line per tour (wins, coins, resident memory, non-finite transforms)\n"
           "  --ads local|off    the house ads that ship with the game, or none (default: ads.json in the\n"
           "                     data folder, else local)\n"
           "  --ad-interstitial ID, --ad-rewarded ID\n"
           "                     the ad units to ask for\n"
           "keys: F11 full screen, F12 screenshot (next to the saves), Escape quits\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument as the value and moves i past it, so the loop does not read it
        // as a flag. It is taken whatever it looks like, even with leading dashes. At the end of
        // the list it sets the error and leaves out alone; the callers then break out of the loop.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a later bad flag can leave both help and an error
            // set.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            std::uint64_t n = 0;
            if (!value(v)) break;
            if (!ParseNumber(v, n)) r.error = "--frames takes a whole number, not '" + v + "'";
            o.frames = n;
        } else if (a == "--fixed-dt") {
            float dt = 0;
            if (!value(v)) break;
            // Written as !(dt > 0) rather than dt <= 0 so that "nan", which compares false with
            // everything, is refused as well.
            if (!ParseNumber(v, dt) || !(dt > 0)) r.error = "--fixed-dt takes a positive number of seconds, not '" + v + "'";
            o.fixedDt = dt;
        } else if (a == "--seed") {
            if (!value(v)) break;
            if (!ParseNumber(v, o.seed)) r.error = "--seed takes a whole number, not '" + v + "'";
            // Kept apart from the number because any seed, 0 included, is a valid choice.
            o.seedGiven = true;
        } else if (a == "--data") {
            if (!value(o.dataDir)) break;
        } else if (a == "--scene") {
            if (!value(o.scene)) break;
        } else if (a == "--camera") {
            std::array<float, 5> pose{};
            if (!value(v)) break;
            if (!ParseCamera(v, pose)) r.error = "--camera takes X,Y,Z,YAW,PITCH, not '" + v + "'";
            o.camera = pose;
        } else if (a == "--windowed") {
            o.windowed = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--resolution") {
            if (!value(v)) break;
            if (!ParseResolution(v, o.width, o.height)) r.error = "--resolution takes WIDTHxHEIGHT, not '" + v + "'";
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) break;
        } else if (a == "--report") {
            if (!value(o.report)) break;
        } else if (a == "--autoplay") {
            if (!value(o.autoplay)) break;
            if (o.autoplay != "pursuit" && o.autoplay != "missions")
                r.error = "--autoplay takes pursuit or missions, not '" + o.autoplay + "'";
        } else if (a == "--missions") {
            if (!value(v)) break;
            // Commas inside one argument separate the ids; an id after a blank would arrive as an
            // argument of its own and be refused as an unknown flag.
            if (!ParseIds(v, o.missions)) r.error = "--missions takes RaceIds separated by commas, not '" + v + "'";
        } else if (a == "--autoplay-for") {
            if (!value(v)) break;
            if (!ParseNumber(v, o.autoplayFor) || !(o.autoplayFor > 0))
                r.error = "--autoplay-for takes a positive number of seconds, not '" + v + "'";
        } else if (a == "--ads") {
            if (!value(o.adsProvider)) break;
            if (o.adsProvider != "local" && o.adsProvider != "off") r.error = "--ads takes local or off, not '" + o.adsProvider + "'";
        } else if (a == "--ad-interstitial") {
            if (!value(o.adInterstitial)) break;
        } else if (a == "--ad-rewarded") {
            if (!value(o.adRewarded)) break;
        } else {
            r.error = "unknown flag '" + a + "'";
        }
        // Stops at the first bad argument, so its message is not overwritten by a later one.
        if (!r.error.empty()) break;
    }
    // The rules between flags wait until here because flags may come in any order: --missions can
    // stand before --autoplay. Each check looks at error first, so only the first conflict is
    // reported.
    if (r.error.empty() && o.windowed && o.fullscreen) r.error = "--windowed and --fullscreen exclude each other";
    // An empty list can only mean the flag was not given, since ParseIds never succeeds without an
    // id.
    if (r.error.empty() && !o.missions.empty() && o.autoplay != "missions") r.error = "--missions goes with --autoplay missions";
    if (r.error.empty() && o.autoplayFor > 0 && o.autoplay != "missions") r.error = "--autoplay-for goes with --autoplay missions";
    if (r.error.empty() && o.headless && !o.screenshot.empty())
        r.error = "--screenshot needs a window: drop --headless (SDL_VIDEODRIVER=offscreen renders without a display)";
    return r;
}
