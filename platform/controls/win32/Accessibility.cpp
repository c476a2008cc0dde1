// What a screen reader hears of the controls beyond what the system's own accessible objects of
// them say. Those objects know a control's class, text and state; they do not know which label
// is a box's prompt (they guess from the window order, which here is the painting order, not the
// reading order), what the legend says of a box, what the picture is, or that a fraction bar is
// an ornament. The system's annotation service (Dynamic Annotation, oleacc) adds that to them:
// a property set on a control's window replaces what its object would give for that property,
// for every program that reads it, and cleared, gives the object's own back.

#include "platform/controls/win32/Native.h"
#include "platform/controls/win32/Text.h"

// The properties' identifiers are defined where oleacc.h is included after initguid.h.
#include <initguid.h>
#include <oleacc.h>

#include <array>

namespace Win32Backend {

namespace {

// One bit of TControl::Native::annotated per property.
enum AnnotatedBit : unsigned {
    NameBit = 1u << 0,
    DescriptionBit = 1u << 1,
    RoleBit = 1u << 2,
    StateBit = 1u << 3,
    ValueBit = 1u << 4,
};

struct Property {
    const MSAAPROPID* id;
    unsigned bit;
};

constexpr std::array<Property, 5> Properties{{
    {&PROPID_ACC_NAME, NameBit},
    {&PROPID_ACC_DESCRIPTION, DescriptionBit},
    {&PROPID_ACC_ROLE, RoleBit},
    {&PROPID_ACC_STATE, StateBit},
    {&PROPID_ACC_VALUE, ValueBit},
}};

// The control's own object: its client area, not the frame around it.
void Set(TControl::Native& part, const Property& property, const VARIANT& value)
{
    IAccPropServices* service = AnnotationService();
    if (service == nullptr || part.window == nullptr)
        return;
    if (SUCCEEDED(service->SetHwndProp(part.window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, *property.id, value)))
        part.annotated |= property.bit;
}

void SetText(TControl::Native& part, const Property& property, std::string_view text)
{
    IAccPropServices* service = AnnotationService();
    if (service == nullptr || part.window == nullptr)
        return;
    const std::wstring wide = ToWide(text);
    if (SUCCEEDED(service->SetHwndPropStr(part.window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, *property.id,
                                          wide.c_str())))
        part.annotated |= property.bit;
}

void Clear(TControl::Native& part, const Property& property)
{
    IAccPropServices* service = AnnotationService();
    if (service == nullptr || part.window == nullptr || (part.annotated & property.bit) == 0)
        return;
    service->ClearHwndProps(part.window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, property.id, 1);
    part.annotated &= ~property.bit;
}

// A screen reader that has read the control already hears that it changed.
void Announce(const TControl::Native& part, DWORD event)
{
    if (part.window != nullptr)
        NotifyWinEvent(event, part.window, OBJID_CLIENT, CHILDID_SELF);
}

} // namespace

IAccPropServices* AnnotationService()
{
    if (::Application == nullptr)
        return nullptr;
    TApplication::Native& application = ::Application->GetNative();
    if (!application.annotationsTried) {
        application.annotationsTried = true;
        void* service = nullptr;
        if (SUCCEEDED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices, &service)))
            application.annotations = static_cast<IAccPropServices*>(service);
    }
    return application.annotations;
}

void Annotate(TControl::Native& part, AccessibleText which, std::string_view text)
{
    const Property& property = which == AccessibleText::Name ? Properties[0] : Properties[1];
    (which == AccessibleText::Name ? part.toldName : part.toldDescription) = text;
    if (text.empty())
        Clear(part, property);
    else
        SetText(part, property, text);
    Announce(part, which == AccessibleText::Name ? EVENT_OBJECT_NAMECHANGE : EVENT_OBJECT_DESCRIPTIONCHANGE);
}

void AnnotateRole(TControl::Native& part, long role)
{
    VARIANT value{};
    value.vt = VT_I4;
    value.lVal = role;
    Set(part, Properties[2], value);
}

// A screen reader hears a value change only where the program says so: the readout follows the
// pointer, and reading out each move would drown what the keys ask for.
void AnnotateValue(TControl::Native& part, std::string_view text, TAnnouncement announcement)
{
    if (text == part.toldValue && announcement == TAnnouncement::Quiet)
        return;
    part.toldValue = text;
    if (text.empty())
        Clear(part, Properties[4]);
    else
        SetText(part, Properties[4], text);
    if (announcement == TAnnouncement::Announce)
        Announce(part, EVENT_OBJECT_VALUECHANGE);
}

// A screen reader passes over an object that says it is invisible, as it does over the parts of a
// window that are not shown.
void AnnotateHidden(TControl::Native& part, bool hidden)
{
    if (hidden) {
        VARIANT value{};
        value.vt = VT_I4;
        value.lVal = STATE_SYSTEM_INVISIBLE;
        Set(part, Properties[3], value);
    } else {
        Clear(part, Properties[3]);
    }
    Announce(part, EVENT_OBJECT_STATECHANGE);
}

void ClearAnnotations(TControl::Native& part) noexcept
{
    if (part.annotated == 0)
        return;
    IAccPropServices* service = AnnotationService();
    if (service == nullptr)
        return;
    std::array<MSAAPROPID, Properties.size()> annotated{};
    int count = 0;
    for (const Property& property : Properties)
        if ((part.annotated & property.bit) != 0)
            annotated[static_cast<std::size_t>(count++)] = *property.id;
    service->ClearHwndProps(part.window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, annotated.data(), count);
    part.annotated = 0;
}

void AnnotateUnread(HWND window)
{
    IAccPropServices* service = AnnotationService();
    if (service == nullptr || window == nullptr)
        return;
    VARIANT value{};
    value.vt = VT_I4;
    value.lVal = STATE_SYSTEM_INVISIBLE;
    service->SetHwndProp(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, PROPID_ACC_STATE, value);
}

void ClearUnread(HWND window) noexcept
{
    IAccPropServices* service = AnnotationService();
    if (service == nullptr || window == nullptr)
        return;
    service->ClearHwndProps(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, &PROPID_ACC_STATE, 1);
}

} // namespace Win32Backend
