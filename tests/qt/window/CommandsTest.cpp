/*
 * Drives the window as its user would, through mouse clicks on its buttons and texts put into its
 * boxes, and checks axis values, chart pixels, pen, curve counter and error boxes. The checks pin
 * the order inside a calculation: it locks the t1 and t2 boxes and advances the colour counter,
 * then reads the numbers, writes the axis values and draws the curve. A failure therefore leaves
 * the earlier steps done. Since a calculation leaves t1 and t2 locked, a test that wants new
 * values for them presses Button2 first, which also empties the chart and resets the counter.
 */
#include "tests/qt/window/WindowTest.h"

#include "chart/Chart.h"
#include "model/Curve.h"
#include "platform/numeric/Conversions.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>
#include <QTest>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The application's locale for one test, announced as a change of the settings, and the
// locale of before announced again afterwards.
class ScopedLocale {
public:
    explicit ScopedLocale(const QLocale& locale)
    {
        // The old default is already in m_saved here, because members are initialised before the
        // constructor body runs. The default must change before the announcement, so that whoever
        // handles the event finds the new locale.
        QLocale::setDefault(locale);
        Announce();
    }
    ~ScopedLocale()
    {
        QLocale::setDefault(m_saved);
        Announce();
    }
    ScopedLocale(const ScopedLocale&) = delete;
    ScopedLocale& operator=(const ScopedLocale&) = delete;

private:
    static void Announce()
    {
        // sendEvent delivers synchronously, so the event can live on the stack and its handlers
        // have run before the constructor or destructor returns.
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    }

    // A default-constructed QLocale is a copy of the default locale of that moment, which is the
    // one to restore.
    QLocale m_saved;
};

class CommandsTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ShowActive();
    }

    // Types into the boxes that take typing, as a person would, and presses "Рассчет".
    static void Calculate(const char* k, const char* t1, const char* t2)
    {
        Form1->Edit1->SetText(k);
        // After a first calculation both boxes are disabled and t1 and t2 are silently ignored:
        // Calculate("4", "5", "5") then changes k alone. Press Button2 before passing other
        // values.
        if (Form1->Edit2->Enabled())
            Form1->Edit2->SetText(t1);
        if (Form1->Edit3->Enabled())
            Form1->Edit3->SetText(t2);
        Press(Form1->Button1);
    }

    static void Press(TButton* button)
    {
        QTest::mouseClick(QtWidget(button), Qt::LeftButton);
        QCoreApplication::processEvents();
    }

    static std::vector<std::string> AxisLabels()
    {
        return {Form1->Label16->Caption(), Form1->Label17->Caption(), Form1->Label18->Caption(),
                Form1->Label19->Caption()};
    }

    // Copies the whole buffer, BytesPerLine times Height bytes, so a snapshot keeps its content
    // when the chart is drawn over later.
    static std::vector<std::uint8_t> Pixels()
    {
        const TRaster& raster = Form1->Image1->Canvas().Raster();
        return {raster.Bits(), raster.Bits() + raster.BytesPerLine() * raster.Height()};
    }

    static TColor ChartPixel(TPoint point) { return Form1->Image1->Canvas().Raster().Pixel(point.x, point.y); }

    // As a fixture member it is set before SetUp runs and goes after TearDown; the texts and axis
    // values below are written with a comma because of it.
    ScopedSeparator m_comma{U','};
};

TEST_F(CommandsTest, TheWindowOpensOnTheEmptyGridWithBlankAxisValues)
{
    // The expected picture is drawn by DrawGrid on a fresh raster of the chart's size, then
    // compared byte for byte.
    TRaster grid(ChartWidth, ChartHeight);
    TCanvas canvas(grid);
    DrawGrid(canvas);
    EXPECT_EQ(std::memcmp(Form1->Image1->Canvas().Raster().Bits(), grid.Bits(),
                          static_cast<std::size_t>(grid.BytesPerLine() * grid.Height())), 0);
    // The opening blanks are five, five, six and six spaces wide, unlike the single spaces a clear
    // leaves.
    EXPECT_EQ(AxisLabels(), (std::vector<std::string>{"     ", "     ", "      ", "      "}));
    EXPECT_EQ(CurveCounter, 0);
    EXPECT_EQ(Form1->Image1->Canvas().Pen().Width(), 2);
}

