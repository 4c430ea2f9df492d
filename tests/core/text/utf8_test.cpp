#include "core/text/names.h"
#include "core/text/utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Utf8, ValidityFollowsUnicodesDefinition)
{
    struct TCase {
        std::string Text;
        bool Valid;
    };
    const std::vector<TCase> cases = {
        {"", true},
        {"Grüße, €, 𝄞", true},
        {"\xED\x9F\xBF", true},          // U+D7FF, just below the surrogates
        {"\xF4\x8F\xBF\xBF", true},      // U+10FFFF
        {"caf\xE9", false},              // Latin-1
        {"\xC0\xAF", false},             // overlong "/"
        {"\xE0\x80\xAF", false},         // overlong, three bytes
        {"\xED\xA0\x80", false},         // a surrogate
        {"\xF4\x90\x80\x80", false},     // past U+10FFFF
        {"\xE2\x82", false},             // cut short
        {"\x80", false},                 // a continuation alone
        {"\xC3\xA9\x80", false},         // a valid é, then a stray byte
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        EXPECT_EQ(IsValidUtf8(c.Text), c.Valid);
        EXPECT_TRUE(IsValidUtf8(ValidUtf8(c.Text)));
        if (c.Valid) {
            EXPECT_EQ(ValidUtf8(c.Text), c.Text);
        }
    }
    EXPECT_EQ(ValidUtf8("caf\xE9!"), "caf\uFFFD!");
    EXPECT_EQ(ValidUtf8("\xC3\xA9\x80"), "é\uFFFD");
}

TEST(Utf8, TextFilesAsAnEditorSavedThem)
{
    // Windows-1252 as a German Windows editor writes it.
    EXPECT_EQ(TextFileAsUtf8("Gr\xFC\xDF" "e \x80 \x84Tausch\x93 \x96 \x81"), "Grüße € „Tausch“ – \u0081");
    // UTF-8 stays, its byte order mark is dropped.
    EXPECT_EQ(TextFileAsUtf8("\xEF\xBB\xBFGrüße"), "Grüße");
    EXPECT_EQ(TextFileAsUtf8("Grüße"), "Grüße");
    // UTF-16 with a byte order mark, both orders, a pair of surrogates too.
    EXPECT_EQ(TextFileAsUtf8(std::string("\xFF\xFE" "1\0\xFC\0\x34\xD8\x1E\xDD", 10)), "1ü𝄞");
    EXPECT_EQ(TextFileAsUtf8(std::string("\xFE\xFF\0" "1\0\xFC", 6)), "1ü");
    EXPECT_TRUE(IsValidUtf8(TextFileAsUtf8(std::string("\xFF\xFE\x00\xD8\x41", 5))));
}

TEST(Names, OneLineOfValidUtf8NotTooLong)
{
    for (const std::string& good : {std::string("WM 2026"), std::string("Grüße – Ümläute ß 😀"),
                                    std::string(100, 'x'), [] {
                                        std::string s;
                                        for (int i = 0; i < 100; ++i)
                                            s += "ä";
                                        return s;
                                    }()})
        EXPECT_EQ(NameProblem(good), "") << good;
    const std::vector<std::string> bad = {"",         "   ",        "caf\xE9",          "a\nb",
                                          "a\rb",     "a\tb",       "a\x1B[31mrot",     std::string("a\0b", 3),
                                          "a\x7F",    "a\xC2\x85",  std::string(101, 'x'), std::string(1 << 20, 'x')};
    for (const std::string& name : bad) {
        const std::string problem = NameProblem(name);
        EXPECT_NE(problem, "");
        EXPECT_TRUE(IsValidUtf8(problem));
        EXPECT_EQ(problem.find('\n'), std::string::npos);
        EXPECT_LT(problem.size(), 300u);
    }
}

}  // namespace
