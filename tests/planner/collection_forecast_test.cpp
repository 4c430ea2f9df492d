// The forecast and the rarity test from the collector's window: the same
// figures as the companion's `album forecast` for the same album, the
// collector's own path over the expected band, and the rarity per section.
#include "tests/planner/collection_window_fixture.h"
#include "tests/planner/planner_test_support.h"

#include "core/forecast/distinct_band.h"
#include "planner/collection/collection_model.h"
#include "planner/collection/forecast_page.h"
#include "planner/collection/rarity_page.h"
#include "planner/plan_outcome.h"

#include <QChart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

TEST_F(TCollectionWindowTest, TheForecastEqualsTheCompanionsForTheSameAlbum)
{
    TAlbumSettings settings = PacketsOf(5);
    settings.PacketPrice = 0.9;
    settings.OrderPrice = 0.2;
    settings.OrderFee = 2;
    settings.Budget = 60;
    MakeAlbum(QStringLiteral("WM"), QStringLiteral("1-120"), settings);
    for (const char* packet : {"1 2 3 4 5", "5 6 7 8 9", "10 11 12 13 14", "1 20 30 40 50"})
        TypePacket(QString::fromLatin1(packet));

    Window->ShowPage(TCollectorWindow::ForecastPage);
    TForecastPage& page = Window->Forecast();
    ASSERT_TRUE(WaitFor([&] { return page.Outcome() != nullptr && !page.Busy(); }));
    const QJsonObject expected = QJsonDocument::fromJson(
        RunCompanion({QStringLiteral("forecast"), QStringLiteral("WM"), QStringLiteral("--order-cheapest"),
                      QStringLiteral("--format"), QStringLiteral("json")})).object();
    const TPlanResult& result = page.Outcome()->Result;
    const QJsonObject packets = expected[QStringLiteral("Packets")].toObject();
    const QJsonObject cost = expected[QStringLiteral("Cost")].toObject();
    EXPECT_DOUBLE_EQ(result.Packets.Mean, packets[QStringLiteral("Mean")].toDouble());
    EXPECT_DOUBLE_EQ(result.PacketsStandardDeviation, packets[QStringLiteral("StandardDeviation")].toDouble());
    EXPECT_DOUBLE_EQ(result.Cost.Mean, cost[QStringLiteral("Mean")].toDouble());
    EXPECT_EQ(result.StopAtMissing, expected[QStringLiteral("StopAtMissing")].toInt());
    ASSERT_TRUE(result.BudgetProbability.has_value());
    EXPECT_DOUBLE_EQ(*result.BudgetProbability, expected[QStringLiteral("BudgetProbability")].toDouble());
    const QJsonObject track = expected[QStringLiteral("OnTrack")].toObject();
    EXPECT_EQ(page.Track().Packets, 4);
    EXPECT_EQ(page.Track().Distinct, track[QStringLiteral("Distinct")].toInt());
    EXPECT_DOUBLE_EQ(page.Track().ShareBehind, track[QStringLiteral("ShareBehind")].toDouble());
    EXPECT_TRUE(page.ResultText->toPlainText().contains(QStringLiteral("Aus deinen Tüten hast du 18 verschiedene")));
    // The own path and the band: one point per packet count, 0 .. 4.
    EXPECT_TRUE(page.PathChart->chart()->title().startsWith(QStringLiteral("Besser als")));
    EXPECT_EQ(page.PathChart->chart()->series().size(), 2);

    // A packet more: the page follows while it is shown.
    TypePacket(QStringLiteral("60 61 62 63 64"));
    ASSERT_TRUE(WaitFor([&] { return page.Outcome() != nullptr && !page.Busy(); }));
    EXPECT_EQ(page.Track().Packets, 5);
}

