// What every backend shares of the forms and the application object: building a form from its
// description, what every control takes from its row, the Tab cycle and the focus at start,
// the main form's closing ending the loop, the form list and the error report. The toolkit's
// part of each class is in platform/controls/<toolkit>/.

#include "platform/controls/Forms.h"

#include "platform/controls/ErrorReport.h"

#include <algorithm>
#include <utility>

TApplication* Application = nullptr;

namespace {

std::unique_ptr<TControl> CreateControl(TForm& form, const TControlDescription& row)
{
    switch (row.kind) {
    case TControlKind::Label: return std::make_unique<TLabel>(form, row);
    case TControlKind::Edit: return std::make_unique<TEdit>(form, row);
    case TControlKind::Button: return std::make_unique<TButton>(form, row);
    case TControlKind::Image: return std::make_unique<TImage>(form, row);
    case TControlKind::Bevel: return std::make_unique<TBevel>(form, row);
    }
    assert(false && "a control kind without a constructor");
    return nullptr;
}

} // namespace

// --- TControl -------------------------------------------------------------------------------

TControl::TControl(std::string_view name, NativePointer native)
    : m_name(name)
    , m_native(std::move(native))
{
}

TControl::~TControl() = default;

// --- TImage ---------------------------------------------------------------------------------

TImage::TImage(TForm& owner, const TControlDescription& row)
    : TPictureRaster(row.bounds)
    , TControl(row.name, CreateNative(owner, row, *this))
{
    // Connected last, when the canvas and the toolkit's part that Invalidate works on both exist.
    m_canvas.SetOnChange([this] { Invalidate(); });
}

TImage::~TImage() = default;

// --- TForm ----------------------------------------------------------------------------------

TForm::TForm(const TFormDescription& description)
    : m_native(CreateNative(*this, description))
{
    std::vector<std::pair<int, TControl*>> tabStops;
    for (const TControlDescription& row : description.controls) {
        m_controls.push_back(CreateControl(*this, row));
        TControl& control = *m_controls.back();
        control.SetToolkitName(row.name);
        if (!row.options.accessibleName.empty())
            control.SetAccessibleName(row.options.accessibleName);
        if (row.tabOrder == NoTabStop)
            control.RefuseTabFocus();
        else
            tabStops.emplace_back(row.tabOrder, &control);
        m_onClick.emplace_back(row.onClick);
    }

    for (std::size_t i = 0; i < description.controls.size(); ++i) {
        const TControlOptions& options = description.controls[i].options;
        TControl& control = *m_controls[i];
        if (!options.focusControl.empty()) {
            auto* prompt = dynamic_cast<TLabel*>(&control);
            auto* named = FindControl<TControl>(options.focusControl);
            assert(prompt != nullptr && named != nullptr);
            SetFocusControl(*prompt, *named);
        }
        if (!options.describedBy.empty()) {
            const auto* explanation = FindControl<TLabel>(options.describedBy);
            assert(explanation != nullptr);
            control.SetDescription(explanation->Caption());
        } else if (!options.accessibleDescription.empty()) {
            control.SetDescription(options.accessibleDescription);
        }
        if (!options.hint.empty())
            control.SetHint(options.hint);
    }

    // Not the ranges algorithms: Emscripten's C++ library has neither of the two used here.
    std::stable_sort(tabStops.begin(), tabStops.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& stop : tabStops)
        m_tabCycle.push_back(stop.second);
    SetTabOrder(m_tabCycle);
    // On a form not shown yet, the control gets it once the window is active.
    if (TControl* first = FirstInTabCycle())
        first->SetFocus();
}

TForm::~TForm() = default;

void TForm::Close()
{
    HideWindow();
    if (Application != nullptr && Application->MainForm() == this)
        Application->Terminate();
}

