// The walk over many generated multi-day files: nothing lost, nothing twice, clock order,
// with and without records that failed their CRC. Fixed seeds, so that every failure can be
// replayed: the seed is printed with the faults.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "tests/equipment/hxf_builder/random_history.h"
#include "tests/history_parser/walk_invariants.h"

namespace vessilo_test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer build looks for memory faults, not for rare walks: fewer files keep it fast.
constexpr uint64_t kFiles = 400;
constexpr size_t kDigestBlocks = 1;
#else
constexpr uint64_t kFiles = 4000;
constexpr size_t kDigestBlocks = 8;
#endif

void CheckFiles(hxf::RandomShape shape, uint64_t firstSeed) {
    int failing = 0;
    for (uint64_t seed = firstSeed; seed < firstSeed + kFiles && failing < 10; ++seed) {
        const hxf::HxfFile file = hxf::RandomHistory(seed, shape);
        const std::vector<std::string> faults = WalkFaults(file, ReadAll(file));
        if (faults.empty()) continue;
        ++failing;
        std::string text;
        for (size_t i = 0; i < faults.size() && i < 5; ++i) text += "\n  " + faults[i];
        ADD_FAILURE() << "seed " << seed << (shape.crcDamage ? " (damaged)" : "") << ":" << text;
    }
}

TEST(WalkProperty, WellKeptFiles) {
    CheckFiles(hxf::RandomShape{}, 1);
}

TEST(WalkProperty, FilesWithRecordsThatFailedTheirCrc) {
    hxf::RandomShape shape;
    shape.crcDamage = true;
    CheckFiles(shape, 1);
}

// Files without a failed record, odd shapes included, give exactly the lines they gave
// before the walk learnt to cope with damage: a digest per block of files, taken from that
// library. (VESSILO_REFERENCE_LIBRARY compares against another build file by file.)
uint64_t Digest(const Reading& reading, uint64_t digest) {
    auto add = [&digest](const std::string& text) {
        for (unsigned char c : text) digest = (digest ^ c) * 0x100000001b3ull;
        digest = (digest ^ 0xFFu) * 0x100000001b3ull;
    };
    for (const std::string& line : reading.lines) add(line);
    add(reading.failure);
    return digest;
}

hxf::RandomShape UndamagedShape(uint64_t seed) {
    hxf::RandomShape shape;
    shape.oddities = seed % 2 == 0;
    return shape;
}

TEST(WalkProperty, UndamagedFilesGiveTodaysLines) {
    constexpr uint64_t kBlock = 250;
    const uint64_t expected[] = {0x17fd277142b013faull, 0x2c0551a55f758760ull,
                                 0x21f3cb15bd0b0e81ull, 0x165d6878b3f6a6e7ull,
                                 0x55a022fd9490e3c6ull, 0xa3bac96cd8dd15c8ull,
                                 0xd5fb87bae4bf7c22ull, 0xe5d8bb0b0165670dull};
    for (size_t block = 0; block < kDigestBlocks; ++block) {
        uint64_t digest = 0xcbf29ce484222325ull;
        for (uint64_t seed = block * kBlock + 1; seed <= (block + 1) * kBlock; ++seed) {
            digest = Digest(ReadAll(hxf::RandomHistory(seed, UndamagedShape(seed)).Build()), digest);
        }
        EXPECT_EQ(digest, expected[block]) << "seeds " << block * kBlock + 1 << " to "
                                           << (block + 1) * kBlock << ": 0x" << std::hex << digest;
    }
}

TEST(ReferenceLibrary, UndamagedFilesGiveTheSameLines) {
    const char* path = std::getenv("VESSILO_REFERENCE_LIBRARY");
    if (!path || !*path) GTEST_SKIP() << "VESSILO_REFERENCE_LIBRARY names no library";
    VessiloApi reference;
    std::string reason;
    ASSERT_TRUE(LoadApi(path, reference, reason)) << reason;
    const char* count = std::getenv("VESSILO_REFERENCE_FILES");
    const uint64_t files = count ? std::strtoull(count, nullptr, 10) : 20000;
    int differing = 0;
    for (uint64_t seed = 1; seed <= files && differing < 10; ++seed) {
        const hxf::Bytes bytes = hxf::RandomHistory(seed, UndamagedShape(seed)).Build();
        const Reading ours = ReadAll(bytes);
        const Reading theirs = ReadAll(reference, bytes);
        if (ours.lines == theirs.lines && ours.failure == theirs.failure) continue;
        ++differing;
        size_t i = 0;
        while (i < ours.lines.size() && i < theirs.lines.size() && ours.lines[i] == theirs.lines[i])
            ++i;
        ADD_FAILURE() << "seed " << seed << ", line " << i << ":\n  ours:      "
                      << (i < ours.lines.size() ? ours.lines[i] : ours.failure)
                      << "  reference: "
                      << (i < theirs.lines.size() ? theirs.lines[i] : theirs.failure);
    }
}

}  // namespace
}  // namespace vessilo_test
