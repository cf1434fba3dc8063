/*
 * Builds the host's texts from a typed transfer result: failure fields, the block with its
 * records, or its one-line answer.
 */
#include "core/session/transfer_result.h"

#include "core/text/text_ops.h"

namespace vessilo {

std::string TransferResult::Reason() const {
    return Read() ? std::string() : Field(failure, 1, "|");
}

std::string TransferResult::Detail() const {
    return Read() ? std::string() : Field(failure, 2, "|");
}

std::string TransferResult::BlockText() const {
    std::string text = block;
    // Record lines follow the block's own text.
    records.AppendText(text);
    return text;
}

std::string TransferResult::HostText() const {
    return Read() ? BlockText() : "ERROR|" + Reason();
}

}  // namespace vessilo
