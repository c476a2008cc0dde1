#include "tests/qt/window/WindowTest.h"

#include "chart/Chart.h"

#include "tests/support/ReferencePicture.h"
#include "ui/MainWindowLayout.h"

#include <QApplication>
#include <QFontInfo>

#include <set>
#include <string>

namespace {

QRect ToRect(const TBounds& bounds) { return {bounds.left, bounds.top, bounds.width, bounds.height}; }

std::string KindOf(const TControl* control)
{
    if (dynamic_cast<const TLabel*>(control))
        return "label";
    if (dynamic_cast<const TEdit*>(control))
        return "edit";
    if (dynamic_cast<const TButton*>(control))
        return "button";
    if (dynamic_cast<const TImage*>(control))
        return "image";
    if (dynamic_cast<const TBevel*>(control))
        return "bevel";
    return "unknown";
}

std::string KindOf(TControlKind kind)
{
    switch (kind) {
    case TControlKind::Label: return "label";
    case TControlKind::Edit: return "edit";
    case TControlKind::Button: return "button";
    case TControlKind::Image: return "image";
    case TControlKind::Bevel: return "bevel";
    }
    return "none";
}

TEST_F(MainWindowTest, TheWindowIsLaidOutAsDrawn)
{
    EXPECT_EQ(Form1->Caption(), "Рассчет операционной способности системы");
    EXPECT_EQ(QtWidget(Form1)->size(), QSize(707, 424));
    EXPECT_EQ(QtWidget(Form1)->minimumSize(), QSize(707, 424));
    EXPECT_EQ(QtWidget(Form1)->maximumSize(), QSize(707, 424));
    EXPECT_EQ(QtWidget(Form1)->pos(), QPoint(181, 108));

    const Qt::WindowFlags flags = QtWidget(Form1)->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));

    EXPECT_EQ(QtWidget(Form1)->palette().color(QPalette::Window), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(QtWidget(Form1)->font().family(), "MS Sans Serif");
    EXPECT_EQ(QtWidget(Form1)->font().pixelSize(), 11);
}

// Every pixel of the window as it opens, against the picture committed for the offscreen platform
// at 96 dpi: a control a pixel off its drawn place, or painted otherwise, fails here.
TEST_F(MainWindowTest, TheWindowShowsItsReferencePicture)
{
    ShowActive();
    const TRaster shown = Form1->Snapshot({0, 0, MainWindowLayout.clientWidth, MainWindowLayout.clientHeight});
    const ReferencePicture reference(WINDOW_REFERENCE_PICTURE, WINDOW_SHOWN_PICTURE);
    if (reference.Update(shown, MainWindowLayout.controls))
        GTEST_SKIP() << "written as the reference: " << WINDOW_REFERENCE_PICTURE;
    EXPECT_TRUE(reference.Matches(shown, MainWindowLayout.controls));
}

// The window against its table: every row is a control of its kind, its name and its text,
// created in the table's order, at its place.
TEST_F(MainWindowTest, EveryRowIsAControlOfItsKindNameTextAndPlace)
{
    const auto rows = MainWindowLayout.controls;
    ASSERT_EQ(rows.size(), 40u);

    std::vector<std::string> created;
    for (QObject* child : QtWidget(Form1)->children())
        if (child->isWidgetType())
            created.push_back(child->objectName().toStdString());
    ASSERT_EQ(created.size(), rows.size());

    std::set<std::string> names;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TControlDescription& row = rows[i];
        const std::string name(row.name);
        SCOPED_TRACE(name);
        names.insert(name);
        EXPECT_EQ(created[i], name) << "creation order";

        auto* widget = QtWidget(Form1)->findChild<QWidget*>(QString::fromStdString(name), Qt::FindDirectChildrenOnly);
        ASSERT_NE(widget, nullptr);
        const TControl* control = ControlOf(*Form1, widget);
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->Name(), name);
        EXPECT_EQ(KindOf(control), KindOf(row.kind));

        const QRect bounds = ToRect(row.bounds);
        if (auto* label = dynamic_cast<const TLabel*>(control)) {
            // A label may reach out beyond its caption's box where the caption's pixels do; the
            // caption stands where the row puts it, and a wrapping one keeps the row's width.
            const QLabel* shown = QtWidget(label);
            const QRect caption = shown->contentsRect().translated(shown->pos());
            EXPECT_EQ(caption.topLeft(), bounds.topLeft());
            if (row.options.wordWrap) {
                EXPECT_EQ(caption.width(), bounds.width());
            }
            EXPECT_EQ(label->Caption(), row.text);
            EXPECT_EQ(shown->textFormat(), Qt::PlainText);
            EXPECT_EQ(shown->wordWrap(), row.options.wordWrap);
            EXPECT_EQ(shown->autoFillBackground(), !row.options.transparent);
            EXPECT_EQ(QFontInfo(shown->font()).bold(), row.options.bold);
            EXPECT_EQ(shown->font().pixelSize(), 11);
        } else {
            EXPECT_EQ(widget->geometry(), bounds);
            EXPECT_EQ(control->Bounds(), row.bounds);
        }
        if (auto* edit = dynamic_cast<const TEdit*>(control)) {
            EXPECT_EQ(edit->Text(), "");
            EXPECT_TRUE(edit->Enabled());
        }
        if (auto* button = dynamic_cast<const TButton*>(control)) {
            EXPECT_EQ(button->Caption(), row.text);
            EXPECT_EQ(static_cast<bool>(button->OnClick), !row.onClick.empty()) << "click bound";
        }
    }
    EXPECT_EQ(names.size(), rows.size()) << "names are unique";
}

