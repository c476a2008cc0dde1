// The window wholly on its screen, on screens of several sizes and scales (ctest runs these once
// for each, a screen of the offscreen platform's configuration, whose name ends in the scale the
// window must take there: "1280x1024@2 expect 1.75"): at the screen's own scale where that fits, otherwise zoomed
// by the program to the largest quarter below it that fits, every control at its zoomed place
// and the chart's raster pixels repeated, never blended; at the layout's position where it fits,
// moved in the least otherwise, at the area's top-left corner where nothing fits. And moved to
// another screen (where the run has two), placed again for that one, and back as it was.

#include "tests/qt/window/WindowTest.h"

#include "platform/controls/Automation.h"

#include "tests/support/ScopedSeparator.h"
#include "ui/MainWindowLayout.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace {

// What the screen's name says the window's scale must be there; 0 where it says nothing.
double ExpectedScale(const QScreen& screen)
{
    const QString name = screen.name();
    const qsizetype at = name.indexOf(QLatin1String(" expect "));
    return at < 0 ? 0 : name.mid(at + 8).toDouble();
}

int Zoomed(int layout, double zoom) { return static_cast<int>(std::lround(layout * zoom)); }

class PlacementTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ShowActive();
    }

    // The window, shown on `screen` at `scale`: its size, its place, each control's.
    static void ExpectPlacedAt(const QScreen& screen, double scale, bool fits)
    {
        QWidget* window = QtWidget(Form1);
        const double zoom = scale / screen.devicePixelRatio();
        SCOPED_TRACE("at " + std::to_string(scale) + " on " + screen.name().toStdString());
        EXPECT_EQ(window->size(), QSize(Zoomed(MainWindowLayout.clientWidth, zoom), Zoomed(MainWindowLayout.clientHeight, zoom)));
        const QRect area = screen.availableGeometry();
        const QRect frame = window->frameGeometry();
        if (fits) {
            EXPECT_TRUE(area.contains(frame)) << "the window at " << frame.x() << ", " << frame.y();
        } else {
            EXPECT_EQ(frame.topLeft(), area.topLeft());
        }
        for (const TControlDescription& row : MainWindowLayout.controls) {
            if (row.kind == TControlKind::Label)
                continue;
            SCOPED_TRACE(std::string(row.name));
            const QWidget* control = QtWidget(Form1->FindControl<TControl>(row.name));
            const QRect expected(QPoint(Zoomed(row.bounds.left, zoom), Zoomed(row.bounds.top, zoom)),
                                 QPoint(Zoomed(row.bounds.left + row.bounds.width, zoom) - 1,
                                        Zoomed(row.bounds.top + row.bounds.height, zoom) - 1));
            EXPECT_EQ(control->geometry(), expected);
            const TBounds bounds = Form1->FindControl<TControl>(row.name)->Bounds();
            EXPECT_LE(std::abs(bounds.left - row.bounds.left) + std::abs(bounds.width - row.bounds.width), 1)
                << "in the layout's pixels";
        }
    }
};

// The layout's corner (181, 108) kept where the window fits there, moved in the least where not.
TEST_F(PlacementTest, TheWindowOpensWhollyOnItsScreenAtTheLargestScaleThatFits)
{
    const QScreen& screen = *QtWidget(Form1)->screen();
    const double scale = ExpectedScale(screen);
    ASSERT_GT(scale, 0) << "the screen's name says no scale: " << screen.name().toStdString();
    const QRect area = screen.availableGeometry();
    const bool fits = Zoomed(MainWindowLayout.clientWidth, scale / screen.devicePixelRatio()) <= area.width()
                      && Zoomed(MainWindowLayout.clientHeight, scale / screen.devicePixelRatio()) <= area.height();
    ExpectPlacedAt(screen, scale, fits);
    if (!fits)
        return;
    const QRect frame = QtWidget(Form1)->frameGeometry();
    EXPECT_EQ(frame.x(), std::clamp(MainWindowLayout.left, area.left(), area.right() + 1 - frame.width()));
    EXPECT_EQ(frame.y(), std::clamp(MainWindowLayout.top, area.top(), area.bottom() + 1 - frame.height()));
    if (scale != screen.devicePixelRatio()) {
        const double larger = scale + 0.25;
        EXPECT_TRUE(Zoomed(MainWindowLayout.clientWidth, larger / screen.devicePixelRatio()) > area.width()
                    || Zoomed(MainWindowLayout.clientHeight, larger / screen.devicePixelRatio()) > area.height())
            << "a larger quarter would have fitted";
    }
}

