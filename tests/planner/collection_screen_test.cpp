// The collector's window fits small screens: at 800 × 600, 1024 × 768 and
// 1280 × 1024 at scale 2 no page scrolls sideways and every button of
// every page lies wholly in sight, with a real album behind the pages.
#include "planner/planner_window.h"
#include "tests/planner/collection_window_fixture.h"
#include "tests/planner/planner_test_support.h"

#include "planner/collection/forecast_page.h"
#include "planner/collection/friend_swap_page.h"
#include "planner/collection/meet_page.h"
#include "planner/collection/rarity_page.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QGraphicsTextItem>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QValueAxis>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The window's room on each screen, in Qt's units, less the window
// manager's frame and a task bar: 800 × 600, 1024 × 768, and 1280 × 1024
// at scale 2 (640 × 512).
struct TScreen {
    const char* Name;
    QSize Room;
};
constexpr TScreen Screens[] = {
    {"800x600", {784, 540}},
    {"1024x768", {1008, 708}},
    {"1280x1024 at scale 2", {624, 460}},
};

// Whether `widget` is in sight: no ancestor up to the window (a splitter,
// the window) cuts any of it off, and a scroll area's viewport cuts off
// nothing sideways (up and down, the area scrolls to it).
bool InSight(const QWidget& widget)
{
    QRect rect = widget.rect();
    const QWidget* inner = &widget;
    for (const QWidget* outer = widget.parentWidget(); outer != nullptr; outer = outer->parentWidget()) {
        const QRect mapped(inner->mapTo(outer, rect.topLeft()), rect.size());
        const auto* area = qobject_cast<const QAbstractScrollArea*>(outer->parentWidget());
        const bool scrolls = area != nullptr && area->viewport() == outer;
        if (scrolls ? mapped.left() < 0 || mapped.right() > outer->rect().right() : !outer->rect().contains(mapped)) {
            return false;
        }
        // What lies above or below the viewport counts as the row of it
        // that the area scrolls to.
        const int top = std::clamp(mapped.top(), 0, outer->height() - 1);
        const int bottom = std::clamp(mapped.bottom(), top, outer->height() - 1);
        rect = scrolls ? QRect(mapped.left(), top, mapped.width(), bottom - top + 1) : mapped;
        inner = outer;
    }
    return true;
}

// An album with long codes, packets, a swap meet and a friend's lists on
// the pages, as a collector has it.
class TCollectionScreenTest : public TCollectionWindowTest {
protected:
    // Packets of 5 and prices, which the forecast needs.
    static TAlbumSettings Priced()
    {
        TAlbumSettings settings = PacketsOf(5);
        settings.PacketPrice = 0.9;
        settings.OrderPrice = 0.2;
        settings.OrderFee = 2;
        settings.Budget = 60;
        return settings;
    }

    void FillPages()
    {
        MakeAlbum(QStringLiteral("WM 2026"), QStringLiteral("MEX 1-20, KOR 1-20, GLITZER 1-12, X 1"), Priced());
        for (int i = 0; i < 16; ++i) {
            TypePacket(QStringLiteral("MEX %1 KOR %2 GLITZER %3 MEX %4 KOR %5")
                           .arg(i % 20 + 1).arg((i * 3) % 20 + 1).arg(i % 12 + 1).arg((i + 7) % 20 + 1)
                           .arg((i + 11) % 20 + 1));
        }
        ASSERT_TRUE(Window->Meet().AddPasted(QStringLiteral("Cem"),
                                             QStringLiteral("Fehlen: MEX 1, MEX 2\nDoppelte: KOR 3, GLITZER 10")));
        Window->Swap().FriendText->setPlainText(QStringLiteral("Fehlen: MEX 1, GLITZER 10\nDoppelte: KOR 19, X 1"));
        Window->ShowPage(TCollectorWindow::ForecastPage);
        ASSERT_TRUE(WaitFor([&] { return Window->Forecast().Outcome() != nullptr && !Window->Forecast().Busy(); }))
            << Window->Forecast().ResultText->toPlainText().toStdString();
        Window->ShowPage(TCollectorWindow::RarityPage);
        ASSERT_TRUE(WaitFor([&] { return Window->Rarity().Report().has_value() && !Window->Rarity().Busy(); }));
    }
};

TEST_F(TCollectionScreenTest, EveryPageFitsInWidthWithEveryButtonInSight)
{
    FillPages();
    const std::pair<TCollectorWindow::TPage, const char*> pages[] = {
        {TCollectorWindow::PlanningPage, "Planung"},      {TCollectorWindow::AlbumPage, "Album"},
        {TCollectorWindow::ListsPage, "Listen"},          {TCollectorWindow::SwapPage, "Tausch mit Freund"},
        {TCollectorWindow::MeetPage, "Tauschtreffen"},    {TCollectorWindow::ForecastPage, "Prognose"},
        {TCollectorWindow::RarityPage, "Seltenheit"},
    };
    auto* stack = Window->findChild<QStackedWidget*>();
    ASSERT_NE(stack, nullptr);
    for (const TScreen& screen : Screens) {
        EXPECT_LE(Window->minimumSizeHint().width(), screen.Room.width()) << screen.Name;
        EXPECT_LE(Window->minimumSizeHint().height(), screen.Room.height()) << screen.Name;
        Window->resize(screen.Room);
        for (const auto& [page, name] : pages) {
            SCOPED_TRACE(std::string(name) + " at " + screen.Name);
            Window->ShowPage(page);
            // A wrapped row settles within a few passes of the layouts.
            for (int pass = 0; pass < 4; ++pass)
                QApplication::processEvents();
            ASSERT_EQ(Window->size(), screen.Room);
            QWidget* shown = stack->currentWidget();
            QList<QScrollArea*> areas = shown->findChildren<QScrollArea*>();
            if (auto* area = qobject_cast<QScrollArea*>(shown)) {
                areas << area;
                // With room enough, a page shrinks into the window rather
                // than scroll up and down.
                if (screen.Room.height() >= 700) {
                    EXPECT_EQ(area->verticalScrollBar()->maximum(), 0) << "scrolls up and down";
                }
            }
            for (const QScrollArea* area : areas) {
                EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0)
                    << area->objectName().toStdString() << " scrolls sideways";
            }
            for (const QAbstractButton* button : shown->findChildren<QAbstractButton*>()) {
                if (button->isVisibleTo(Window.get()) && !button->text().isEmpty()) {
                    EXPECT_TRUE(InSight(*button)) << button->text().toStdString() << " is cut off";
                }
            }
        }
    }
}