#define FIELD(name) {#name, Form1->name}

TEST_F(MainWindowTest, EveryReferenceIsTheControlOfItsName)
{
    const std::pair<const char*, const TControl*> fields[] = {
        FIELD(Edit1),   FIELD(Edit2),   FIELD(Edit3),   FIELD(Label1),  FIELD(Label2),  FIELD(Label3),
        FIELD(Button1), FIELD(Image1),  FIELD(Label4),  FIELD(Label5),  FIELD(Label6),  FIELD(Label7),
        FIELD(Label8),  FIELD(Label9),  FIELD(Label10), FIELD(Label11), FIELD(Label12), FIELD(Label13),
        FIELD(Label14), FIELD(Label15), FIELD(Label16), FIELD(Label17), FIELD(Label18), FIELD(Label19),
        FIELD(Label21), FIELD(Label22), FIELD(Label23), FIELD(Label25), FIELD(Bevel1),  FIELD(Label24),
        FIELD(Label26), FIELD(Label27), FIELD(Label20), FIELD(Label28), FIELD(Label29), FIELD(Label30),
        FIELD(Label31), FIELD(Label32), FIELD(Button2), FIELD(Button3),
    };
    ASSERT_EQ(std::size(fields), 40u);
    for (const auto& [name, control] : fields) {
        ASSERT_NE(control, nullptr) << name;
        EXPECT_EQ(control->Name(), name);
        EXPECT_EQ(Form1->FindControl<TControl>(name), control) << name;
        EXPECT_EQ(QtWidget(control)->objectName(), name);
        EXPECT_EQ(QtWidget(control)->parentWidget(), QtWidget(Form1)) << name;
    }
}

#undef FIELD

// Spot checks typed from the drawing, independent of the table.
TEST_F(MainWindowTest, ControlsStandWhereTheyWereDrawn)
{
    EXPECT_EQ(QtWidget(Form1->Edit1)->geometry(), QRect(32, 20, 121, 21));
    EXPECT_EQ(QtWidget(Form1->Edit3)->geometry(), QRect(32, 74, 121, 21));
    EXPECT_EQ(QtWidget(Form1->Button1)->geometry(), QRect(32, 104, 121, 25));
    EXPECT_EQ(QtWidget(Form1->Button3)->geometry(), QRect(528, 376, 105, 25));
    EXPECT_EQ(QtWidget(Form1->Image1)->geometry(), QRect(242, 34, 401, 201));
    EXPECT_EQ(QtWidget(Form1->Bevel1)->geometry(), QRect(10, 141, 177, 276));
    EXPECT_EQ(Form1->Button1->Caption(), "Рассчет");
    EXPECT_EQ(Form1->Button2->Caption(), "Очистить");
    EXPECT_EQ(Form1->Button3->Caption(), "Выход");
    EXPECT_EQ(Form1->Label16->Caption(), "     ");
    EXPECT_EQ(Form1->Label19->Caption(), "      ");
    EXPECT_EQ(Form1->Label29->Caption(), "Время возникновения нежелательных отклонений в процессе");
}

// The picture is the only white area of the window: exactly 401 x 201 pixels at (242, 34), its
// raster shown one to one.
// The window shows the picture's raster one to one at its place: the grabbed area is, pixel for
// pixel, a fresh grid drawn on a raster of its own, and the ring around it is the form.
TEST_F(MainWindowTest, TheGrabbedWindowShowsTheGridAtItsPlace)
{
    TRaster expected(ChartWidth, ChartHeight);
    TCanvas canvas(expected);
    DrawGrid(canvas);

    const QImage shot = Grab();
    ASSERT_EQ(shot.size(), QSize(707, 424));
    const QRect chart(242, 34, 401, 201);
    int different = 0;
    for (int y = 0; y < chart.height(); ++y)
        for (int x = 0; x < chart.width(); ++x)
            different += (shot.pixel(chart.left() + x, chart.top() + y) & 0xFFFFFF) != expected.Pixel(x, y) ? 1 : 0;
    EXPECT_EQ(different, 0);

    const QRect ring = chart.adjusted(-1, -1, 1, 1);
    for (int x = ring.left(); x <= ring.right(); ++x) {
        EXPECT_NE(shot.pixel(x, ring.top()), qRgb(255, 255, 255)) << x;
        EXPECT_NE(shot.pixel(x, ring.bottom()), qRgb(255, 255, 255)) << x;
    }
    for (int y = ring.top(); y <= ring.bottom(); ++y) {
        EXPECT_NE(shot.pixel(ring.left(), y), qRgb(255, 255, 255)) << y;
        EXPECT_NE(shot.pixel(ring.right(), y), qRgb(255, 255, 255)) << y;
    }
}

