// The planner tests share one application object, made before any test
// runs; they need no display (QT_QPA_PLATFORM=offscreen). Each test
// process keeps its settings in a folder of its own, so that a test never
// sees another's (or the user's) remembered inputs.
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
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("SammelbilderTest"));
    QApplication::setApplicationName(QStringLiteral("Planer"));
    return RUN_ALL_TESTS();
}
