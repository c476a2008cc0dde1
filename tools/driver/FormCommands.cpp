#include "tools/driver/Commands.h"
#include "tools/driver/Ppm.h"
#include "tools/driver/Protocol.h"

#include "tools/session/MainWindow.h"
#include "chart/Chart.h"
#include "ui/MainWindow.h"
#include "ui/MainWindowLayout.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

namespace Driver {

namespace {

void PrintWarning(std::string_view message)
{
    std::fprintf(stderr, "%.*s\n", static_cast<int>(message.size()), message.data());
}

// The toolkit, as the program starts it, and the failure that the last box stood for.
struct FormSession {
    Automation::Session toolkit{"operator-reliability-driver", PrintWarning};

    struct Failure {
        std::string className;
        std::string message;
    };
    std::optional<Failure> reported;
    // How the save and print dialogs are answered, once a script has said.
    std::unique_ptr<Automation::SaveDialogAnswer> saveAnswer;
    std::unique_ptr<Automation::PrintDialogAnswer> printAnswer;

    FormSession()
    {
        toolkit.Application().OnReport = [this](const Exception& error) {
            reported = Failure{error.ClassName(), error.Message()};
        };
    }
};

std::unique_ptr<FormSession> session;

// What the event loop would do before the next input: paints, deferred deletions.
void ReturnToLoop() { Automation::ProcessEvents(); }

TForm1& TheForm()
{
    if (Form1 == nullptr)
        throw UsageError("no window: start one with form");
    return *Form1;
}

template <typename Control>
Control& Named(std::string_view name)
{
    Control* control = TheForm().FindControl<Control>(name);
    if (control == nullptr)
        throw UsageError("no such control: " + Escape(name));
    return *control;
}

void Form(std::string_view arguments, std::ostream& out)
{
    ExpectNoArguments("form", arguments);
    if (!session)
        session = std::make_unique<FormSession>();
    OpenMainWindow();
    out << "ok\n";
}

void Set(std::string_view arguments, std::ostream& out)
{
    const std::size_t space = arguments.find(' ');
    if (space == std::string_view::npos)
        throw UsageError("set needs a box and its text");
    TEdit& edit = Named<TEdit>(arguments.substr(0, space));
    if (!edit.Enabled())
        throw UsageError(std::string(arguments.substr(0, space)) + " is disabled: nobody can type there");
    edit.SetText(Unescape(arguments.substr(space + 1)));
    ReturnToLoop();
    out << "ok\n";
}

// Does what a person does, then answers what the person saw: each error box ("box
// caption|text") and each save dialog ("dialog <the name it offered>"), then the failure the
// last box stood for, or "ok".
void AsPerson(const std::function<void()>& action, std::ostream& out)
{
    session->reported.reset();
    const std::size_t offeredBefore = session->saveAnswer ? session->saveAnswer->Offered().size() : 0;
    Automation::BoxCatcher catcher;
    action();
    ReturnToLoop();

    for (const Automation::ShownBox& box : catcher.Boxes())
        out << "box " << Escape(box.caption) << '|' << Escape(box.text) << '\n';
    if (session->saveAnswer) {
        const std::vector<std::string>& offered = session->saveAnswer->Offered();
        for (std::size_t i = offeredBefore; i < offered.size(); ++i)
            out << "dialog " << Escape(offered[i]) << '\n';
    }
    if (session->reported) {
        out << "error " << session->reported->className << ' ' << Escape(session->reported->message) << '\n';
        return;
    }
    // The exit button closes the window, which ends the program; here it ends the window.
    if (Form1 != nullptr && !Form1->Visible()) {
        Application->DestroyForm(Form1);
        ReturnToLoop();
    }
    out << "ok\n";
}

void Click(std::string_view arguments, std::ostream& out)
{
    const auto name = SplitWords(arguments, 1)[0];
    TButton& button = Named<TButton>(name);
    AsPerson([&button] { Automation::Click(button); }, out);
}

// "Tab", "Shift+Tab", "Enter", "Space", "Escape", "Decimal" (the keypad's), the arrows "Left"
// and "Right", "Home", "End", "PageUp", "PageDown", or a letter with Ctrl, Shift or both before
// it: "Ctrl+Shift+C", "Ctrl+S".
Automation::Keystroke ParseKeystroke(std::string_view keys)
{
    Automation::Keystroke keystroke{Automation::Key::Letter};
    for (;;) {
        if (keys.starts_with("Ctrl+")) {
            keystroke.control = true;
            keys.remove_prefix(5);
        } else if (keys.starts_with("Shift+")) {
            keystroke.shift = true;
            keys.remove_prefix(6);
        } else {
            break;
        }
    }
    constexpr std::array<std::pair<std::string_view, Automation::Key>, 11> named{{
        {"Tab", Automation::Key::Tab},
        {"Enter", Automation::Key::Enter},
        {"Space", Automation::Key::Space},
        {"Escape", Automation::Key::Escape},
        {"Decimal", Automation::Key::KeypadDecimal},
        {"Left", Automation::Key::Left},
        {"Right", Automation::Key::Right},
        {"Home", Automation::Key::Home},
        {"End", Automation::Key::End},
        {"PageUp", Automation::Key::PageUp},
        {"PageDown", Automation::Key::PageDown},
    }};
    for (const auto& [name, key] : named) {
        if (keys == name) {
            keystroke.key = key;
            return keystroke;
        }
    }
    if (keys.size() == 1 && keys[0] >= 'A' && keys[0] <= 'Z') {
        keystroke.letter = keys[0];
        return keystroke;
    }
    throw UsageError("no such key: " + Escape(keys));
}

void Key(std::string_view arguments, std::ostream& out)
{
    const Automation::Keystroke keystroke = ParseKeystroke(SplitWords(arguments, 1)[0]);
    TForm1& form = TheForm();
    AsPerson([&form, keystroke] { Automation::Press(form, keystroke); }, out);
}

void Get(std::string_view arguments, std::ostream& out)
{
    const auto name = SplitWords(arguments, 1)[0];
    TForm1& form = TheForm();
    std::string text;
    if (const auto* label = form.FindControl<TLabel>(name))
        text = label->Caption();
    else if (const auto* edit = form.FindControl<TEdit>(name))
        text = edit->Text();
    else if (const auto* button = form.FindControl<TButton>(name))
        text = button->Caption();
    else
        throw UsageError("no label, box or button named " + Escape(name));
    out << "ok " << Escape(text) << '\n';
}

void State(std::string_view arguments, std::ostream& out)
{
    ExpectNoArguments("state", arguments);
    TForm1& form = TheForm();
    char pen[7];
    std::snprintf(pen, sizeof pen, "%06X", form.Image1->Canvas().Pen().Color() & 0xFFFFFFu);
    out << "ok edit2=" << (form.Edit2->Enabled() ? 1 : 0) << " edit3=" << (form.Edit3->Enabled() ? 1 : 0)
        << " counter=" << CurveCounter << " pen=" << pen << '\n';
}

void FormRaster(std::string_view arguments, std::ostream& out)
{
    // Its words first, as every command reads them before it looks for the window: in one call
    // the compiler picks the order, and Clang's would answer that there is no window.
    const std::string path = PathArgument("form-raster", arguments);
    WritePpm(TheForm().Image1->Canvas().Raster(), path);
    out << "ok\n";
}

// Without a name, which control has the focus; with one, the focus put there, as a person's
// click into a box does.
void Focus(std::string_view arguments, std::ostream& out)
{
    if (!arguments.empty()) {
        Named<TControl>(SplitWords(arguments, 1)[0]).SetFocus();
        ReturnToLoop();
        out << "ok\n";
        return;
    }
    const TControl* focused = TheForm().ActiveControl();
    out << "ok " << (focused != nullptr ? focused->Name() : std::string("none")) << '\n';
}

void Hint(std::string_view arguments, std::ostream& out)
{
    const std::string hint = Named<TControl>(SplitWords(arguments, 1)[0]).Hint();
    out << "ok " << Escape(hint) << '\n';
}

void Accessible(std::string_view arguments, std::ostream& out)
{
    const Automation::AccessibleView view = Automation::Accessible(Named<TControl>(SplitWords(arguments, 1)[0]));
    if (!view.announced) {
        out << "ok hidden\n";
        return;
    }
    out << "ok " << Escape(view.name) << '|' << Escape(view.description);
    if (!view.value.empty())
        out << '|' << Escape(view.value);
    out << '\n';
}

// A pixel coordinate of the raster: decimal digits, the whole word, below `limit`.
int Coordinate(std::string_view word, int limit)
{
    int value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || word[0] == '-' || error != std::errc() || end != word.data() + word.size() || value >= limit)
        throw UsageError("point X Y: X 0 ... " + std::to_string(ChartWidth - 1) + " and Y 0 ... " + std::to_string(ChartHeight - 1) +
                         " of the chart's raster, or none; not " + Escape(word));
    return value;
}

// The pointer over pixel (X, Y) of the chart's raster, as a mouse moving there; "none" moves it
// off the chart.
void Point(std::string_view arguments, std::ostream& out)
{
    std::optional<TPoint> at;
    if (arguments != "none") {
        const auto words = SplitWords(arguments, 2);
        at = TPoint{Coordinate(words[0], ChartWidth), Coordinate(words[1], ChartHeight)};
    }
    TImage& chart = *TheForm().Image1;
    AsPerson([&chart, at] { Automation::MovePointer(chart, at); }, out);
}

// What the readout shows, its lines joined by "|".
void Readout(std::string_view arguments, std::ostream& out)
{
    ExpectNoArguments("readout", arguments);
    const std::string text = Automation::ReadoutText(*TheForm().Image1);
    if (text.empty()) {
        out << "ok\n";
        return;
    }
    out << "ok ";
    std::string_view rest = text;
    for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
        out << Escape(rest.substr(0, end)) << '|';
        rest.remove_prefix(end + 1);
    }
    out << Escape(rest) << '\n';
}

