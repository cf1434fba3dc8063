// vessilo-import EDITION FILENUMBER [HISTORYFILE]
//
// Imports a pump controller's history the way the wizard does, without a window: the named
// history file (device 1000), or the first "*.hxf" file in the root of the drives A: to Z:
// (device 157) when no file is named. The host import file is written into the import
// folder that the registry names for the host edition. Progress and failures go to standard
// error, the written file's path to standard output. Ends with status 0 when the file was
// written, 1 when the transfer or the export failed, 2 on a usage error.

#include <cstdio>
#include <string>

#include "core/text/codepage1252.h"
#include "core/text/text_ops.h"
#include "platform/command_line.h"
#include "programs/vessilo-import/batch_import.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: vessilo-import EDITION FILENUMBER [HISTORYFILE]\n"
                 "  EDITION      host edition key, for example HELVOR5\n"
                 "  FILENUMBER   number for the host import file's extension (0 to 99999)\n"
                 "  HISTORYFILE  controller history file; without it the drives A: to Z: are\n"
                 "               searched for one\n"
                 "The prefix standing for the Windows installation is VESSILO_PREFIX "
                 "(default ~/.vessilo).\n");
    return 2;
}

bool IsNumber(const std::string& text) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 4) return Usage();
    if (!IsNumber(argv[2])) {
        std::fprintf(stderr, "vessilo-import: FILENUMBER must be a number, not \"%s\"\n", argv[2]);
        return Usage();
    }
    vessilo::BatchRequest request;
    request.editionKey = vessilo::Utf8To1252(argv[1]);
    request.fileNumber = static_cast<int>(vessilo::ReadInteger(argv[2]));
    if (argc == 4) {
        // Through the platform's argument conversion, which keeps a name in another
        // encoding than UTF-8 as the bytes that name the file.
        request.historyFile = vessilo::ProgramArguments(argc, argv)[2];
        if (request.historyFile.empty()) {
            std::fprintf(stderr, "vessilo-import: HISTORYFILE is empty\n");
            return Usage();
        }
    }
    return vessilo::RunBatchImport(request, stderr, stdout);
}
