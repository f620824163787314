/*
 * Loads the optional link addresses from a JSON file and holds the set in use for the run. Read
 * builds a fresh value and leaves Configured alone, so the caller has to store the result there.
 */
#include "game/ui/PhoneLinks.h"

#include "engine/assets/FieldReader.h"
#include "engine/core/Log.h"

#include <fstream>
#include <sstream>

PhoneLinks PhoneLinks::Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A file that can't be opened is not an error: all links stay empty and nothing is logged.
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    PhoneLinks read;
    try {
        engine::Json json = engine::Json::parse(text.str());
        if (!json.is_object()) throw engine::AssetError(file.string() + ": expected an object");
        engine::FieldReader r(json, file.string() + ": ");
        r.Read("store", read.store);
        r.Read("promotedGame", read.promotedGame);
        r.Read("secondGame", read.secondGame);
        r.Read("privacyPolicy", read.privacyPolicy);
        r.Read("videoChannel", read.videoChannel);
        r.Read("photoProfile", read.photoProfile);
        r.Read("chatInvite", read.chatInvite);
        r.Finish();
    } catch (const std::exception& e) {
        engine::Log::Error("The link settings are not used: ", e.what());
        // Returns an empty set instead of the partly filled one, so a bad field never leaves half
        // the links active.
        return {};
    }
    return read;
}

PhoneLinks& PhoneLinks::Configured() {
    static PhoneLinks links;
    return links;
}
