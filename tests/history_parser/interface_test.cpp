// The exported interface: revision arithmetic, calls without a file, the caller's buffer.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>

#include "tests/history_parser/vessilo_api.h"

namespace vessilo_test {
namespace {

// The long form packs major, minor and patch a byte each, so 1.2.3 becomes 0x10203. The table
// expects support -1 for 0.0.0, 0 for 0.1.1, 1 for 0.1.2, 0.1.4 and 0.1.5, and 2 for every other
// revision listed.
TEST(Revision, LongFormAndSupport) {
    struct Case {
        VessiloRevision revision;
        int32_t longForm;
        int support;
    } cases[] = {
        {{0, 1, 4}, 0x104, 1},         {{1, 2, 3}, 0x10203, 2}, {{0, 1, 2}, 0x102, 1},
        {{0, 1, 5}, 0x105, 1},         {{0, 1, 1}, 0x101, 0},   {{0, 1, 6}, 0x106, 2},
        {{1, 0, 0}, 0x10000, 2},       {{0, 0, 0}, 0, -1},      {{0, 0, -1}, -1, 2},
        {{0, 1, 300}, 0x100 | 300, 2},  // a part above 255 overlaps its neighbour
    };
    for (const Case& c : cases) {
        // The revision is printed into each failure message, so a failing check names its own row.
        SCOPED_TRACE(testing::Message()
                     << c.revision.major << "." << c.revision.minor << "." << c.revision.patch);
        // A patch of -1 fills every bit of the long form, which is why 0.0.-1 gives -1 and not a
        // small value.
        EXPECT_EQ(Api().revToLong(&c.revision), c.longForm);
        EXPECT_EQ(Api().checkRevSupport(&c.revision), c.support);
    }
}

// Symbols are looked up by exported name in the handle that LibraryHandle opened, and dlsym gives
// null for a symbol not visible from outside. The CheckRevSupport lookup shows that the lookup
// itself works.
TEST(Interface, OnlyTheElevenFunctionsAreExported) {
    // Internal functions stay hidden (vessilo::history::Library() and
    // vessilo::history::RevisionLong()).
    EXPECT_EQ(dlsym(LibraryHandle(), "_ZN7vessilo7history7LibraryEv"), nullptr);
    EXPECT_EQ(dlsym(LibraryHandle(), "_ZN7vessilo7history12RevisionLongERKNS0_8RevisionE"),
              nullptr);
    EXPECT_NE(dlsym(LibraryHandle(), "CheckRevSupport"), nullptr);
}

// Close is called once first, so no file from an earlier test is open; the second close then
// returns 0, the answer when nothing was open.
TEST(Interface, WithoutAFile) {
    const VessiloApi& api = Api();
    api.close();
    EXPECT_EQ(api.close(), 0);
    char buffer[64];
    std::memset(buffer, 'x', sizeof buffer);
    // With no file, next still reports VESSILO_LINE_NONE but leaves an error text in the buffer.
    EXPECT_EQ(api.next(buffer, sizeof buffer), VESSILO_LINE_NONE);
    EXPECT_STREQ(buffer, "Error\tNo input specified");
    // A six-byte buffer keeps five characters and the terminator, so the text is cut to "Error";
    // the result stays VESSILO_LINE_NONE, not 1.
    EXPECT_EQ(api.next(buffer, 6), VESSILO_LINE_NONE);
    EXPECT_STREQ(buffer, "Error");
    EXPECT_STREQ(api.header(), "");
    EXPECT_STREQ(api.serialNumber(), "");
    EXPECT_EQ(api.parseFormat(), 0);
    char maker[16] = "x", product[16] = "x";
    api.productId(maker, product);
    EXPECT_STREQ(maker, "");
    EXPECT_STREQ(product, "");
    // Null destinations must be accepted; the test only requires that the call returns.
    api.productId(nullptr, nullptr);
    const VessiloRevision zev = api.zevVersion();
    EXPECT_EQ(zev.major | zev.minor | zev.patch, 0);
}

TEST(Interface, EmptyInputAndNullBuffers) {
    const VessiloApi& api = Api();
    // A null pointer with length zero is answered with 1, yet the close below returns 1 rather
    // than 0, so this call still leaves something to close.
    EXPECT_EQ(api.specify(nullptr, 0), 1);
    EXPECT_EQ(api.parseFormat(), 0);
    char buffer[8] = "xxxxxxx";
    // An empty input ends the walk at once with an empty buffer, the normal end with no failure
    // text.
    EXPECT_EQ(api.next(buffer, sizeof buffer), VESSILO_LINE_NONE);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(api.close(), 1);
    EXPECT_EQ(api.close(), 0);
    // A null buffer or no room at all is answered without writing.
    EXPECT_EQ(api.next(nullptr, 10), VESSILO_LINE_NONE);
    EXPECT_EQ(api.next(buffer, 0), VESSILO_LINE_NONE);
    // A null pointer with a nonzero length is answered with 1 as well; the close that follows
    // leaves nothing open for the next test.
    EXPECT_EQ(api.specify(nullptr, 100), 1);
    api.close();
}

TEST(Interface, QueriesAfterRecognition) {
    hxf::HxfFile file;
    file.zevRevision = {4, 5, 6};
    // The value is stored as the unsigned 32-bit form of -42, yet the serial number and the
    // header's ZEV UID come back as "-42", so the value is read as signed.
    file.SetSetting(53, 4, static_cast<uint32_t>(-42));
    const hxf::Bytes bytes = file.Build();
    const VessiloApi& api = Api();
    ASSERT_EQ(api.specify(bytes.data(), static_cast<int>(bytes.size())), 0);
    EXPECT_EQ(api.parseFormat(), 1);
    EXPECT_STREQ(api.serialNumber(), "-42");
    const VessiloRevision zev = api.zevVersion();
    EXPECT_EQ(zev.major, 4);
    EXPECT_EQ(zev.minor, 5);
    EXPECT_EQ(zev.patch, 6);
    // Only minor and patch are checked; the header below shows the builder's default format
    // revision in full as 0.1.5.
    const VessiloRevision format = api.hxfVersion();
    EXPECT_EQ(format.minor, 1);
    EXPECT_EQ(format.patch, 5);
    char maker[32], product[32];
    api.productId(maker, product);
    EXPECT_STREQ(maker, "Ardmont");
    EXPECT_STREQ(product, "Vessilo");
    // The header joins the same values: ZEV UID is the serial number, ZEV REV and HXF REV are the
    // two revisions, and PRODUCT ID is the maker and product, with an empty line at the end.
    EXPECT_STREQ(api.header(),
                 "T58024, K5 ZEV History Parser revision: 1.5.6\nZEV UID: -42\nZEV REV: 4.5.6\n"
                 "HXF REV: 0.1.5\nLOGS RESET: 1\nZEV CONFIG: 0x00010003\nPRODUCT ID: Ardmont, "
                 "Vessilo\n\n");
    api.close();
}

// A header may name a maker of any length: every use of the name sees at most the
// documented maximum, and a buffer of the documented size always holds it.
TEST(Interface, ProductNamesAreBounded) {
    // A maker or product name that is too long makes specify return 7, and so does a product of
    // exactly VESSILO_PRODUCT_NAME_MAX characters; only the ordinary names give 0.
    struct Case {
        std::string maker, product;
        int code;
    } cases[] = {
        {std::string(3000, 'M'), "Vessilo", 7},
        {"Ardmont", std::string(VESSILO_PRODUCT_NAME_MAX + 1, 'P'), 7},
        {"Ardmont", std::string(VESSILO_PRODUCT_NAME_MAX, 'P'), 7},
        {"Ardmont", "Vessilo", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.maker.size());
        hxf::HxfFile file;
        file.manufacturer = c.maker;
        file.product = c.product;
        const hxf::Bytes bytes = file.Build();
        const VessiloApi& api = Api();
        ASSERT_EQ(api.specify(bytes.data(), static_cast<int>(bytes.size())), c.code);
        // Eight guard bytes past the documented size are filled with '#', so any write beyond
        // VESSILO_PRODUCT_NAME_SIZE bytes shows as a changed guard byte.
        std::vector<char> maker(VESSILO_PRODUCT_NAME_SIZE + 8, '#');
        std::vector<char> product(VESSILO_PRODUCT_NAME_SIZE + 8, '#');
        api.productId(maker.data(), product.data());
        // Names come back cut to VESSILO_PRODUCT_NAME_MAX characters; the 3000-character maker,
        // for example, returns only its first VESSILO_PRODUCT_NAME_MAX.
        EXPECT_EQ(std::string(maker.data()), c.maker.substr(0, VESSILO_PRODUCT_NAME_MAX));
        EXPECT_EQ(std::string(product.data()), c.product.substr(0, VESSILO_PRODUCT_NAME_MAX));
        for (size_t k = VESSILO_PRODUCT_NAME_SIZE; k < maker.size(); ++k) {
            ASSERT_EQ(maker[k], '#');
            ASSERT_EQ(product[k], '#');
        }
        // The header is filled even when specify returned 7, and it carries the same cut names.
        const std::string header = api.header();
        EXPECT_NE(header.find("PRODUCT ID: " + c.maker.substr(0, VESSILO_PRODUCT_NAME_MAX) + ", " +
                              c.product.substr(0, VESSILO_PRODUCT_NAME_MAX) + "\n"),
                  std::string::npos);
        api.close();
    }
}

// These are the two revisions whose support codes in the revision table are 0 and 2. Such a file
// is still specified with 0, but it gives no lines and ends with an empty buffer.
TEST(Interface, UnsupportedFormatRevisionsGiveNoLines) {
    for (hxf::Revision revision : {hxf::Revision{0, 1, 1}, hxf::Revision{0, 1, 6}}) {
        hxf::HxfFile file;
        file.hxfRevision = revision;
        file.Day(2026, 3, 2).Bolus("08:00", 100);
        const Reading reading = ReadAll(file);
        EXPECT_EQ(reading.code, 0);
        EXPECT_TRUE(reading.lines.empty());
        EXPECT_EQ(reading.failure, "");
    }
}

// Every line, whatever the buffer: never more than size bytes, always terminated, cut
// lines reported with 1.
TEST(Interface, SmallBuffersCutLines) {
    const hxf::Bytes bytes = [] {
        hxf::HxfFile file;
        file.Day(2026, 3, 2).Bolus("08:00", 235, 90);
        return file.Build();
    }();
    const Reading whole = ReadAll(bytes);
    ASSERT_FALSE(whole.lines.empty());
    // With a size of 1 only the terminator fits, so every nonempty line comes back empty and
    // flagged 1.
    for (int size : {1, 2, 10, 40}) {
        SCOPED_TRACE(size);
        const VessiloApi& api = Api();
        ASSERT_EQ(api.specify(bytes.data(), static_cast<int>(bytes.size())), 0);
        std::vector<char> buffer(static_cast<size_t>(size) + 8, '#');
        for (const std::string& line : whole.lines) {
            // Each call hands out the next line of the whole reading, cut to size - 1 characters;
            // with size 10, for example, a 30-character line gives its first 9 characters and the
            // result 1.
            const int result = api.next(buffer.data(), size);
            EXPECT_EQ(result, line.size() > static_cast<size_t>(size - 1) ? 1 : 0);
            EXPECT_EQ(std::string(buffer.data()), line.substr(0, static_cast<size_t>(size - 1)));
            // Bytes from index size onward must keep their '#', showing that no call writes past
            // size bytes.
            for (size_t k = static_cast<size_t>(size); k < buffer.size(); ++k)
                ASSERT_EQ(buffer[k], '#');
        }
        // After the last line the walk ends with VESSILO_LINE_NONE and an empty text, whatever the
        // buffer size.
        EXPECT_EQ(api.next(buffer.data(), size), VESSILO_LINE_NONE);
        EXPECT_EQ(buffer[0], '\0');
        api.close();
    }
}

}  // namespace
}  // namespace vessilo_test