TEST_F(CommandsTest, AxisValuesAreTheRelativeTimesInFifteenDigits)
{
    struct Row {
        const char *k, *t1, *t2;
        std::vector<std::string> labels;
    };
    // The values are 25, 50, 75 and 100 divided by t1 + t2, and k has no part in them. For 1 and 2
    // the sum is 3: 25 / 3 gives 8,33333333333333, fifteen significant digits. Zeros before the
    // first significant digit do not count, as in 0,208333333333333.
    const Row rows[] = {
        {"2", "5", "5", {"2,5", "5", "7,5", "10"}},
        {"1", "1", "2", {"8,33333333333333", "16,6666666666667", "25", "33,3333333333333"}},
        {"1", "60", "60", {"0,208333333333333", "0,416666666666667", "0,625", "0,833333333333333"}},
        {"3", "40", "60", {"0,25", "0,5", "0,75", "1"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.k << ", " << row.t1 << ", " << row.t2);
        // Unlocks t1 and t2; without it each later row would be calculated with the first row's 5
        // and 5.
        Press(Form1->Button2);
        Calculate(row.k, row.t1, row.t2);
        EXPECT_EQ(AxisLabels(), row.labels);
    }

    // The separator serves both directions: 0.5 is read with it, 25 / 2.5 = 10, and the second
    // calculation writes its fractions with it.
    const ScopedSeparator point(U'.');
    Press(Form1->Button2);
    Calculate("1", "0.5", "2");
    EXPECT_EQ(AxisLabels(), (std::vector<std::string>{"10", "20", "30", "40"}));
    Press(Form1->Button2);
    Calculate("1", "1", "2");
    EXPECT_EQ(AxisLabels(), (std::vector<std::string>{"8.33333333333333", "16.6666666666667", "25", "33.3333333333333"}));
}

TEST_F(CommandsTest, CurvesCycleThroughBlackGreenRedAndStartOverAfterAClear)
{
    // Point 20 of each curve lies where none of the others pass, and the next segment starts
    // there, so its pixel shows the curve's colour until the next curve.
    struct Step {
        const char* k;
        TColor colour;
        int counterAfter;
    };
    // The counter runs 1, 2, 0, so the fourth curve is black again.
    const Step steps[] = {{"0,5", clBlack, 1}, {"1", clGreen, 2}, {"2", clRed, 0}, {"4", clBlack, 1}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.k);
        Calculate(step.k, "5", "5");
        EXPECT_EQ(Form1->Image1->Canvas().Pen().Color(), step.colour);
        EXPECT_EQ(ChartPixel(CurveVertex(20)), step.colour);
        EXPECT_EQ(CurveCounter, step.counterAfter);
        EXPECT_FALSE(Form1->Edit2->Enabled());
        EXPECT_FALSE(Form1->Edit3->Enabled());
    }

    // The counter stands at 1 here, so the next curve would be green if the clear did not reset
    // it.
    Press(Form1->Button2);
    Calculate("2", "5", "5");
    EXPECT_EQ(ChartPixel(CurveVertex(20)), clBlack);
    EXPECT_EQ(CurveCounter, 1);
}

TEST_F(CommandsTest, ClearRestoresTheEmptyGridSingleSpacesAndOpenBoxes)
{
    const std::vector<std::uint8_t> emptyGrid = Pixels();
    Calculate("2", "5", "5");
    // The empty texts are not entered, as the boxes are locked: this is a second good curve with
    // t1 = t2 = 5, and it takes the counter to 2 before the clear.
    Calculate("3", "", "");
    ASSERT_NE(Pixels(), emptyGrid);

    Press(Form1->Button2);
    EXPECT_EQ(Pixels(), emptyGrid);
    EXPECT_EQ(AxisLabels(), (std::vector<std::string>{" ", " ", " ", " "}));
    for (TEdit* edit : {Form1->Edit1, Form1->Edit2, Form1->Edit3}) {
        EXPECT_EQ(edit->Text(), "");
        EXPECT_TRUE(edit->Enabled());
    }
    EXPECT_EQ(CurveCounter, 0);
    EXPECT_EQ(Form1->Image1->Canvas().Pen().Color(), clBlack);
    EXPECT_EQ(Form1->Image1->Canvas().Pen().Width(), 2);
}