void Extent(std::string_view arguments, std::ostream& out)
{
    const auto name = SplitWords(arguments, 1)[0];
    const TControl& control = Named<TControl>(name);
    if (dynamic_cast<const TLabel*>(&control) == nullptr && dynamic_cast<const TButton*>(&control) == nullptr)
        throw UsageError("extent measures a label or a button, not " + Escape(name));
    const Automation::TextExtent extent = Automation::MeasureText(control);
    out << "ok " << extent.width << ' ' << extent.height << ' ' << extent.neededWidth << ' ' << extent.neededHeight << '\n';
}

void Clipboard(std::string_view arguments, std::ostream& out)
{
    ExpectNoArguments("clipboard", arguments);
    TheForm();  // the clipboard is the toolkit's, which the window starts
    const std::string text = Automation::ClipboardText();
    out << "ok " << Escape(text) << '\n';
}

// The clipboard as another program leaves it, so that a script can tell what a command copied.
void PutClipboard(std::string_view arguments, std::ostream& out)
{
    TheForm();
    SetClipboardText(Unescape(arguments));
    ReturnToLoop();
    out << "ok\n";
}

void SaveAnswer(std::string_view arguments, std::ostream& out)
{
    TheForm();
    // A file dialog resolves a bare name against the folder it shows, which is the user's; the
    // script means its own working folder.
    const std::string path = Unescape(arguments);
    session->saveAnswer = std::make_unique<Automation::SaveDialogAnswer>(
        path.empty() ? path : std::filesystem::absolute(std::filesystem::path(path)).string());
    out << "ok\n";
}