// The values at which `axis` draws its ticks.
std::vector<double> TicksOf(const QValueAxis& axis)
{
    std::vector<double> ticks;
    if (axis.tickType() == QValueAxis::TicksFixed) {
        for (int i = 0; i < axis.tickCount(); ++i)
            ticks.push_back(axis.min() + (axis.max() - axis.min()) * i / (axis.tickCount() - 1));
    } else {
        const double first = axis.tickAnchor() + std::ceil((axis.min() - axis.tickAnchor()) / axis.tickInterval() - 1e-9) *
                                                     axis.tickInterval();
        for (double at = first; at <= axis.max() + 1e-9; at += axis.tickInterval())
            ticks.push_back(at);
    }
    return ticks;
}

// The texts the chart shows (titles, labels), as drawn.
QStringList TextsOf(const QChartView& view)
{
    QStringList texts;
    for (const QGraphicsItem* item : view.scene()->items()) {
        const auto* text = dynamic_cast<const QGraphicsTextItem*>(item);
        if (text != nullptr && text->isVisible() && !text->toPlainText().isEmpty())
            texts << text->toPlainText();
    }
    return texts;
}

TEST_F(TCollectionScreenTest, ChartsCountInWholeNumbersAndShowEverySectionReadably)
{
    // Five packets; the one-picture section turns up once, which leaves its
    // factor's interval reaching far up.
    MakeAlbum(QStringLiteral("WM 2026"), QStringLiteral("MEX 1-20, KOR 1-20, GLITZER 1-12, X 1"), Priced());
    for (const char* packet : {"MEX 1 MEX 2 KOR 3 KOR 4 X 1", "MEX 5 MEX 6 KOR 7 GLITZER 8 GLITZER 9",
                               "MEX 9 MEX 10 KOR 11 KOR 12 GLITZER 1", "MEX 13 KOR 14 KOR 15 GLITZER 2 MEX 16",
                               "MEX 17 KOR 18 GLITZER 3 MEX 19 KOR 20"})
        TypePacket(QString::fromLatin1(packet));
    TForecastPage& forecast = Window->Forecast();
    TRarityPage& rarity = Window->Rarity();
    Window->ShowPage(TCollectorWindow::RarityPage);
    ASSERT_TRUE(WaitFor([&] { return rarity.Report().has_value() && !rarity.Busy(); }));
    const TSectionRarity& one = rarity.Report()->Sections.back();
    ASSERT_GT(one.FactorHigh, 10);

    for (const TScreen& screen : Screens) {
        SCOPED_TRACE(screen.Name);
        Window->resize(screen.Room);
        Window->ShowPage(TCollectorWindow::ForecastPage);
        ASSERT_TRUE(WaitFor([&] { return !forecast.Busy(); }));
        for (int pass = 0; pass < 4; ++pass)
            QApplication::processEvents();
        const QList<QAbstractAxis*> axes = forecast.PathChart->chart()->axes();
        ASSERT_EQ(axes.size(), 2);
        for (QAbstractAxis* axis : axes) {
            for (const double tick : TicksOf(*qobject_cast<QValueAxis*>(axis)))
                EXPECT_EQ(tick, std::round(tick)) << axis->titleText().toStdString();
        }
        for (const QString& text : TextsOf(*forecast.PathChart))
            EXPECT_FALSE(text.contains(QStringLiteral("..."))) << text.toStdString();

        Window->ShowPage(TCollectorWindow::RarityPage);
        for (int pass = 0; pass < 4; ++pass)
            QApplication::processEvents();
        QChart& chart = *rarity.FactorChart->chart();
        EXPECT_GT(chart.plotArea().height(), 110);
        // The one-picture section does not set the scale: its interval is
        // cut at the top and marked there.
        auto* factor = qobject_cast<QValueAxis*>(chart.axes(Qt::Vertical).value(0));
        ASSERT_NE(factor, nullptr);
        EXPECT_LE(factor->max(), 4);
        const auto* cut = chart.findChild<QScatterSeries*>(QStringLiteral("CutAtTop"));
        ASSERT_NE(cut, nullptr);
        EXPECT_TRUE(cut->points().contains(QPointF(3, factor->max())));
        // Every section named whole, numbers with a decimal comma.
        const QStringList texts = TextsOf(*rarity.FactorChart);
        for (const QString& label : {QStringLiteral("MEX"), QStringLiteral("GLITZER")})
            EXPECT_TRUE(texts.contains(label)) << label.toStdString();
        for (const QString& text : texts) {
            EXPECT_FALSE(text.contains(QStringLiteral("...")) || text.contains(QChar(0x2026))) << text.toStdString();
            EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\d\\.\\d")))) << text.toStdString();
        }
        if (chart.plotArea().height() > 200) {
            EXPECT_TRUE(texts.contains(QStringLiteral("0,5"))) << texts.join(u' ').toStdString();
        }
    }
}

} // namespace
