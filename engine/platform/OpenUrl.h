#pragma once
#include <string_view>

namespace engine {

// True for web and mail addresses we let the system open: http://, https:// or mailto:, with no
// spaces or control characters.
bool IsOpenableUrl(std::string_view url);

// Hands the address to the system's browser or mail program (SDL_OpenURL, no shell involved).
// Anything else is refused with a logged error. False when refused or when the system failed.
bool OpenUrl(std::string_view url);

} // namespace engine
