// The dialogs a person answers, answered without one: the error box closed with OK, the Save As
// dialog given a path or cancelled, and its question whether to replace a file answered yes; the
// print dialog answered in its place, by printing to a file. The others are each found by a hook
// of the thread's window procedures the moment its dialog procedure has filled it in, inside the
// dialog's own modal loop, and answered with posted messages, as the mouse and the keyboard would.

#include "platform/controls/Automation.h"
#include "platform/controls/win32/Native.h"
#include "platform/controls/win32/Text.h"
#include "platform/controls/win32/Win32Controls.h"

#include <commdlg.h>
#include <dlgs.h>

#include <algorithm>
#include <array>

namespace Automation {

namespace {

std::wstring ClassName(HWND window)
{
    std::array<wchar_t, 64> name{};
    const int length = GetClassNameW(window, name.data(), static_cast<int>(name.size()));
    return std::wstring(name.data(), static_cast<std::size_t>(std::max(length, 0)));
}

bool IsDialog(HWND window) { return window != nullptr && ClassName(window) == L"#32770"; }

// The message box's static text; its control has the identifier -1 in the system's template.
constexpr int MessageTextId = 0xFFFF;

bool IsMessageBox(HWND dialog) { return GetDlgItem(dialog, MessageTextId) != nullptr; }

// A question a dialog asks of its own (the file dialog's "replace it?") belongs to that dialog,
// not to the application's error report.
bool AskedByADialog(HWND box) { return IsDialog(GetWindow(box, GW_OWNER)); }

// The box where a file's name is typed: an edit box in the older dialog, a combo box's in the
// newer one.
HWND FileNameBox(HWND dialog)
{
    if (HWND edit = GetDlgItem(dialog, edt1))
        return edit;
    return GetDlgItem(dialog, cmb13);
}

void PressButton(HWND dialog, int button)
{
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, button)));
}

// The answerers of one kind alive now, the latest in charge (a script may set up the next before
// the last has gone), and one hook of the thread for all of them while any lives.
template <typename Answerer>
class Living {
public:
    static void Add(Answerer* answerer)
    {
        if (answerers.empty())
            hook = SetWindowsHookExW(WH_CALLWNDPROCRET, &Answerer::Returned, nullptr, GetCurrentThreadId());
        answerers.push_back(answerer);
    }
    static void Remove(Answerer* answerer)
    {
        std::erase(answerers, answerer);
        if (answerers.empty() && hook != nullptr) {
            UnhookWindowsHookEx(hook);
            hook = nullptr;
        }
    }
    static Answerer* Current() { return answerers.empty() ? nullptr : answerers.back(); }

private:
    static inline std::vector<Answerer*> answerers;
    static inline HHOOK hook = nullptr;
};

// Every hook below calls this one's successor.
template <typename OnDialog>
LRESULT OnInitDialog(int code, WPARAM wParam, LPARAM lParam, OnDialog onDialog)
{
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lParam);
    if (code == HC_ACTION && call->message == WM_INITDIALOG && IsDialog(call->hwnd))
        onDialog(call->hwnd);
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

} // namespace

// --- The error box --------------------------------------------------------------------------

struct BoxCatcher::Native {
    explicit Native(BoxCatcher& owner)
        : catcher(owner)
    {
        Living<Native>::Add(this);
    }

    ~Native() { Living<Native>::Remove(this); }

    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    static LRESULT CALLBACK Returned(int code, WPARAM wParam, LPARAM lParam) noexcept
    {
        return OnInitDialog(code, wParam, lParam, [](HWND dialog) {
            Native* current = Living<Native>::Current();
            if (current == nullptr || std::ranges::find(current->seen, dialog) != current->seen.end())
                return;
            if (IsMessageBox(dialog) && !AskedByADialog(dialog))
                current->Record(dialog);
            else if (FileNameBox(dialog) != nullptr && !SaveDialogAnswered())
                // A file dialog nobody said how to answer: cancelled, rather than waited on forever.
                PressButton(dialog, IDCANCEL);
        });
    }

