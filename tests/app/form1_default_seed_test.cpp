// The default computation with a fixed seed, as the window on Linux shows
// it: the report that the window on Windows must show too, for the same
// seed (the file is shared by both windows' tests).
#include "tests/support/window_test_support.h"

#include "core/simulation/random_source.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QStringList ReportFile()
{
    QFile file(QStringLiteral(SAMMELBILDER_DEFAULT_REPORT));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

TEST_F(TWindowTest, DefaultFieldsWithSeed5489GiveTheSharedReport)
{
    const QStringList expected = ReportFile();
    ASSERT_GT(expected.size(), 7);
    ProcessRandomSource().SetTickSource([] { return std::uint32_t{5489}; });
    SetFields("980", "7", "10000");
    ClickCompute();
    EXPECT_EQ(Memo(), expected);
    EXPECT_EQ(Form->windowTitle(), "Durchlauf Nr. 10000");
    EXPECT_TRUE(Dialogs.empty());
}
