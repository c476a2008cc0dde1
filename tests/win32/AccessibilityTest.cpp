// What a screen reader is told of the Windows window, in the running program under Wine.
//
// The program tells it through the system's annotation service (oleacc's Dynamic Annotation):
// each property it sets on a control's window replaces what the system's accessible object of
// that window says. Wine 8's service takes nothing (SetHwndPropStr, SetHwndProp and the rest
// answer E_NOTIMPL), and its accessible objects consult no annotation, so what is annotated cannot
// be read back through AccessibleObjectFromWindow under Wine. The test therefore stands a
// recording service in for the system's, registered in this process for the service's class
// before any window exists (RecordAnnotations), and reads what the program annotated from it:
// the store a screen reader's objects would consult on Windows. What Wine's own accessible
// objects do say (the locked boxes unavailable, their values) is read back through them.

#include "tests/win32/WindowTest.h"

#include "platform/numeric/Conversions.h"
#include "tests/support/ScopedSeparator.h"
#include "ui/MainWindowLayout.h"

#include <initguid.h>
#include <oleacc.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

namespace {

// Every property set on a window, as the system's service keeps them: by window, object, child
// and property, until cleared.
class RecordingAnnotations final : public IAccPropServices, public IClassFactory {
public:
    struct Key {
        HWND window;
        DWORD object;
        DWORD child;
        GUID property;
        friend bool operator<(const Key& a, const Key& b)
        {
            return std::tie(a.window, a.object, a.child) < std::tie(b.window, b.object, b.child)
                   || (std::tie(a.window, a.object, a.child) == std::tie(b.window, b.object, b.child)
                       && std::memcmp(&a.property, &b.property, sizeof(GUID)) < 0);
        }
    };
    struct Value {
        std::wstring text;
        long number = 0;
        bool isText = false;
    };

    std::optional<std::string> Text(HWND window, const MSAAPROPID& property) const
    {
        const auto found = m_values.find({window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property});
        if (found == m_values.end() || !found->second.isText)
            return std::nullopt;
        return FromWide(found->second.text);
    }
    std::optional<long> Number(HWND window, const MSAAPROPID& property) const
    {
        const auto found = m_values.find({window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property});
        if (found == m_values.end() || found->second.isText)
            return std::nullopt;
        return found->second.number;
    }
    // Whether anything at all is kept for the window, of any object.
    bool AnythingFor(HWND window) const
    {
        for (const auto& [key, value] : m_values)
            if (key.window == window)
                return true;
        return false;
    }
    // Set on another object than the window's client area, which holds the controls' properties.
    int Misplaced() const noexcept { return m_misplaced; }

