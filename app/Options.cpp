#include "app/Options.h"

#include <charconv>

namespace {

template <class T> bool ParseNumber(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

} // namespace

std::string Usage() {
    return "usage: citydrive [flags]\n"
           "  --help             show this text\n"
           "  --headless         no window and no sound device\n"
           "  --frames N         quit after N frames\n"
           "  --fixed-dt SECONDS each frame advances exactly this much game time\n"
           "  --seed N           seed the random source\n"
           "  --data DIR         folder for saves (default: $XDG_DATA_HOME/citydrive)\n"
           "  --scene N          start in the scene with this build index\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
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
            if (!ParseNumber(v, dt) || !(dt > 0)) r.error = "--fixed-dt takes a positive number of seconds, not '" + v + "'";
            o.fixedDt = dt;
        } else if (a == "--seed") {
            if (!value(v)) break;
            if (!ParseNumber(v, o.seed)) r.error = "--seed takes a whole number, not '" + v + "'";
            o.seedGiven = true;
        } else if (a == "--data") {
            if (!value(o.dataDir)) break;
        } else if (a == "--scene") {
            if (!value(v)) break;
            if (!ParseNumber(v, o.scene) || o.scene < 0) r.error = "--scene takes a build index, not '" + v + "'";
        } else {
            r.error = "unknown flag '" + a + "'";
        }
        if (!r.error.empty()) break;
    }
    return r;
}
