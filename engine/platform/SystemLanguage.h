#pragma once
#include <string>

namespace engine {

// The device's preferred language as a code: "en", "pt-BR", "zh-CN" (language in lower case, then the
// region in upper case when the system names one). Empty when the system does not say.
// CITYDRIVE_LANGUAGE, when set, is returned instead (tests, trying a translation).
std::string SystemLanguage();

} // namespace engine
