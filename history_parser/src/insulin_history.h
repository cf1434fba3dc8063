#pragma once
// The insulin history log (eLogHist): decoding and the history text line.

#include <string>

#include "history_parser/src/base_log.h"
#include "history_parser/src/history_record.h"

namespace vessilo::history {

class LineWriter;

// How the correction part of a suggested calculation is shown.
enum class CorrectionKind { kNone, kFormula, kThreshold };

struct SuggestedBolus {
    CorrectionKind kind = CorrectionKind::kNone;
    int64_t hundredths = 0;
};

// The bolus calculator's suggestion from a suggested-calculation record.
SuggestedBolus ComputeSuggestedBolus(const HistoryRecord& calculation);

class InsulinHistory : public BaseLog {
  public:
    InsulinHistory();
    void AppendRecord(std::string& out, RecordNumber number) const override;
    int Capacity() const override { return kHistoryCapacity; }

    // Record number of the bolus's suggested calculation, or -1 when it has none.
    RecordNumber FindCalculation(RecordNumber bolus, const HistoryRecord& record) const;

  protected:
    void Decode(int slot, const ByteView& payload) override;

  private:
    void AppendCalculationDetails(LineWriter& out, RecordNumber calculation) const;
    void AppendBolusDetails(LineWriter& line, RecordNumber number,
                            const HistoryRecord& record) const;
};

}  // namespace vessilo::history
