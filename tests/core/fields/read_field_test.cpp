/*
 * Runs ReadField over two tables, one of texts with the number each must give and one of texts it
 * must refuse. Every case is tried even after a mismatch, and failures quote the text concerned.
 */
#include "core/errors.h"
#include "core/fields/read_field.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ReadField, AcceptedForms)
{
    // Prefixed numbers may use 64 bits and keep the low 32: $100000003 gives 3, and 64 one bits
    // give -1, or 1 after a minus sign. Decimals must fit 32 bits. Lengths up to 255 characters
    // pass, as 250 blanks plus 5 digits show.
    const std::vector<std::pair<std::string, std::int32_t>> cases = {
        {"980", 980},
        {"007", 7},
        {" 980", 980},
        {"\t980", 980},
        {" \t 980", 980},
        {"+7", 7},
        {"-7", -7},
        {"-0", 0},
        {"0", 0},
        {"$10", 16},
        {"0x10", 16},
        {"0X10", 16},
        {"x10", 16},
        {"X1f", 31},
        {"$aBcD", 0xABCD},
        {"-$10", -16},
        {"%101", 5},
        {"&17", 15},
        {"-&17", -15},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"$FFFFFFFF", -1},
        {"$80000000", -2147483647 - 1},
        {"$100000003", 3},
        {"$FFFFFFFFFFFFFFFF", -1},
        {"-$FFFFFFFFFFFFFFFF", 1},
        {"%" + std::string(64, '1'), -1},
        {"&1777777777777777777777", -1},
        {std::string(255, '0'), 0},
        {std::string(250, ' ') + "12345", 12345},
        {"$0000000000000000000000000010", 16},
    };
    for (const auto& [text, value] : cases) {
        try {
            EXPECT_EQ(ReadField(text), value) << '"' << text << '"';
        } catch (const Exception& error) {
            ADD_FAILURE() << '"' << text << "\" refused: " << error.what();
        }
    }
}

TEST(ReadField, RefusedTextsNameTheTextUnchanged)
{
    // Blanks are refused after the digits though allowed before them, and a sign must precede the
    // prefix. 4294968276 is 2^32 + 980, so a reader that merely wrapped would return 980.
    const std::vector<std::string> cases = {
        "",
        " ",
        "980 ",
        "9 80",
        "1.5",
        "1e3",
        "+",
        "-",
        "+-7",
        "$",
        "0x",
        "x",
        "%",
        "&",
        "%102",
        "&18",
        "$G",
        "0x-10",
        "$-10",
        "--7",
        "abc",
        "٣",                 // a digit of another script
        "Ⅻ",
        "2147483648",         // decimal beyond the 32-bit range
        "-2147483649",
        "4294968276",
        "9223372036854775807",
        "99999999999999999999999",
        "$10000000000000000", // beyond 64 bits
        "%1" + std::string(64, '0'),
        std::string(256, '0'),
        std::string(300, '7'),
        " 7\n",
    };
    for (const auto& text : cases) {
        try {
            const std::int32_t value = ReadField(text);
            ADD_FAILURE() << '"' << text << "\" accepted as " << value;
        } catch (const EConvertError& error) {
            // The message must quote the whole text, including blanks and a newline as in " 7\n".
            EXPECT_EQ(error.what(), "\"" + text + "\" is an invalid integer");
        }
    }
}

} // namespace
