// The walk over many generated multi-day files: nothing lost, nothing twice, clock order,
// with and without records that failed their CRC. Fixed seeds, so that every failure can be
// replayed: the seed is printed with the faults.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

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

// The reference library named by VESSILO_REFERENCE_LIBRARY, and how many files to compare.
bool LoadReference(VessiloApi& reference, uint64_t& files) {
    const char* path = std::getenv("VESSILO_REFERENCE_LIBRARY");
    if (!path || !*path) return false;
    std::string reason;
    const bool loaded = LoadApi(path, reference, reason);
    EXPECT_TRUE(loaded) << reason;
    const char* count = std::getenv("VESSILO_REFERENCE_FILES");
    files = count ? std::strtoull(count, nullptr, 10) : 20000;
    return loaded;
}

// True when both readings agree; otherwise a failure naming the first line that differs.
bool SameReading(const Reading& ours, const Reading& theirs, const std::string& what) {
    if (ours.code == theirs.code && ours.lines == theirs.lines &&
        ours.failure == theirs.failure && ours.afterEnd == theirs.afterEnd) {
        return true;
    }
    size_t i = 0;
    while (i < ours.lines.size() && i < theirs.lines.size() && ours.lines[i] == theirs.lines[i])
        ++i;
    ADD_FAILURE() << what << ", code " << ours.code << "/" << theirs.code << ", line " << i
                  << ":\n  ours:      " << (i < ours.lines.size() ? ours.lines[i] : ours.failure)
                  << "  reference: " << (i < theirs.lines.size() ? theirs.lines[i] : theirs.failure);
    return false;
}

// Calls same(reference, seed) for every seed of the reference comparison, up to ten
// differing files.
template <typename Same>
void CompareWithReference(Same same) {
    VessiloApi reference;
    uint64_t files = 0;
    if (!LoadReference(reference, files)) GTEST_SKIP() << "no reference library";
    int differing = 0;
    for (uint64_t seed = 1; seed <= files && differing < 10; ++seed) {
        if (!same(reference, seed)) ++differing;
    }
}

TEST(ReferenceLibrary, UndamagedFilesGiveTheSameLines) {
    CompareWithReference([](const VessiloApi& reference, uint64_t seed) {
        const hxf::Bytes bytes = hxf::RandomHistory(seed, UndamagedShape(seed)).Build();
        return SameReading(ReadAll(bytes), ReadAll(reference, bytes), "seed " + std::to_string(seed));
    });
}

// Changes a built file the way damage does: record fields of any value (payload bytes of
// history and alarm records changed, their checksums mended, so that the values reach the
// lines), records marked as failed, and now and then bytes changed anywhere, checksums
// left as they are.
hxf::Bytes Damage(hxf::Bytes bytes, std::mt19937_64& random) {
    struct Message {
        size_t body;
        size_t length;
    };
    std::vector<Message> records;
    for (size_t p = 0; p + 2 <= bytes.size();) {
        const size_t n = (static_cast<size_t>(bytes[p]) << 8) | bytes[p + 1];
        if (p + 2 + n > bytes.size()) break;
        // History records carry 76 bytes after their 9-byte prefix, alarms 24; 2 more of
        // checksum.
        if (n == 9 + 76 + 2 || n == 9 + 24 + 2) records.push_back({p + 2, n});
        p += 2 + n;
    }
    if (records.empty()) return bytes;
    const int changes = 1 << (random() % 7);
    for (int i = 0; i < changes; ++i) {
        const Message& m = records[random() % records.size()];
        const uint64_t kind = random() % 20;
        if (kind == 0) {
            bytes[random() % bytes.size()] ^= static_cast<uint8_t>(1u << (random() % 8));
        } else if (kind == 1) {
            const uint8_t statuses[] = {1, 3, 4, 4, 200};
            bytes[m.body + 7] = 0;
            bytes[m.body + 8] = statuses[random() % sizeof statuses];
        } else {
            uint8_t& byte = bytes[m.body + 9 + random() % (m.length - 11)];
            byte = static_cast<uint8_t>(random() % 2 ? random() : byte ^ (1u << (random() % 8)));
        }
    }
    if (random() % 5 != 0) {
        for (const Message& m : records) {
            unsigned sum = 0;
            for (size_t k = 0; k < m.length - 2; ++k) sum += bytes[m.body + k];
            bytes[m.body + m.length - 2] = static_cast<uint8_t>(sum >> 8);
            bytes[m.body + m.length - 1] = static_cast<uint8_t>(sum);
        }
    }
    return bytes;
}

TEST(ReferenceLibrary, DamagedFilesGiveTheSameLines) {
    CompareWithReference([](const VessiloApi& reference, uint64_t seed) {
        hxf::RandomShape shape = UndamagedShape(seed);
        shape.crcDamage = seed % 3 == 0;
        std::mt19937_64 random(seed);
        const hxf::Bytes bytes = Damage(hxf::RandomHistory(seed, shape).Build(), random);
        // Now and then a buffer that cuts the longer lines.
        const int size = seed % 4 == 0 ? 1 + static_cast<int>(random() % 200) : 1024;
        return SameReading(ReadAll(bytes, size), ReadAll(reference, bytes, size),
                           "seed " + std::to_string(seed) + ", buffer " + std::to_string(size));
    });
}

}  // namespace
}  // namespace vessilo_test
