/*
 * Reads one or more JSON objects from a text into a single set of missing pictures, doubles,
 * unread codes and notes. ReadJsonLists finds where each object ends, parses that slice and passes
 * it with its line to one TJsonListReader, which adds up over all objects until Lists() hands the
 * result out. The keys of an object decide how it is read. A code the layout does not know is
 * recorded and reading goes on, whereas an object of an unknown shape ends everything with
 * EPictureTextError.
 */
#include "core/collection/json_lists.h"

#include "core/collection/code_line_reader.h"
#include "core/text/excerpt.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>
#include <sstream>

namespace {

using TJson = nlohmann::json;

const char* const ExportFormat = "sammelbilder-album";

[[noreturn]] void Refuse()
{
    throw EPictureTextError("Der Text ist JSON, aber keine Liste und kein Album-Export von Sammelbilder");
}

// A code as a note may quote it; nested values are not written out, which
// could nest deeper than the stack allows.
std::string CodeText(const TJson& code)
{
    if (code.is_string())
        return Excerpt(code.get<std::string>());
    return code.is_primitive() ? code.dump() : std::string("…");
}

// Gathers what the objects say, picture by picture.
class TJsonListReader {
public:
    // Keeps a reference, so the layout must outlive the reader.
    explicit TJsonListReader(const TAlbumLayout& layout) : Layout_(layout) {}

    // Adds one object to what earlier ones gave. Every unread code of the object is reported with
    // `line`, the line on which the object begins, not the one where the code itself stands.
    void Read(const TJson& json, int line)
    {
        if (!json.is_object())
            Refuse();
        Line_ = line;
        // Each key is checked with contains() first, because operator[] on a const object must not
        // be given a key that is absent.
        const std::string album = json.contains("Album") && json["Album"].is_string()
                                      ? json["Album"].get<std::string>()
                                      : json.contains("name") && json["name"].is_string() ? json["name"].get<std::string>()
                                                                                           : std::string();
        // The shapes are tried in order. An object with a "format" is either an album export or
        // refused, whatever other keys it has.
        if (json.contains("format")) {
            if (json["format"] != ExportFormat || !json.contains("layout") || !json.contains("copies"))
                Refuse();
            ReadExport(json);
        } else if (json.contains("Missing") && json["Missing"].is_array()) {
            for (const TJson& code : json["Missing"])
                if (const auto picture = Find(code))
                    Missing_.push_back(*picture);
        } else if (json.contains("Doubles") && json["Doubles"].is_array()) {
            // "Spare" counts only surplus copies, so none is taken off for the album (`kept` is
            // 0). An absent "Code" becomes a null value, which is reported as not read.
            for (const TJson& entry : json["Doubles"])
                if (entry.is_object() && entry.contains("Spare"))
                    AddCopies(entry.value("Code", TJson()), entry["Spare"], 0);
        } else if (json.contains("Pictures") && json["Pictures"].is_array()) {
            // "Copies" includes the one glued in, hence `kept` is 1: 3 copies leave 2 spare.
            for (const TJson& entry : json["Pictures"])
                if (entry.is_object() && entry.contains("Copies"))
                    AddCopies(entry.value("Code", TJson()), entry["Copies"], 1);
        } else {
            Refuse();
        }
        Notes_.push_back({line, "Als JSON von Sammelbilder gelesen" +
                                    (album.empty() ? std::string() : " (Album „" + Excerpt(album) + "“)")});
    }

    // Moves the collected lists out, so it is to be called once, after the last Read.
    TPastedLists Lists()
    {
        TPastedLists lists;
        // Several objects may name the same missing picture; unique removes only neighbours, so
        // the sort has to come first.
        std::sort(Missing_.begin(), Missing_.end());
        Missing_.erase(std::unique(Missing_.begin(), Missing_.end()), Missing_.end());
        lists.Missing = std::move(Missing_);
        // The map runs through its keys in ascending order, so Doubles needs no sorting. The count
        // is capped before it is narrowed to 32 bits.
        for (const auto& [picture, spare] : Spare_)
            lists.Doubles.push_back({picture, static_cast<std::int32_t>(std::min<std::int64_t>(spare, MaxPictureCount))});
        lists.NotRead = std::move(NotRead_);
        lists.Notes = std::move(Notes_);
        return lists;
    }

private:
    // Records a failed lookup in NotRead_ itself, so callers only skip the code.
    std::optional<std::int32_t> Find(const TJson& code)
    {
        if (!code.is_string()) {
            NotRead_.push_back({Line_, CodeText(code)});
            return std::nullopt;
        }
        const std::string text = code.get<std::string>();
        const std::optional<std::int32_t> picture = Layout_.Find(text);
        if (!picture)
            NotRead_.push_back({Line_, text});
        return picture;
    }

