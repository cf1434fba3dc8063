#include "core/catalogue/text_catalogue.h"

#include "core/catalogue/text_catalogue_tables.h"
#include "core/text/text_ops.h"

namespace vessilo {

namespace {

bool TableFor(int language, CatalogueTable& table) {
    switch (language) {
        case kLanguageEnglish:
            table = EnglishTexts();
            return true;
        case kLanguageGerman:
            table = GermanTexts();
            return true;
        case kLanguageFrench:
            table = FrenchTexts();
            return true;
        case kLanguageItalian:
            table = ItalianTexts();
            return true;
        case kLanguageDutch:
            table = DutchTexts();
            return true;
        default:
            return false;  // 4 and anything else: no texts of their own
    }
}

}  // namespace

std::string StoredText(int language, int key) {
    CatalogueTable table{};
    if (!TableFor(language, table)) return "";
    for (std::size_t i = 0; i < table.count; ++i) {
        if (table.entries[i].key == key) return table.entries[i].text;
    }
    return "";
}

std::string GetTextIn(int language, int key, const std::string& value1, const std::string& value2,
                      const std::string& value3, const std::string& value4) {
    std::string text = StoredText(language, key);
    if (text.empty() && language != kLanguageEnglish) text = StoredText(kLanguageEnglish, key);
    // The escape is resolved before the values go in, so a value keeps a typed "\n"; a
    // value holding "%s2" is filled by the later replacement. A replacement is skipped where
    // its text is absent: most texts hold few of them, and progress texts are asked for many
    // times a second.
    const auto replace = [&text](std::string_view needle, std::string_view value) {
        if (text.find(needle) != std::string::npos) text = ReplaceAll(text, needle, value);
    };
    replace("\\n", "\r");
    replace("%s1", value1);
    replace("%s2", value2);
    replace("%s3", value3);
    replace("%s4", value4);
    replace("&", "");
    return text;
}

int& TextLanguage() {
    static int language = kLanguageEnglish;
    return language;
}

std::string GetText(int key, const std::string& value1, const std::string& value2,
                    const std::string& value3, const std::string& value4) {
    return GetTextIn(TextLanguage(), key, value1, value2, value3, value4);
}

}  // namespace vessilo
