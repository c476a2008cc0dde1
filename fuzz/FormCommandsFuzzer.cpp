// The window's commands in any order: the real TForm1 on Qt's offscreen platform, fresh for each
// input, driven as a person would: texts typed into the boxes that take typing, clicks on the
// three buttons, a new decimal separator, a change of the locale announced. The input is a
// sequence of actions, one byte each, some followed by their operand:
//
//   byte & 7   action                      byte >> 3 picks
//   0          set a box's text, UTF-8     the box (mod 3); then a length byte and the bytes
//   1          set a box's text, UTF-16    the box (mod 3); then a length byte and that many
//                                          code units, little-endian: lone surrogates too
//   2, 7       click "Рассчет"
//   3          click "Очистить"
//   4          click "Выход"; the window closes, and a new one is created as at start
//   5          a new decimal separator     one of Separators
//   6          a new locale, announced     one of Locales
//
// After every action: nothing crashed; CurveCounter is 0, 1 or 2; the t1 and t2 boxes are
// locked after any calculation until a clear; a clear leaves the empty grid, three empty open
// boxes and four axis values of one space each; the separator is the one last chosen. A
// calculation shows at most one error box, whose text is one of the known messages with its
// final "."; where a box's text is no number, the message quotes the first such box, as an
// independent recogniser of the grammar (Grammar.h) decides; and where the failure comes
// before the calculation, the axis values and the chart are as they were.

#include "fuzz/Grammar.h"

