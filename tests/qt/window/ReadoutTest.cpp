// How Qt shows the chart's readout: over the picture's pixels, never in its raster; the box
// beside the cursor, inside the window, letting the pointer through to the picture; the
// readout's text as the picture's accessible value. Which point and what it says are the same
// on every backend and held by the behaviour suite.

#include "tests/qt/window/WindowTest.h"

#include "platform/controls/Automation.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QWidget>

#include <vector>

namespace {

constexpr QRgb CursorColour = 0x1F5FBF;

class ReadoutTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ShowActive();
    }

    void Calculate(const char* k)
    {
        Form1->Edit1->SetText(k);
        Form1->Edit2->SetText("2");
        Form1->Edit3->SetText("3");
        Automation::Click(*Form1->Button1);
        QCoreApplication::processEvents();
    }

    static QImage Picture() { return QtWidget(Form1->Image1)->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // The readout's box: the widget over the window where it stands outside the picture, or
    // the framed box inside it, found as the picture paints it.
    static QWidget* Spill()
    {
        for (QObject* child : QtWidget(Form1)->children())
            if (auto* widget = qobject_cast<QWidget*>(child); widget != nullptr && widget->property("readoutBox").toBool())
                return widget;
        return nullptr;
    }

    const ScopedSeparator comma{U','};
};

// t1 + t2 = 5: point t lands on x = 4t, and t = 40 on column 160.
TEST_F(ReadoutTest, PaintsOverThePictureAndLeavesTheRasterAlone)
{
    Calculate("0,5");
    const TRaster& raster = Form1->Image1->Raster();
    const std::vector<std::uint32_t> before(raster.Words(), raster.Words() + raster.Width() * raster.Height());
    const QImage plain = Picture();

    Automation::MovePointer(*Form1->Image1, TPoint{160, 150});
    QCoreApplication::processEvents();
    ASSERT_FALSE(Automation::ReadoutText(*Form1->Image1).empty());
    const QImage shown = Picture();
    EXPECT_TRUE(std::equal(before.begin(), before.end(), raster.Words())) << "the readout drew into the raster";

    // The cursor's column, below the box and away from the curve.
    EXPECT_EQ(shown.pixel(160, 190) & 0xFFFFFF, CursorColour);
    EXPECT_NE(plain.pixel(160, 190) & 0xFFFFFF, CursorColour);
    // The ring round point 40, where U = 1 - e^-3.5 and 200 U = 193.96, so y = 9 and the
    // ring's middle is at (161, 10): white inside over the curve, black on its line, 3.5 out.
    EXPECT_EQ(shown.pixel(161, 10) & 0xFFFFFF, 0xFFFFFFu);
    EXPECT_NE(plain.pixel(161, 10) & 0xFFFFFF, 0xFFFFFFu) << "the curve passes there";
    const QRgb line = shown.pixel(161, 6) & 0xFFFFFF;
    EXPECT_LT(qGray(line), 128) << std::hex << line;
    // Away from the cursor, the ring and the box, the picture is as before.
    EXPECT_EQ(shown.copy(0, 120, 100, 80), plain.copy(0, 120, 100, 80));

    Automation::MovePointer(*Form1->Image1, std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(Picture(), plain);
}

// On the right of the cursor at the left of the chart, on its left near the right edge, inside
// the picture both times, so that the pointer keeps moving the readout where the box was.
TEST_F(ReadoutTest, TheBoxStandsBesideTheCursorAndLetsThePointerThrough)
{
    Calculate("0,5");
    const QImage plain = Picture();
    Automation::MovePointer(*Form1->Image1, TPoint{40, 150});
    QCoreApplication::processEvents();
    const QImage left = Picture();
    EXPECT_EQ(left.pixel(60, 16) & 0xFFFFFF, QtWidget(Form1->Image1)->palette().color(QPalette::ToolTipBase).rgb() & 0xFFFFFF);
    EXPECT_EQ(Spill(), nullptr) << "the box fits inside the picture";

    Automation::MovePointer(*Form1->Image1, TPoint{380, 150});
    QCoreApplication::processEvents();
    const QImage right = Picture();
    EXPECT_EQ(right.pixel(360, 16) & 0xFFFFFF, QtWidget(Form1->Image1)->palette().color(QPalette::ToolTipBase).rgb() & 0xFFFFFF);
    // Where the box, the cursor and the ring stood before, the picture is the raster again.
    EXPECT_EQ(right.copy(0, 0, 120, 201), plain.copy(0, 0, 120, 201));
    // Where the box stood, the pointer reads the point below it.
    Automation::MovePointer(*Form1->Image1, TPoint{300, 20});
    QCoreApplication::processEvents();
    EXPECT_EQ(Automation::ReadoutText(*Form1->Image1).rfind("t = 75;", 0), 0u) << Automation::ReadoutText(*Form1->Image1);
}

// A k of fifteen digits makes lines too long for either side of the cursor in the middle of the
// chart: the box stands over the window, still inside it, and still lets the pointer through.
TEST_F(ReadoutTest, ABoxWiderThanThePictureAllowsStandsInsideTheWindow)
{
    Calculate("-0,333333333333333");
    Calculate("0,333333333333333");
    Automation::MovePointer(*Form1->Image1, TPoint{200, 150});
    QCoreApplication::processEvents();
    QWidget* spill = Spill();
    ASSERT_NE(spill, nullptr);
    ASSERT_TRUE(spill->isVisible());
    EXPECT_TRUE(QtWidget(Form1)->rect().contains(spill->geometry())) << "outside the window";
    EXPECT_TRUE(spill->testAttribute(Qt::WA_TransparentForMouseEvents));
    const QRect picture = QtWidget(Form1->Image1)->geometry();
    const int cursor = picture.left() + 200;
    EXPECT_FALSE(spill->geometry().contains(QPoint(cursor, spill->geometry().center().y()))) << "over the cursor";
    Automation::MovePointer(*Form1->Image1, std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_FALSE(spill->isVisible());
}

// The value a screen reader reads, and the change it hears of only when the keys move it.
TEST_F(ReadoutTest, TheReadoutIsThePicturesAccessibleValue)
{
    Calculate("1");
    QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(QtWidget(Form1->Image1));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->text(QAccessible::Value), QString());
    Automation::MovePointer(*Form1->Image1, TPoint{80, 150});
    QCoreApplication::processEvents();
    EXPECT_EQ(chart->text(QAccessible::Value).toStdString(),
              "t = 20; t/(t1 + t2) = 4\nчёрная (k = 1): U = 0,950212931632136");
    Automation::MovePointer(*Form1->Image1, std::nullopt);
    QCoreApplication::processEvents();
    EXPECT_EQ(chart->text(QAccessible::Value), QString());
}

} // namespace
