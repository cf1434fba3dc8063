// Runs the store's subcommands on their own ("store-command store info --store F"), for
// tests and until the front door carries them.
#include <string>
#include <vector>

#include "programs/store_commands/store_commands.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    return vessilo::store_commands::RunStoreCommand(arguments, stdout, stderr);
}