    // A picture with `copies` copies, of which `kept` are glued in: no
    // copy is missing, the rest are spare.
    void AddCopies(const TJson& code, const TJson& copies, std::int64_t kept)
    {
        // The count is checked before the code is looked up, so an entry with an unusable count is
        // reported once, by its code.
        if (!copies.is_number_integer()) {
            NotRead_.push_back({Line_, CodeText(code)});
            return;
        }
        const std::int64_t count = copies.get<std::int64_t>();
        if (count < 0) {
            NotRead_.push_back({Line_, CodeText(code)});
            return;
        }
        const std::optional<std::int32_t> picture = Find(code);
        if (!picture)
            return;
        // With `kept` 1, a count of 0 means missing, 1 changes nothing and 3 adds 2 spare copies.
        // With `kept` 0, a count of 0 says nothing about the picture being missing. Spare copies
        // of one picture add up over all objects, starting from the 0 that the map creates.
        if (kept == 1 && count == 0)
            Missing_.push_back(*picture);
        else if (count > kept)
            Spare_[*picture] = std::min<std::int64_t>(Spare_[*picture] + count - kept, MaxPictureCount);
    }

    // An export: every picture of its layout, missing where it has no copy.
    void ReadExport(const TJson& json)
    {
        // Checked here because get() on a value of another type would throw the library's
        // exception instead of EPictureTextError.
        if (!json["layout"].is_string() || !json["copies"].is_object())
            Refuse();
        // The codes are resolved in the export's own layout first. Only then are they looked up in
        // the reader's layout, by the code that the export's layout writes for each picture.
        TAlbumLayout theirs;
        try {
            theirs = TAlbumLayout::Parse(json["layout"].get<std::string>());
        } catch (const ELayoutError&) {
            Refuse();
        }
        // Pictures that "copies" does not mention stay at 0 and so end up as missing.
        std::vector<std::int64_t> copies(static_cast<std::size_t>(theirs.PictureCount()), 0);
        for (const auto& [code, count] : json["copies"].items()) {
            const std::optional<std::int32_t> picture = theirs.Find(code);
            if (!picture || !count.is_number_integer() || count.get<std::int64_t>() < 0) {
                NotRead_.push_back({Line_, code});
                continue;
            }
            copies[static_cast<std::size_t>(*picture)] = count.get<std::int64_t>();
        }
        // Every picture goes through Find, so one that the reader's layout lacks is reported as
        // not read, whatever its count.
        for (std::int32_t picture = 0; picture < theirs.PictureCount(); ++picture)
            AddCopies(theirs.Code(picture), copies[static_cast<std::size_t>(picture)], 1);
    }

    const TAlbumLayout& Layout_;
    int Line_ = 1;
    std::vector<std::int32_t> Missing_;
    std::map<std::int32_t, std::int64_t> Spare_;
    std::vector<TNotRead> NotRead_;
    std::vector<TReadNote> Notes_;
};

std::string_view WithoutByteOrderMark(std::string_view text)
{
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    return text;
}

// Past the object or array that starts at `begin`, found by its brackets
// outside strings; the text's end when it is not closed.
std::size_t ValueEnd(std::string_view text, std::size_t begin)
{
    // Brackets of both kinds share one depth; whether they pair up is left to the parser. A value
    // that opens with no bracket runs to the first bracketed value's end or to the end of the
    // text, and is then refused by the parser or by Read.
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t at = begin; at < text.size(); ++at) {
        const char c = text[at];
        if (inString) {
            // Skips the escaped character, so that `\"` does not end the string.
            if (c == '\\')
                ++at;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if ((c == '}' || c == ']') && depth > 0 && --depth == 0) {
            return at + 1;
        }
    }
    return text.size();
}

}  // namespace

bool LooksLikeJsonLists(std::string_view text)
{
    text = WithoutByteOrderMark(text);
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    return first != std::string_view::npos && text[first] == '{';
}

TPastedLists ReadJsonLists(const TAlbumLayout& layout, std::string_view text)
{
    text = WithoutByteOrderMark(text);
    TJsonListReader reader(layout);
    std::size_t at = 0;
    int line = 1;
    // One object after another, as `missing` and `doubles` append them.
    for (;;) {
        // A text of nothing but blanks leaves the loop at once and gives empty lists.
        const std::size_t next = text.find_first_not_of(" \t\r\n", at);
        if (next == std::string_view::npos)
            break;
        line += static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(at),
                                            text.begin() + static_cast<std::ptrdiff_t>(next), '\n'));
        const std::size_t end = ValueEnd(text, next);
        TJson json;
        try {
            json = TJson::parse(text.substr(next, end - next));
        } catch (const TJson::exception&) {
            Refuse();
        }
        reader.Read(json, line);
        line += static_cast<int>(std::count(text.begin() + static_cast<std::ptrdiff_t>(next),
                                            text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
        at = end;
    }
    return reader.Lists();
}
