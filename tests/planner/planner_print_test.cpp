// The answer on paper: "Drucken …" and "Als PDF speichern …" put the
// inputs, the results and both charts on one A4 page.
#include "planner/plan_outcome.h"
#include "planner/plan_inputs.h"
#include "planner/plan_page_printer.h"
#include "planner/plan_print_buttons.h"
#include "tests/planner/planner_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QChart>
#include <QChartView>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPaintEngine>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// A paint device that keeps what is painted on it: the texts and the
// device rectangle that every drawing covers.
class TRecordingEngine : public QPaintEngine {
public:
    TRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawPath(const QPainterPath& path) override { Covers(path.boundingRect()); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode) override
    {
        Covers(QPolygonF(QList<QPointF>(points, points + count)).boundingRect());
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            Covers(rects[i]);
    }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            Covers(QRectF(lines[i].p1(), lines[i].p2()).normalized());
    }
    void drawEllipse(const QRectF& rect) override { Covers(rect); }
    void drawPixmap(const QRectF& rect, const QPixmap&, const QRectF&) override { Covers(rect); }
    void drawImage(const QRectF& rect, const QImage&, const QRectF&,
                   Qt::ImageConversionFlags) override
    {
        Covers(rect);
    }
    void drawTextItem(const QPointF& point, const QTextItem& item) override
    {
        Texts << item.text();
        Covers(QRectF(point, QSizeF(0, 0)));
    }

    QStringList Texts;
    QRectF Covered;
    int Drawings = 0;

private:
    void Covers(const QRectF& rect)
    {
        ++Drawings;
        // By corners, as QRectF::united skips rectangles without area.
        const QRectF mapped = painter()->combinedTransform().mapRect(rect);
        if (Drawings == 1)
            Covered = mapped;
        Covered.setLeft(std::min(Covered.left(), mapped.left()));
        Covered.setTop(std::min(Covered.top(), mapped.top()));
        Covered.setRight(std::max(Covered.right(), mapped.right()));
        Covered.setBottom(std::max(Covered.bottom(), mapped.bottom()));
    }
};

// An A4 page at 300 dpi.
class TRecordingPage : public QPaintDevice {
public:
    QPaintEngine* paintEngine() const override { return &Engine; }
    mutable TRecordingEngine Engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return 2480;
        case PdmHeight: return 3508;
        case PdmWidthMM: return 210;
        case PdmHeightMM: return 297;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 300;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }
};

class Print : public TPlannerTest {
protected:
    void SetUp() override
    {
        TPlannerTest::SetUp();
        ASSERT_TRUE(Directory.isValid());
        ASSERT_NE(Window->Outcome(), nullptr);
        Buttons = Window->findChild<TPlanPrintButtons*>();
        ASSERT_NE(Buttons, nullptr);
    }

    // Clicks "Als PDF speichern …" and answers the file dialog with `path`.
    void SavePdfAs(const QString& path)
    {
        bool answered = false;
        WhenModalOpens([&](QWidget& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            ASSERT_NE(files, nullptr);
            EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
            files->selectFile(path);
            static_cast<QDialog*>(files)->accept();
            answered = true;
        });
        QTest::mouseClick(Buttons->PdfButton, Qt::LeftButton);
        EXPECT_TRUE(answered);
    }

    QString Path(const QString& name) const { return Directory.filePath(name); }

    QTemporaryDir Directory;
    TPlanPrintButtons* Buttons = nullptr;
};

// The page objects of a PDF (not the page tree, "/Type /Pages").
int PageCount(const QByteArray& pdf)
{
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    return static_cast<int>(QString::fromLatin1(pdf).count(page));
}

