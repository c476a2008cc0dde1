// Every caption shows whole on the screen at the scale the test runs at (QT_SCALE_FACTOR, set by
// ctest for each scale), as the screen shows it: the window grabbed with one label on it against
// the label's caption painted where the label lays it out with nothing clipped. The measure that
// the driver's extent answers (Automation::MeasureText) is held against the same pictures, and
// against labels cut on purpose; and no control covers another's device pixels but where the
// layout puts one over another.

#include "tests/qt/window/WindowTest.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QWindow>

#include <string>
#include <vector>

namespace {

class TextFitTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ShowActive();
        m_ratio = QtWidget(Form1)->devicePixelRatioF();
    }

    // The device pixels a control at `logical` covers: each edge rounded to the nearest.
    QRect OnScreen(const QRect& logical) const
    {
        const auto device = [this](int coordinate) { return qRound(coordinate * m_ratio); };
        return QRect(QPoint(device(logical.left()), device(logical.top())),
                     QPoint(device(logical.left() + logical.width()) - 1, device(logical.top() + logical.height()) - 1));
    }

    // The window with only `shown` of its controls on it.
    QImage GrabWith(const std::vector<QWidget*>& shown)
    {
        for (const auto& control : Form1->Controls())
            QtWidget(control.get())->hide();
        for (QWidget* widget : shown)
            widget->show();
        return Grab();
    }

    // `under`, with the label's background where it has one, and its caption painted in its
    // contents, as QLabel paints it, but with nothing clipped.
    QImage Painted(const QImage& under, const QLabel& label, bool withCaption) const
    {
        QImage picture = under.copy();
        picture.setDevicePixelRatio(m_ratio);
        QPainter painter(&picture);
        painter.translate(label.pos());
        if (label.autoFillBackground())
            painter.fillRect(label.rect(), label.palette().color(QPalette::Window));
        if (withCaption) {
            painter.setFont(label.font());
            painter.setPen(label.palette().color(QPalette::WindowText));
            const int flags = static_cast<int>(label.alignment().toInt()) | Qt::TextDontClip
                              | (label.wordWrap() ? Qt::TextWordWrap : 0);
            painter.drawText(label.contentsRect(), flags, label.text());
        }
        return picture;
    }

    // The bounding box of the pixels that differ between two pictures of one size, and how many.
    static QRect Differing(const QImage& a, const QImage& b, int* count = nullptr)
    {
        QRect box;
        int differing = 0;
        for (int y = 0; y < a.height(); ++y) {
            const auto* left = reinterpret_cast<const QRgb*>(a.constScanLine(y));
            const auto* right = reinterpret_cast<const QRgb*>(b.constScanLine(y));
            for (int x = 0; x < a.width(); ++x)
                if (left[x] != right[x]) {
                    box |= QRect(x, y, 1, 1);
                    ++differing;
                }
        }
        if (count != nullptr)
            *count = differing;
        return box;
    }

    static std::vector<QLabel*> Captioned()
    {
        std::vector<QLabel*> labels;
        for (const auto& control : Form1->Controls())
            if (auto* label = qobject_cast<QLabel*>(QtWidget(control.get())); label != nullptr && !label->text().trimmed().isEmpty())
                labels.push_back(label);
        return labels;
    }

    static std::string Describe(const QRect& device)
    {
        return "[" + std::to_string(device.left()) + ".." + std::to_string(device.right()) + "] x [" + std::to_string(device.top())
               + ".." + std::to_string(device.bottom()) + "]";
    }

    void ExpectEveryCaptionWhole();

    qreal m_ratio = 1;
};

// Inside the label the grab and the unclipped caption agree pixel for pixel (so the painting
// beside the grab is the label's own), and outside it the caption has no pixel either.
void TextFitTest::ExpectEveryCaptionWhole()
{
    const std::vector<QLabel*> labels = Captioned();
    ASSERT_EQ(labels.size(), 28u);
    const QImage empty = GrabWith({});
    for (QLabel* label : labels) {
        SCOPED_TRACE(label->objectName().toStdString() + " \"" + label->text().toStdString() + "\"");
        const QImage shot = GrabWith({label});
        int count = 0;
        const QRect cut = Differing(shot, Painted(empty, *label, true), &count);
        EXPECT_EQ(count, 0) << "pixels in " << Describe(cut) << " of the caption do not show; the label covers "
                            << Describe(OnScreen(label->geometry()));
    }
}

TEST_F(TextFitTest, EveryCaptionShowsWhole) { ExpectEveryCaptionWhole(); }

// Moved to a screen of another scale (where the test runs with two: tests/qt/window/two-screens.json),
// the labels measure their captions again at that scale.
TEST_F(TextFitTest, OnAScreenOfAnotherScaleEveryCaptionShowsWhole)
{
    QWindow* window = QtWidget(Form1)->windowHandle();
    QScreen* other = nullptr;
    for (QScreen* screen : QGuiApplication::screens())
        if (screen->devicePixelRatio() != window->devicePixelRatio())
            other = screen;
    if (other == nullptr)
        GTEST_SKIP() << "every screen has the window's scale";
    window->setScreen(other);
    ShowActive();
    m_ratio = QtWidget(Form1)->devicePixelRatioF();
    ASSERT_EQ(m_ratio, other->devicePixelRatio());
    ExpectEveryCaptionWhole();
}

