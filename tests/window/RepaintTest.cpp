// What the controls repaint: the picture after every change to its raster, however many
// drawing calls a command makes; a label only when its caption or its size has to change.

#include "tests/window/WindowTest.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int Count() const { return m_count; }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_count;
        return false;
    }

private:
    int m_count = 0;
};

class RepaintTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ShowActive();
        QCoreApplication::processEvents();
    }
};

// The grid was drawn while the window was still hidden, where no repaint can be scheduled;
// the changes after it is shown must still each reach the screen.
TEST_F(RepaintTest, ThePictureRepaintsAfterEachCommandThatDraws)
{
    const PaintCounter paints(QtWidget(Form1->Image1));
    TCanvas& canvas = Form1->Image1->Canvas();
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        canvas.MoveTo(0, round * 10);
        for (int segment = 1; segment <= 20; ++segment)
            canvas.LineTo(segment * 20, round * 10 + segment % 2);
        QCoreApplication::processEvents();
        EXPECT_EQ(paints.Count(), round);
    }
    // A move paints nothing, so nothing is repainted.
    canvas.MoveTo(5, 5);
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.Count(), 3);
}

TEST_F(RepaintTest, ALabelIsLaidOutAgainOnlyWhenItsCaptionOrItsSizeHasToChange)
{
    TLabel* value = Form1->Label16;
    QLabel* shown = QtWidget(value);
    value->SetCaption("8,33333333333333");
    QCoreApplication::processEvents();
    const QSize measured = shown->size();

    const PaintCounter paints(shown);
    value->SetCaption("8,33333333333333");
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.Count(), 0);
    value->SetCaption("16,6666666666667");
    QCoreApplication::processEvents();
    EXPECT_EQ(paints.Count(), 1);
    value->SetCaption("8,33333333333333");
    EXPECT_EQ(shown->size(), measured);

    // Sized by someone else, the same caption takes its own size again.
    shown->resize(3, 3);
    value->SetCaption("8,33333333333333");
    EXPECT_EQ(shown->size(), measured);

    // In a larger font, the same caption is measured anew.
    QFont larger = shown->font();
    larger.setPixelSize(2 * larger.pixelSize());
    shown->setFont(larger);
    value->SetCaption("8,33333333333333");
    EXPECT_GT(shown->width(), measured.width());
    EXPECT_GT(shown->height(), measured.height());
}

} // namespace
