// TForm1: the program's one window.
//
// The form file form1.ui fixes the controls, their names, texts, geometry
// at 96 dpi, tab order and resize behaviour; they are the public members of
// the window (`BilderproAlbum`, `BilderproTuete`, `Simulationen`, `Button1`,
// `Button2`, `erg`, `Chart1`, ...). Qt scales the whole window to the
// screen's resolution.
//
// Commands, each behind the application's event boundary (`RunCommand`):
// - Compute, `Button1Click`: a click on "Berechnen", Enter in one of the
//   fields, or Enter on "Berechnen". Clears the memo, reads the three fields
//   in order (stopping at the first that is not a number), runs the
//   simulation, writes the report and shows the distribution. Every piece
//   of its state lives in the call, so a second computation started from a
//   progress step runs completely inside the first one, and the first one's
//   report and chart are the ones that remain.
// - Close, `Button2Click`: a click on "Schließen", Enter on "Schließen", or
//   the title bar's close button. Tells the application to end; while a
//   computation runs the window stays open and working until it has
//   finished.
//
// During a computation the window reacts only in the progress step after
// every 1000th run: the title shows "Durchlauf Nr. <run>" and all pending
// events are handled. Enter in the memo starts a new line; Escape does
// nothing. The fields let only digits be typed; pasted text is not filtered.
#pragma once

#include "ui_form1.h"

#include <QWidget>

#include <cstdint>

class TForm1 : public QWidget, public Ui::TForm1 {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void ProgressStep(std::int32_t runNumber);
};
