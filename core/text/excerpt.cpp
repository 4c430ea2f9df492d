#include "core/text/excerpt.h"

#include <cstdio>

namespace {

bool StartsCodePoint(unsigned char byte) { return (byte & 0xC0) != 0x80; }

std::string Escaped(unsigned char byte)
{
    switch (byte) {
    case '\n': return "\\n";
    case '\r': return "\\r";
    case '\t': return "\\t";
    default: break;
    }
    char text[8];
    std::snprintf(text, sizeof text, "\\x%02X", byte);
    return text;
}

}  // namespace

std::string Excerpt(std::string_view text)
{
    std::string excerpt;
    std::size_t codePoints = 0;
    for (const char ch : text) {
        const auto byte = static_cast<unsigned char>(ch);
        if (StartsCodePoint(byte) && codePoints++ == MaxExcerptLength)
            return excerpt + "…";
        if (byte < 0x20 || byte == 0x7F)
            excerpt += Escaped(byte);
        else
            excerpt += ch;
    }
    return excerpt;
}
