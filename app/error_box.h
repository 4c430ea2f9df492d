// TErrorBox: the window that shows the error dialog.
//
// It shows the error icon, the dialog's title, its text as plain text and
// its two buttons, OK the default. Enter, Escape and the title bar's close
// button choose OK; only a click on (or the access key of) Abort chooses
// Abort.
//
// Any text stays readable with the buttons on the screen: the text wraps at
// word boundaries, or anywhere inside a word longer than a line (a pasted
// run of digits), and takes at most half the screen's width and height;
// what does not fit scrolls, so the whole text stays reachable, and it can
// be selected and copied. Control characters other than line breaks and
// tabs, which would show nothing or cut the text, appear as their visible
// symbols (NUL as U+2400 "␀").
#pragma once

#include "app/error_dialog.h"

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

class TErrorBox : public QDialog {
    Q_OBJECT

public:
    explicit TErrorBox(const TErrorDialog& dialog, QWidget* parent = nullptr);

    TErrorChoice Choice() const { return Choice_; }

    // The text as the box shows it.
    QString ShownText() const;
    QPlainTextEdit* TextView() const { return Text_; }
    QPushButton* OkButton() const { return Ok_; }
    QPushButton* AbortButton() const { return Abort_; }

private:
    void FitText();

    QPlainTextEdit* Text_ = nullptr;
    QPushButton* Ok_ = nullptr;
    QPushButton* Abort_ = nullptr;
    TErrorChoice Choice_ = TErrorChoice::Ok;
};

// `text` with every control character but line feed and tab replaced by
// its visible symbol, and CR LF line breaks as line feeds.
QString DisplayableText(const QString& text);
