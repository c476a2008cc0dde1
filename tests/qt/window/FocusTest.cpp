#include "tests/qt/window/WindowTest.h"

#include <QApplication>
#include <QTest>

#include <array>
#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace {

// Presses the key where the focus is, as the keyboard does.
QWidget* PressWhereTheFocusIs(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr)
        QTest::keyClick(focus, key, modifiers);
    return QApplication::focusWidget();
}

// Tab reaches only the boxes and buttons. What can be copied from, the axis values and the
// chart, takes the focus by a click, so that the copy key reaches it; nothing else takes it.
TEST_F(MainWindowTest, OnlyBoxesAndButtonsTakeTheFocusByTab)
{
    const std::set<QWidget*> copyable{QtWidget(Form1->Label16), QtWidget(Form1->Label17), QtWidget(Form1->Label18), QtWidget(Form1->Label19), QtWidget(Form1->Image1)};
    for (QWidget* control : QtWidget(Form1)->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const TControl* shown = ControlOf(*Form1, control);
        const bool tabStop = dynamic_cast<const TEdit*>(shown) != nullptr || dynamic_cast<const TButton*>(shown) != nullptr;
        const Qt::FocusPolicy expected = tabStop ? Qt::StrongFocus : copyable.contains(control) ? Qt::ClickFocus : Qt::NoFocus;
        EXPECT_EQ(control->focusPolicy(), expected) << control->objectName().toStdString();
    }
}

// A click on an axis value or the chart leaves the Tab cycle as it was: Tab from there goes on
// into the boxes and buttons, and the cycle from Edit1 on is unchanged.
TEST_F(MainWindowTest, TabFromAClickedAxisValueOrChartReturnsToTheCycle)
{
    ShowActive();
    const std::set<QWidget*> cycle{QtWidget(Form1->Edit1), QtWidget(Form1->Edit2), QtWidget(Form1->Edit3), QtWidget(Form1->Button1), QtWidget(Form1->Button2), QtWidget(Form1->Button3)};
    for (QWidget* clicked : std::initializer_list<QWidget*>{QtWidget(Form1->Label16), QtWidget(Form1->Label19), QtWidget(Form1->Image1)}) {
        SCOPED_TRACE(clicked->objectName().toStdString());
        QTest::mouseClick(clicked, Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
        EXPECT_EQ(QApplication::focusWidget(), clicked);
        EXPECT_TRUE(cycle.contains(PressWhereTheFocusIs(Qt::Key_Tab)));
    }
    QtWidget(Form1->Edit1)->setFocus();
    const QWidget* forward[] = {QtWidget(Form1->Edit2), QtWidget(Form1->Edit3), QtWidget(Form1->Button1), QtWidget(Form1->Button2), QtWidget(Form1->Button3), QtWidget(Form1->Edit1)};
    for (const QWidget* expected : forward)
        EXPECT_EQ(PressWhereTheFocusIs(Qt::Key_Tab), expected) << expected->objectName().toStdString();
}

// A form whose rows are not in the order of their Tab stops: the cycle follows tabOrder, and the
// first stop, not the first row, takes the focus. Only neutral calls, as any backend answers them.
constexpr std::array<TControlDescription, 5> shuffledRows{{
    {TControlKind::Button, "Last", {8, 70, 75, 25}, "Last", {}, 3},
    {TControlKind::Edit, "First", {8, 8, 100, 21}, "", {}, 0},
    {TControlKind::Label, "Prompt", {120, 8, 60, 13}, "Prompt"},
    {TControlKind::Edit, "Third", {8, 40, 100, 21}, "", {}, 2},
    {TControlKind::Button, "Second", {120, 40, 75, 25}, "Second", {}, 1},
}};
constexpr TFormDescription shuffledLayout{
    .caption = "Tab order", .left = 0, .top = 0, .clientWidth = 200, .clientHeight = 100,
    .fontFamily = "MS Sans Serif", .fontPixelSize = 11, .controls = shuffledRows,
};

class ShuffledForm : public TForm {
public:
    ShuffledForm()
        : TForm(shuffledLayout)
    {
    }
};
ShuffledForm* Shuffled = nullptr;

// Created for one test and destroyed after it, whatever it asserts.
struct ShuffledWindow {
    ShuffledWindow() { Application->CreateForm(Shuffled); }
    ~ShuffledWindow() { Application->DestroyForm(Shuffled); }
};

std::string FocusedName(const TForm& form)
{
    const TControl* focused = form.ActiveControl();
    return focused != nullptr ? focused->Name() : "none";
}

TEST(TabOrder, FollowsTheTabOrdersNotTheOrderOfTheRows)
{
    const ShuffledWindow window;
    ASSERT_TRUE(Automation::ShowActive(*Shuffled));
    EXPECT_EQ(FocusedName(*Shuffled), "First");
    std::vector<std::string> forward, backward;
    for (int i = 0; i < 4; ++i) {
        Automation::Press(*Shuffled, {Automation::Key::Tab});
        forward.push_back(FocusedName(*Shuffled));
    }
    for (int i = 0; i < 4; ++i) {
        Automation::Press(*Shuffled, {.key = Automation::Key::Tab, .shift = true});
        backward.push_back(FocusedName(*Shuffled));
    }
    EXPECT_EQ(forward, (std::vector<std::string>{"Second", "Third", "Last", "First"}));
    EXPECT_EQ(backward, (std::vector<std::string>{"Last", "Third", "Second", "First"}));
}

} // namespace
