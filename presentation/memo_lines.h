// TMemoLines: the two things the report needs of a memo.
//
// The window adapts its text control to it; tests and the command-line
// companion use plain lists. Lines are UTF-8 without a line break; each call
// takes effect at once.
#pragma once

#include <string>
#include <vector>

class TMemoLines {
public:
    virtual ~TMemoLines() = default;
    // Removes every line, leaving the memo empty.
    virtual void Clear() = 0;
    // Appends one line at the end.
    virtual void Append(const std::string& line) = 0;
};

// A memo that is only a list of lines.
class TStringListMemo : public TMemoLines {
public:
    void Clear() override { Lines.clear(); }
    void Append(const std::string& line) override { Lines.push_back(line); }

    std::vector<std::string> Lines;
};