TEST_F(CommandsTest, CalculatingWithEmptyBoxesLocksThemAndOnlyClearRecovers)
{
    const std::vector<std::uint8_t> before = Pixels();
    Automation::BoxCatcher catcher;
    Press(Form1->Button1);

    ASSERT_EQ(QtBoxes(catcher).size(), 1u);
    EXPECT_EQ(QtBoxes(catcher)[0].caption, TestTitle);
    EXPECT_EQ(QtBoxes(catcher)[0].text, QStringLiteral("'' is not a valid floating point value."));
    EXPECT_EQ(QtBoxes(catcher)[0].icon, QMessageBox::Critical);
    // The boxes are locked with nothing in them; nothing else has changed.
    EXPECT_FALSE(Form1->Edit2->Enabled());
    EXPECT_FALSE(Form1->Edit3->Enabled());
    EXPECT_EQ(Form1->Edit2->Text(), "");
    EXPECT_EQ(Pixels(), before);
    EXPECT_EQ(AxisLabels(), (std::vector<std::string>{"     ", "     ", "      ", "      "}));
    // The counter has moved on although no curve was drawn.
    EXPECT_EQ(CurveCounter, 1);

    // Empty t1 and t2 cannot be typed into any more, so every further calculation fails.
    Calculate("2", "5", "5");
    // The catcher keeps every box since its creation, so the second failure is entry 1, and an
    // unchanged size after the clear means no new box.
    ASSERT_EQ(QtBoxes(catcher).size(), 2u);
    EXPECT_EQ(QtBoxes(catcher)[1].text, QStringLiteral("'' is not a valid floating point value."));

    Press(Form1->Button2);
    Calculate("2", "5", "5");
    EXPECT_EQ(QtBoxes(catcher).size(), 2u);
    EXPECT_EQ(ChartPixel(CurveVertex(20)), clBlack);
}

TEST_F(CommandsTest, AFailedReadStillAdvancesTheColour)
{
    // t1 and t2 typed, k left empty: the failure comes after the colour moved on, and t1 and t2
    // keep their texts, so the next good curve is the second colour.
    Automation::BoxCatcher catcher;
    Calculate("", "5", "5");
    ASSERT_EQ(QtBoxes(catcher).size(), 1u);
    EXPECT_EQ(Form1->Edit2->Text(), "5");
    // Only k is entered now; t1 and t2 are still the locked 5 and 5.
    Calculate("2", "5", "5");
    EXPECT_EQ(QtBoxes(catcher).size(), 1u);
    EXPECT_EQ(ChartPixel(CurveVertex(20)), clGreen);
}

