#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class PrefsStore;

// The preferences as game code sees them: seven static operations on the one store that the
// boot code has bound. With no store bound, reads give 0, 0.0f or "" and writes are logged
// as errors and dropped.
class PlayerPrefs {
public:
    static void Bind(PrefsStore* store);
    static void Unbind();

    static std::int32_t GetInt(std::string_view key);
    static void SetInt(std::string_view key, std::int32_t value);
    static float GetFloat(std::string_view key);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
};

} // namespace engine
