/*
 * Measures how far a typed name is from each known one as a Levenshtein distance over folded code
 * points. ClosestName folds the typed name once, takes its tolerance from the folded length, then
 * folds and measures the candidates in order.
 */
#include "core/text/closest_name.h"

#include <algorithm>
#include <cstddef>

namespace {

// The folded name as a sequence of code points (a continuation byte
// joins the byte before it; a broken sequence still compares byte-wise).
std::vector<std::string> Folded(std::string_view name)
{
    std::vector<std::string> points;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == ' ' || c == '-' || c == '_' || c == '.' || c == '\t')
            continue;
        // A continuation byte joins only a point that began with a non-ASCII byte; after an ASCII
        // letter it becomes a point of its own.
        if ((byte & 0xC0) == 0x80 && !points.empty() && !points.back().empty()
            && (static_cast<unsigned char>(points.back().front()) & 0x80) != 0) {
            points.back() += c;
            continue;
        }
        points.emplace_back(1, c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    }
    return points;
}

std::size_t Edits(const std::vector<std::string>& a, const std::vector<std::string>& b)
{
    // One row of the edit table is enough: after round i, row[j] is the cost of turning the first
    // i points of a into the first j of b.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        // Keeps the previous row's value at j - 1, which row[j - 1] no longer holds once
        // overwritten.
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Names far longer than any album name are not worth comparing.
constexpr std::size_t LongestCompared = 200;

}  // namespace

std::optional<std::string> ClosestName(std::string_view typed, const std::vector<std::string>& names)
{
    if (typed.size() > LongestCompared)
        return std::nullopt;
    const std::vector<std::string> wanted = Folded(typed);
    // "wm2026" has six points and allows two edits; "abc" allows one.
    const std::size_t allowed = std::max<std::size_t>(1, wanted.size() / 3);
    std::optional<std::string> best;
    // Starting one above the limit lets the strict comparison below both enforce the limit and
    // keep the earlier name on a tie.
    std::size_t fewest = allowed + 1;
    for (const std::string& name : names) {
        if (name.size() > LongestCompared)
            continue;
        const std::size_t edits = Edits(wanted, Folded(name));
        if (edits < fewest) {
            fewest = edits;
            best = name;
        }
    }
    return best;
}
