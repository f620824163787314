/*
 * Appends messages under a fixed role to one ordered list, which Dispose empties for reuse.
 */
#include "game/localization/Chat.h"

namespace Vantrel {

void Chat::SystemMessage(std::string prompt) { _currentChat.emplace_back("system", std::move(prompt)); }

void Chat::UserMessage(std::string prompt) { _currentChat.emplace_back("user", std::move(prompt)); }

void Chat::Dispose() { _currentChat.clear(); }

} // namespace Vantrel
