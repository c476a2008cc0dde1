// What the controls repaint: the picture after every change to its raster, however many
// drawing calls a command makes; a label only when its caption or its size has to change.

#include "tests/qt/window/WindowTest.h"

#include <QCoreApplication>
#include <QEvent>
#include <QApplication>
#include <QFont>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>

#include <memory>
#include <set>
#include <string>
#include <utility>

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

namespace {

// The boxes' frames are drawn once per size and state and copied from then on: a box must look
// exactly as its style draws it directly, at rest, with the focus and disabled.
TEST_F(RepaintTest, ABoxLooksAsItsStyleDrawsItWhetherFocusedOrDisabled)
{
    const auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style());
    ASSERT_NE(proxy, nullptr);
    std::unique_ptr<QStyle> direct(QStyleFactory::create(proxy->baseStyle()->name()));
    ASSERT_NE(direct, nullptr);
    const auto drawnBoth = [&direct](QLineEdit* box) {
        const QImage copied = box->grab().toImage();
        QStyle* const cached = box->style();
        box->setStyle(direct.get());
        const QImage drawn = box->grab().toImage();
        box->setStyle(cached);
        return std::pair(copied, drawn);
    };
    Form1->Edit1->SetText("2,5");
    Form1->Edit1->SetFocus();
    QCoreApplication::processEvents();
    for (int round = 0; round < 2; ++round) {  // the second round copies what the first drew
        const auto [focusedCopy, focusedDrawn] = drawnBoth(QtWidget(Form1->Edit1));
        EXPECT_EQ(focusedCopy, focusedDrawn) << "focused, round " << round;
        Form1->Edit2->SetText("5");
        const auto [restingCopy, restingDrawn] = drawnBoth(QtWidget(Form1->Edit2));
        EXPECT_EQ(restingCopy, restingDrawn) << "at rest, round " << round;
        Form1->Edit3->SetText("5");
        Form1->Edit3->SetEnabled(false);
        const auto [disabledCopy, disabledDrawn] = drawnBoth(QtWidget(Form1->Edit3));
        EXPECT_EQ(disabledCopy, disabledDrawn) << "disabled, round " << round;
        Form1->Edit3->SetEnabled(true);
    }
}

} // namespace

namespace {

// Which widgets of the window paint during one calculation, the form itself included.
std::set<std::string> PaintedByACalculation()
{
    class Recorder : public QObject {
    public:
        std::set<std::string> painted;

    protected:
        bool eventFilter(QObject* object, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                painted.insert(object->objectName().isEmpty() ? "the form" : object->objectName().toStdString());
            return false;
        }
    } recorder;
    QtWidget(Form1)->installEventFilter(&recorder);
    for (QObject* child : QtWidget(Form1)->children())
        child->installEventFilter(&recorder);
    Automation::Click(*Form1->Button1);
    QtWidget(Form1->Image1)->repaint();
    QCoreApplication::processEvents();
    for (QObject* child : QtWidget(Form1)->children())
        child->removeEventFilter(&recorder);
    QtWidget(Form1)->removeEventFilter(&recorder);
    return recorder.painted;
}

// A calculation changes the chart, the four axis values when the times are new, and the look
// of the t1 and t2 boxes when it locks them: only those are painted again (with the form's
// background behind the boxes, which do not cover their corners), nothing else of the window.
TEST_F(RepaintTest, ACalculationRepaintsTheChartAndTheAxisValuesThatChangedOnly)
{
    const ScopedSeparator comma(U',');
    Form1->Edit1->SetText("2");
    Form1->Edit2->SetText("5");
    Form1->Edit3->SetText("5");
    QCoreApplication::processEvents();
    EXPECT_EQ(PaintedByACalculation(), (std::set<std::string>{"the form", "Edit2", "Edit3", "Image1", "Label16",
                                                             "Label17", "Label18", "Label19"}))
        << "the first curve";

    Form1->Edit1->SetText("0,5");
    QCoreApplication::processEvents();
    EXPECT_EQ(PaintedByACalculation(), std::set<std::string>{"Image1"}) << "the next curve, t1 and t2 locked";
}

} // namespace