TEST_F(TCollectionWindowTest, TheForecastWithFriendsSimulatesAndCanBeCancelled)
{
    MakeAlbum(QStringLiteral("WM"), QStringLiteral("1-500"));
    TypePacket(QStringLiteral("1 2 3 4 5 6 7"));
    Window->ShowPage(TCollectorWindow::ForecastPage);
    TForecastPage& page = Window->Forecast();
    ASSERT_TRUE(WaitFor([&] { return !page.Busy(); }));
    page.FriendsField->setValue(3);
    ASSERT_TRUE(page.Busy());
    QTest::mouseClick(page.CancelButton, Qt::LeftButton);
    EXPECT_FALSE(page.Busy());
    EXPECT_EQ(page.ResultText->toPlainText(), QStringLiteral("Abgebrochen."));
}

// Two packets at 1,20, then the price goes to 5,00 and one more is bought:
// 7,40 € spent, over a budget of 3,00 €.
TEST_F(TCollectionWindowTest, TheForecastCountsEachPacketAtItsPriceAndTheBudgetOverrun)
{
    TAlbumSettings settings = PacketsOf(5);
    settings.PacketPrice = 1.2;
    settings.Budget = 3;
    MakeAlbum(QStringLiteral("WM"), QStringLiteral("1-60"), settings);
    TypePacket(QStringLiteral("1 2 3 4 5"));
    TypePacket(QStringLiteral("6 7 8 9 10"));
    settings.PacketPrice = 5;
    Window->Collection().ChangeSettings(settings, std::nullopt);
    TypePacket(QStringLiteral("11 12 13 14 15"));

    Window->ShowPage(TCollectorWindow::ForecastPage);
    TForecastPage& page = Window->Forecast();
    ASSERT_TRUE(WaitFor([&] { return page.Outcome() != nullptr && !page.Busy(); }));
    const QString text = page.ResultText->toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("Bisher: 3 Tüten, 7,40 € ausgegeben"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Budget von 3,00 € ist überschritten: 7,40 € ausgegeben")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("reicht mit"))) << text.toStdString();
    EXPECT_FALSE(page.Outcome()->Result.BudgetProbability.has_value());
}

TEST_F(TCollectionWindowTest, TheRarityPageEstimatesEachSection)
{
    MakeAlbum(QStringLiteral("WM"), QStringLiteral("A 1-20, B 1-20"), PacketsOf(4));
    // Section B turns up far less often than A.
    for (int i = 0; i < 30; ++i)
        TypePacket(QStringLiteral("A%1 A%2 A%3 B%4").arg(i % 20 + 1).arg((i + 5) % 20 + 1).arg((i + 9) % 20 + 1).arg(i % 20 + 1));
    Window->ShowPage(TCollectorWindow::RarityPage);
    TRarityPage& page = Window->Rarity();
    ASSERT_TRUE(WaitFor([&] { return page.Report().has_value() && !page.Busy(); }));
    ASSERT_EQ(page.Report()->Sections.size(), 2u);
    EXPECT_EQ(page.Report()->Sections[1].Drawn, 30);
    EXPECT_EQ(page.Report()->Sections[1].Name, "B 1-20");  // as the companion names it
    EXPECT_LT(page.Report()->Sections[1].Factor, 0.5);
    EXPECT_FALSE(page.ReportText->toPlainText().isEmpty());
    // A point per section, an interval each and the line at 1.
    EXPECT_EQ(page.FactorChart->chart()->series().size(), 4);
}

TEST(DistinctBand, FollowsTheLawOfDifferentPictures)
{
    // One picture per packet from two: after one packet 1, after two 1 or
    // 2 (a half each).
    const auto band = DistinctBand(2, 1, 3);
    ASSERT_EQ(band.size(), 4u);
    EXPECT_EQ(band[1].Low, 1);
    EXPECT_EQ(band[1].High, 1);
    EXPECT_EQ(band[2].Low, 1);
    EXPECT_EQ(band[2].High, 2);
    EXPECT_DOUBLE_EQ(band[2].Mean, 1.5);
    EXPECT_DOUBLE_EQ(band[3].Mean, 1.75);
    // A packet as big as the album fills it at once.
    const auto full = DistinctBand(10, 10, 2);
    EXPECT_EQ(full[1].Low, 10);
    EXPECT_EQ(full[2].High, 10);
    EXPECT_THROW(DistinctBand(10, 11, 2), EForecastError);
}
