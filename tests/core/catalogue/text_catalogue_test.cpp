/*
 * Tests the text catalogue: per-language tables of stored texts, looked up by key. Resolving falls
 * back to English, turns backslash-n pairs into '\r', drops '&' mnemonics and fills the '%s1' to
 * '%s4' placeholders. GetTextIn takes the language number. GetText reads the shared TextLanguage,
 * which the tests set and put back to 0. StoredText returns the raw entry with no resolving and no
 * fallback. All tables must hold the English keys, and French lacks only 2501.
 */
#include "core/catalogue/text_catalogue.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/catalogue/language_number.h"
#include "core/catalogue/text_catalogue_tables.h"
#include "core/frame/program_state.h"

namespace vessilo {
namespace {

// A set merges duplicate keys, so comparing its size with table.count finds a key that was entered
// twice.
std::set<int> KeysOf(CatalogueTable table) {
    std::set<int> keys;
    for (std::size_t i = 0; i < table.count; ++i) keys.insert(table.entries[i].key);
    return keys;
}

struct LookupCase {
    int language;
    int key;
    std::vector<std::string> values;
    std::string expected;
};

class TextLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(TextLookup, ResolvesFallbackEscapesPlaceholdersAndMnemonics) {
    const LookupCase& c = GetParam();
    std::vector<std::string> v = c.values;
    // Padding to four lets a case list fewer values. The missing ones are passed as empty strings,
    // and the key 104 case relies on this to blank an unused placeholder.
    v.resize(4);
    EXPECT_EQ(GetTextIn(c.language, c.key, v[0], v[1], v[2], v[3]), c.expected);
}

// Worked example: English 2003 is stored with two backslash-n pairs after the sentence and
// resolves to two '\r'. Numbers 0, 1, 2, 3 and 5 give English, German, French, Italian and Dutch
// texts.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLookup,
    ::testing::Values(
        LookupCase{1, 22, {}, "Abbruch"},
        LookupCase{1,
                   1,
                   {},
                   "Assistent zur Daten\xFC"
                   "bertragung"},
        LookupCase{0, 20, {}, "Next >>"}, LookupCase{5, 21, {}, "<<Terug"},
        // French has no 2501: English with the value.
        LookupCase{2, 2501, {"C:\\Import\\"}, "Export to: C:\\Import\\"},
        // 4 and numbers without a table show English.
        LookupCase{4, 1057, {}, "Select User"}, LookupCase{-3, 1, {}, "Data Import Assistant"},
        LookupCase{99, 22, {}, "Cancel"},
        LookupCase{0, 2003, {}, "Import process has been cancelled.\r\r"},
        LookupCase{5, 2003, {}, "Import-proces is geannuleerd \r \r."},
        // Only backslash-n is an escape; other pairs stay as typed.
        LookupCase{0,
                   2550,
                   {"-7"},
                   "Please check meter date time settings !\\Time difference to PC:-7 min."},
        LookupCase{3,
                   1056,
                   {},
                   "I dati disponibili per i diversi utenti.\\Si prega di selezionare quali dati "
                   "devono essere trattati."},
        // Values: "&" lost, a typed "\n" kept, "%s2" inside value 1 filled by value 2.
        LookupCase{0, 1518, {"Tom & Jerry"}, "(Tom  Jerry)"},
        LookupCase{0, 1518, {"C:\\new"}, "(C:\\new)"},
        LookupCase{0, 100, {"%s2 cable", "COM:3"}, "Please connect 'COM:3 cable' to COM:3"},
        LookupCase{1, 1518, {"Blutzucker"}, "davon Blutzucker"},
        // One pass per placeholder: an inserted "%s1" is not filled again; any byte passes.
        LookupCase{0, 1518, {"%s1%s1"}, "(%s1%s1)"},
        LookupCase{0, 1518, {std::string("\0\xFF\r", 3)}, std::string("(\0\xFF\r)", 5)},
        // A placeholder without a value passed becomes empty.
        LookupCase{0, 104, {"Pcl"}, "When meter display shows 'Pcl', click ''"},
        // Unknown keys give "" everywhere.
        LookupCase{0, 1508, {}, ""}, LookupCase{1, 1508, {"x"}, ""}, LookupCase{5, -1, {}, ""},
        LookupCase{4, 0, {}, ""}));

TEST(TextCatalogue, UsesTheProgramLanguageWithoutChangingIt) {
    // TextLanguage returns shared state. The test puts it back to 0 so that later tests read
    // English.
    TextLanguage() = 2;
    EXPECT_EQ(GetText(22), "Annuler");
    EXPECT_EQ(GetText(2501, "D:\\"), "Export to: D:\\");
    EXPECT_EQ(TextLanguage(), 2);
    TextLanguage() = 0;
}

TEST(TextCatalogue, TablesHoldTheirKeys) {
    const std::set<int> english = KeysOf(EnglishTexts());
    EXPECT_EQ(KeysOf(GermanTexts()), english);
    EXPECT_EQ(KeysOf(DutchTexts()), english);
    EXPECT_EQ(KeysOf(ItalianTexts()), english);
    std::set<int> french = english;
    // French is the one table allowed to miss a key. Every other table must hold exactly the
    // English keys.
    french.erase(2501);
    EXPECT_EQ(KeysOf(FrenchTexts()), french);
    // One entry per key: a second one would never be found.
    for (auto table : {EnglishTexts(), GermanTexts(), FrenchTexts(), ItalianTexts(), DutchTexts()})
        EXPECT_EQ(KeysOf(table).size(), table.count);
}

// Whatever language and key: nothing a user reads shows a mnemonic, an escape or an
// unfilled placeholder, and every key has a text.
TEST(TextCatalogue, EveryResolvedTextIsClean) {
    // -1, 4 and 6 have no table of their own, so the loop covers the English fallback as well as
    // each table.
    for (int language = -1; language <= 6; ++language) {
        for (int key : KeysOf(EnglishTexts())) {
            SCOPED_TRACE(testing::Message() << "language " << language << " key " << key);
            // Each placeholder up to the fourth gets a one-letter value. The checks below then
            // require that no '%s', '&', escape pair or line feed is left.
            const std::string text = GetTextIn(language, key, "a", "b", "c", "d");
            EXPECT_FALSE(text.empty());
            EXPECT_EQ(text.find('&'), std::string::npos);
            EXPECT_EQ(text.find("\\n"), std::string::npos);
            EXPECT_EQ(text.find("%s"), std::string::npos);
            EXPECT_EQ(text.find('\n'), std::string::npos);
        }
    }
}

TEST(TextCatalogue, AllAndNoneCaptions) {
    EXPECT_EQ(GetTextIn(2, 31), "Toutes");
    EXPECT_EQ(GetTextIn(2, 32), "Aucun");
    EXPECT_EQ(GetTextIn(3, 31), "Tutti");
    EXPECT_EQ(GetTextIn(3, 32), "Nessun");
    EXPECT_EQ(GetTextIn(0, 31), "All");
    EXPECT_EQ(GetTextIn(0, 32), "None");
    EXPECT_EQ(GetTextIn(1, 32), "Keine");
    EXPECT_EQ(GetTextIn(5, 32), "Geen");
}

TEST(TextCatalogue, StoredTextIsUnresolvedAndHasNoFallback) {
    // The raw entry keeps the '&' and the backslash-n pairs that GetTextIn removes or turns into
    // '\r'.
    EXPECT_EQ(StoredText(0, 20), "&Next >>");
    EXPECT_EQ(StoredText(0, 2003), "Import process has been cancelled.\\n\\n");
    // French 2501 and language 4 give empty here, where GetTextIn would give the English text.
    EXPECT_EQ(StoredText(2, 2501), "");
    EXPECT_EQ(StoredText(4, 1), "");
}

TEST(LanguageNumber, MapsPrimaryLanguages) {
    const struct {
        int primary;
        int number;
    } cases[] = {{0x07, 1}, {0x0807, 1}, {0x0A, 4}, {0x0C, 2}, {0x100C, 2}, {0x10, 3},
                 {0x13, 5}, {0x0813, 5}, {0x09, 0}, {0x19, 0}, {0, 0},      {-1, 0}};
    // 0x0807 maps like 0x07 and 0x100C maps like 0x0C. Zero, negative and unmapped values give 0,
    // the English number.
    for (const auto& c : cases)
        EXPECT_EQ(LanguageNumberForPrimaryLanguage(c.primary), c.number) << std::hex << c.primary;
}

}  // namespace
}  // namespace vessilo
