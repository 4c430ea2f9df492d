// TForm1: the program's one window.
//
// The form file form1.ui fixes the controls, their names, texts, geometry
// at 96 dpi, tab order and resize behaviour. The window keeps the generated
// form as a private member; each control is reachable through an accessor
// of its own name (`BilderproAlbum()`, `Button1()`, `erg()`, `Chart1()`,
// ...). Qt scales the whole window to the screen's resolution.
//
// Commands, each behind the application's event boundary (`RunCommand`):
// - Compute, `Button1Click`: a click on "Berechnen", or Enter in one of the
//   fields or on "Berechnen". Clears the memo, reads the three fields in
//   order (stopping at the first that is not a number), runs the
//   simulation, writes the report and shows the distribution. Every piece
//   of its state lives in the call, so a second computation started from a
//   progress step runs completely inside the first one, and the first one's
//   report and chart are the ones that remain. Nesting is bounded (see
//   application.h): beyond the bound the command starts nothing.
// - Close, `Button2Click`: a click on "Schließen", Enter on "Schließen", or
//   the title bar's close button. Tells the application to end; while a
//   computation runs the window stays open and working until it has
//   finished, and it shows the last report and chart before the end.
//
// Enter counts when it is released with none of Shift, Ctrl or Alt held;
// a held key's repeats start nothing (enter_key_filter.h). During a
// computation the window reacts only in the progress step after every
// 1000th run: the title shows "Durchlauf Nr. <run>" and all pending events
// are handled. Enter in the memo starts a new line; Escape does nothing. The
// fields let only digits be typed, by keys or by an input method; pasted
// text is not filtered.
#pragma once

#include "ui_form1.h"

#include <QWidget>

#include <cstdint>

class TForm1 : public QWidget {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);

    // The controls, in the order the window declares them.
    QLineEdit* BilderproAlbum() const { return Ui_.BilderproAlbum; }
    QLineEdit* BilderproTuete() const { return Ui_.BilderproTuete; }
    QPushButton* Button1() const { return Ui_.Button1; }
    QPushButton* Button2() const { return Ui_.Button2; }
    TChartView* Chart1() const { return Ui_.Chart1; }
    QGroupBox* GroupBox1() const { return Ui_.GroupBox1; }
    QGroupBox* GroupBox2() const { return Ui_.GroupBox2; }
    QLabel* Label1() const { return Ui_.Label1; }
    QLabel* Label2() const { return Ui_.Label2; }
    QLabel* Label3() const { return Ui_.Label3; }
    QPlainTextEdit* erg() const { return Ui_.erg; }
    QLineEdit* Simulationen() const { return Ui_.Simulationen; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ProgressStep(std::int32_t runNumber);

    Ui::TForm1 Ui_;
};
