/*
 * SetUp points SAMMELBILDER_DB at a file in the test's temporary folder before it builds the
 * window, so a test that changes the variable later has to call OpenWindow again for a window
 * started under the new value. The helpers then work on that one window: an album goes straight
 * into its model, while packets arrive as key events in the packet line. RunCompanion comes to the
 * data from a second process and hands it DatabasePath, not the variable's current value.
 */
#include "tests/planner/collection_window_fixture.h"

#include "planner/collection/collection_model.h"
#include "planner/collection/packet_bar.h"
#include "tests/planner/planner_test_support.h"

#include <QApplication>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

TAlbumSettings PacketsOf(int packetSize)
{
    TAlbumSettings settings;
    settings.PacketSize = packetSize;
    return settings;
}

void TCollectionWindowTest::SetUp()
{
    ASSERT_TRUE(Folder.isValid());
    DatabasePath = Folder.filePath(QStringLiteral("sammlung.db"));
    qputenv("SAMMELBILDER_DB", DatabasePath.toUtf8());
    OpenWindow();
}

void TCollectionWindowTest::TearDown()
{
    if (Window)
        Window->close();
    Window.reset();
}

void TCollectionWindowTest::OpenWindow()
{
    // The old window is gone before the new one is built. Assigning make_unique without the reset
    // would construct the second window while the first still held its collection.
    if (Window)
        Window->close();
    Window.reset();
    Window = std::make_unique<TCollectorWindow>();
    Window->show();
    Window->OpenAtStart();
    QApplication::setActiveWindow(Window.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window.get()));
}

void TCollectionWindowTest::MakeAlbum(const QString& name, const QString& layout, const TAlbumSettings& settings)
{
    Window->Collection().CreateAlbum(name, TAlbumLayout::Parse(layout.toStdString()), settings);
}

void TCollectionWindowTest::TypePacket(const QString& codes)
{
    QLineEdit* field = Window->PacketBar().PacketField;
    field->setFocus();
    // Clears what an earlier packet may have left in the field, as the new codes would otherwise
    // be typed into it.
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, codes);
    QTest::keyClick(field, Qt::Key_Return);
}

void TCollectionWindowTest::TypeTornPacket(const QString& codes)
{
    // Set up before the packet is typed: the question comes up while Return is being handled, and
    // TypePacket does not return until it is answered.
    WhenModalOpens([](QWidget& widget) {
        auto* box = qobject_cast<QMessageBox*>(&widget);
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
    });
    TypePacket(codes);
    // The window is active again once the question is gone, as on a desktop.
    QApplication::setActiveWindow(Window.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(Window.get()));
}

QByteArray TCollectionWindowTest::RunCompanion(const QStringList& args)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SAMMELBILDER_DB"), DatabasePath);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(SAMMELBILDER_CLI_PATH), QStringList{QStringLiteral("album")} + args);
    EXPECT_TRUE(process.waitForFinished(120000));
    EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    return process.readAllStandardOutput();
}

const TAlbum& TCollectionWindowTest::Album() const
{
    return Window->Collection().Album();
}
