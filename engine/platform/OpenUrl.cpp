/*
 * Lets an address through to SDL only after a scheme and character check. OpenUrl runs
 * IsOpenableUrl first and logs a masked copy on refusal; otherwise it makes a single SDL call,
 * whose failure is logged and returned as false.
 */
#include "engine/platform/OpenUrl.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <string>

namespace engine {

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(), [](char a, char b) {
               // tolower is undefined for negative values, which bytes above 0x7f can be as plain
               // char; hence the casts.
               return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
}

// The refused text goes to the log with control characters masked, so it cannot fake log lines.
std::string Printable(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return out;
}

} // namespace

bool IsOpenableUrl(std::string_view url) {
    std::string_view rest;
    if (StartsWithNoCase(url, "http://")) rest = url.substr(7);
    else if (StartsWithNoCase(url, "https://")) rest = url.substr(8);
    else if (StartsWithNoCase(url, "mailto:")) rest = url.substr(7);
    else return false;
    if (rest.empty()) return false;
    return std::none_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        // Bytes from 0x80 up pass, so unescaped UTF-8 is accepted.
        return u <= 0x20 || u == 0x7f;
    });
}

bool OpenUrl(std::string_view url) {
    if (!IsOpenableUrl(url)) {
        Log::Error("OpenUrl: refused to open \"", Printable(url), "\": only http, https and mailto addresses are opened");
        return false;
    }
    // SDL needs a terminating null, which a string_view does not promise.
    const std::string address(url);
    if (SDL_OpenURL(address.c_str()) != 0) {
        Log::Error("OpenUrl: could not open ", address, ": ", SDL_GetError());
        return false;
    }
    return true;
}

} // namespace engine