// Each caption with a visible character is painted inside its label: no later control hides
// one, and the font has its glyphs.
TEST_F(MainWindowTest, EveryVisibleCaptionIsPainted)
{
    const QImage shot = Grab();
    for (const TControlDescription& row : MainWindowLayout.controls) {
        if (row.kind != TControlKind::Label || row.text.find_first_not_of(' ') == std::string_view::npos)
            continue;
        const TLabel* label = Form1->FindControl<TLabel>(row.name);
        ASSERT_NE(label, nullptr);
        EXPECT_GT(CountDark(shot, QtWidget(label)->geometry()), 0) << row.name;
    }
}

// Label31's underscores lie over Label30's "t" (the fraction bar over the numerator) and are
// transparent: the "t" above the bar still shows. An opaque Label31 would paint the form's
// colour over every row of the "t" from y = 192 down.
TEST_F(MainWindowTest, TheNumeratorShowsThroughTheTransparentFractionBar)
{
    const QRect numerator = QtWidget(Form1->Label30)->geometry();
    const QRect bar = QtWidget(Form1->Label31)->geometry();
    ASSERT_TRUE(bar.intersects(numerator));
    const QImage shot = Grab();
    const QRect aboveTheBarLine(numerator.left(), bar.top(), numerator.width(), 8);
    EXPECT_GT(CountDark(shot, aboveTheBarLine), 0);
}

TEST_F(MainWindowTest, TheBevelFramesTheLegend)
{
    const QImage shot = Grab();
    const QRgb face = QtWidget(Form1)->palette().color(QPalette::Window).rgb();
    const QRect frame = QtWidget(Form1->Bevel1)->geometry();
    // The shadow line along the top and the left edge.
    EXPECT_NE(shot.pixel(frame.left() + 50, frame.top()), face);
    EXPECT_NE(shot.pixel(frame.left(), frame.top() + 50), face);
    // Inside, the legend's labels, which the bevel created after them does not cover.
    EXPECT_GT(CountDark(shot, QtWidget(Form1->Label1)->geometry()), 0);
    EXPECT_GT(CountDark(shot, QtWidget(Form1->Label25)->geometry()), 0);
}

TEST_F(MainWindowTest, ALabelSizesItselfToANewCaption)
{
    TLabel* value = Form1->Label16;
    const TBounds before = value->Bounds();
    value->SetCaption("8,33333333333333");
    const TBounds after = value->Bounds();
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_GT(after.width, before.width);
    EXPECT_EQ(after.height, before.height);
    // The whole caption is painted: its last digits lie beyond the old width.
    const QImage shot = Grab();
    const QRect beyondTheOldWidth(before.left + before.width, before.top, after.width - before.width, after.height);
    EXPECT_GT(CountDark(shot, beyondTheOldWidth), 0);

    value->SetCaption(" ");
    EXPECT_LT(value->Bounds().width, before.width);

    // A wrapping label keeps its width and grows in lines.
    TLabel* legend = Form1->Label29;
    const TBounds legendBefore = legend->Bounds();
    legend->SetCaption("Время возникновения нежелательных отклонений в процессе управления объектом");
    EXPECT_EQ(legend->Bounds().width, legendBefore.width);
    EXPECT_GT(legend->Bounds().height, legendBefore.height);
}

TEST_F(MainWindowTest, CaptionsAndTextsAreShownAsTypedNotAsMarkup)
{
    Form1->Label16->SetCaption("<b>2,5</b>");
    EXPECT_EQ(Form1->Label16->Caption(), "<b>2,5</b>");
    EXPECT_EQ(QtWidget(Form1->Label16)->textFormat(), Qt::PlainText);
    Form1->Edit1->SetText("<i>k</i> ");
    EXPECT_EQ(Form1->Edit1->Text(), "<i>k</i> ");
}

// Texts cross into Qt and back as UTF-8, spaces and all.
TEST_F(MainWindowTest, EditBoxesKeepUnicodeTextExactly)
{
    Form1->Edit2->SetText("  1,5e3 Ω\u00A0");
    EXPECT_EQ(Form1->Edit2->Text(), "  1,5e3 Ω\u00A0");
}

} // namespace