void PrintAnswer(std::string_view arguments, std::ostream& out)
{
    TheForm();
    const std::string path = Unescape(arguments);
    session->printAnswer.reset();
    session->printAnswer = std::make_unique<Automation::PrintDialogAnswer>(
        path.empty() ? path : std::filesystem::absolute(std::filesystem::path(path)).string());
    out << "ok\n";
}

// FNV-1a, 64 bits, of bytes fed to it in turn.
class Fnv1a {
public:
    void Add(std::uint8_t byte) noexcept
    {
        m_hash ^= byte;
        m_hash *= 0x100000001b3u;
    }
    std::string Text() const
    {
        char text[17];
        std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(m_hash));
        return text;
    }

private:
    std::uint64_t m_hash = 0xcbf29ce484222325u;
};

// FNV-1a of the pixels' red, green and blue bytes, row by row from the top: equal pictures give
// equal digests on every backend.
std::string Digest(const TRaster& raster)
{
    Fnv1a hash;
    for (int y = 0; y < raster.Height(); ++y) {
        for (int x = 0; x < raster.Width(); ++x) {
            const TColor pixel = raster.Pixel(x, y);
            for (const int shift : {16, 8, 0})
                hash.Add(static_cast<std::uint8_t>((pixel >> shift) & 0xFFu));
        }
    }
    return std::to_string(raster.Width()) + ' ' + std::to_string(raster.Height()) + ' ' + hash.Text();
}

// FNV-1a of a file's bytes, so that every runner can tell what was saved.
void FileDigest(std::string_view arguments, std::ostream& out)
{
    const std::string path = PathArgument("file-digest", arguments);
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw UsageError("no file to read at " + Escape(path));
    Fnv1a hash;
    for (std::istreambuf_iterator<char> byte(file), end; byte != end; ++byte)
        hash.Add(static_cast<std::uint8_t>(*byte));
    out << "ok " << hash.Text() << '\n';
}

void RasterDigest(std::string_view arguments, std::ostream& out)
{
    ExpectNoArguments("raster-digest", arguments);
    const std::string digest = Digest(TheForm().Image1->Canvas().Raster());
    out << "ok " << digest << '\n';
}

