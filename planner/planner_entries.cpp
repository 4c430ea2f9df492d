#include "planner/planner_entries.h"

#include "core/errors.h"
#include "core/fields/read_field.h"

#include <charconv>
#include <cmath>
#include <string_view>

namespace {

constexpr double MaxFactor = 100;

std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string Number(std::int64_t value)
{
    return std::to_string(value);
}

class TReader {
public:
    explicit TReader(TReadEntries& result) : Result_(result) {}

    void Problem(TEntryField field, std::string message, int rareRow = -1)
    {
        Result_.Problems.push_back({field, std::move(message), rareRow});
    }

    // A whole number, or nothing after marking the field.
    std::optional<std::int32_t> Whole(TEntryField field, const std::string& text, int rareRow = -1)
    {
        if (Trimmed(text).empty()) {
            Problem(field, "Bitte eine Zahl eingeben", rareRow);
            return std::nullopt;
        }
        try {
            return ReadField(text);
        } catch (const EConvertError&) {
            Problem(field, "„" + text + "“ ist keine ganze Zahl", rareRow);
            return std::nullopt;
        }
    }

    // A whole number in `low` .. `high`, or nothing after marking the field.
    std::optional<std::int32_t> WholeIn(TEntryField field, const std::string& text,
                                        std::int32_t low, const std::string& tooLow,
                                        std::int32_t high, const std::string& tooHigh,
                                        int rareRow = -1)
    {
        const auto value = Whole(field, text, rareRow);
        if (!value)
            return std::nullopt;
        if (*value < low) {
            Problem(field, tooLow, rareRow);
            return std::nullopt;
        }
        if (*value > high) {
            Problem(field, tooHigh, rareRow);
            return std::nullopt;
        }
        return value;
    }

