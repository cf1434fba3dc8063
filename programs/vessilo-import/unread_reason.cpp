#include "programs/vessilo-import/unread_reason.h"

namespace vessilo::batch {

std::string UnreadReason(const open_data::Document& document) {
    for (const auto& problem : document.problems) {
        if (problem.log == "import" || problem.reason.empty()) continue;
        std::string reason = problem.reason;
        if (reason.find("past end of input") != std::string::npos) {
            reason += ": the file ends inside a record, so it is most likely an incomplete copy; "
                      "copy it from the controller again";
        }
        return " (" + reason + ")";
    }
    return "";
}

}  // namespace vessilo::batch
