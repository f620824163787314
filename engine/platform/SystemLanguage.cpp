/*
 * Takes the language from the environment override first, then from the first entry of SDL's
 * preferred locales, fixing the letter case on the way.
 */
#include "engine/platform/SystemLanguage.h"

#include <SDL.h>

#include <cctype>
#include <cstdlib>

namespace engine {

std::string SystemLanguage() {
    // An empty variable counts as unset; any other value is returned unchanged, without case
    // fixing.
    if (const char* forced = std::getenv("CITYDRIVE_LANGUAGE"); forced && *forced) return forced;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return {};
    std::string code;
    if (locales[0].language) {
        for (const char* c = locales[0].language; *c; ++c) code += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
        if (locales[0].country && *locales[0].country) {
            code += '-';
            for (const char* c = locales[0].country; *c; ++c) code += static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
        }
    }
    // One free releases the whole list with its strings, so it must come after the copying.
    SDL_free(locales);
    if (code == "c" || code == "posix") return {}; // the system's "no language" locales
    return code;
}

} // namespace engine