// What the driver's extent answers: the label's device pixels, and as much as reaches from their
// top left to the caption's last pixels, found here as what the caption adds to the label's
// background.
TEST_F(TextFitTest, TheMeasureOfALabelIsWhatItsCaptionPaints)
{
    const QImage empty = GrabWith({});
    for (QLabel* label : Captioned()) {
        SCOPED_TRACE(label->objectName().toStdString());
        const QRect onScreen = OnScreen(label->geometry());
        const QRect ink = Differing(Painted(empty, *label, false), Painted(empty, *label, true));
        ASSERT_FALSE(ink.isNull());
        const Automation::TextExtent extent = Automation::MeasureText(*ControlOf(*Form1, label));
        EXPECT_EQ(extent.width, onScreen.width());
        EXPECT_EQ(extent.height, onScreen.height());
        EXPECT_EQ(extent.neededWidth, ink.right() + 1 - onScreen.left());
        EXPECT_EQ(extent.neededHeight, ink.bottom() + 1 - onScreen.top());
    }
}

// A button's caption is what the button paints beyond the same button without one.
TEST_F(TextFitTest, TheMeasureOfAButtonIsWhatItsCaptionPaints)
{
    for (TButton* button : {Form1->Button1, Form1->Button2, Form1->Button3}) {
        SCOPED_TRACE(button->Name());
        QPushButton* shown = QtWidget(button);
        const QImage captioned = GrabWith({shown});
        const Automation::TextExtent extent = Automation::MeasureText(*button);
        const QString caption = shown->text();
        shown->setText(QString());
        const QRect ink = Differing(captioned, Grab());
        shown->setText(caption);
        ASSERT_FALSE(ink.isNull());
        const QRect onScreen = OnScreen(shown->geometry());
        EXPECT_EQ(extent.width, onScreen.width());
        EXPECT_EQ(extent.height, onScreen.height());
        EXPECT_EQ(extent.neededWidth, ink.right() + 1 - onScreen.left());
        EXPECT_EQ(extent.neededHeight, ink.bottom() + 1 - onScreen.top());
    }
}

// Labels cut on purpose, at each edge: the measure needs the label's size and every column or row
// of the caption beyond it, as many as the grab misses of the unclipped caption.
TEST_F(TextFitTest, ACutCaptionNeedsMoreThanItsLabelHas)
{
    struct Cut {
        const char* name;
        const char* label;
        Qt::Alignment alignment;  // the edge the caption keeps to, so that it overflows the other
        QSize less;               // how much smaller the label is made than its caption
    };
    const Cut cuts[] = {
        {"cut at the right", "Label21", Qt::AlignLeft | Qt::AlignTop, {3, 0}},
        {"cut at the bottom", "Label29", Qt::AlignLeft | Qt::AlignTop, {0, 9}},
        {"cut at the left", "Label32", Qt::AlignRight | Qt::AlignTop, {4, 0}},
        {"cut at the top", "Label1", Qt::AlignLeft | Qt::AlignBottom, {0, 6}},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        TLabel* control = Form1->FindControl<TLabel>(cut.label);
        QLabel* label = QtWidget(control);
        const Qt::Alignment alignment = label->alignment();
        const QRect geometry = label->geometry();
        label->setAlignment(cut.alignment);
        label->resize(label->size() - cut.less);
        const QImage empty = GrabWith({});
        const QImage whole = Painted(empty, *label, true);
        const QRect ink = Differing(Painted(empty, *label, false), whole);
        int missing = 0;
        Differing(GrabWith({label}), whole, &missing);
        EXPECT_GT(missing, 0) << "the label was to cut its caption";
        const QRect onScreen = OnScreen(label->geometry());
        const int beyondWidth = std::max(onScreen.left() - ink.left(), 0) + std::max(ink.right() - onScreen.right(), 0);
        const int beyondHeight = std::max(onScreen.top() - ink.top(), 0) + std::max(ink.bottom() - onScreen.bottom(), 0);
        const Automation::TextExtent extent = Automation::MeasureText(*control);
        EXPECT_EQ(extent.width, onScreen.width());
        EXPECT_EQ(extent.height, onScreen.height());
        EXPECT_EQ(extent.neededWidth, onScreen.width() + beyondWidth);
        EXPECT_EQ(extent.neededHeight, onScreen.height() + beyondHeight);
        EXPECT_TRUE(extent.neededWidth > extent.width || extent.neededHeight > extent.height);
        label->setAlignment(alignment);
        label->setGeometry(geometry);
    }
}

// No control paints over another's device pixels, but the fraction bar over the numerator of
// the axis title and the legend inside the bevel's frame; and every control is inside the window.
TEST_F(TextFitTest, NoControlCoversAnother)
{
    const QRect window = OnScreen(QRect(QPoint(), QtWidget(Form1)->size()));
    const QFrame* bevel = QtWidget(Form1->Bevel1);
    const QRect insideTheFrame = OnScreen(bevel->contentsRect().translated(bevel->pos()));
    const auto controls = Form1->Controls();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const QWidget* first = QtWidget(controls[i].get());
        const QRect a = OnScreen(first->geometry());
        EXPECT_TRUE(window.contains(a)) << controls[i]->Name() << " at " << Describe(a);
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            const QWidget* second = QtWidget(controls[j].get());
            const QRect b = OnScreen(second->geometry());
            if (!a.intersects(b))
                continue;
            const std::string pair = controls[i]->Name() + " " + controls[j]->Name();
            if (pair == "Label30 Label31")
                continue;
            if (first == bevel || second == bevel) {
                EXPECT_TRUE(insideTheFrame.contains(first == bevel ? b : a)) << pair << ": on the bevel's frame";
                continue;
            }
            ADD_FAILURE() << pair << " overlap in " << Describe(a & b);
        }
    }
}

} // namespace
