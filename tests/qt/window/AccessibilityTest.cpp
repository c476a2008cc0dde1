// What a screen reader learns of the window through Qt's accessibility interfaces: the names of
// the boxes and buttons, the chart's name and its description as the commands change it. The
// AT-SPI test under X (tests/qt/e2e/accessibility.sh) reads the same through the desktop's bus.

#include "tests/qt/window/WindowTest.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QTest>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace {

QAccessibleInterface* Accessible(QWidget* control)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(control);
    EXPECT_NE(accessible, nullptr) << control->objectName().toStdString();
    return accessible;
}

std::string Text(QWidget* control, QAccessible::Text which)
{
    QAccessibleInterface* accessible = Accessible(control);
    return accessible ? accessible->text(which).toStdString() : std::string();
}

TEST_F(MainWindowTest, EveryBoxIsNamedByItsPromptAndEveryButtonByItsCaption)
{
    const std::pair<QWidget*, const char*> named[] = {
        {QtWidget(Form1->Edit1), "k="},        {QtWidget(Form1->Edit2), "t1="},       {QtWidget(Form1->Edit3), "t2="},
        {QtWidget(Form1->Button1), "Рассчет"}, {QtWidget(Form1->Button2), "Очистить"}, {QtWidget(Form1->Button3), "Выход"},
    };
    for (const auto& [control, name] : named) {
        SCOPED_TRACE(control->objectName().toStdString());
        EXPECT_EQ(Text(control, QAccessible::Name), name);
    }
    const std::pair<QWidget*, QWidget*> prompts[] = {
        {QtWidget(Form1->Edit1), QtWidget(Form1->Label21)}, {QtWidget(Form1->Edit2), QtWidget(Form1->Label22)}, {QtWidget(Form1->Edit3), QtWidget(Form1->Label23)}};
    for (const auto& [edit, label] : prompts) {
        SCOPED_TRACE(edit->objectName().toStdString());
        QAccessibleInterface* accessible = Accessible(edit);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::EditableText);
        const auto labelledBy = accessible->relations(QAccessible::Label);
        ASSERT_EQ(labelledBy.size(), 1);
        EXPECT_EQ(labelledBy.front().first->object(), label);
    }
}

TEST_F(MainWindowTest, TheChartIsAGraphicWithAName)
{
    QAccessibleInterface* chart = Accessible(QtWidget(Form1->Image1));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->role(), QAccessible::Graphic);
    EXPECT_EQ(Text(QtWidget(Form1->Image1), QAccessible::Name), "График вероятности безошибочного управления");
    EXPECT_EQ(Text(QtWidget(Form1->Image1), QAccessible::Description), "Сетка без кривых. Значения в точках: Ctrl+G, затем стрелки.");
}

TEST_F(MainWindowTest, EveryAxisValueSaysWhereItStands)
{
    const std::pair<QWidget*, const char*> values[] = {
        {QtWidget(Form1->Label16), "Значение t/(t1 + t2) при t = 25"},
        {QtWidget(Form1->Label17), "Значение t/(t1 + t2) при t = 50"},
        {QtWidget(Form1->Label18), "Значение t/(t1 + t2) при t = 75"},
        {QtWidget(Form1->Label19), "Значение t/(t1 + t2) при t = 100"},
    };
    for (const auto& [label, description] : values) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(Text(label, QAccessible::Description), description);
    }
}

// The description follows the chart through a round of curves, a failed calculation and a clear.
// The axis values of t1 + t2 = 10 are 25/10, 50/10, 75/10 and 100/10.
TEST_F(MainWindowTest, TheChartsDescriptionFollowsTheCurvesDrawn)
{
    const ScopedSeparator comma(U',');
    ShowActive();
    struct Step {
        const char* what;
        const char* k;  // null: the clear command
        const char* description;
    };
    const Step steps[] = {
        {"first curve", "2", "Кривых: 1; t1 = 5; t2 = 5. Чёрная: k = 2. Под осью t/(t1 + t2): 2,5; 5; 7,5; 10. Значения в точках: Ctrl+G, затем стрелки."},
        {"second", "0,5",
         "Кривых: 2; t1 = 5; t2 = 5. Чёрная: k = 2. Зелёная: k = 0,5. Под осью t/(t1 + t2): 2,5; 5; 7,5; 10. Значения в точках: Ctrl+G, затем стрелки."},
        {"a k that is no number draws nothing", "x",
         "Кривых: 2; t1 = 5; t2 = 5. Чёрная: k = 2. Зелёная: k = 0,5. Под осью t/(t1 + t2): 2,5; 5; 7,5; 10. Значения в точках: Ctrl+G, затем стрелки."},
        // The failed calculation advanced the colour: red is skipped, the next curve is black.
        {"after the failure", "-1,25",
         "Кривых: 3; t1 = 5; t2 = 5. Чёрная: k = 2. Зелёная: k = 0,5. Чёрная: k = -1,25. "
         "Под осью t/(t1 + t2): 2,5; 5; 7,5; 10. Значения в точках: Ctrl+G, затем стрелки."},
        {"clear", nullptr, "Сетка без кривых. Значения в точках: Ctrl+G, затем стрелки."},
        {"first after the clear", "1E20",
         "Кривых: 1; t1 = 5; t2 = 5. Чёрная: k = 1E20. Под осью t/(t1 + t2): 2,5; 5; 7,5; 10. Значения в точках: Ctrl+G, затем стрелки."},
    };
    const Automation::BoxCatcher boxes;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (step.k == nullptr) {
            QTest::mouseClick(QtWidget(Form1->Button2), Qt::LeftButton);
        } else {
            Form1->Edit1->SetText(step.k);
            if (Form1->Edit2->Enabled())
                Form1->Edit2->SetText("5");
            if (Form1->Edit3->Enabled())
                Form1->Edit3->SetText("5");
            QTest::mouseClick(QtWidget(Form1->Button1), Qt::LeftButton);
        }
        QCoreApplication::processEvents();
        EXPECT_EQ(Text(QtWidget(Form1->Image1), QAccessible::Description), step.description);
    }
    EXPECT_EQ(QtBoxes(boxes).size(), 1u);
}

} // namespace

