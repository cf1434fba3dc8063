#pragma once
// The user's language.

#include <string>

namespace vessilo {

// Windows primary language identifier of the user's locale: 0x07 German, 0x09 English,
// 0x0A Spanish, 0x0C French, 0x10 Italian, 0x13 Dutch; 0 for anything else or none.
// Here it comes from LC_ALL, LC_MESSAGES or LANG, the first one set.
int UserPrimaryLanguage();

// The same for one locale name such as "de_CH.UTF-8".
int PrimaryLanguageOfLocale(const std::string& localeName);

}  // namespace vessilo