    // An amount of money of at least 0; empty gives `missing`.
    std::optional<double> Money(TEntryField field, const std::string& text, bool& given)
    {
        given = !Trimmed(text).empty();
        if (!given)
            return 0.0;
        const auto value = ReadDecimal(text);
        if (!value) {
            Problem(field, "„" + text + "“ ist kein Geldbetrag (etwa 0,90)");
            return std::nullopt;
        }
        if (*value < 0) {
            Problem(field, "Ein Betrag kann nicht negativ sein");
            return std::nullopt;
        }
        return value;
    }

private:
    TReadEntries& Result_;
};

std::optional<std::uint64_t> ReadSeed(std::string_view text)
{
    text = Trimmed(text);
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<double> ReadDecimal(const std::string& text)
{
    std::string_view rest = Trimmed(text);
    constexpr std::string_view Euro = "€";
    if (rest.size() >= Euro.size() && rest.substr(rest.size() - Euro.size()) == Euro)
        rest = Trimmed(rest.substr(0, rest.size() - Euro.size()));

    bool negative = false;
    if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) {
        negative = rest.front() == '-';
        rest.remove_prefix(1);
    }
    // Digits, at most one separator, digits; at least one digit in all.
    std::string plain;
    bool separator = false;
    bool digit = false;
    for (const char ch : rest) {
        if (ch >= '0' && ch <= '9') {
            digit = true;
            plain += ch;
        } else if ((ch == ',' || ch == '.') && !separator) {
            separator = true;
            plain += '.';
        } else {
            return std::nullopt;
        }
    }
    if (!digit || plain.size() > 30)
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return negative ? -value : value;
}

TReadEntries ReadEntries(const TEntryTexts& texts)
{
    TReadEntries result;
    TEntries& entries = result.Entries;
    TReader reader(result);
    using enum TEntryField;

    const auto album = reader.WholeIn(Album, texts.Album, 1, "Ein Album hat mindestens 1 Bild",
                                      INT32_MAX, "");
    // Without a usable album the bounds below are unknown; they are checked
    // against the largest album then, and again once the album is right.
    const std::int32_t albumSize = album.value_or(INT32_MAX);
    const std::string albumText = album ? Number(*album) : std::string("im Album");

    const auto packet = reader.WholeIn(Packet, texts.Packet, 1,
                                       "Eine Tüte muss mindestens ein Bild enthalten", albumSize,
                                       "Eine Tüte kann höchstens " + albumText + " Bilder enthalten");
    const auto owned = reader.WholeIn(Owned, texts.Owned, 0, "Die Zahl kann nicht negativ sein",
                                      albumSize,
                                      "Es gibt nur " + albumText + " Bilder im Album");
    const auto friends = reader.WholeIn(Friends, texts.Friends, 1,
                                        "Mindestens 1 Sammler (1 heißt: allein)", INT32_MAX, "");

    std::int64_t rareTotal = 0;
    bool rareRead = true;
    for (std::size_t row = 0; row < texts.Rare.size(); ++row) {
        const int rowNumber = static_cast<int>(row);
        const auto count = reader.WholeIn(RareCount, texts.Rare[row].Count, 1,
                                          "Mindestens 1 Bild in jeder Zeile", albumSize,
                                          "Es gibt nur " + albumText + " Bilder im Album",
                                          rowNumber);
        std::optional<double> factor;
        if (Trimmed(texts.Rare[row].Factor).empty()) {
            reader.Problem(RareFactor, "Bitte einen Faktor eingeben", rowNumber);
        } else if (!(factor = ReadDecimal(texts.Rare[row].Factor))) {
            reader.Problem(RareFactor, "„" + texts.Rare[row].Factor + "“ ist keine Zahl (etwa 0,5)",
                           rowNumber);
        } else if (!(*factor > 0 && *factor <= MaxFactor)) {
            reader.Problem(RareFactor, "Der Faktor muss größer als 0 und höchstens 100 sein",
                           rowNumber);
            factor.reset();
        }
        if (count && factor) {
            entries.Rare.push_back({*count, *factor});
            rareTotal += *count;
        } else {
            rareRead = false;
        }
    }
    if (rareRead && album && rareTotal > *album)
        reader.Problem(RareCount, "Zusammen höchstens " + albumText + " seltene Bilder",
                       static_cast<int>(texts.Rare.size()) - 1);

    bool packetPriceGiven = false;
    bool unused = false;
    bool budgetGiven = false;
    const auto packetPrice = reader.Money(PacketPrice, texts.PacketPrice, packetPriceGiven);
    const auto orderPrice = reader.Money(OrderPrice, texts.OrderPrice, unused);
    const auto orderFee = reader.Money(OrderFee, texts.OrderFee, unused);
    const auto budget = reader.Money(Budget, texts.Budget, budgetGiven);
    if (budgetGiven && budget && !packetPriceGiven && packetPrice)
        reader.Problem(PacketPrice, "Für die Chance des Budgets wird der Preis pro Tüte gebraucht");

    std::optional<std::int32_t> cap = albumSize;
    if (!Trimmed(texts.Cap).empty())
        cap = reader.WholeIn(Cap, texts.Cap, 0, "Die Zahl kann nicht negativ sein", albumSize,
                             "Es gibt nur " + albumText + " Bilder im Album");
    std::optional<std::int32_t> stop = 0;
    if (texts.Ordering == TOrdering::AtMissing) {
        const std::int32_t capSize = cap.value_or(albumSize);
        stop = reader.WholeIn(Stop, texts.Stop, 0, "Die Zahl kann nicht negativ sein", capSize,
                              cap && !Trimmed(texts.Cap).empty()
                                  ? "Höchstens " + Number(capSize) + " Bilder sind bestellbar"
                                  : "Es gibt nur " + albumText + " Bilder im Album");
    }
    if (texts.Ordering == TOrdering::Cheapest && !packetPriceGiven && packetPrice)
        reader.Problem(PacketPrice, "Für den günstigsten Halt wird der Preis pro Tüte gebraucht");

    const auto runs = reader.WholeIn(Runs, texts.Runs, 1, "Mindestens 1 Durchgang", INT32_MAX, "");
    std::optional<std::uint64_t> seed = ReadSeed(texts.Seed);
    if (!seed)
        reader.Problem(Seed, "Ein Startwert ist eine ganze Zahl ab 0");

    if (!result.Usable())
        return result;
    entries.Album = *album;
    entries.Packet = *packet;
    entries.Owned = *owned;
    entries.Friends = *friends;
    if (packetPriceGiven)
        entries.PacketPrice = *packetPrice;
    entries.OrderPrice = *orderPrice;
    entries.OrderFee = *orderFee;
    if (budgetGiven)
        entries.Budget = *budget;
    entries.Ordering = texts.Ordering;
    entries.Stop = *stop;
    entries.Cap = *cap;
    entries.Runs = *runs;
    entries.Seed = *seed;
    return result;
}