#include "chart/Chart.h"
#include "platform/controls/qt/QtControls.h"
#include "platform/numeric/Conversions.h"
#include "platform/numeric/Utf8.h"
#include "tools/session/MainWindow.h"
#include "ui/MainWindow.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLocale>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// A finding: what is wrong, then the end of the run as a crash, which libFuzzer keeps.
[[noreturn]] void Fail(const std::string& what)
{
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

void Check(bool holds, const char* what)
{
    if (!holds)
        Fail(what);
}

// Written out here rather than taken from the exception classes, so that a changed message is
// a finding.
constexpr std::string_view OverflowMessage = "Floating point overflow.";
constexpr std::string_view ZeroDivideMessage = "Floating point division by zero.";
constexpr std::string_view InvalidOpMessage = "Invalid floating point operation.";

std::string ConversionMessage(std::string_view text)
{
    return "'" + std::string(text) + "' is not a valid floating point value.";
}

constexpr std::array<char32_t, 3> Separators{U',', U'.', U'\u066B'};

struct LocaleChoice {
    QLocale locale;
    char32_t separator;  // its decimal symbol, one code point
};

// The Arabic of Egypt writes the Arabic decimal separator, two bytes in UTF-8.
const std::array<LocaleChoice, 5>& Locales()
{
    static const std::array<LocaleChoice, 5> locales{{
        {QLocale::c(), U'.'},
        {QLocale(QLocale::Russian, QLocale::Russia), U','},
        {QLocale(QLocale::German, QLocale::Germany), U','},
        {QLocale(QLocale::English, QLocale::UnitedStates), U'.'},
        {QLocale(QLocale::Arabic, QLocale::Egypt), U'\u066B'},
    }};
    return locales;
}

// The application lets no note on the fonts through: every warning is a finding.
void OnQtWarning(std::string_view message) { Fail("Qt warned: " + std::string(message)); }

// The toolkit for the whole run, started as the program starts it.
struct Session {
    Automation::Session toolkit{"operator-reliability-fuzz-form-commands", OnQtWarning};
    QLocale startLocale;
    TRaster emptyGrid{ChartWidth, ChartHeight};
    std::optional<std::string> reported;  // what the last error box stood for

    Session()
    {
        TCanvas canvas(emptyGrid);
        DrawGrid(canvas);
        toolkit.Application().OnReport = [this](const Exception& error) { reported = error.Message(); };
        for (const LocaleChoice& choice : Locales()) {
            if (SeparatorFromLocaleSymbol(choice.locale.decimalPoint().toStdString()) != choice.separator)
                Fail("the table of locales is wrong for " + choice.locale.name().toStdString());
        }
    }
};

Session* session = nullptr;

// The input, read front to back; past its end every byte reads as zero.
class Reader {
public:
    Reader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    bool AtEnd() const { return m_position >= m_size; }
    std::uint8_t Byte() { return m_position < m_size ? m_data[m_position++] : 0; }
    std::string Bytes(std::size_t count)
    {
        const std::size_t taken = std::min(count, m_size - std::min(m_position, m_size));
        std::string bytes(reinterpret_cast<const char*>(m_data) + m_position, taken);
        m_position += taken;
        return bytes;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

// What the window must show, as the actions so far leave it.
struct Expected {
    bool locked = false;  // t1 and t2, from a calculation until a clear
    int counter = 0;
    char32_t separator = U'.';
};

void ReturnToLoop() { Automation::ProcessEvents(); }

void NewWindow(Expected& expected)
{
    OpenMainWindow();
    expected.locked = false;
    expected.counter = 0;
    expected.separator = DecimalSeparator();
}

TEdit* Box(int index)
{
    TEdit* const boxes[] = {Form1->Edit1, Form1->Edit2, Form1->Edit3};
    return boxes[index % 3];
}

std::vector<std::uint8_t> Pixels()
{
    const TRaster& raster = Form1->Image1->Canvas().Raster();
    return {raster.Bits(), raster.Bits() + raster.BytesPerLine() * raster.Height()};
}

std::array<std::string, 4> AxisValues()
{
    return {Form1->Label16->Caption(), Form1->Label17->Caption(), Form1->Label18->Caption(),
            Form1->Label19->Caption()};
}

bool ShowsEmptyGrid()
{
    const TRaster& shown = Form1->Image1->Canvas().Raster();
    return std::memcmp(shown.Bits(), session->emptyGrid.Bits(),
                       static_cast<std::size_t>(shown.BytesPerLine() * shown.Height())) == 0;
}

// Where a calculation must stop before computing anything, the message it must show; nothing
// when all three texts are numbers, or when a text lies so close to a limit that the
// extended-precision rounding decides.
struct ReadFailure {
    bool known = false;        // the grammar decides how the reading ends
    std::string message;       // empty: the three texts read as numbers
};

ReadFailure ExpectedReadFailure(const std::array<std::string, 3>& texts, char32_t separator)
{
    const std::string separatorText = Utf8::Encode(separator);
    for (const std::string& text : texts) {
        const unsigned outcomes = Grammar::Expect(text, separatorText).outcomes;
        if (outcomes == Grammar::ConvertError)
            return {true, ConversionMessage(text)};
        if (outcomes == Grammar::Overflow)
            return {true, std::string(OverflowMessage)};
        if (outcomes != Grammar::Value)
            return {};
    }
    return {true, {}};
}

void Calculate(Expected& expected)
{
    const std::array<std::string, 3> texts{Form1->Edit1->Text(), Form1->Edit2->Text(), Form1->Edit3->Text()};
    const ReadFailure failure = ExpectedReadFailure(texts, expected.separator);
    const std::array<std::string, 4> axisBefore = AxisValues();
    const std::vector<std::uint8_t> pixelsBefore = Pixels();

    session->reported.reset();
    std::vector<Automation::ShownBox> boxes;
    {
        Automation::BoxCatcher catcher;
        Automation::Click(*Form1->Button1);
        ReturnToLoop();
        boxes = catcher.Boxes();
    }

    constexpr std::array<TColor, 3> colours{clBlack, clGreen, clRed};
    Check(Form1->Image1->Canvas().Pen().Color() == colours[static_cast<std::size_t>(expected.counter)],
          "the curve's colour is not the next of black, green and red");
    expected.counter = (expected.counter + 1) % 3;
    expected.locked = true;

    Check(boxes.size() <= 1, "one calculation showed more than one error box");
    Check(boxes.size() == (session->reported ? 1u : 0u), "an error box without a failure, or a failure without one");
    const std::string shown = boxes.empty() ? std::string() : boxes[0].text;
    if (failure.known && !failure.message.empty()) {
        if (shown != failure.message)
            Fail("reading the boxes must fail with \"" + failure.message + "\", the box says \"" + shown + "\"");
    } else if (!boxes.empty()) {
        if (failure.known && shown.starts_with('\''))
            Fail("three numbers, and yet a conversion error: \"" + shown + "\"");
        const bool quotesABox = !failure.known && (shown == ConversionMessage(texts[0]) ||
                                                   shown == ConversionMessage(texts[1]) ||
                                                   shown == ConversionMessage(texts[2]));
        if (shown != OverflowMessage && shown != ZeroDivideMessage && shown != InvalidOpMessage && !quotesABox)
            Fail("an error box with an unknown message: \"" + shown + "\"");
    }
    // A failure before the calculation, or its division by zero, leaves the axis values and the
    // chart as they were.
    if ((failure.known && !failure.message.empty()) || shown == ZeroDivideMessage) {
        Check(AxisValues() == axisBefore, "a failed reading changed the axis values");
        Check(Pixels() == pixelsBefore, "a failed reading changed the chart");
    }
}

void Clear(Expected& expected)
{
    Automation::BoxCatcher catcher;
    Automation::Click(*Form1->Button2);
    ReturnToLoop();
    Check(catcher.Boxes().empty(), "the clear command showed an error box");
    expected.locked = false;
    expected.counter = 0;
    for (TEdit* box : {Form1->Edit1, Form1->Edit2, Form1->Edit3})
        Check(box->Text().empty(), "a box is not empty after a clear");
    Check(AxisValues() == std::array<std::string, 4>{" ", " ", " ", " "}, "an axis value is not one space after a clear");
    Check(ShowsEmptyGrid(), "the chart is not the empty grid after a clear");
    Check(Form1->Image1->Canvas().Pen().Color() == clBlack, "the pen is not black after a clear");
}

void Exit(Expected& expected)
{
    Automation::BoxCatcher catcher;
    Automation::Click(*Form1->Button3);
    ReturnToLoop();
    Check(catcher.Boxes().empty(), "the exit command showed an error box");
    Check(!Form1->Visible(), "the exit command left the window open");
    NewWindow(expected);
    Check(ShowsEmptyGrid(), "a new window does not show the empty grid");
    for (TEdit* box : {Form1->Edit1, Form1->Edit2, Form1->Edit3})
        Check(box->Text().empty(), "a box of a new window is not empty");
}

// Typing into a locked box is what nobody can do: the action is skipped, as the driver refuses.
void SetText(Reader& input, int box, bool utf16)
{
    TEdit* const edit = Box(box);
    const std::size_t length = input.Byte();
    if (utf16) {
        const std::string bytes = input.Bytes(2 * length);
        std::u16string units;
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
            units.push_back(static_cast<char16_t>(static_cast<std::uint8_t>(bytes[i]) |
                                                  static_cast<std::uint8_t>(bytes[i + 1]) << 8));
        if (edit->Enabled())
            QtWidget(edit)->setText(QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size())));
    } else {
        const std::string text = input.Bytes(length);
        if (edit->Enabled())
            edit->SetText(text);
    }
    ReturnToLoop();
}

void CheckState(const Expected& expected)
{
    Check(Form1 != nullptr && Form1->Visible(), "the window is gone");
    Check(CurveCounter >= 0 && CurveCounter <= 2, "CurveCounter left 0 ... 2");
    Check(CurveCounter == expected.counter, "CurveCounter does not count the calculations modulo 3");
    Check(Form1->Edit1->Enabled(), "the k box is locked");
    Check(Form1->Edit2->Enabled() == !expected.locked && Form1->Edit3->Enabled() == !expected.locked,
          expected.locked ? "t1 or t2 is open after a calculation, before a clear" : "t1 or t2 is locked without a calculation");
    Check(DecimalSeparator() == expected.separator, "the decimal separator is not the one last chosen");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    session = new Session;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Each input starts where the program starts, so that a finding replays on its own.
    QLocale::setDefault(session->startLocale);
    Expected expected;
    NewWindow(expected);
    CheckState(expected);

    Reader input(data, size);
    while (!input.AtEnd()) {
        const std::uint8_t action = input.Byte();
        const int choice = action >> 3;
        switch (action & 7) {
        case 0: SetText(input, choice, false); break;
        case 1: SetText(input, choice, true); break;
        case 2:
        case 7: Calculate(expected); break;
        case 3: Clear(expected); break;
        case 4: Exit(expected); break;
        case 5:
            expected.separator = Separators[static_cast<std::size_t>(choice) % Separators.size()];
            SetDecimalSeparator(expected.separator);
            break;
        case 6: {
            const LocaleChoice& locale = Locales()[static_cast<std::size_t>(choice) % Locales().size()];
            QLocale::setDefault(locale.locale);
            QEvent change(QEvent::LocaleChange);
            QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
            expected.separator = locale.separator;
            break;
        }
        }
        CheckState(expected);
    }
    return 0;
}