TEST_F(Print, SavesTheAnswerAsOneA4PdfPage)
{
    // A simulated plan with friends and rare pictures has the longest text.
    Type(*Window->FriendsField, "3");
    QTest::mouseClick(Window->AddRareButton, Qt::LeftButton);
    Type(*Window->RunsField, "2000");
    ASSERT_TRUE(WaitForAnswer());
    ASSERT_NE(Window->Outcome(), nullptr);
    ASSERT_EQ(Window->Outcome()->Result.Method, TPlanMethod::Simulation);

    SavePdfAs(Path("plan"));  // the suffix is added
    QFile file(Path("plan.pdf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(PageCount(pdf), 1);
    // A4 in points: 595 × 842.
    static const QRegularExpression mediaBox(
        QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)\\s*\\]"));
    const QRegularExpressionMatch box = mediaBox.match(QString::fromLatin1(pdf));
    ASSERT_TRUE(box.hasMatch());
    EXPECT_NEAR(box.captured(1).toDouble(), 595.3, 1);
    EXPECT_NEAR(box.captured(2).toDouble(), 841.9, 1);
    // Qt compresses the page's drawing and encodes its text by glyphs, so
    // the inputs cannot be looked for here; the painting tests below read
    // the page's text as drawn.
}

TEST_F(Print, ThePagePaintsTitleInputsResultsAndEveryChart)
{
    // Done after packets, done after euros, and the cost of every stop.
    const TPlanPage page = Buttons->Page();
    ASSERT_EQ(page.Charts.size(), 3u);
    EXPECT_NE(page.Charts[0].View, page.Charts[1].View);
    EXPECT_NE(page.Charts[1].View, page.Charts[2].View);
    // Packets before euros, as on screen, each headed by its own title.
    EXPECT_EQ(page.Charts[0].View, Window->DoneChart);
    EXPECT_EQ(page.Charts[0].Caption, Window->DoneChart->chart()->title());
    EXPECT_EQ(page.Charts[1].Caption, page.Charts[1].View->chart()->title());
    EXPECT_NE(page.Charts[0].Caption, page.Charts[1].Caption);

    const QSizeF onScreen = page.Charts[0].View->chart()->size();

    TRecordingPage device;
    QPainter painter(&device);
    const QRectF area(100, 150, 2280, 3200);
    PaintPlanPage(painter, area, page);
    painter.end();
    const TRecordingEngine& engine = device.Engine;

    // The chart on screen keeps its size (one on a tab never shown is laid
    // out when it is shown).
    ASSERT_TRUE(page.Charts[0].View->isVisible());
    EXPECT_EQ(page.Charts[0].View->chart()->size(), onScreen);

    const QString drawn = engine.Texts.join(QLatin1Char('\n'));
    for (const QString& expected :
         {QStringLiteral("Sammelbilder – Plan"), QStringLiteral("Eingaben"),
          QStringLiteral("Ergebnis"), QStringLiteral("Günstigster Halt")}) {
        EXPECT_TRUE(drawn.contains(expected)) << expected.toStdString() << " in\n"
                                               << drawn.toStdString();
    }
    // The inputs as the copied text and the CSV name them.
    ASSERT_NE(Window->Outcome(), nullptr);
    const std::vector<std::string> inputs = InputLines(*Window->Outcome());
    ASSERT_FALSE(inputs.empty());
    for (const std::string& line : inputs)
        EXPECT_TRUE(drawn.contains(QString::fromStdString(line))) << line;
    // Each chart is drawn under its tab's title, with its own title.
    for (const TPlanPageChart& chart : page.Charts) {
        EXPECT_TRUE(drawn.contains(chart.Caption)) << chart.Caption.toStdString();
        const QString title = chart.View->chart()->title();
        EXPECT_TRUE(title.isEmpty() || drawn.contains(title)) << title.toStdString();
    }
    EXPECT_GT(engine.Texts.size(), page.Inputs.size() + page.Results.size() + 10);
    // Everything on the page lies inside the area, and the page is used.
    EXPECT_TRUE(area.adjusted(-2, -2, 2, 2).contains(engine.Covered))
        << engine.Covered.x() << ' ' << engine.Covered.y() << ' ' << engine.Covered.width()
        << ' ' << engine.Covered.height();
    EXPECT_GT(engine.Covered.height(), area.height() * 0.8);
}

TEST_F(Print, AnyLengthOfTextStillFitsOnThePage)
{
    TPlanPage page = Buttons->Page();
    for (int line = 0; line < 150; ++line)
        page.Results << QStringLiteral("Zeile %1 eines sehr langen Ergebnisses, das auf "
                                       "einer Seite Platz finden muss")
                            .arg(line);
    TRecordingPage device;
    QPainter painter(&device);
    const QRectF area(0, 0, 2480, 3508);
    PaintPlanPage(painter, area, page);
    painter.end();
    EXPECT_TRUE(device.Engine.Texts.contains(QStringLiteral("Zeile 149 eines sehr langen "
                                                            "Ergebnisses, das auf einer Seite "
                                                            "Platz finden muss")));
    EXPECT_TRUE(area.adjusted(-2, -2, 2, 2).contains(device.Engine.Covered));
}

TEST_F(Print, TheButtonsFollowTheAnswer)
{
    for (QPushButton* button : {Buttons->PrintButton, Buttons->PdfButton}) {
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(button->isEnabled());
    }
    Type(*Window->AlbumField, "x");
    ASSERT_TRUE(WaitForAnswer());
    ASSERT_EQ(Window->Outcome(), nullptr);
    for (QPushButton* button : {Buttons->PrintButton, Buttons->PdfButton})
        EXPECT_FALSE(button->isEnabled());
    QString error;
    EXPECT_FALSE(Buttons->SavePdf(Path("none.pdf"), error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(QFile::exists(Path("none.pdf")));

    Type(*Window->AlbumField, "500");
    ASSERT_TRUE(WaitForAnswer());
    for (QPushButton* button : {Buttons->PrintButton, Buttons->PdfButton})
        EXPECT_TRUE(button->isEnabled());
}

TEST_F(Print, APdfThatCannotBeWrittenIsReportedInGerman)
{
    QString shown;
    WhenModalOpens([&](QWidget& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        ASSERT_NE(files, nullptr);
        files->selectFile(Path("missing/folder/plan.pdf"));
        static_cast<QDialog*>(files)->accept();
        WhenModalOpens([&](QWidget& box) {
            auto* message = qobject_cast<QMessageBox*>(&box);
            ASSERT_NE(message, nullptr);
            shown = message->text();
            message->accept();
        });
    });
    QTest::mouseClick(Buttons->PdfButton, Qt::LeftButton);
    EXPECT_TRUE(shown.startsWith("Die Datei konnte nicht gespeichert werden")) << shown.toStdString();
    EXPECT_FALSE(QFile::exists(Path("missing/folder/plan.pdf")));
}

TEST_F(Print, PrintingOpensThePrintDialogOnA4)
{
    bool opened = false;
    WhenModalOpens([&](QWidget& dialog) {
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        ASSERT_NE(print, nullptr);
        opened = true;
        EXPECT_EQ(print->windowTitle(), QStringLiteral("Plan drucken"));
        EXPECT_EQ(print->printer()->pageLayout().pageSize().id(), QPageSize::A4);
        print->reject();
    });
    QTest::mouseClick(Buttons->PrintButton, Qt::LeftButton);
    EXPECT_TRUE(opened);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(Print, PrintingToAFileGivesThePage)
{
    const QString path = Path("gedruckt.pdf");
    WhenModalOpens([&](QWidget& dialog) {
        auto* print = qobject_cast<QPrintDialog*>(&dialog);
        ASSERT_NE(print, nullptr);
        // Qt's own dialog: its printer list ends with printing to a file,
        // named in its file field.
        auto* printers = print->findChild<QComboBox*>(QStringLiteral("printers"));
        auto* fileName = print->findChild<QLineEdit*>(QStringLiteral("filename"));
        ASSERT_NE(printers, nullptr);
        ASSERT_NE(fileName, nullptr);
        printers->setCurrentIndex(printers->count() - 1);
        fileName->setText(path);
        print->accept();
    });
    // A report of a failed print would wait for an answer; it fails the test.
    auto* watch = new QTimer(Window.get());
    QObject::connect(watch, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << box->text().toStdString();
            box->reject();
        }
    });
    watch->start(10);
    QTest::mouseClick(Buttons->PrintButton, Qt::LeftButton);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray pdf = file.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF-"));
    EXPECT_EQ(PageCount(pdf), 1);
}

} // namespace
