// Every word the screens show (the garage's, the splash, the driving view's) comes from a word id
// with a text in every offered language.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

nlohmann::json Read(const fs::path& file) {
    std::ifstream in(file);
    return nlohmann::json::parse(in);
}

// Walks the layout tree depth first. A node may carry a word id and have children too, so both are
// looked at, and the set keeps a repeated id once.
void CollectWordIds(const nlohmann::json& node, std::set<std::string>& ids) {
    if (node.contains("UILocalize")) ids.insert(node["UILocalize"]["wordId"].get<std::string>());
    if (node.contains("children"))
        for (const auto& child : node["children"]) CollectWordIds(child, ids);
}

} // namespace

TEST(LayoutWords, EveryWordOfEveryScreenIsTranslated) {
    const fs::path assets = fs::path(CITYDRIVE_SOURCE_DIR) / "assets";
    std::set<std::string> ids;
    int layouts = 0;
    // Takes the folder's own entries without going into subfolders. One that is not JSON makes
    // parse throw, which fails the test.
    for (const auto& entry : fs::directory_iterator(assets / "ui")) {
        CollectWordIds(Read(entry.path()), ids);
        ++layouts;
    }
    // Lower bounds, so that an empty folder or layouts without word ids cannot pass by leaving
    // nothing to check.
    EXPECT_GE(layouts, 18);
    EXPECT_GE(ids.size(), 25u);
    // The titles the garage shows from code.
    for (const char* title : {"STORE", "BUYED", "MODIFY", "TUNING", "UPGRADED", "PAINT", "PAINTED", "SKIN", "WHEEL",
                              "CAMBER", "SPOILER", "NEON", "WINDOW", "SMOKE", "PLATE", "LVL"})
        ids.insert(title);

    std::vector<std::string> offered;
    for (const auto& l : Read(assets / "localization" / "SupportedLanguage.json"))
        offered.push_back(l["supportedLanguage"].get<std::string>());
    // Word id to language to text; a language listed twice for a word keeps the later text.
    std::map<std::string, std::map<std::string, std::string>> words;
    for (const auto& entry : Read(assets / "localization" / "AILocalize.json"))
        for (const auto& pair : entry["WordContainer"])
            words[entry["WordId"].get<std::string>()][pair[0].get<std::string>()] = pair[1].get<std::string>();
    for (const std::string& id : ids) {
        ASSERT_TRUE(words.count(id)) << "no entry for " << id;
        // Indexing a missing language inserts an empty string, so a missing text fails just as an
        // empty one does.
        for (const std::string& language : offered) EXPECT_FALSE(words[id][language].empty()) << id << " in " << language;
    }
}
