#include "app/plain_text_memo.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

void TPlainTextMemo::Clear()
{
    Edit_.clear();
}

void TPlainTextMemo::Append(const std::string& line)
{
    QTextDocument& document = *Edit_.document();
    QString text = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    text += u'\n';
    // The last block holds only its terminator when the text ends with a
    // line break or is empty.
    if (document.lastBlock().length() > 1)
        text.prepend(u'\n');

    const bool undoable = document.isUndoRedoEnabled();
    document.setUndoRedoEnabled(false);
    QTextCursor cursor(&document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    document.setUndoRedoEnabled(undoable);
}