    void Record(HWND box)
    {
        seen.push_back(box);
        Win32ShownBox shown{};
        shown.caption = FromWide(ReadWindowText(box));
        shown.windowClass = FromWide(ClassName(box));
        GetWindowRect(box, &shown.frame);
        GetClientRect(box, &shown.client);
        MapWindowPoints(box, HWND_DESKTOP, reinterpret_cast<POINT*>(&shown.client), 2);
        if (HWND text = GetDlgItem(box, MessageTextId)) {
            shown.text = FromWide(ReadWindowText(text));
            GetWindowRect(text, &shown.textFrame);
        }
        shown.owner = GetWindow(box, GW_OWNER);
        HWND form = ::Application != nullptr && ::Application->MainForm() != nullptr
                        ? ::Application->MainForm()->GetNative().window
                        : shown.owner;
        shown.ownerDisabled = form != nullptr && !IsWindowEnabled(form);
        HICON stop = LoadIconW(nullptr, MAKEINTRESOURCEW(32513));  // IDI_HAND, shared
        HWND ok = nullptr;
        for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
            const std::wstring name = ClassName(child);
            const auto style = static_cast<DWORD>(GetWindowLongPtrW(child, GWL_STYLE));
            if (name == L"Static" || name == L"STATIC") {
                if ((style & SS_TYPEMASK) == SS_ICON
                    && reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) == stop)
                    shown.stopIcon = true;
            } else if ((name == L"Button" || name == L"BUTTON") && (style & WS_VISIBLE) != 0) {
                shown.buttons.push_back(GetDlgCtrlID(child));
                RECT button;
                GetWindowRect(child, &button);
                shown.buttonFrames.push_back(button);
                if (GetDlgCtrlID(child) == IDOK)
                    ok = child;
            }
        }
        shownBoxes.push_back(shown);
        catcher.Record().push_back({shown.caption, shown.text});
        if (ok != nullptr)
            PostMessageW(ok, BM_CLICK, 0, 0);
        else
            PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
    }

    // Whether a save dialog answer lives now (SaveDialogAnswer below).
    static bool SaveDialogAnswered();

    BoxCatcher& catcher;
    std::vector<HWND> seen;
    std::vector<Win32ShownBox> shownBoxes;
};

BoxCatcher::BoxCatcher()
    : m_native(std::make_unique<Native>(*this))
{
}

BoxCatcher::~BoxCatcher() = default;

// --- The Save As dialog ---------------------------------------------------------------------

// The dialog is answered once it has settled: the file dialog finishes laying itself out after
// WM_INITDIALOG, with messages of its own, so the answer waits for a timer of its modal loop.
struct SaveDialogAnswer::Native {
    explicit Native(SaveDialogAnswer& owner)
        : answer(owner)
        , path(FullPath(owner.Path()))
    {
        Living<Native>::Add(this);
    }

    ~Native() { Living<Native>::Remove(this); }

    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    static constexpr UINT_PTR Settled = 0x5A7E;
    static constexpr UINT SettleMilliseconds = 50;

    static LRESULT CALLBACK Returned(int code, WPARAM wParam, LPARAM lParam) noexcept
    {
        return OnInitDialog(code, wParam, lParam, [](HWND dialog) {
            if (Living<Native>::Current() == nullptr)
                return;
            if (IsMessageBox(dialog) && AskedByADialog(dialog)) {
                // Whether to replace the file: the person chose it.
                if (GetDlgItem(dialog, IDYES) != nullptr)
                    PressButton(dialog, IDYES);
            } else if (FileNameBox(dialog) != nullptr) {
                SetTimer(dialog, Settled, SettleMilliseconds, Answer);
            }
        });
    }

    static void CALLBACK Answer(HWND dialog, UINT, UINT_PTR timer, DWORD) noexcept
    {
        KillTimer(dialog, timer);
        if (Native* current = Living<Native>::Current())
            current->AnswerDialog(dialog);
    }

    void AnswerDialog(HWND dialog)
    {
        // The name offered, as the dialog shows it in its name box.
        answer.RecordOffered().push_back(FromWide(ReadWindowText(FileNameBox(dialog))));
        if (answer.Path().empty()) {
            PressButton(dialog, IDCANCEL);
            return;
        }
        SetWindowTextW(FileNameBox(dialog), path.c_str());
        PressButton(dialog, IDOK);
    }

    // The path as the program's other file operations take it, relative to the current folder
    // when the answer was given: the dialog makes the folder it shows the current one while it
    // is open.
    static std::wstring FullPath(const std::string& given)
    {
        const std::wstring wide = ToWide(given);
        if (wide.empty())
            return wide;
        std::wstring full(MAX_PATH, L'\0');
        DWORD length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (length >= full.size()) {
            full.resize(length);
            length = GetFullPathNameW(wide.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        }
        if (length == 0 || length >= full.size())
            return wide;
        full.resize(length);
        return full;
    }

    SaveDialogAnswer& answer;
    std::wstring path;  // empty: the dialog is cancelled
};

bool BoxCatcher::Native::SaveDialogAnswered() { return Living<SaveDialogAnswer::Native>::Current() != nullptr; }

SaveDialogAnswer::SaveDialogAnswer(std::string path)
    : m_path(std::move(path))
    , m_native(std::make_unique<Native>(*this))
{
}

SaveDialogAnswer::~SaveDialogAnswer() = default;

// --- The print dialog -----------------------------------------------------------------------

// The backend prints to the file in the dialog's place while a tool answers it.
void AnswerPrintDialogs(const std::string* path)
{
    if (path != nullptr)
        Win32Backend::PrintAnswer() = *path;
    else
        Win32Backend::PrintAnswer().reset();
}

} // namespace Automation

const std::vector<Win32ShownBox>& Win32Boxes(const Automation::BoxCatcher& catcher)
{
    return catcher.GetNative().shownBoxes;
}
