/*
 * Decodes UTF-8 one code point at a time and builds the letter test, the folding and the measuring
 * of letter runs on that. A broken sequence comes back as U+FFFD with Length 1, so a loop that
 * steps by Length always moves on and tries again at the next byte.
 */
#include "core/collection/label_letters.h"

#include "core/text/utf8.h"

namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

TCodePoint DecodeCodePoint(std::string_view text, std::size_t at)
{
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    char32_t value = lead;
    // The lead byte gives the length and the top bits, each further byte adds six. `ö` is C3 B6:
    // 0x03 shifted by six is 0xC0, and with 0x36 that makes 0xF6.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
    } else {
        return {lead < 0x80 ? value : 0xFFFD, 1};
    }
    // A sequence cut off by the end of the text is given up before any byte past the end is read.
    if (at + length > text.size())
        return {0xFFFD, 1};
    for (std::size_t i = 1; i < length; ++i) {
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (!IsContinuation(byte))
            return {0xFFFD, 1};
        value = (value << 6) | (byte & 0x3F);
    }
    return {value, length};
}

bool IsLabelLetter(char32_t c)
{
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return true;
    return c >= 0xC0 && c <= 0x17F && c != 0xD7 && c != 0xF7;
}

char32_t FoldLetter(char32_t c)
{
    if (c >= 'A' && c <= 'Z')
        return c + 0x20;
    // `Ö` (0xD6) becomes `ö` (0xF6). `ß` (0xDF) lies just past the range and stays as it is.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    if (c == 0x178)
        return 0xFF;  // Ÿ
    // Latin Extended-A pairs its letters: upper case first, then lower.
    const bool evenIsUpper = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
    // `Ł` is the odd 0x141 and folds to 0x142, while `Ā` is the even 0x100 and folds to 0x101.
    // Letters outside both ranges, such as 0x138 and 0x149, have no partner here and stay
    // unchanged.
    const bool oddIsUpper = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
    if (evenIsUpper && c % 2 == 0)
        return c + 1;
    if (oddIsUpper && c % 2 == 1)
        return c + 1;
    return c;
}

std::string FoldWord(std::string_view word)
{
    std::string folded;
    folded.reserve(word.size());
    for (std::size_t at = 0; at < word.size();) {
        const TCodePoint point = DecodeCodePoint(word, at);
        AppendUtf8(folded, IsLabelLetter(point.Value) ? FoldLetter(point.Value) : point.Value);
        at += point.Length;
    }
    return folded;
}

std::size_t LetterRunLength(std::string_view text)
{
    std::size_t at = 0;
    while (at < text.size()) {
        const TCodePoint point = DecodeCodePoint(text, at);
        if (!IsLabelLetter(point.Value))
            break;
        at += point.Length;
    }
    return at;
}
