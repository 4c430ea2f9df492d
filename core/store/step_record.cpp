/*
 * Translates step kinds, picture sources and picture lists to the texts kept in the database and
 * back, and makes time stamps and random ids. Each writer has a reader that must stay its inverse,
 * as stored rows depend on the exact words. The readers throw EStoreError on a text they cannot
 * interpret.
 */
#include "core/store/step_record.h"

#include "core/album/album_errors.h"

#include <array>
#include <charconv>
#include <chrono>
#include <ctime>
#include <random>

namespace {

struct TKindName {
    TStepKind Kind;
    const char* Name;
};
// Serves both directions. A new kind needs an entry here and a larger array size; without it
// KindName gives "?", which KindFromName rejects.
constexpr std::array<TKindName, 8> KindNames{{
    {TStepKind::Create, "create"},
    {TStepKind::Packet, "packet"},
    {TStepKind::Add, "add"},
    {TStepKind::Give, "give"},
    {TStepKind::Swap, "swap"},
    {TStepKind::Undo, "undo"},
    {TStepKind::Redo, "redo"},
    {TStepKind::Settings, "settings"},
}};

}  // namespace

std::string KindName(TStepKind kind)
{
    for (const auto& entry : KindNames)
        if (entry.Kind == kind)
            return entry.Name;
    return "?";
}

TStepKind KindFromName(std::string_view name)
{
    for (const auto& entry : KindNames)
        if (name == entry.Name)
            return entry.Kind;
    throw EStoreError("Unbekannte Art von Schritt „" + std::string(name) + "“");
}

std::string SourceName(TSource source)
{
    switch (source) {
    case TSource::Order: return "order";
    case TSource::Gift: return "gift";
    case TSource::Swap: break;
    }
    return "swap";
}

TSource SourceFromName(std::string_view name)
{
    if (name == "order")
        return TSource::Order;
    if (name == "gift")
        return TSource::Gift;
    if (name == "swap")
        return TSource::Swap;
    throw EStoreError("Unbekannte Herkunft von Bildern „" + std::string(name) + "“");
}

std::string PictureListText(const std::vector<std::int32_t>& pictures)
{
    std::string text;
    for (const std::int32_t picture : pictures) {
        if (!text.empty())
            text += ' ';
        text += std::to_string(picture);
    }
    return text;
}

std::vector<std::int32_t> PictureListFromText(std::string_view text)
{
    std::vector<std::int32_t> pictures;
    const char* at = text.data();
    const char* end = text.data() + text.size();
    // "3 17 254" gives 3, 17 and 254; an empty text gives an empty list, and extra spaces are
    // skipped.
    while (at < end) {
        if (*at == ' ') {
            ++at;
            continue;
        }
        std::int32_t picture = 0;
        // Stops at the first character that is not part of the number: "3x" yields 3, then throws
        // at the x. A number too large for 32 bits throws as well.
        const auto [next, error] = std::from_chars(at, end, picture);
        if (error != std::errc())
            throw EStoreError("Eine Liste von Bildern in der Datenbank ist beschädigt");
        pictures.push_back(picture);
        at = next;
    }
    return pictures;
}

std::string UtcNow()
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
#ifdef _WIN32
    gmtime_s(&utc, &now);
#else
    gmtime_r(&now, &utc);
#endif
    std::array<char, 32> text{};
    // Fields of fixed width, largest unit first, make the order of the texts the order of time, to
    // the second.
    std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text.data();
}

std::string NewUid()
{
    // Seeded once in each thread, so concurrent callers need no lock.
    thread_local std::mt19937_64 generator{[] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }()};
    static const char Digits[] = "0123456789abcdef";
    std::string uid(32, '0');
    // Two draws of 64 bits fill 16 digits each, lowest four bits first: a draw ending in 0x2f
    // starts with "f2".
    for (std::size_t i = 0; i < uid.size(); i += 16) {
        std::uint64_t bits = generator();
        for (std::size_t j = 0; j < 16; ++j, bits >>= 4)
            uid[i + j] = Digits[bits & 15];
    }
    return uid;
}