void TForm::SelectNext(const TControl* from, bool forward)
{
    const auto count = static_cast<std::ptrdiff_t>(m_tabCycle.size());
    if (count == 0)
        return;
    const auto found = std::find(m_tabCycle.begin(), m_tabCycle.end(), from);
    // From outside the cycle, Tab starts at its first control and Shift+Tab at its last.
    std::ptrdiff_t at = found != m_tabCycle.end() ? found - m_tabCycle.begin() : (forward ? -1 : count);
    for (std::ptrdiff_t step = 0; step < count; ++step) {
        at = ((forward ? at + 1 : at - 1) % count + count) % count;
        TControl* next = m_tabCycle[static_cast<std::size_t>(at)];
        const auto* box = dynamic_cast<const TEdit*>(next);
        if (box != nullptr && !box->Enabled())
            continue;
        next->SetFocus();
        return;
    }
}

TControl* TForm::ActiveControl() const
{
    for (const auto& control : m_controls)
        if (control->Focused())
            return control.get();
    return nullptr;
}

// --- TApplication ---------------------------------------------------------------------------

TApplication::TApplication(int argc, char** argv)
    : m_native(CreateNative(argc, argv))
{
    assert(Application == nullptr);
    m_title = ApplicationTitle(ExecutablePath());
    ReadLocaleDecimalSeparator();
    // Published last, with the title and the separator already set; until then CallHandler has no
    // application to report to.
    Application = this;
}

TApplication::~TApplication()
{
    // The forms go before the toolkit that shows them.
    m_forms.clear();
    // Released here rather than with the other members, so that Application still points to this
    // object while the toolkit shuts down.
    m_native.reset();
    Application = nullptr;
}

void TApplication::Run()
{
    if (!m_mainForm)
        return;
    m_mainForm->Show();
    m_running = true;
    RunEventLoop();
    // Terminate has already cleared the flag if it ended the loop. After any other return, a flag
    // left set would let a later Terminate try to quit a loop that is no longer running.
    m_running = false;
}

void TApplication::Terminate()
{
    // Outside Run this does nothing, and a second call during the same run does nothing either,
    // since the first clears the flag before it asks the loop to quit.
    if (!m_running)
        return;
    m_running = false;
    QuitEventLoop();
}

void TApplication::AddForm(std::unique_ptr<TForm> form)
{
    // Once RemoveForm has cleared the main form, the next form added takes the role; one already
    // in the list is never promoted.
    if (!m_mainForm)
        m_mainForm = form.get();
    m_forms.push_back(std::move(form));
}

void TApplication::RemoveForm(TForm* form)
{
    if (m_mainForm == form)
        m_mainForm = nullptr;
    // Out of the list before it is destroyed, so that nothing its destruction sets off finds it.
    const auto owned = std::find_if(m_forms.begin(), m_forms.end(), [form](const std::unique_ptr<TForm>& f) { return f.get() == form; });
    // A null form, as DestroyForm passes for a reference already reset, matches no entry and ends
    // here.
    if (owned == m_forms.end())
        return;
    std::unique_ptr<TForm> leaving = std::move(*owned);
    m_forms.erase(owned);
}

void TApplication::HandleException(const Exception& error)
{
    // The cast also matches classes derived from EAbort, so those stay silent too. The filter is
    // only here: ShowException called directly shows an EAbort like any other failure.
    if (dynamic_cast<const EAbort*>(&error))
        return;
    ShowException(error);
}

void TApplication::ShowException(const Exception& error)
{
    if (OnReport)
        OnReport(error);
    ShowErrorBox(ErrorText(error));
}

void CallHandler(const TNotifyEvent& handler) noexcept
{
    // A copy: the handler may replace the one it runs from.
    const TNotifyEvent running = handler;
    // A button without a handler is ordinary. Calling an empty function would throw
    // std::bad_function_call, which the catch below does not take, and noexcept would then end the
    // program.
    if (!running)
        return;
    try {
        running();
    } catch (const Exception& error) {
        assert(Application != nullptr);
        Application->HandleException(error);
    }
}
