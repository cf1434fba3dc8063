#pragma once
// The store's subcommands of the front door, as one function so that the program wires
// them in with one call:
//
//   store info    [--store FILE]
//   store check   [--store FILE]
//   report --store [FILE] (--days N | --from DATE --to DATE) [--device ID]... --report F.html
//   export --store [FILE] (--days N | --from DATE --to DATE) [--device ID]... --json F --csv DIR
//
// `arguments` starts with the subcommand ("store", "report" or "export"). Messages go to
// `err`, results (the info, the check's verdict, JSON for "--json -") to `out`.

#include <cstdio>
#include <string>
#include <vector>

namespace vessilo::store_commands {

// Exit statuses: 0 done, 1 failed (or the check found faults), 2 usage error.
int RunStoreCommand(const std::vector<std::string>& arguments, std::FILE* out, std::FILE* err);

// The usage text of the store's subcommands.
std::string StoreUsageText();

}  // namespace vessilo::store_commands
