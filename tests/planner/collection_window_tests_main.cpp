// The collection window's tests share one application object; each test
// process keeps its settings in a folder of its own, so a test never sees
// another's (or the user's) window size or last album. No display needed
// (QT_QPA_PLATFORM=offscreen).
#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char* argv[])
{
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS();
    QTemporaryDir settings;
    if (!settings.isValid())
        return 1;
    qputenv("XDG_CONFIG_HOME", settings.path().toUtf8());
    qputenv("XDG_DATA_HOME", settings.path().toUtf8());
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("SammelbilderTest"));
    QApplication::setApplicationName(QStringLiteral("Planer"));
    return RUN_ALL_TESTS();
}