TEST_F(CommandsTest, FailuresEndTheCommandWhereTheyArise)
{
    struct Row {
        const char* name;
        const char *k, *t1, *t2;
        const char* message;
        bool labelsChange;  // the failure comes after the axis values were written
        bool chartChanges;  // segments before the failure stay drawn
    };
    // In the zero sum row 3 + -3 = 0, and the division fails before the first axis value is
    // written, so labels and chart both stay.
    const Row rows[] = {
        {"a number beyond the double range", "1E400", "5", "5", "Floating point overflow.", false, false},
        {"the second box is read after the first", "2", "5,0,", "5", "'5,0,' is not a valid floating point value.",
         false, false},
        {"a zero sum", "2", "3", "-3", "Floating point division by zero.", false, false},
        {"a tab is no space", "2", "5", "\t5", "'\t5' is not a valid floating point value.", false, false},
        // k = -1 with t1 + t2 = 3: the curve falls below the raster and its height leaves the
        // 32-bit range at point 52.
        {"a coordinate beyond 32 bits", "-1", "1", "2", "Invalid floating point operation.", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Press(Form1->Button2);
        Calculate("3", "40", "60");
        const std::vector<std::string> labels = AxisLabels();
        const std::vector<std::uint8_t> pixels = Pixels();
        // The boxes stay locked: start over with the row's t1 and t2.
        Press(Form1->Button2);
        // Repeats the calculation just recorded, so the window again shows what the snapshots hold
        // and a later difference comes from the failing command alone.
        Calculate("3", "40", "60");
        // Setting the text from the program works on a disabled box too, which Calculate would
        // skip.
        Form1->Edit2->SetText(row.t1);
        Form1->Edit3->SetText(row.t2);

        // Created after the good calculations, so the one box expected belongs to the row.
        Automation::BoxCatcher catcher;
        Form1->Edit1->SetText(row.k);
        Press(Form1->Button1);
        ASSERT_EQ(QtBoxes(catcher).size(), 1u);
        EXPECT_EQ(QtBoxes(catcher)[0].text, QString::fromUtf8(row.message));
        EXPECT_EQ(AxisLabels() != labels, row.labelsChange);
        EXPECT_EQ(Pixels() != pixels, row.chartChanges);
    }
}

TEST_F(CommandsTest, TypedMarkupIsShownAsTyped)
{
    Automation::BoxCatcher catcher;
    Calculate("<b>x</b>", "5", "5");
    ASSERT_EQ(QtBoxes(catcher).size(), 1u);
    EXPECT_EQ(QtBoxes(catcher)[0].text, QStringLiteral("'<b>x</b>' is not a valid floating point value."));
    // Left to detect the format itself, a Qt message box could render the tags as bold text
    // instead of quoting them.
    EXPECT_EQ(QtBoxes(catcher)[0].textFormat, Qt::PlainText);
}

TEST_F(CommandsTest, TheSeparatorFollowsTheLocaleAndItsChanges)
{
    struct Row {
        const char* name;
        QLocale locale;
        const char* accepted;
        const char* rejected;
        const char* label;  // 25 / (t1 + 2.5)
    };
    const Row rows[] = {
        {"Russian", QLocale(QLocale::Russian, QLocale::Russia), "2,5", "2.5", "5"},
        {"C", QLocale::c(), "2.5", "2,5", "5"},
        {"German", QLocale(QLocale::German, QLocale::Germany), "2,5", "2.5", "5"},
        {"English", QLocale(QLocale::English, QLocale::UnitedStates), "2.5", "2,5", "5"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Replaces the fixture's comma through the locale change, and is undone at the end of each
        // row, so no row starts from the previous row's locale.
        const ScopedLocale locale(row.locale);
        Press(Form1->Button2);
        Automation::BoxCatcher catcher;
        Calculate("1", row.accepted, row.accepted);
        EXPECT_TRUE(QtBoxes(catcher).empty());
        EXPECT_EQ(Form1->Label16->Caption(), row.label);

        Press(Form1->Button2);
        // k is a whole number and reads the same in every locale, so the box can only be about t1,
        // written with the other separator.
        Calculate("1", row.rejected, "2");
        ASSERT_EQ(QtBoxes(catcher).size(), 1u);
        EXPECT_EQ(QtBoxes(catcher)[0].text,
                  QString::fromUtf8("'" + std::string(row.rejected) + "' is not a valid floating point value."));
    }
}

TEST_F(CommandsTest, SpacesAroundANumberAreAcceptedAndTheValueIsExact)
{
    Calculate("  1 ", " 1,5", "1,5   ");
    // The padded texts give t1 + t2 = 3, the same digits as 1 and 2 without spaces.
    EXPECT_EQ(AxisLabels(), (std::vector<std::string>{"8,33333333333333", "16,6666666666667", "25", "33,3333333333333"}));
    // 1E-400 reads as 0: a flat curve, k = 0, with nothing to report.
    Automation::BoxCatcher catcher;
    Press(Form1->Button2);
    Calculate("1E-400", "5", "5");
    EXPECT_TRUE(QtBoxes(catcher).empty());
    // 1E-400 is below the smallest double, and it becomes zero without an error, unlike 1E400,
    // which is reported as an overflow.
    EXPECT_EQ(CurvePointAt(100).U, 0.0);
}

TEST_F(CommandsTest, TheExitButtonClosesTheWindow)
{
    Press(Form1->Button3);
    EXPECT_FALSE(QtWidget(Form1)->isVisible());
}

} // namespace
