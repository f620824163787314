#pragma once
#include <filesystem>
#include <string>

// The web addresses behind the phone's link buttons. None is built in: a player's data folder may
// hold links.json, e.g.
//   {"store": "https://...", "promotedGame": "https://...", "secondGame": "https://...",
//    "privacyPolicy": "https://...", "videoChannel": "https://...", "photoProfile": "https://...",
//    "chatInvite": "https://..."}
// A link left empty has its button hidden.
struct PhoneLinks {
    std::string store;        // this game's store page (the rate prompt)
    std::string promotedGame; // the cross-promoted game's store page
    std::string secondGame;   // another promoted game's store page
    std::string privacyPolicy;
    std::string videoChannel, photoProfile, chatInvite;

    // The file's addresses; a damaged file is logged, naming the file and the place, and gives none.
    static PhoneLinks Read(const std::filesystem::path& file);
    // The addresses this run uses (read by the app at start-up; none until then).
    static PhoneLinks& Configured();
};
