// TPlainTextMemo: a QPlainTextEdit seen as the report's memo.
//
// Like a memo's line list, every appended line ends with a line break, so
// after a report the text ends with one and its lines are exactly the
// report's lines; a first empty line stays a line of its own. A line
// appended to text that does not end with a line break starts a new line.
// The changes are not edits the user could undo. The view is not scrolled.
#pragma once

#include "presentation/memo_lines.h"

class QPlainTextEdit;

class TPlainTextMemo : public TMemoLines {
public:
    explicit TPlainTextMemo(QPlainTextEdit& edit) : Edit_(edit) {}

    void Clear() override;
    void Append(const std::string& line) override;

private:
    QPlainTextEdit& Edit_;
};
