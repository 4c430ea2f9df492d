#include "core/text/excerpt.h"

#include "core/text/utf8.h"

#include <cstdio>

namespace {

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
    for (std::size_t at = 0; at < text.size();) {
        if (codePoints++ == MaxExcerptLength)
            return excerpt + "…";
        // A byte that starts no valid sequence is escaped like a control
        // character, so that the message itself stays valid UTF-8.
        const auto byte = static_cast<unsigned char>(text[at]);
        const std::size_t length = ValidSequenceLength(text, at);
        if (length == 0 || byte < 0x20 || byte == 0x7F) {
            excerpt += Escaped(byte);
            ++at;
        } else {
            excerpt.append(text, at, length);
            at += length;
        }
    }
    return excerpt;
}