// Zoomed, the chart shows each raster pixel as a block of whole device pixels, of its colour: no
// pixel of a colour the raster lacks, and each one a raster pixel from near where it falls.
TEST_F(PlacementTest, TheChartShowsTheRastersPixelsUnblended)
{
    const ScopedSeparator comma(U',');
    Form1->Edit2->SetText("5");
    Form1->Edit3->SetText("5");
    for (const char* k : {"2", "0,5"}) {
        Form1->Edit1->SetText(k);
        QTest::mouseClick(QtWidget(Form1->Button1), Qt::LeftButton);
    }
    QCoreApplication::processEvents();
    const QImage shown = QtWidget(Form1->Image1)->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const TRaster& raster = Form1->Image1->Canvas().Raster();
    std::set<QRgb> colours;
    for (int y = 0; y < raster.Height(); ++y)
        for (int x = 0; x < raster.Width(); ++x)
            colours.insert(0xFF000000u | raster.Pixel(x, y));
    int foreign = 0;
    int unlike = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) {
            const QRgb pixel = shown.pixel(x, y);
            foreign += colours.count(pixel) == 0 ? 1 : 0;
            const int sx = x * raster.Width() / shown.width();
            const int sy = y * raster.Height() / shown.height();
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = sx + dx >= 0 && sx + dx < raster.Width() && sy + dy >= 0 && sy + dy < raster.Height()
                            && (0xFF000000u | raster.Pixel(sx + dx, sy + dy)) == pixel;
            unlike += found ? 0 : 1;
        }
    EXPECT_EQ(foreign, 0) << "blended pixels";
    EXPECT_EQ(unlike, 0) << "pixels unlike the raster where they fall";
}

// Zoomed, the pointer still reads the point of the raster under it: t1 + t2 = 5 puts t = 40 on
// column 160, wherever the zoom shows it; the readout's box stays inside the window.
TEST_F(PlacementTest, TheReadoutReadsThePointUnderThePointerAtTheZoom)
{
    const ScopedSeparator comma(U',');
    Form1->Edit1->SetText("1");
    Form1->Edit2->SetText("2");
    Form1->Edit3->SetText("3");
    QTest::mouseClick(QtWidget(Form1->Button1), Qt::LeftButton);
    QCoreApplication::processEvents();
    for (const int column : {160, 380}) {
        SCOPED_TRACE(column);
        Automation::MovePointer(*Form1->Image1, TPoint{column, 100});
        const std::string text = Automation::ReadoutText(*Form1->Image1);
        EXPECT_EQ(text.substr(0, text.find(';')), "t = " + std::to_string(column / 4));
    }
    Automation::MovePointer(*Form1->Image1, std::nullopt);
    EXPECT_EQ(Automation::ReadoutText(*Form1->Image1), "");
}

// On another screen (the run's configuration has a second one, of another scale), the window is
// placed again for it: wholly on it, at the largest scale that fits there; back on the first,
// every control where it was.
TEST_F(PlacementTest, MovedToAnotherScreenTheWindowIsPlacedAgainForItAndBackAsItWas)
{
    QWidget* window = QtWidget(Form1);
    QScreen* first = window->screen();
    QScreen* other = nullptr;
    for (QScreen* screen : QGuiApplication::screens())
        if (screen != first)
            other = screen;
    if (other == nullptr)
        GTEST_SKIP() << "one screen";
    std::vector<QRect> before;
    for (const auto& control : Form1->Controls())
        before.push_back(QtWidget(control.get())->geometry());

    window->windowHandle()->setScreen(other);
    ShowActive();
    ASSERT_EQ(window->screen(), other);
    ExpectPlacedAt(*other, ExpectedScale(*other), true);

    window->windowHandle()->setScreen(first);
    ShowActive();
    ExpectPlacedAt(*first, ExpectedScale(*first), true);
    for (std::size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(QtWidget(Form1->Controls()[i].get())->geometry(), before[i]) << Form1->Controls()[i]->Name();
}

} // namespace
