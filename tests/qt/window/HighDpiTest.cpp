// The window on a screen scaled by 2 (QT_SCALE_FACTOR=2, set by this executable's main): twice
// the size in device pixels, texts drawn at the screen's resolution, and the chart's raster
// shown with each pixel as a sharp 2 x 2 block.

#include "tests/qt/window/WindowTest.h"

#include "ui/MainWindowLayout.h"

#include <QCoreApplication>
#include <QTest>
#include <QWindow>

namespace {

constexpr int Scale = 2;

class HighDpiTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ShowActive();
    }

    // The block of device pixels that shows logical pixel (x, y) of the client area.
    static bool BlockIsUniform(const QImage& image, int x, int y)
    {
        const QRgb first = image.pixel(Scale * x, Scale * y);
        for (int dy = 0; dy < Scale; ++dy)
            for (int dx = 0; dx < Scale; ++dx)
                if (image.pixel(Scale * x + dx, Scale * y + dy) != first)
                    return false;
        return true;
    }

    const QRect m_chart{242, 34, 401, 201};  // Image1 in the layout
};

TEST_F(HighDpiTest, TheWindowIsTwiceItsSizeInDevicePixels)
{
    EXPECT_EQ(QtWidget(Form1)->windowHandle()->devicePixelRatio(), Scale);
    EXPECT_EQ(QtWidget(Form1)->size(), QSize(MainWindowLayout.clientWidth, MainWindowLayout.clientHeight));
    const QImage picture = Grab();
    EXPECT_EQ(picture.size(), QSize(Scale * 707, Scale * 424));
}

// Three curves and the grid: every raster pixel, white, grey, black, green or red, is a block
// of four device pixels of exactly its colour, so nothing between two raster pixels is blended.
TEST_F(HighDpiTest, EveryChartPixelIsASharpBlockOfItsRasterColour)
{
    const ScopedSeparator comma(U',');
    Form1->Edit2->SetText("5");
    Form1->Edit3->SetText("5");
    for (const char* k : {"2", "0,5", "1"}) {
        Form1->Edit1->SetText(k);
        QTest::mouseClick(QtWidget(Form1->Button1), Qt::LeftButton);
    }
    QCoreApplication::processEvents();
    const QImage picture = Grab();
    const TRaster& raster = Form1->Image1->Canvas().Raster();
    int mismatches = 0;
    for (int y = 0; y < raster.Height(); ++y) {
        for (int x = 0; x < raster.Width(); ++x) {
            const QRgb expected = 0xFF000000u | raster.Pixel(x, y);
            for (int dy = 0; dy < Scale; ++dy)
                for (int dx = 0; dx < Scale; ++dx) {
                    const QRgb seen = picture.pixel(Scale * (m_chart.left() + x) + dx, Scale * (m_chart.top() + y) + dy);
                    if (seen != expected && mismatches++ < 5)
                        ADD_FAILURE() << "raster (" << x << ", " << y << ") is " << std::hex << expected << ", device pixel +("
                                      << dx << ", " << dy << ") is " << seen;
                }
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// Text drawn at the screen's resolution has edges that fall inside a logical pixel: in the
// legend, most of the blocks that carry ink are not uniform. Text drawn at 96 dpi and scaled up
// would show only uniform blocks.
TEST_F(HighDpiTest, TextsAreDrawnAtTheScreensResolution)
{
    const QImage picture = Grab();
    for (TLabel* label : {Form1->Label1, Form1->Label15, Form1->Label21}) {
        SCOPED_TRACE(label->Name());
        const QRect area = QtWidget(label)->geometry();
        int inked = 0;
        int sharp = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                bool dark = false;
                for (int d = 0; d < Scale * Scale; ++d)
                    dark = dark || IsDark(picture.pixel(Scale * x + d % Scale, Scale * y + d / Scale));
                if (!dark)
                    continue;
                ++inked;
                sharp += BlockIsUniform(picture, x, y) ? 0 : 1;
            }
        EXPECT_GT(inked, 20);
        EXPECT_GT(sharp * 2, inked) << sharp << " of " << inked << " inked blocks are not uniform";
    }
}

} // namespace
