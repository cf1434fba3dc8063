/*
 * Turns the first unread-record problem of an open-data document into a parenthesised reason for a
 * message.
 */
#include "programs/vessilo-import/unread_reason.h"

namespace vessilo::batch {

std::string UnreadReason(const open_data::Document& document) {
    for (const auto& problem : document.problems) {
        if (!open_data::RecordNotRead(problem)) continue;
        std::string reason = problem.reason;
        // Only a reason that mentions "past end of input" gets the advice about an incomplete
        // copy.
        if (reason.find("past end of input") != std::string::npos) {
            reason += ": the file ends inside a record, so it is most likely an incomplete copy; "
                      "copy it from the controller again";
        }
        return " (" + reason + ")";
    }
    return "";
}

}  // namespace vessilo::batch
