/*
 * Implements the wildcard match and the listing order that both folder listings share; letters are
 * compared through Windows-1252 lower case, so an accented capital equals its small letter.
 */
#include "platform/drives.h"

#include <algorithm>

#include "platform/portable/cp1252.h"
#include "platform/portable/drives_common.h"

namespace vessilo {
namespace {

// Compares lower-cased bytes first, then puts the shorter name first, and falls back to raw byte
// order only for names equal apart from case; so "abc" < "ABD", and "ABC" < "abc" because capital
// bytes are smaller.
bool LessIgnoringCase(const std::string& a, const std::string& b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = cp1252::Lower(static_cast<unsigned char>(a[i]));
        const unsigned char y = cp1252::Lower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

}  // namespace

bool MatchesPattern(const std::string& name, const std::string& pattern) {
    // The two catch-all patterns skip the loop, so "*.*" also matches a name without a dot.
    if (pattern == "*" || pattern == "*.*") return true;
    auto same = [](char a, char b) {
        return cp1252::Lower(static_cast<unsigned char>(a)) ==
               cp1252::Lower(static_cast<unsigned char>(b));
    };
    // Greedy match with one backtrack point: linear in practice, never exponential.
    size_t n = 0, p = 0, starP = std::string::npos, starN = 0;
    // Example: name "ab.txt" with pattern "*.t?t". The star first takes nothing, and '.' fails
    // against 'a'. It then backs up to take "a", then "ab". After that, ".t?t" matches the rest.
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
            ++p;
            ++n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    // Trailing stars may match nothing, so "abc" matches "abc*"; any other pattern left over
    // fails.
    return p == pattern.size();
}

namespace portable {

// Names equal apart from case fall back to byte order, so the result is fully fixed whatever order
// the file system returned.
void SortListing(std::vector<FolderEntry>& entries) {
    std::sort(entries.begin(), entries.end(), [](const FolderEntry& a, const FolderEntry& b) {
        return LessIgnoringCase(a.name, b.name);
    });
}

}  // namespace portable
}  // namespace vessilo
