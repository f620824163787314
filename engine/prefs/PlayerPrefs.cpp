/*
 * Forwards preference reads and writes to one process-wide store pointer. Bind has to come before
 * any write that should be kept, and Unbind before the store is destroyed, because only the raw
 * pointer is held.
 */
#include "engine/prefs/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/prefs/PrefsStore.h"

namespace engine {

namespace {

// Not owned: unbinding forgets the store without closing or deleting it.
PrefsStore* bound = nullptr;

// Test and error report in one, shared by the three setters. The log names the key but not the
// lost value.
bool CanWrite(std::string_view key) {
    if (!bound) Log::Error("PlayerPrefs: no store is bound; the write of \"", key, "\" is lost");
    return bound != nullptr;
}

} // namespace

void PlayerPrefs::Bind(PrefsStore* store) { bound = store; }
void PlayerPrefs::Unbind() { bound = nullptr; }

std::int32_t PlayerPrefs::GetInt(std::string_view key) { return bound ? bound->GetInt(key) : 0; }
float PlayerPrefs::GetFloat(std::string_view key) { return bound ? bound->GetFloat(key) : 0.0f; }
std::string PlayerPrefs::GetString(std::string_view key) { return bound ? bound->GetString(key) : std::string(); }
// With no store bound, every key counts as absent, and nothing is logged.
bool PlayerPrefs::HasKey(std::string_view key) { return bound && bound->HasKey(key); }

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) {
    if (CanWrite(key)) bound->SetInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    if (CanWrite(key)) bound->SetFloat(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    if (CanWrite(key)) bound->SetString(key, value);
}

} // namespace engine
