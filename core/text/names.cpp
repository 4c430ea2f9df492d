/*
 * Tests a name against one rule after another and returns the sentence for the first one broken.
 * The order matters: HasControl and CodePoints run only after the UTF-8 check, and both rely on
 * well-formed sequences.
 */
#include "core/text/names.h"

#include "core/text/excerpt.h"
#include "core/text/utf8.h"

namespace {

// C0 controls, DEL and the C1 controls (U+0080..U+009F, C2 80..C2 9F).
bool HasControl(std::string_view name)
{
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x20 || byte == 0x7F)
            return true;
        // In valid UTF-8 the byte after C2 is at least 80, so the upper bound is enough; C2 A0,
        // the no-break space, passes.
        if (byte == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

std::size_t CodePoints(std::string_view text)
{
    // Counts the bytes that are not continuation bytes: "Tüte" has five bytes and counts as four.
    std::size_t count = 0;
    for (const char ch : text)
        count += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

}  // namespace

std::string NameProblem(std::string_view name)
{
    if (name.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return "Ein Name darf nicht leer sein";
    if (!IsValidUtf8(name))
        return "Der Name „" + Excerpt(name) + "“ enthält Zeichen, die kein UTF-8 sind";
    if (HasControl(name))
        return "Der Name „" + Excerpt(name) + "“ enthält Zeilenumbrüche oder Steuerzeichen; ein Name steht auf einer Zeile";
    if (CodePoints(name) > LongestName)
        return "Der Name „" + Excerpt(name) + "“ ist zu lang; höchstens " + std::to_string(LongestName) +
               " Zeichen";
    return {};
}
