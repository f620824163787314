// The shop's item tiles: every wheel and skin shows a picture of its own, and the "none" items of
// the spoiler and neon lists say so in the player's language.
#include "GarageTest.h"

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/Texture.h"
#include "game/scene/SceneParts.h"

#include <functional>
#include <set>
#include <string_view>

using ItemTiles = GarageTest;

TEST_F(ItemTiles, EveryWheelAndSkinShowsItsOwnPicture) {
    SetInt("FIRST OPEN 1", 1);
    Open();
    for (const std::string prefix : {"WheelItem", "SkinItem"}) {
        std::set<size_t> pictures; // hashes of their pixels
        int items = 0;
        // Items are numbered from 0 without a gap, so the first name that is not found ends the
        // loop and leaves their count in items. With no item the body never runs, which is why the
        // count is checked afterwards.
        for (; engine::GameObject* item = game.Find(prefix + std::to_string(items)); ++items) {
            engine::GameObject* picture = SceneParts::FindIn(*item, "Picture");
            ASSERT_TRUE(picture) << prefix << items;
            const std::string& sprite = picture->GetComponent<engine::Image>()->sprite;
            const engine::Texture* texture = engine::AssetRegistry::Default().LoadTexture(sprite);
            ASSERT_TRUE(texture) << prefix << items << ": no picture " << sprite;
            // Hashing the pixel bytes instead of comparing sprite names also catches two
            // differently named files that hold the same picture.
            pictures.insert(std::hash<std::string_view>{}(
                std::string_view(reinterpret_cast<const char*>(texture->pixels.data()), texture->pixels.size())));
        }
        EXPECT_GT(items, 1) << prefix;
        // Equal hashes fall together in the set: 6 items with one repeated picture would give 5
        // against 6.
        EXPECT_EQ(pictures.size(), size_t(items)) << prefix << ": two items show the same picture";
    }
}

TEST_F(ItemTiles, TheNoneItemsSaySoInThePlayersLanguage) {
    SetInt("FIRST OPEN 1", 1);
    SetInt("Selected Language", 2); // Arabic
    Open();
    ASSERT_TRUE(game.Press("ModifyMenuButton"));
    for (const std::string kind : {"Spoiler", "Neon"}) {
        ASSERT_TRUE(game.Press(kind + "HubButton"));
        engine::GameObject* none = SceneParts::FindIn(*game.Find(kind + "Item0"), "NoneLabel");
        // The second item has a NoneLabel too, so what counts is whether the label is active, not
        // whether it exists.
        engine::GameObject* other = SceneParts::FindIn(*game.Find(kind + "Item1"), "NoneLabel");
        ASSERT_TRUE(none && other) << kind;
        EXPECT_TRUE(none->ActiveInHierarchy()) << kind;
        EXPECT_EQ(none->GetComponent<engine::Label>()->text, Word("NONE")) << kind;
        // Without this, the check above would also pass if the text were simply the word id.
        EXPECT_NE(Word("NONE"), "NONE") << "translated";
        EXPECT_FALSE(other->ActiveInHierarchy()) << kind << ": only the first item is none";
        ASSERT_TRUE(game.Press(kind + "BackButton"));
    }
}
