#pragma once
// Where a person's store lives when no file is named: $XDG_DATA_HOME/vessilo/store.sqlite,
// by default ~/.local/share/vessilo/store.sqlite.

#include <string>

namespace vessilo::store_commands {

// "" when neither XDG_DATA_HOME nor HOME is set.
std::string DefaultStorePath();

// Makes the folder of the default store (mode 0700: health data) with its parents; "" or why.
std::string MakeStoreFolder(const std::string& storePath);

}  // namespace vessilo::store_commands