// What the screen shows where the control stands, every control above it painted, in device pixels.
void Screen(std::string_view arguments, std::ostream& out)
{
    const TControl& control = Named<TControl>(SplitWords(arguments, 1)[0]);
    const std::string digest = Digest(TheForm().Snapshot(control.Bounds()));
    out << "ok " << digest << '\n';
}

// The size in a PNG file's header, as any reader of the format finds it.
void PngSize(std::string_view arguments, std::ostream& out)
{
    const std::string path = PathArgument("png-size", arguments);
    std::ifstream file(path, std::ios::binary);
    std::array<unsigned char, 24> head{};
    file.read(reinterpret_cast<char*>(head.data()), head.size());
    constexpr std::array<unsigned char, 16> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    if (!file || !std::equal(signature.begin(), signature.end(), head.begin()))
        throw UsageError("not a PNG file: " + Escape(path));
    const auto word = [&head](std::size_t at) {
        return std::uint32_t{head[at]} << 24 | std::uint32_t{head[at + 1]} << 16 | std::uint32_t{head[at + 2]} << 8 | head[at + 3];
    };
    out << "ok " << word(16) << ' ' << word(20) << '\n';
}

// A JSON string: quotes, backslashes and control characters escaped, the rest as UTF-8.
std::string Json(std::string_view text)
{
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[7];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

// The window's layout as the program has it, for tools that check another edition against it:
// one line of JSON, the form's properties and every row in order, each option only where set.
void Layout(std::string_view arguments, std::ostream& out)
{
    ExpectNoArguments("layout", arguments);
    constexpr std::array<std::string_view, 5> kinds{"Label", "Edit", "Button", "Image", "Bevel"};
    const TFormDescription& form = MainWindowLayout;
    std::ostringstream json;
    json << "{\"form\":{\"caption\":" << Json(form.caption) << ",\"left\":" << form.left << ",\"top\":" << form.top
        << ",\"clientWidth\":" << form.clientWidth << ",\"clientHeight\":" << form.clientHeight
        << ",\"fontFamily\":" << Json(form.fontFamily) << ",\"fontPixelSize\":" << form.fontPixelSize << "},\"rows\":[";
    for (std::size_t i = 0; i < form.controls.size(); ++i) {
        const TControlDescription& row = form.controls[i];
        const TControlOptions& o = row.options;
        json << (i == 0 ? "" : ",") << "{\"kind\":\"" << kinds[static_cast<std::size_t>(row.kind)] << "\",\"name\":" << Json(row.name)
            << ",\"text\":" << Json(row.text) << ",\"bounds\":{\"left\":" << row.bounds.left << ",\"top\":" << row.bounds.top
            << ",\"width\":" << row.bounds.width << ",\"height\":" << row.bounds.height << "},\"options\":{";
        const char* separator = "";
        const auto flag = [&](const char* name, bool set) {
            if (set) {
                json << separator << '"' << name << "\":true";
                separator = ",";
            }
        };
        const auto text = [&](const char* name, std::string_view value) {
            if (!value.empty()) {
                json << separator << '"' << name << "\":" << Json(value);
                separator = ",";
            }
        };
        flag("bold", o.bold);
        flag("wordWrap", o.wordWrap);
        flag("transparent", o.transparent);
        flag("lowered", o.lowered);
        flag("selectable", o.selectable);
        text("focusControl", o.focusControl);
        text("accessibleName", o.accessibleName);
        text("accessibleDescription", o.accessibleDescription);
        text("describedBy", o.describedBy);
        flag("decorative", o.decorative);
        text("hint", o.hint);
        json << "},\"tabOrder\":" << row.tabOrder << ",\"onClick\":" << Json(row.onClick) << '}';
    }
    json << "],\"count\":" << form.controls.size() << '}';
    out << "ok " << Escape(json.str()) << '\n';
}

constexpr Command commands[] = {
    {"form", Form},
    {"set", Set},
    {"click", Click},
    {"key", Key},
    {"get", Get},
    {"state", State},
    {"form-raster", FormRaster},
    {"focus", Focus},
    {"hint", Hint},
    {"accessible", Accessible},
    {"extent", Extent},
    {"clipboard", Clipboard},
    {"put-clipboard", PutClipboard},
    {"save-answer", SaveAnswer},
    {"raster-digest", RasterDigest},
    {"screen", Screen},
    {"png-size", PngSize},
    {"layout", Layout},
    {"point", Point},
    {"readout", Readout},
    {"print-answer", PrintAnswer},
    {"file-digest", FileDigest},
};

} // namespace

std::span<const Command> FormCommands() { return commands; }

void EndFormSession() noexcept
{
    if (Form1 != nullptr)
        Application->DestroyForm(Form1);
    session.reset();
}

} // namespace Driver
