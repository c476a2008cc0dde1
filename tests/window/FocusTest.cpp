#include "tests/window/WindowTest.h"

#include <QApplication>
#include <QTest>

#include <initializer_list>
#include <set>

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

} // namespace
