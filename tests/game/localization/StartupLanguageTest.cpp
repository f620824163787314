/*
 * Pins down how the starting language is chosen, either from a stored dropdown position or from
 * the device's locale string. A position is looked up in a fixed table first and in the offered
 * list second, while a locale has a table of its own. Both lookups answer English when nothing
 * matches.
 */
#include "game/localization/StartupLanguage.h"

#include <gtest/gtest.h>

using namespace Vantrel;
using L = SupportedLanguage;

namespace {

// The offered list the game ships, in dropdown order.
const std::vector<L> Offered = {L::English, L::Turkish, L::Arabic, L::French, L::German, L::Indonesian,
                                L::Italian, L::Japanese, L::Portuguese, L::Russian, L::Spanish, L::Korean,
                                L::Swedish, L::Thai, L::Ukrainian, L::ChineseSimplified, L::Hungarian};

} // namespace

TEST(StartupLanguage, EveryStoredPositionStartsInTheLanguageShownThere) {
    // Runs positions 0 to 16. A table entry out of step with the dropdown order would start the
    // game in a language the player did not pick.
    for (int position = 0; position < static_cast<int>(Offered.size()); ++position)
        EXPECT_EQ(StartupLanguage::FromStoredPosition(position, Offered), Offered[position]) << position;
}

TEST(StartupLanguage, TheFixedTableWinsAndUnnamedPositionsUseTheOfferedList) {
    const std::vector<L> other = {L::Greek, L::Hebrew, L::Dutch};
    EXPECT_EQ(StartupLanguage::FromStoredPosition(1, other), L::Turkish) << "named positions keep their language";
    // With nothing offered, Hungarian at 16 can only come from the fixed table.
    EXPECT_EQ(StartupLanguage::FromStoredPosition(16, {}), L::Hungarian);
    EXPECT_EQ(StartupLanguage::FromStoredPosition(11, Offered), L::Korean);
    // Position 11 depends on the list: the shipped one holds Korean there, this three-item one
    // ends at index 2.
    EXPECT_EQ(StartupLanguage::FromStoredPosition(11, other), L::English) << "nothing offered at 11";
    const std::vector<L> longer = [] {
        auto l = Offered;
        l.push_back(L::Greek);
        return l;
    }();
    // Greek was appended at index 17, one past the 17 shipped entries, so the same position gives
    // English with the shipped list.
    EXPECT_EQ(StartupLanguage::FromStoredPosition(17, longer), L::Greek);
    EXPECT_EQ(StartupLanguage::FromStoredPosition(17, Offered), L::English);
    EXPECT_EQ(StartupLanguage::FromStoredPosition(-1, Offered), L::English);
}

TEST(StartupLanguage, DeviceLocaleTable) {
    // Region, encoding, separator and letter case make no difference: "pt_BR", "pt-PT" and "PT_br"
    // are all Portuguese. Traditional Chinese locales give the simplified language, and Korean and
    // Greek ones give English.
    const std::pair<const char*, L> cases[] = {
        {"en_US.UTF-8", L::English}, {"tr_TR", L::Turkish},   {"ar", L::Arabic},          {"fr-CA", L::French},
        {"de_DE@euro", L::German},   {"id_ID", L::Indonesian}, {"it", L::Italian},        {"ja_JP", L::Japanese},
        {"pt_BR", L::Portuguese},    {"pt-PT", L::Portuguese}, {"ru_RU", L::Russian},     {"es_MX", L::Spanish},
        {"sv_SE", L::Swedish},       {"th_TH", L::Thai},       {"uk_UA", L::Ukrainian},   {"zh_CN", L::ChineseSimplified},
        {"zh-Hant-TW", L::ChineseSimplified}, {"zh_TW", L::ChineseSimplified}, {"hu_HU", L::Hungarian},
        {"ko_KR", L::English},       {"el_GR", L::English},    {"", L::English},          {"C", L::English},
        {"PT_br", L::Portuguese},
    };
    for (const auto& [locale, language] : cases)
        EXPECT_EQ(StartupLanguage::FromDeviceLocale(locale), language) << locale;
}
