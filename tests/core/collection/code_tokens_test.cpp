// The tokens of a line: their kinds, whether each is glued to the one
// before, and their folded text, which comes from the line itself, from a
// word folded to lower case or from a flag's letters.
#include "core/collection/code_tokens.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// "W:mex N+:1 ..." — kind, `+` when attached, the folded text of words,
// numbers and flags; and each token's span in the line as written.
std::string Describe(std::string_view line, std::string* spans = nullptr)
{
    const TCodeTokens tokens = CodeTokens(line);
    std::string text;
    for (const TCodeToken& token : tokens) {
        static constexpr const char* Kinds = "WNDCO)TSF";
        text += text.empty() ? "" : " ";
        text += Kinds[static_cast<int>(token.Kind)];
        text += token.Attached ? "+" : "";
        if (token.Kind == TCodeTokenKind::Word || token.Kind == TCodeTokenKind::Number ||
            token.Kind == TCodeTokenKind::Flag)
            text.append(":").append(tokens.Folded(token));
        if (spans != nullptr)
            spans->append("[").append(line.substr(token.Begin, token.End - token.Begin)).append("]");
    }
    return text;
}

TEST(CodeTokens, KindsAttachmentAndFoldedText)
{
    struct TCase {
        const char* Line;
        const char* Tokens;
    } const cases[] = {
        {"MEX1, mex 2x", "W:mex N+:1 S+ W:mex N:2 W+:x"},
        {"ÖST-007 öst Ÿ Ĳ ĳ", "W:öst D+ N+:007 W:öst W:ÿ W:ĳ W:ĳ"},  // folded apart, already folded, both
        {"🇩🇪 15 🇲🇽MEX", "F:de N:15 F:mx W+:mex"},
        {"(2x) × 3 – 4 | 5; 6/7.8: ]", "O N+:2 W+:x )+ T N:3 D N:4 S N:5 S+ N:6 S+ N+:7 S+ N+:8 C+ )"},
        {"★ *Fehlen* ⚽ 12 \xff 13", "W:fehlen N:12 N:13"},  // symbols and stray bytes dropped
        {"", ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Describe(c.Line), c.Tokens) << c.Line;
}

TEST(CodeTokens, SpansAreTheTextAsWritten)
{
    // Many words folded apart on one line: each keeps its own folded text,
    // and every span still points at its own bytes.
    std::string line;
    std::string expected;
    for (int i = 0; i < 2000; ++i) {
        line += i % 2 == 0 ? "ÄB" : "cd";
        line += std::to_string(i) + " ";
        expected += std::string(i == 0 ? "" : " ") + (i % 2 == 0 ? "W:äb" : "W:cd") + " N+:" + std::to_string(i);
    }
    std::string spans;
    EXPECT_EQ(Describe(line, &spans), expected);
    EXPECT_EQ(spans.substr(0, 23), "[ÄB][0][cd][1][ÄB][2]");
}

}  // namespace
