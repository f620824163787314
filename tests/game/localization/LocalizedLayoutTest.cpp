/*
 * Builds a screen from a layout file over the shipped words and follows one language choice from
 * the dropdown to the texts. The resource folder and the component types are set up before the
 * layout is loaded, because its labels are filled while it is being built.
 */
#include "support/TestProfile.h"

#include "engine/core/Engine.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutFile.h"
#include "engine/ui/Text3D.h"
#include "game/localization/LocalizationComponentTypes.h"
#include "game/localization/LocalizeManager.h"
#include "game/localization/Prefix.h"
#include "game/localization/UILocalize.h"

#include <gtest/gtest.h>

using namespace Vantrel;

namespace {

// Screens from layout files over the shipped words.
class LocalizedLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        Prefix::UseGameResources(CITYDRIVE_ASSETS_DIR "/localization");
        RegisterLocalizationComponentTypes();
    }

    TestProfile profile;
    engine::Engine engine;
    // Layouts come from the test's own data folder, while the words come from the shipped assets.
    engine::AssetRegistry assets{CITYDRIVE_SOURCE_DIR "/tests/game/localization/data"};
};

} // namespace

TEST_F(LocalizedLayoutTest, ALayoutCarriesWordIdsAndTheLanguageDropdown) {
    engine::LayoutFile settings = engine::LayoutFile::Load("Settings", nullptr, assets);
    auto* title = settings.Get<engine::Label>("Title");
    auto* language = settings.Get<engine::Dropdown>("Language");
    auto* question = settings.Get<engine::Text3D>("Question");
    ASSERT_TRUE(settings.ReportMissing());
    EXPECT_EQ(settings.Find<UILocalize>("Title")->wordId, "TUNING");
    EXPECT_EQ(title->text, "TUNING") << "filled when the screen is built";
    ASSERT_EQ(language->options.size(), 17u);

    // Position 1 is Turkish; choosing it refreshes the visible title at once.
    language->SetValue(1);
    EXPECT_EQ(title->text, "PERFORMANS");
    EXPECT_EQ(question->text, "keep") << "still hidden";
    // Showing the object is enough to fill its text in the current language, with no further
    // refresh.
    settings.Get("Confirm")->SetActive(true);
    EXPECT_EQ(question->text, "MAĞAZA");
    engine.Frame(0.02f);
    EXPECT_EQ(settings.Get<engine::Label>("Caption")->text, "Turkish");
}
