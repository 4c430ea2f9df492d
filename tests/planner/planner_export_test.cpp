// The answer leaves the window as text on the clipboard, as a CSV file and
// as PNG pictures of the charts.
#include "planner/plan_text.h"
#include "tests/planner/planner_test_support.h"

#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class Export : public TPlannerTest {
protected:
    void SetUp() override
    {
        TPlannerTest::SetUp();
        ASSERT_TRUE(Directory.isValid());
        ASSERT_NE(Window->Outcome(), nullptr);
    }

    // Clicks `button` and answers the file dialog with `path`.
    void SaveWith(QPushButton* button, const QString& path)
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
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(answered);
    }

    QString Path(const QString& name) const { return Directory.filePath(name); }

    QTemporaryDir Directory;
};

TEST_F(Export, CopiesTheResultsAsText)
{
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(Window->CopyButton, Qt::LeftButton);
    const QString copied = QGuiApplication::clipboard()->text();
    EXPECT_EQ(copied, Window->ResultPlainText() + "\n");
    EXPECT_TRUE(copied.contains("Günstigster Halt")) << copied.toStdString();
}

TEST_F(Export, SavesTheFiguresAsCsv)
{
    const QString path = Path("plan.csv");
    SaveWith(Window->CsvButton, path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray csv = file.readAll();
    EXPECT_EQ(csv.toStdString(), ResultCsv(*Window->Outcome()));

    // The mean reads back exactly; every stop point has its row.
    const QList<QByteArray> lines = csv.split('\n');
    ASSERT_GT(lines.size(), 8);
    EXPECT_EQ(lines[0].trimmed(), "Kennzahl,Wert,Standardfehler");
    double mean = 0;
    for (const QByteArray& line : lines) {
        if (line.startsWith("Tüten Mittel,"))
            mean = line.split(',')[1].toDouble();
    }
    EXPECT_EQ(mean, Window->Outcome()->Result.Packets.Mean);
    const QString text = QString::fromUtf8(csv);
    EXPECT_EQ(text.count("\r\n"), text.count('\n'));
    EXPECT_TRUE(text.contains("\r\n50,")) << "the row of the stop at the cap";
}

TEST_F(Export, SavesEachChartAsPng)
{
    for (int tab = 0; tab < 2; ++tab) {
        Window->ChartTabs->setCurrentIndex(tab);
        QChartView* view = tab == 0 ? Window->DoneChart : Window->CostChart;
        const QString path = Path(tab == 0 ? "fertig" : "kosten");  // the suffix is added
        SaveWith(Window->PngButton, path);
        QImage picture;
        ASSERT_TRUE(picture.load(path + ".png", "PNG")) << tab;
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