    // IUnknown: one object for the life of the process, never freed.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** object) override
    {
        if (IsEqualIID(id, IID_IUnknown) || IsEqualIID(id, IID_IAccPropServices))
            *object = static_cast<IAccPropServices*>(this);
        else if (IsEqualIID(id, IID_IClassFactory))
            *object = static_cast<IClassFactory*>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // IClassFactory: what CoCreateInstance of the service's class gets in this process.
    HRESULT STDMETHODCALLTYPE CreateInstance(IUnknown* outer, REFIID id, void** object) override
    {
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        return QueryInterface(id, object);
    }
    HRESULT STDMETHODCALLTYPE LockServer(BOOL) override { return S_OK; }

    // IAccPropServices: the window-based entries the program may use, recorded.
    HRESULT STDMETHODCALLTYPE SetHwndProp(HWND window, DWORD object, DWORD child, MSAAPROPID property, VARIANT value) override
    {
        if (value.vt != VT_I4)
            return E_INVALIDARG;
        Record(window, object, child, property, {{}, value.lVal, false});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE SetHwndPropStr(HWND window, DWORD object, DWORD child, MSAAPROPID property, LPCWSTR text) override
    {
        Record(window, object, child, property, {text, 0, true});
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE ClearHwndProps(HWND window, DWORD object, DWORD child, const MSAAPROPID* properties, int count) override
    {
        for (int i = 0; i < count; ++i)
            m_values.erase({window, object, child, properties[i]});
        return S_OK;
    }
    // The rest of the service, which the program has no use for.
    HRESULT STDMETHODCALLTYPE SetPropValue(const BYTE*, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetPropServer(const BYTE*, DWORD, const MSAAPROPID*, int, IAccPropServer*, AnnoScope) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ClearProps(const BYTE*, DWORD, const MSAAPROPID*, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetHwndPropServer(HWND, DWORD, DWORD, const MSAAPROPID*, int, IAccPropServer*, AnnoScope) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ComposeHwndIdentityString(HWND, DWORD, DWORD, BYTE**, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DecomposeHwndIdentityString(const BYTE*, DWORD, HWND*, DWORD*, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetHmenuProp(HMENU, DWORD, MSAAPROPID, VARIANT) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetHmenuPropStr(HMENU, DWORD, MSAAPROPID, LPCWSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE SetHmenuPropServer(HMENU, DWORD, const MSAAPROPID*, int, IAccPropServer*, AnnoScope) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ClearHmenuProps(HMENU, DWORD, const MSAAPROPID*, int) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE ComposeHmenuIdentityString(HMENU, DWORD, BYTE**, DWORD*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE DecomposeHmenuIdentityString(const BYTE*, DWORD, HMENU*, DWORD*) override { return E_NOTIMPL; }

private:
    void Record(HWND window, DWORD object, DWORD child, const MSAAPROPID& property, Value value)
    {
        if (object != static_cast<DWORD>(OBJID_CLIENT) || child != CHILDID_SELF)
            ++m_misplaced;
        m_values[{window, object, child, property}] = std::move(value);
    }

    std::map<Key, Value> m_values;
    int m_misplaced = 0;
};

RecordingAnnotations recorded;

class AccessibilityTest : public Win32WindowTest {
protected:
    void SetUp() override
    {
        Win32WindowTest::SetUp();
        // After the window has read the locale's separator, as the program does at start.
        m_comma.emplace(U',');
    }

    std::optional<ScopedSeparator> m_comma;
};

// Each prompt names its box and each explanation describes it, as the layout's rows say; every
// row's own name and description are told as they stand.
TEST_F(AccessibilityTest, EachBoxIsNamedByItsPromptAndDescribedByTheLegendsExplanation)
{
    struct Box {
        const char* name;
        const char* prompt;
        const char* explanation;
    };
    const Box boxes[] = {
        {"Edit1", "k=", "Коэффициент квалификации оператора"},
        {"Edit2", "t1=", "Время, необходимое для внесения управляющего изменения"},
        {"Edit3", "t2=", "Время реакции человека"},
    };
    for (const Box& box : boxes) {
        SCOPED_TRACE(box.name);
        EXPECT_EQ(recorded.Text(Window(box.name), PROPID_ACC_NAME), box.prompt);
        EXPECT_EQ(recorded.Text(Window(box.name), PROPID_ACC_DESCRIPTION), box.explanation);
    }
    for (const TControlDescription& row : MainWindowLayout.controls) {
        SCOPED_TRACE(std::string(row.name));
        if (!row.options.focusControl.empty()) {
            EXPECT_EQ(recorded.Text(Window(row.options.focusControl), PROPID_ACC_NAME), std::string(row.text));
        }
        if (!row.options.accessibleName.empty()) {
            EXPECT_EQ(recorded.Text(Window(row.name), PROPID_ACC_NAME), std::string(row.options.accessibleName));
        }
        if (!row.options.accessibleDescription.empty()) {
            EXPECT_EQ(recorded.Text(Window(row.name), PROPID_ACC_DESCRIPTION), std::string(row.options.accessibleDescription));
        }
    }
    // A button says what its caption says: nothing is put over the system's own name.
    EXPECT_EQ(recorded.Text(Window("Button1"), PROPID_ACC_NAME), std::nullopt);
    EXPECT_EQ(recorded.Misplaced(), 0);
}

// The chart is a graphic, named, and described by the curves drawn; a screen reader that has
// read it hears when the description changes.
TEST_F(AccessibilityTest, TheChartIsAGraphicNamedAndDescribedByTheCurvesDrawn)
{
    HWND chart = Window("Image1");
    EXPECT_EQ(recorded.Number(chart, PROPID_ACC_ROLE), ROLE_SYSTEM_GRAPHIC);
    EXPECT_EQ(recorded.Text(chart, PROPID_ACC_NAME), "График вероятности безошибочного управления");
    EXPECT_EQ(recorded.Text(chart, PROPID_ACC_DESCRIPTION), "Сетка без кривых. Значения в точках: Ctrl+G, затем стрелки.");

    static int changes = 0;
    changes = 0;
    static HWND watched = nullptr;
    watched = chart;
    HWINEVENTHOOK hook = SetWinEventHook(
        EVENT_OBJECT_DESCRIPTIONCHANGE, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr,
        [](HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
            if (window == watched && object == OBJID_CLIENT && child == CHILDID_SELF)
                ++changes;
        },
        GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);

    Calculate("2");
    Pump(100);
    EXPECT_EQ(recorded.Text(chart, PROPID_ACC_DESCRIPTION),
              "Кривых: 1; t1 = 5; t2 = 5. Чёрная: k = 2. Под осью t/(t1 + t2): 2,5; 5; 7,5; 10. "
              "Значения в точках: Ctrl+G, затем стрелки.");
    EXPECT_EQ(recorded.Text(chart, PROPID_ACC_DESCRIPTION), Form1->Image1->Description());
    EXPECT_GE(changes, 1) << "the change announced";

    Automation::Click(*Form1->Button2);
    Pump(100);
    EXPECT_EQ(recorded.Text(chart, PROPID_ACC_DESCRIPTION), "Сетка без кривых. Значения в точках: Ctrl+G, затем стрелки.");
    EXPECT_GE(changes, 2);
    UnhookWinEvent(hook);
}

// While it shows, the readout is the chart's value: read out when the keys move it or the focus
// brings it, found when asked after the pointer moved it, gone with it. Its box, which says the
// same, is passed over.
TEST_F(AccessibilityTest, TheReadoutIsTheChartsValueReadOutWhenTheKeysMoveIt)
{
    HWND chart = Window("Image1");
    static int changes = 0;
    changes = 0;
    static HWND watched = nullptr;
    watched = chart;
    HWINEVENTHOOK hook = SetWinEventHook(
        EVENT_OBJECT_VALUECHANGE, EVENT_OBJECT_VALUECHANGE, nullptr,
        [](HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD, DWORD) {
            if (window == watched && object == OBJID_CLIENT && child == CHILDID_SELF)
                ++changes;
        },
        GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    Calculate("2");
    const auto value = [chart] { return recorded.Text(chart, PROPID_ACC_VALUE).value_or("(none)"); };
    const std::string point40 = "t = 40; t/(t1 + t2) = 4\nчёрная (k = 2): U = 0,997521247823334";
    const std::string point41 = "t = 41; t/(t1 + t2) = 4,1\nчёрная (k = 2): U = 0,997970569363704";
    struct Step {
        const char* what;
        std::function<void()> act;
        std::string value;
        int changes;
    };
    const Step steps[] = {
        {"the pointer over t = 40", [] { Automation::MovePointer(*Form1->Image1, TPoint{160, 100}); }, point40, 0},
        {"the pointer off the chart", [] { Automation::MovePointer(*Form1->Image1, std::nullopt); }, "(none)", 0},
        {"Ctrl+G from k", [] {
             Form1->Edit1->SetFocus();
             Automation::Press(*Form1, {Automation::Key::Letter, 'G', true, false});
         }, point40, 1},
        {"Right", [] { Automation::Press(*Form1, {Automation::Key::Right}); }, point41, 2},
        {"Escape", [] { Automation::Press(*Form1, {Automation::Key::Escape}); }, "(none)", 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        Pump(50);
        EXPECT_EQ(value(), step.value);
        EXPECT_EQ(changes, step.changes);
        if (step.value != "(none)") {
            HWND box = FindWindowExW(Win32Window(Form1), nullptr, L"TReadoutBox", nullptr);
            EXPECT_EQ(recorded.Number(box, PROPID_ACC_STATE), STATE_SYSTEM_INVISIBLE) << "the box read out as well";
        }
    }
    UnhookWinEvent(hook);
}

// A screen reader passes over the fraction bar, and over the axis values while they are blank;
// every other label is read.
TEST_F(AccessibilityTest, TheFractionBarAndBlankAxisValuesAreNotAnnounced)
{
    auto hidden = [](HWND label) { return recorded.Number(label, PROPID_ACC_STATE) == STATE_SYSTEM_INVISIBLE; };
    const std::string_view values[] = {"Label16", "Label17", "Label18", "Label19"};
    for (const TControlDescription& row : MainWindowLayout.controls) {
        if (row.kind != TControlKind::Label)
            continue;
        const bool blank = std::string_view(row.text).find_first_not_of(' ') == std::string_view::npos;
        EXPECT_EQ(hidden(Window(row.name)), row.options.decorative || blank) << row.name;
    }
    EXPECT_TRUE(hidden(Window("Label31"))) << "the fraction bar";

    Calculate("2");
    for (std::string_view value : values)
        EXPECT_FALSE(hidden(Window(value))) << value << " shows a value";
    EXPECT_TRUE(hidden(Window("Label31")));

    Automation::Click(*Form1->Button2);
    for (std::string_view value : values)
        EXPECT_TRUE(hidden(Window(value))) << value << " is blank again";
}

// Nothing stays in the service for windows that are gone: another window may get their handles.
TEST_F(AccessibilityTest, NothingStaysAnnotatedForAWindowThatIsGone)
{
    // The readout shown: the chart's value and its box are annotated too.
    Calculate("2");
    Automation::MovePointer(*Form1->Image1, TPoint{160, 100});
    std::vector<HWND> windows;
    for (const auto& control : Form1->Controls())
        windows.push_back(Win32Window(control.get()));
    windows.push_back(FindWindowExW(Win32Window(Form1), nullptr, L"TReadoutBox", nullptr));
    ASSERT_TRUE(recorded.AnythingFor(Window("Edit1")));
    ASSERT_TRUE(recorded.Text(Window("Image1"), PROPID_ACC_VALUE).has_value());
    ASSERT_TRUE(recorded.AnythingFor(windows.back()));
    Application->DestroyForm(Form1);
    for (HWND window : windows)
        EXPECT_FALSE(recorded.AnythingFor(window));
}

// What Wine's own accessible objects tell of the boxes, read back through the system: a box is
// editable text holding what was typed, and a locked box, however readably it is painted, is
// unavailable and takes no focus.
TEST_F(AccessibilityTest, TheSystemsObjectsTellTheLockedBoxesAsUnavailable)
{
    Calculate("2");
    struct Row {
        const char* name;
        bool unavailable;
        const char* value;
    };
    for (const Row& row : {Row{"Edit1", false, "2"}, Row{"Edit2", true, "5"}, Row{"Edit3", true, "5"}}) {
        SCOPED_TRACE(row.name);
        IAccessible* object = nullptr;
        ASSERT_EQ(AccessibleObjectFromWindow(Window(row.name), static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                             reinterpret_cast<void**>(&object)),
                  S_OK);
        VARIANT self{};
        self.vt = VT_I4;
        self.lVal = CHILDID_SELF;
        VARIANT role{};
        ASSERT_EQ(object->get_accRole(self, &role), S_OK);
        EXPECT_EQ(role.lVal, ROLE_SYSTEM_TEXT);
        VARIANT state{};
        ASSERT_EQ(object->get_accState(self, &state), S_OK);
        EXPECT_EQ((state.lVal & STATE_SYSTEM_UNAVAILABLE) != 0, row.unavailable);
        EXPECT_EQ((state.lVal & STATE_SYSTEM_FOCUSABLE) != 0, !row.unavailable);
        BSTR value = nullptr;
        ASSERT_EQ(object->get_accValue(self, &value), S_OK);
        EXPECT_EQ(FromWide(value != nullptr ? value : L""), row.value);
        SysFreeString(value);
        object->Release();
    }
}

} // namespace

bool RecordAnnotations()
{
    DWORD cookie = 0;
    const HRESULT registered = CoRegisterClassObject(CLSID_AccPropServices, static_cast<IClassFactory*>(&recorded),
                                                     CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie);
    if (FAILED(registered))
        std::fprintf(stderr, "the recording annotation service was not registered: 0x%08lx\n",
                     static_cast<unsigned long>(registered));
    return SUCCEEDED(registered);
}