namespace {

// Clicks "Рассчет" with the same texts, without a clear in between, and returns the chart's
// description after the last click.
std::string DescriptionAfterClicks(int clicks)
{
    Form1->Edit1->SetText("2");
    if (Form1->Edit2->Enabled())
        Form1->Edit2->SetText("5");
    if (Form1->Edit3->Enabled())
        Form1->Edit3->SetText("5");
    for (int i = 0; i < clicks; ++i)
        Automation::Click(*Form1->Button1);
    return Form1->Image1->Description();
}

// However many curves were drawn since the last clear, the description tells their number and
// the last three of them: its length is that after three clicks but for the count's digits.
// Each round of three draws black, green and red, so the last three always have those colours.
TEST_F(MainWindowTest, TheChartsDescriptionStaysBoundedOverManyClicks)
{
    const ScopedSeparator comma(U',');
    const std::string afterThree = DescriptionAfterClicks(3);
    ASSERT_TRUE(afterThree.starts_with("Кривых: 3; ")) << afterThree;

    const std::string afterMany = DescriptionAfterClicks(10'000 - 3);
    EXPECT_TRUE(afterMany.starts_with("Кривых: 10000; ")) << afterMany.substr(0, 40);
    EXPECT_EQ(afterMany.size(), afterThree.size() - std::string("3").size() + std::string("10000").size());
    // The last three, oldest first: curves 9998, 9999 and 10000 are green, red and black.
    EXPECT_NE(afterMany.find("Зелёная: k = 2. Красная: k = 2. Чёрная: k = 2. "), std::string::npos) << afterMany;
}

} // namespace

namespace {

// The window's children as a screen reader walks them, by the names of their widgets.
std::vector<std::string> AnnouncedControls()
{
    std::vector<std::string> names;
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(QtWidget(Form1));
    EXPECT_NE(window, nullptr);
    if (window == nullptr)
        return names;
    for (int i = 0; i < window->childCount(); ++i) {
        QAccessibleInterface* child = window->child(i);
        EXPECT_NE(child, nullptr) << i;
        if (child != nullptr) {
            names.push_back(child->object()->objectName().toStdString());
            EXPECT_EQ(window->indexOfChild(child), i) << names.back();
        }
    }
    return names;
}

bool Contains(const std::vector<std::string>& names, const char* name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The fraction bar is an ornament and never read out; an axis value is read out only once it
// shows a value, and not again after a clear blanks it.
TEST_F(MainWindowTest, NeitherOrnamentsNorBlankCaptionsAreReadOut)
{
    const ScopedSeparator comma(U',');
    const char* const values[] = {"Label16", "Label17", "Label18", "Label19"};
    std::vector<std::string> announced = AnnouncedControls();
    EXPECT_EQ(announced.size(), 40u - 1 - 4) << "all but the fraction bar and the four blank axis values";
    EXPECT_FALSE(Contains(announced, "Label31"));
    for (const char* value : values)
        EXPECT_FALSE(Contains(announced, value)) << value << " at start";
    EXPECT_TRUE(Contains(announced, "Label30")) << "the numerator under the bar";

    Form1->Edit1->SetText("2");
    Form1->Edit2->SetText("5");
    Form1->Edit3->SetText("5");
    Automation::Click(*Form1->Button1);
    announced = AnnouncedControls();
    for (const char* value : values)
        EXPECT_TRUE(Contains(announced, value)) << value << " with its value";
    EXPECT_FALSE(Contains(announced, "Label31"));

    Automation::Click(*Form1->Button2);
    announced = AnnouncedControls();
    for (const char* value : values)
        EXPECT_FALSE(Contains(announced, value)) << value << " after a clear";
}

// Each box is described by the legend's explanation of what it holds, read after its name.
TEST_F(MainWindowTest, EveryBoxIsDescribedByTheLegendsExplanation)
{
    const std::pair<QWidget*, const char*> explained[] = {
        {QtWidget(Form1->Edit1), "Коэффициент квалификации оператора"},
        {QtWidget(Form1->Edit2), "Время, необходимое для внесения управляющего изменения"},
        {QtWidget(Form1->Edit3), "Время реакции человека"},
    };
    for (const auto& [box, explanation] : explained)
        EXPECT_EQ(Text(box, QAccessible::Description), explanation) << box->objectName().toStdString();
}

} // namespace
