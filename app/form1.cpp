/*
 * Connects the window's controls to its two commands and runs the simulation on the GUI thread.
 * Clicks and Enter both go through RunCommand to Button1Click or Button2Click. While a simulation
 * runs, ProgressStep handles pending events, so either command can start again inside the one in
 * progress; the application's busy count then decides whether closing takes effect at once.
 */
#include "app/form1.h"

#include "app/application.h"
#include "app/digits_only_filter.h"
#include "app/enter_key_filter.h"
#include "app/plain_text_memo.h"
#include "core/fields/read_field.h"
#include "core/simulation/simulation.h"
#include "presentation/distribution_chart.h"
#include "presentation/report.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QPalette>

namespace {

// Where the window opens, as designed.
constexpr QPoint DesignedPosition{200, 100};

std::int32_t ReadField(const QLineEdit& field)
{
    return ::ReadField(field.text().toStdString());
}

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent)
{
    // Creates the controls; the accessors used below return valid pointers only after this call.
    Ui_.setupUi(this);
    move(DesignedPosition);

    // Labels take the size of their text, whatever the font.
    for (QLabel* label : {Label1(), Label2(), Label3()})
        label->adjustSize();

    // One filter object serves all three fields, as it keeps no state of its own; the window owns
    // it.
    auto* digitsOnly = new TDigitsOnlyFilter(this);
    for (QLineEdit* field : {BilderproAlbum(), BilderproTuete(), Simulationen()})
        field->installEventFilter(digitsOnly);

    // The memo has the system's menu colour.
    QPalette memoPalette = erg()->palette();
    memoPalette.setColor(QPalette::Base, QApplication::palette("QMenu").color(QPalette::Window));
    erg()->setPalette(memoPalette);

    ConfigureDistributionChart(*Chart1()->chart());

    connect(Button1(), &QPushButton::clicked, this,
            [this] { RunCommand([this] { Button1Click(Button1()); }); });
    connect(Button2(), &QPushButton::clicked, this,
            [this] { RunCommand([this] { Button2Click(Button2()); }); });

    // Enter on "Schließen" closes; in a field or on "Berechnen" it computes,
    // as if "Berechnen" were clicked.
    auto* enterKey = new TEnterKeyFilter(this);
    for (QWidget* control :
         {static_cast<QWidget*>(BilderproAlbum()), static_cast<QWidget*>(BilderproTuete()),
          static_cast<QWidget*>(Simulationen()), static_cast<QWidget*>(Button1()),
          static_cast<QWidget*>(Button2())})
        control->installEventFilter(enterKey);
    connect(enterKey, &TEnterKeyFilter::Entered, this, [this](QObject* control) {
        if (control == Button2())
            RunCommand([this] { Button2Click(Button2()); });
        else
            RunCommand([this] { Button1Click(Button1()); });
    });
}

void TForm1::Button1Click(QObject* /*Sender*/)
{
    // Comes first, so a refused computation throws before the memo is cleared. As the first local
    // it is also destroyed last, after the report and chart are written, so the closing paint can
    // show them.
    const TApplication::TBusy busy;
    TPlainTextMemo memo(*erg());
    // Cleared before the fields are read: when a field is refused, the memo stays empty while the
    // chart keeps its earlier content.
    ClearReport(memo);
    TSimulationInput input;
    input.AlbumSize = ReadField(*BilderproAlbum());
    input.PacketSize = ReadField(*BilderproTuete());
    input.RunCount = ReadField(*Simulationen());
    // The callback runs inside this call and may start a whole nested computation. `input` was
    // read beforehand, so later changes to the fields do not affect this run.
    const TSimulationResult result = RunSimulation(
        input, [this](std::int32_t runNumber) { ProgressStep(runNumber); });
    WriteReport(memo, input, result);
    ShowDistribution(*Chart1()->chart(), result);
}

void TForm1::Button2Click(QObject* /*Sender*/)
{
    // Goes through closeEvent, so the button and the title bar end the program by the same path.
    close();
}

void TForm1::ProgressStep(std::int32_t runNumber)
{
    setWindowTitle(QStringLiteral("Durchlauf Nr. %1").arg(runNumber));
    // Without this call the window would neither repaint nor react until the simulation returns.
    QCoreApplication::processEvents();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    TApplication& application = TApplication::Instance();
    // Requested even when the close is ignored below: the flag stays set, and the outermost TBusy
    // ends the loop later.
    application.Terminate();
    // A running computation finishes first, in a window that stays open.
    if (application.Busy())
        event->ignore();
    else
        event->accept();
}
