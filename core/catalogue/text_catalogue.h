#pragma once
// The text catalogue: every text the program shows, by key, in five languages. Texts are
// Windows-1252 bytes. Captions carry "&" mnemonics and "\n" line-break escapes as stored;
// the lookup resolves them.

#include <string>

namespace vessilo {

// Language numbers (program-wide, chosen at start-up). 4 has no texts of its own.
inline constexpr int kLanguageEnglish = 0;
inline constexpr int kLanguageGerman = 1;
inline constexpr int kLanguageFrench = 2;
inline constexpr int kLanguageItalian = 3;
inline constexpr int kLanguageDutch = 5;

// The language GetText shows (0..5): program-wide, chosen at start-up.
int& TextLanguage();

// Catalogue text `key` in the program's language (TextLanguage()), English when
// that language has no text for it, "" for an unknown key. Every "\n" becomes a CR, then
// %s1..%s4 are filled in turn by the values, then every "&" is removed.
std::string GetText(int key, const std::string& value1 = "", const std::string& value2 = "",
                    const std::string& value3 = "", const std::string& value4 = "");

// The same lookup for an explicit language number; the program-wide number is not touched.
std::string GetTextIn(int language, int key, const std::string& value1 = "",
                      const std::string& value2 = "", const std::string& value3 = "",
                      const std::string& value4 = "");

// The text exactly as stored for that language and key: no fallback, nothing resolved;
// "" when the language has no such text.
std::string StoredText(int language, int key);

}  // namespace vessilo
