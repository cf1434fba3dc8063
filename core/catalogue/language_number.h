#pragma once
// The catalogue's language number for a Windows primary language identifier.

namespace vessilo {

// German 1, French 2, Italian 3, Dutch 5, Spanish 4 (no texts of its own, so English),
// anything else 0. Only the low 8 bits count, so a whole locale identifier such as 0x0807
// (Swiss German) maps like its primary language.
int LanguageNumberForPrimaryLanguage(int primaryLanguage);

}  // namespace vessilo
