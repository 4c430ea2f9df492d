#include "core/text/excerpt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Excerpt, ShortOneLineTextsStayAsTheyAre)
{
    const std::vector<std::string> texts = {"", "980", "zwölf Bilder",
                                            std::string(MaxExcerptLength, 'x')};
    for (const std::string& text : texts)
        EXPECT_EQ(Excerpt(text), text);
}

TEST(Excerpt, LongTextsAreCutAndControlCharactersEscaped)
{
    struct TCase {
        std::string Text;
        std::string Expected;
    };
    const std::vector<TCase> cases = {
        {std::string(131000, '9'), std::string(MaxExcerptLength, '9') + "…"},
        {"1\n2", "1\\n2"},
        {"a\r\nb\tc", "a\\r\\nb\\tc"},
        {std::string("\x1b[31m", 5), "\\x1B[31m"},
        {std::string("a\0b", 3), "a\\x00b"},
        // Cut after 40 code points, never inside the two bytes of an "ü".
        {std::string(39, 'x') + "üü", std::string(39, 'x') + "ü…"},
        // Bytes that are not UTF-8 are escaped; the message stays UTF-8.
        {"caf\xE9 \xC3\xA9\x80", "caf\\xE9 é\\x80"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Expected);
        const std::string excerpt = Excerpt(c.Text);
        EXPECT_EQ(excerpt, c.Expected);
        EXPECT_EQ(excerpt.find('\n'), std::string::npos);
    }
}

}  // namespace
