// The answer leaves the window as text on the clipboard, as a CSV file and
// as PNG pictures of the charts.
#include "planner/plan_csv.h"
#include "tests/planner/planner_test_support.h"

#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QLocale>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

// Adds to the planner window a folder for the saved files and the steps that answer the save
// dialog. The tests start from a finished answer, because the exports take their figures from it.
class Export : public TPlannerTest {
protected:
    void SetUp() override
    {
        // The base has to run first, since the window it sets up is used two lines further on. A
        // failed assertion here keeps the test body from running.
        TPlannerTest::SetUp();
        ASSERT_TRUE(Directory.isValid());
        ASSERT_NE(Window->Outcome(), nullptr);
    }

    // Clicks `button` and answers the file dialog with `path`.
    void SaveWith(QPushButton* button, const QString& path)
    {
        bool answered = false;
        // The answer has to be arranged before the click, because the click returns only after the
        // modal dialog has closed. For the same reason the lambda may refer to local variables.
        WhenModalOpens([&](QWidget& dialog) {
            auto* files = qobject_cast<QFileDialog*>(&dialog);
            ASSERT_NE(files, nullptr);
            EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
            files->selectFile(path);
            // QFileDialog declares accept() protected, while QDialog has it public. The call is
            // virtual, so the file dialog's own version still runs.
            static_cast<QDialog*>(files)->accept();
            answered = true;
        });
        QTest::mouseClick(button, Qt::LeftButton);
        // Without this check a button that opens no dialog would go unnoticed here.
        EXPECT_TRUE(answered);
    }

    QString Path(const QString& name) const { return Directory.filePath(name); }

    // Removes the folder and the files in it when the fixture is destroyed, so tests do not see
    // each other's files.
    QTemporaryDir Directory;
};

TEST_F(Export, CopiesTheInputsAndTheResultsAsText)
{
    // The point groups thousands, so this is a budget of 1000 euros and not of 1, as the copied
    // 1.000,00 € confirms.
    Type(*Window->BudgetField, "1.000");
    ASSERT_TRUE(WaitForAnswer());
    // Emptied first, so that text left by an earlier test cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(Window->CopyButton, Qt::LeftButton);
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_TRUE(copied.startsWith("Eingaben:\n  Bilder im Album: 980\n")) << copied.toStdString();
    EXPECT_TRUE(copied.contains("\n  Budget je Sammler: 1.000,00 €\n")) << copied.toStdString();
    EXPECT_FALSE(copied.contains("Durchgänge")) << "an exact answer does not depend on runs";
    EXPECT_TRUE(copied.endsWith("\n\n" + Window->ResultPlainText() + "\n")) << copied.toStdString();
}

// The rows of a CSV file as a German spreadsheet splits them.
std::vector<QStringList> CsvRows(const QByteArray& csv)
{
    std::vector<QStringList> rows;
    // A split gives at least one part even for an empty line, so every row has a first cell.
    // Quotation marks are not interpreted: a semicolon inside a quoted cell would split it.
    for (const QString& line : QString::fromUtf8(csv).split("\r\n"))
        rows.push_back(line.split(';'));
    return rows;
}

// The value of the first row named `name`, read with a decimal comma.
std::optional<double> CsvValue(const std::vector<QStringList>& rows, const QString& name)
{
    const QLocale german(QLocale::German, QLocale::Germany);
    for (const QStringList& row : rows) {
        if (row.size() >= 2 && row[0] == name) {
            bool ok = false;
            const double value = german.toDouble(row[1], &ok);
            // A number that cannot be read gives the same empty result as a missing row, and later
            // rows of that name are not tried.
            return ok ? std::optional<double>(value) : std::nullopt;
        }
    }
    return std::nullopt;
}

