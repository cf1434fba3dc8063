/*
 * Checks TransferBlock, which splits an import block into CR-ended lines, reads key values from
 * the header line, and walks records between BEGIN DATA and END DATA. Record fields are looked up
 * by the names in the field-name line that follows each BEGIN DATA. RecordLayout's lookup of a
 * field position by name is checked separately.
 */
#include "core/records/transfer_block.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/records/import_record.h"

namespace vessilo {
namespace {

// Builds a well-formed block: the format line ends in CR LF, later lines end in CR, and
// kFieldNameLine names the record fields.
std::string Block(const std::string& records) {
    return "HELVOR IMPORT FORMAT\r\nTRANSFER OK|RECORDS=2^NBG=1\rBEGIN DATA\r" +
           std::string(kFieldNameLine) + "\r" + records;
}

// Collects each record's DATATYPE field in the order the records are visited.
std::vector<std::string> DataTypes(const TransferBlock& block) {
    std::vector<std::string> seen;
    block.ForEachRecord(
        [&](const TransferBlock::Record& r) { seen.emplace_back(r.Get("DATATYPE")); });
    return seen;
}

TEST(TransferBlock, HeaderAndRecords) {
    const std::string text = Block("000|05012011|1230|095|||1|||||PLASMA|||mg/dl|\r001|x\r");
    TransferBlock block(text);
    EXPECT_TRUE(block.IsImportFormat());
    // The six lines are: format line, TRANSFER line, BEGIN DATA, field names, and the two records.
    EXPECT_EQ(block.LineCount(), 6);
    // Header keys are found without regard to case.
    EXPECT_EQ(block.HeaderValue("records"), "2");
    // Lines split at CR only, so the LF after the first CR starts the header line.
    EXPECT_EQ(block.Header().front(), '\n');

    std::vector<std::string> dates, flags, gluc;
    block.ForEachRecord([&](const TransferBlock::Record& r) {
        dates.emplace_back(r.Get("DATE"));
        flags.emplace_back(r.Get("FLAGS"));
        gluc.emplace_back(r.Get("GLUC"));  // absent from the field-name line
    });
    EXPECT_EQ(dates, (std::vector<std::string>{"05012011", "x"}));
    // The second record has only two fields, so every later field reads as empty.
    EXPECT_EQ(flags, (std::vector<std::string>{"PLASMA", ""}));  // short record
    EXPECT_EQ(gluc, (std::vector<std::string>{"", ""}));
}

TEST(TransferBlock, DataPartsAndBoundaries) {
    // Without BEGIN DATA there are no records.
    EXPECT_TRUE(DataTypes(TransferBlock("HELVOR IMPORT FORMAT\r\nTRANSFER OK|\r1|2|3\r")).empty());
    // The header alone followed by BEGIN DATA: nothing either.
    EXPECT_TRUE(
        DataTypes(TransferBlock("HELVOR IMPORT FORMAT\r\nTRANSFER OK|\rBEGIN DATA\r")).empty());
    // END DATA stops, a second BEGIN DATA starts again with its own field-name line.
    const std::string two =
        Block("a||||||1\rEND DATA\rskipped||||||9\rBEGIN DATA\rDATATYPE|NO\r2|b\r");
    // The line after END DATA is not read. The second part maps DATATYPE to field 1 through its
    // own field-name line, so "2|b" gives "2".
    EXPECT_EQ(DataTypes(TransferBlock(two)), (std::vector<std::string>{"1", "2"}));
    std::vector<std::pair<int, int>> parts;  // line number, data part
    // ForEachRecordLine passes each raw record line with its 1-based line number and the number of
    // its data part.
    TransferBlock(two).ForEachRecordLine([&](const TransferBlock::RecordLine& line) {
        parts.push_back({line.lineNumber, line.part});
        EXPECT_EQ(line.text.find('\r'), std::string_view::npos);
    });
    EXPECT_EQ(parts, (std::vector<std::pair<int, int>>{{5, 1}, {10, 2}}));
    // Text after the last CR is not a line.
    EXPECT_EQ(DataTypes(TransferBlock(Block("x||||||3\rtail||||||4"))),
              (std::vector<std::string>{"3"}));
    // Text without the format line and without a CR gives no lines, and asking for a line then
    // returns an empty string.
    TransferBlock refused("ERROR|CANCELLED");
    EXPECT_FALSE(refused.IsImportFormat());
    EXPECT_EQ(refused.LineCount(), 0);
    EXPECT_EQ(refused.Line(1), "");
}

TEST(TransferBlock, FieldNameLookupFollowsFieldPosition) {
    // Position follows FieldPosition's rules. "time" gives 0 because no item matches with exact
    // case. "DATE" gives 1 because "Date" matches first once case is ignored. An empty layout
    // finds nothing.
    RecordLayout layout("Date|DATE|TIME");
    EXPECT_EQ(layout.Position("DATE"), 1);
    EXPECT_EQ(layout.Position("time"), 0);
    EXPECT_EQ(RecordLayout().Position("NO"), 0);
}

}  // namespace
}  // namespace vessilo
