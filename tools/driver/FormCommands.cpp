#include "tools/driver/Commands.h"
#include "tools/driver/Ppm.h"
#include "tools/driver/Protocol.h"

#include "tools/session/MainWindow.h"
#include "ui/MainWindow.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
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

void Click(std::string_view arguments, std::ostream& out)
{
    const auto name = SplitWords(arguments, 1)[0];
    TButton& button = Named<TButton>(name);
    session->reported.reset();
    Automation::BoxCatcher catcher;
    Automation::Click(button);
    ReturnToLoop();

    for (const Automation::ShownBox& box : catcher.Boxes())
        out << "box " << Escape(box.caption) << '|' << Escape(box.text) << '\n';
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
    WritePpm(TheForm().Image1->Canvas().Raster(), PathArgument("form-raster", arguments));
    out << "ok\n";
}

constexpr Command commands[] = {
    {"form", Form}, {"set", Set},     {"click", Click},
    {"get", Get},   {"state", State}, {"form-raster", FormRaster},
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