TEST_F(Export, SavesACsvThatAGermanSpreadsheetReads)
{
    Type(*Window->BudgetField, "1.000,50");
    Type(*Window->OrderFeeField, "1,8");
    ASSERT_TRUE(WaitForAnswer());
    const QString path = Path("plan.csv");
    SaveWith(Window->CsvButton, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray csv = file.readAll();
    // Compares bytes. The file is opened without text mode, so the line ends arrive as they were
    // written.
    EXPECT_EQ(csv.toStdString(), ResultCsv(*Window->Outcome()));
    ASSERT_TRUE(csv.startsWith("\xEF\xBB\xBF")) << "a byte-order mark for UTF-8";
    // The mark is three bytes long. Left in place it would stick to the first cell, which would
    // then not equal "Eingaben".
    csv.remove(0, 3);
    // Equal counts mean that every line feed has a carriage return before it.
    EXPECT_EQ(csv.count("\r\n"), csv.count('\n'));

    const std::vector<QStringList> rows = CsvRows(csv);
    ASSERT_GT(rows.size(), 20u);
    EXPECT_EQ(rows[0], QStringList{"Eingaben"});
    EXPECT_EQ(CsvValue(rows, "Bilder im Album"), 980);
    EXPECT_EQ(CsvValue(rows, "Budget je Sammler (€)"), 1000.5);
    EXPECT_EQ(CsvValue(rows, "Versand je Bestellung (€)"), 1.8);
    EXPECT_EQ(CsvValue(rows, "Preis je nachbestelltes Bild (€)"), 0.2);
    EXPECT_FALSE(CsvValue(rows, "Durchgänge")) << "no runs for an exact answer";
    const TPlanResult& result = Window->Outcome()->Result;
    const auto packets = CsvValue(rows, "Tüten Mittel");
    ASSERT_TRUE(packets);
    // The file has six decimals, so a value may be off by half a millionth, which is within this
    // tolerance.
    EXPECT_NEAR(*packets, result.Packets.Mean, 1e-6);
    EXPECT_NEAR(*CsvValue(rows, "Kosten Mittel (€)"), result.Cost.Mean, 1e-6);
    EXPECT_NEAR(*CsvValue(rows, "Budget reicht Wahrscheinlichkeit"), *result.BudgetProbability, 1e-6);

    // No binary noise: no more than six decimals, no exponent, no point.
    for (const QStringList& row : rows) {
        // The first cell is skipped, because it can be a name, and names may contain the
        // characters ruled out here.
        for (const QString& cell : row.mid(1)) {
            // Words may contain an "e", so only a cell that starts with a digit is taken for a
            // number with an exponent. An empty cell fails the first test, so front() is not
            // reached.
            EXPECT_FALSE(cell.contains('e') && cell.front().isDigit()) << cell.toStdString();
            EXPECT_FALSE(cell.contains('.')) << cell.toStdString();
            const qsizetype comma = cell.indexOf(',');
            if (comma >= 0 && cell.front().isDigit()) {
                // In "306,3" the size is 5 and the comma is at 3, which leaves 5 − 3 − 1 = 1
                // decimal.
                EXPECT_LE(cell.size() - comma - 1, 6) << cell.toStdString();
            }
        }
    }
    // An exact answer has no standard errors; every stop point has its row.
    for (const QStringList& row : rows) {
        if (row[0] == "Tüten Mittel") {
            // value() gives an empty string when the row has no third cell, where an index would
            // be out of range.
            EXPECT_EQ(row.value(2), "");
        }
    }
    EXPECT_TRUE(std::any_of(rows.begin(), rows.end(), [](const QStringList& row) {
        // The six cells tell a stop point's row from other rows that might begin with 50.
        return row.size() == 6 && row[0] == "50";
    })) << "the row of the stop at the cap";
}

TEST(CsvNumber, WritesNoBinaryNoise)
{
    EXPECT_EQ(CsvNumber(306.30000000000001), "306,3");
    EXPECT_EQ(CsvNumber(1.0369897460506765e-15), "0");
    // A tiny negative number has to lose its sign too, or the cell would read "-0".
    EXPECT_EQ(CsvNumber(-1.0369897460506765e-15), "0");
    // The quotient is 0.8657407…, so the sixth decimal is rounded up.
    EXPECT_EQ(CsvNumber(187.0 / 216), "0,865741");
    // Trailing zeros are dropped only after the comma, and thousands are not grouped.
    EXPECT_EQ(CsvNumber(12500), "12500");
}

TEST_F(Export, SavesEachChartAsPng)
{
    for (int tab = 0; tab < 2; ++tab) {
        // The one PNG button serves both tabs, so the tab has to be chosen before the click.
        Window->ChartTabs->setCurrentIndex(tab);
        // The done tab's picture holds both of its charts.
        QWidget* view = tab == 0 ? Window->DoneChart->parentWidget() : Window->CostChart;
        const QString path = Path(tab == 0 ? "fertig" : "kosten");  // the suffix is added
        SaveWith(Window->PngButton, path);
        QImage picture;
        ASSERT_TRUE(picture.load(path + ".png", "PNG")) << tab;
        // The picture is in device pixels: a view of 600 by 400 on a screen with ratio 2 gives
        // 1200 by 800.
        EXPECT_EQ(picture.size(), view->size() * view->devicePixelRatio());
        // Not a blank picture: the curves are drawn in it.
        EXPECT_GT(picture.convertToFormat(QImage::Format_Indexed8).colorCount(), 2);
    }
}

TEST_F(Export, AFileThatCannotBeWrittenIsReported)
{
    QString shown;
    WhenModalOpens([&](QWidget& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        ASSERT_NE(files, nullptr);
        files->selectFile(Path("missing/folder/plan.csv"));
        static_cast<QDialog*>(files)->accept();
        // Arranged after accept(), unlike an answer to a question that the file dialog itself
        // asks. The error box opens only once the file dialog has returned and writing has failed.
        WhenModalOpens([&](QWidget& box) {
            auto* message = qobject_cast<QMessageBox*>(&box);
            ASSERT_NE(message, nullptr);
            shown = message->text();
            message->accept();
        });
    });
    QTest::mouseClick(Window->CsvButton, Qt::LeftButton);
    EXPECT_TRUE(shown.startsWith("Die Datei konnte nicht gespeichert werden")) << shown.toStdString();
    // The cause in German, not the system's English.
    EXPECT_TRUE(shown.contains("gibt es nicht")) << shown.toStdString();
    EXPECT_FALSE(QFile::exists(Path("missing/folder/plan.csv")));
}

} // namespace
