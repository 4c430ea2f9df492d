#include "planner/planner_entries.h"

#include "core/planning/german_number.h"
#include "core/planning/read_seed.h"
#include "core/text/excerpt.h"

#include <optional>
#include <string_view>

namespace {

std::string_view Trimmed(std::string_view text)
{
    const auto blank = [](char ch) { return ch == ' ' || ch == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view WithoutEuro(std::string_view text)
{
    constexpr std::string_view Euro = "€";
    text = Trimmed(text);
    if (text.ends_with(Euro))
        text.remove_suffix(Euro.size());
    return text;
}

// What was typed, as a message quotes it: a short excerpt on one line.
std::string Quoted(const std::string& text)
{
    return "„" + Excerpt(text) + "“";
}

// Reads texts into the plan input, noting a problem for every one that
// cannot be read.
class TReader {
public:
    explicit TReader(std::vector<TEntryProblem>& problems) : Problems_(problems) {}

    void Problem(TEntryField field, std::string message, int row = -1)
    {
        Problems_.push_back({field, std::move(message), row});
    }

    std::optional<std::int32_t> Whole(TEntryField field, const std::string& text, int row = -1)
    {
        if (Trimmed(text).empty()) {
            Problem(field, "Bitte eine ganze Zahl eingeben", row);
            return std::nullopt;
        }
        const TWholeReading reading = ReadGermanWhole(text);
        if (!reading.Value)
            Problem(field, WholeProblemMessage(reading, Quoted(text)), row);
        return reading.Value;
    }

    // Empty gives nothing, and so does a text that is not a decimal (after
    // noting the problem).
    std::optional<double> Decimal(TEntryField field, const std::string& text,
                                  const std::string& example, int row = -1)
    {
        if (Trimmed(text).empty())
            return std::nullopt;
        const auto value = ReadMoneyText(text);
        if (!value)
            Problem(field, Quoted(text) + " ist keine Zahl wie " + example, row);
        return value;
    }

private:
    std::vector<TEntryProblem>& Problems_;
};

TEntryField FieldOf(TPlanField field)
{
    switch (field) {
    case TPlanField::AlbumSize: return TEntryField::Album;
    case TPlanField::PacketSize: return TEntryField::Packet;
    case TPlanField::Owned: return TEntryField::Owned;
    case TPlanField::Friends: return TEntryField::Friends;
    case TPlanField::RareClasses: return TEntryField::RareCount;
    case TPlanField::StopAtMissing: return TEntryField::Stop;
    case TPlanField::OrderCap: return TEntryField::Cap;
    case TPlanField::PacketPrice: return TEntryField::PacketPrice;
    case TPlanField::OrderPrice: return TEntryField::OrderPrice;
    case TPlanField::OrderFee: return TEntryField::OrderFee;
    case TPlanField::Budget: return TEntryField::Budget;
    case TPlanField::Runs: return TEntryField::Runs;
    }
    return TEntryField::Album;
}

} // namespace

std::optional<double> ReadMoneyText(std::string_view text)
{
    return ReadGermanNumber(WithoutEuro(text));
}

TReadEntries ReadEntries(const TEntryTexts& texts)
{
    TReadEntries result;
    TPlanInput& input = result.Input;
    TReader reader(result.Problems);
    using enum TEntryField;

    const auto album = reader.Whole(Album, texts.Album);
    const auto packet = reader.Whole(Packet, texts.Packet);
    const auto owned = reader.Whole(Owned, texts.Owned);
    const auto friends = reader.Whole(Friends, texts.Friends);
    input.AlbumSize = album.value_or(input.AlbumSize);
    // A text that does not read stands in with a value that passes every
    // check, so the checks of the others still speak.
    input.PacketSize = packet.value_or(1);
    input.Owned = owned.value_or(0);
    input.Friends = friends.value_or(1);

    for (std::size_t row = 0; row < texts.Rare.size(); ++row) {
        const int index = static_cast<int>(row);
        const auto count = reader.Whole(RareCount, texts.Rare[row].Count, index);
        auto factor = reader.Decimal(RareFactor, texts.Rare[row].Factor, "0,5", index);
        if (Trimmed(texts.Rare[row].Factor).empty())
            reader.Problem(RareFactor, "Bitte einen Faktor eingeben (etwa 0,5)", index);
        input.RareClasses.push_back({count.value_or(1), factor.value_or(1)});
    }

    input.PacketPrice = reader.Decimal(PacketPrice, texts.PacketPrice, "1,00");
    input.OrderPrice = reader.Decimal(OrderPrice, texts.OrderPrice, "0,20");
    input.OrderFee = reader.Decimal(OrderFee, texts.OrderFee, "1,80");
    input.Budget = reader.Decimal(Budget, texts.Budget, "300,00");

    input.OrderMode = texts.Ordering;
    if (texts.Ordering == TOrderMode::StopAt)
        input.StopAtMissing = reader.Whole(Stop, texts.Stop).value_or(0);
    if (!Trimmed(texts.Cap).empty())
        input.OrderCap = reader.Whole(Cap, texts.Cap);

    input.Runs = reader.Whole(Runs, texts.Runs).value_or(1);
    if (const auto seed = ReadSeed(Trimmed(texts.Seed)))
        input.Seed = *seed;
    else
        reader.Problem(Seed, "Der Startwert ist eine ganze Zahl von 0 bis 18446744073709551615");

    // The values are judged with the planning library's checks, except
    // where a text that did not read would only give misleading complaints:
    // every check depends on the album; the money fields, the rare classes
    // and the stop with its cap are judged together.
    std::vector<bool> unread(static_cast<std::size_t>(TEntryField::Seed) + 1, false);
    for (const TEntryProblem& problem : result.Problems)
        unread[static_cast<std::size_t>(problem.Field)] = true;
    const auto anyUnread = [&unread](std::initializer_list<TEntryField> fields) {
        for (const TEntryField field : fields) {
            if (unread[static_cast<std::size_t>(field)])
                return true;
        }
        return false;
    };
    if (anyUnread({Album}))
        return result;
    const bool moneyUnread = anyUnread({PacketPrice, OrderPrice, OrderFee, Budget});
    const bool rareUnread = anyUnread({RareCount, RareFactor});
    const bool orderUnread = anyUnread({Stop, Cap});
    const auto judged = [&](TEntryField field) {
        switch (field) {
        case PacketPrice:
        case OrderPrice:
        case OrderFee:
        case Budget: return !moneyUnread;
        case RareCount:
        case RareFactor: return !rareUnread;
        case Stop:
        case Cap: return !orderUnread;
        default: return !unread[static_cast<std::size_t>(field)];
        }
    };

    // A rare class's problem is its count's when the count is below 1 (the
    // first problem of that class), its factor's otherwise.
    std::vector<bool> countMarked(input.RareClasses.size(), false);
    for (const TPlanFieldError& error : ValidatePlanInput(input)) {
        TEntryField field = FieldOf(error.Field);
        const int row = error.RareClassIndex;
        if (field == RareCount && row >= 0 && row < static_cast<int>(countMarked.size())) {
            if (input.RareClasses[row].Count < 1 && !countMarked[row])
                countMarked[row] = true;
            else
                field = RareFactor;
        }
        if (judged(field))
            result.Problems.push_back({field, error.Message, row});
    }
    return result;
}
