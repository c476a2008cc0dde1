// The controls on the Win32 API: each a child window of its form's window.

#include "platform/controls/win32/Native.h"
#include "platform/controls/win32/Text.h"

#include "platform/controls/Readability.h"

#include <commctrl.h>
#include <oleacc.h>

#include <algorithm>

using namespace Win32Backend;

namespace {

// The menus' texts, in the program's language.
constexpr auto CopyCommand = "Копировать";

// Every control's window: a child of the form's, clipped by its later siblings, which stand
// above it, but for transparent ones, which let what lies beneath show through and so are
// painted after it (WS_EX_TRANSPARENT). Created in the row's bounds, put above every control
// before it, in the font the row asks for.
HWND CreateChild(TControl::Native& part, const wchar_t* className, std::wstring_view text, DWORD style,
                 DWORD extendedStyle, const TBounds& bounds, HFONT font)
{
    const TForm::Native& form = part.owner.GetNative();
    const std::wstring caption(text);
    HWND window = CreateWindowExW(extendedStyle, className, caption.c_str(), WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style,
                                  Scaled(bounds.left, form.dpi), Scaled(bounds.top, form.dpi),
                                  Scaled(bounds.width, form.dpi), Scaled(bounds.height, form.dpi), form.window, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr)
        throw Exception("Error creating window");
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&part));
    if (font != nullptr)
        SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    part.window = window;
    return window;
}

std::unique_ptr<TControl::Native> NewPart(TNativeKind kind, TForm& owner)
{
    return std::make_unique<TControl::Native>(kind, owner);
}

std::wstring WindowText(HWND window)
{
    std::wstring text(static_cast<std::size_t>(std::max(GetWindowTextLengthW(window), 0)) + 1, L'\0');
    const int length = GetWindowTextW(window, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return text;
}

HFONT FontOf(const TForm& form, bool bold)
{
    const Fonts& fonts = form.GetNative().fonts;
    return bold ? fonts.bold : fonts.regular;
}

// A label's size for its caption, in its font: the caption's lines, and for a label that does
// not wrap, the width of the longest one, with the overhang that a bold face made from a regular
// one adds at the right, as the system's own measure of a text leaves it out. Spaces count, so
// a caption of spaces has a width like any other; an empty caption is measured as one space, so
// that the label keeps the height of a line.
SIZE MeasureCaption(HFONT font, std::wstring_view caption, bool wordWrap, int wrapWidth)
{
    HDC dc = GetDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, font);
    const std::wstring measured = caption.empty() ? std::wstring(L" ") : std::wstring(caption);
    SIZE size{0, 0};
    if (wordWrap) {
        RECT extent{0, 0, wrapWidth, 0};
        DrawTextW(dc, measured.c_str(), static_cast<int>(measured.size()), &extent,
                  DT_CALCRECT | DT_NOPREFIX | DT_EXPANDTABS | DT_LEFT | DT_WORDBREAK);
        size = {wrapWidth, extent.bottom - extent.top};
    } else {
        TEXTMETRICW metrics{};
        GetTextMetricsW(dc, &metrics);
        int lines = 0;
        for (std::size_t start = 0; start <= measured.size(); ++lines) {
            const std::size_t end = std::min(measured.find(L'\n', start), measured.size());
            SIZE line{0, 0};
            GetTextExtentPoint32W(dc, measured.c_str() + start, static_cast<int>(end - start), &line);
            size.cx = std::max(size.cx, line.cx + metrics.tmOverhang);
            start = end + 1;
        }
        size.cy = lines * metrics.tmHeight;
    }
    SelectObject(dc, previous);
    ReleaseDC(nullptr, dc);
    return size;
}

// The control's rectangle in its form's client area.
RECT RectangleOnForm(const TControl::Native& part)
{
    RECT rectangle;
    GetWindowRect(part.window, &rectangle);
    MapWindowPoints(HWND_DESKTOP, part.owner.GetNative().window, reinterpret_cast<POINT*>(&rectangle), 2);
    return rectangle;
}

// The tooltip shows when the pointer rests over the control, and the tooltip control learns
// where the pointer is from the mouse messages of the window it watches. So each control is
// two tools with the same text: its own window, while that takes the mouse itself, and its
// rectangle on the form, for when the form gets the mouse in its place. A disabled window gets
// no mouse input, the system passes it to the parent, and a label that does not notify lets it
// through the same way: the locked t1 and t2 still show why they are locked.
struct Tools {
    TOOLINFOW own{};
    TOOLINFOW onForm{};
};

Tools ToolsOf(const TControl::Native& part, wchar_t* text)
{
    Tools tools;
    tools.own.cbSize = sizeof tools.own;
    tools.own.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tools.own.hwnd = part.window;
    tools.own.uId = reinterpret_cast<UINT_PTR>(part.window);
    tools.own.lpszText = text;
    tools.onForm.cbSize = sizeof tools.onForm;
    tools.onForm.uFlags = TTF_SUBCLASS;
    tools.onForm.hwnd = part.owner.GetNative().window;
    tools.onForm.uId = reinterpret_cast<UINT_PTR>(part.window);
    tools.onForm.rect = RectangleOnForm(part);
    tools.onForm.lpszText = text;
    return tools;
}

void UpdateTooltip(TControl::Native& part)
{
    TForm::Native& form = part.owner.GetNative();
    if (form.tooltips == nullptr) {
        if (part.hint.empty())
            return;
        form.tooltips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, form.window, nullptr,
                                        GetModuleHandleW(nullptr), nullptr);
        if (form.tooltips == nullptr)
            return;
        // Long hints (the chart's description) break into lines of a readable width.
        constexpr int HintWidth = 400;
        SendMessageW(form.tooltips, TTM_SETMAXTIPWIDTH, 0, Scaled(HintWidth, form.dpi));
    }
    std::wstring text = ToWide(part.hint);
    Tools tools = ToolsOf(part, text.data());
    // Both gone before either comes back: a tooltip control may find a tool of a window's own
    // by the window alone, whichever window the request names.
    for (TOOLINFOW* tool : {&tools.own, &tools.onForm})
        SendMessageW(form.tooltips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(tool));
    if (part.hint.empty())
        return;
    for (TOOLINFOW* tool : {&tools.own, &tools.onForm})
        SendMessageW(form.tooltips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(tool));
}

// After the control changed its size: where the form hears the mouse for it.
void MoveTooltip(TControl::Native& part)
{
    HWND tooltips = part.owner.GetNative().tooltips;
    if (tooltips == nullptr || part.hint.empty())
        return;
    Tools tools = ToolsOf(part, nullptr);
    SendMessageW(tooltips, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tools.onForm));
}

// A caption of nothing but spaces says nothing; neither does an ornament.
bool Blank(std::wstring_view caption) { return caption.find_first_not_of(L" \t\r\n") == std::wstring_view::npos; }

void UpdateAnnounced(TControl::Native& part, std::wstring_view caption)
{
    const bool unannounced = part.decorative || Blank(caption);
    if (unannounced != part.unannounced) {
        part.unannounced = unannounced;
        AnnotateHidden(part, unannounced);
    }
}

// The name a row gives a control that shows no caption of its own.
void NameFromRow(TControl::Native& part, const TControlDescription& row)
{
    if (!row.options.accessibleName.empty())
        Annotate(part, AccessibleText::Name, row.options.accessibleName);
}

void SetLabelCaption(TControl::Native& part, std::string_view caption)
{
    const std::wstring text = ToWide(caption);
    const int wrapWidth = Scaled(part.layoutWidth, part.owner.GetNative().dpi);
    const SIZE size = MeasureCaption(reinterpret_cast<HFONT>(SendMessageW(part.window, WM_GETFONT, 0, 0)), text,
                                     part.wordWrap, wrapWidth);
    RECT before;
    GetWindowRect(part.window, &before);
    // The caption it shows, at its size: nothing would change. Each calculation with t1 and t2
    // locked writes the same four axis values again.
    if (text == WindowText(part.window) && before.right - before.left == size.cx && before.bottom - before.top == size.cy)
        return;
    SetWindowTextW(part.window, text.c_str());
    SetWindowPos(part.window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    MoveTooltip(part);
    UpdateAnnounced(part, text);
    if (part.prompted != nullptr)
        Annotate(part.prompted->GetNative(), AccessibleText::Name, caption);
    // A transparent label paints no background of its own: what lies beneath it is painted
    // again first, or the new caption would stand on the old one.
    if ((GetWindowLongPtrW(part.window, GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0) {
        HWND parent = GetParent(part.window);
        RECT after;
        GetWindowRect(part.window, &after);
        UnionRect(&after, &after, &before);
        MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&after), 2);
        RedrawWindow(parent, &after, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

} // namespace

// --- TControl -------------------------------------------------------------------------------

TControl::TControl(std::string_view name, std::unique_ptr<Native> native)
    : m_name(name)
    , m_native(std::move(native))
{
    m_native->control = this;
}

TControl::~TControl() = default;

TBounds TControl::Bounds() const
{
    RECT rectangle;
    GetWindowRect(m_native->window, &rectangle);
    MapWindowPoints(HWND_DESKTOP, GetParent(m_native->window), reinterpret_cast<POINT*>(&rectangle), 2);
    const int dpi = m_native->owner.GetNative().dpi;
    return {MulDiv(rectangle.left, LayoutDpi, dpi), MulDiv(rectangle.top, LayoutDpi, dpi),
            MulDiv(rectangle.right - rectangle.left, LayoutDpi, dpi), MulDiv(rectangle.bottom - rectangle.top, LayoutDpi, dpi)};
}

bool TControl::Focused() const
{
    const TForm::Native& form = m_native->owner.GetNative();
    if (GetActiveWindow() == form.window && form.window != nullptr)
        return GetFocus() == m_native->window;
    return form.focus == this;
}

void TControl::SetFocus()
{
    TForm::Native& form = m_native->owner.GetNative();
    form.focus = this;
    if (GetActiveWindow() == form.window)
        ::SetFocus(m_native->window);
}

std::string TControl::Hint() const { return m_native->hint; }

void TControl::SetHint(std::string_view hint)
{
    m_native->hint = hint;
    UpdateTooltip(*m_native);
}

std::string TControl::Description() const { return m_native->description; }

void TControl::SetDescription(std::string_view description)
{
    if (description == m_native->description)
        return;
    m_native->description = description;
    Annotate(*m_native, AccessibleText::Description, description);
}

// --- TLabel ---------------------------------------------------------------------------------

namespace {

// Prefix characters shown as typed, "&" included: a caption is plain text.
std::unique_ptr<TControl::Native> NewLabel(TForm& owner, const TControlDescription& row)
{
    auto part = NewPart(TNativeKind::Label, owner);
    part->wordWrap = row.options.wordWrap;
    part->selectable = row.options.selectable;
    part->decorative = row.options.decorative;
    part->layoutWidth = row.bounds.width;
    DWORD style = SS_NOPREFIX | (row.options.wordWrap ? SS_LEFT : SS_LEFTNOWORDWRAP);
    // A selectable label hears its clicks, which give it the focus the copy key needs.
    if (row.options.selectable)
        style |= SS_NOTIFY;
    // Created at the size of its caption, which is measured first.
    HFONT font = FontOf(owner, row.options.bold);
    const std::wstring caption = ToWide(row.text);
    const int dpi = owner.GetNative().dpi;
    const SIZE size = MeasureCaption(font, caption, row.options.wordWrap, Scaled(row.bounds.width, dpi));
    const TBounds bounds{row.bounds.left, row.bounds.top, MulDiv(size.cx, LayoutDpi, dpi), MulDiv(size.cy, LayoutDpi, dpi)};
    CreateChild(*part, L"STATIC", caption, style, row.options.transparent ? WS_EX_TRANSPARENT : 0, bounds, font);
    NameFromRow(*part, row);
    UpdateAnnounced(*part, caption);
    return part;
}

} // namespace

TLabel::TLabel(TForm& owner, const TControlDescription& row)
    : TControl(row.name, NewLabel(owner, row))
{
}

std::string TLabel::Caption() const { return FromWide(WindowText(GetNative().window)); }

void TLabel::SetCaption(std::string_view caption) { SetLabelCaption(GetNative(), caption); }

// --- TEdit ----------------------------------------------------------------------------------

namespace {

// The locked text's colour for the field (Readability.h), between COLORREF's 0x00BBGGRR and the
// raster's 0xRRGGBB.
COLORREF ReadableLockedText(COLORREF field)
{
    const TColor grey = ::ReadableLockedText(TColor{GetRValue(field)} << 16 | TColor{GetGValue(field)} << 8 | GetBValue(field));
    return RGB(grey >> 16, (grey >> 8) & 0xFF, grey & 0xFF);
}

// The colour of the field the box paints its text on: the brush its form gives it, as the box
// itself asks for one when it is disabled.
COLORREF BrushColour(HBRUSH brush)
{
    LOGBRUSH logical{};
    if (brush != nullptr && GetObjectW(brush, sizeof logical, &logical) == sizeof logical && logical.lbStyle == BS_SOLID)
        return logical.lbColor;
    return GetSysColor(COLOR_BTNFACE);
}

// The text as the system's box lays it out: in its font, from where it puts the first character
// (further left when it has scrolled a long text), clipped to its formatting rectangle.
void PaintLockedBox(HWND box, HDC dc)
{
    RECT client;
    GetClientRect(box, &client);
    auto* brush = reinterpret_cast<HBRUSH>(
        SendMessageW(GetParent(box), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(box)));
    if (brush == nullptr)
        brush = GetSysColorBrush(COLOR_BTNFACE);
    FillRect(dc, &client, brush);
    const std::wstring text = WindowText(box);
    if (text.empty())
        return;
    HGDIOBJ previous = SelectObject(dc, reinterpret_cast<HGDIOBJ>(SendMessageW(box, WM_GETFONT, 0, 0)));
    SetTextColor(dc, ReadableLockedText(BrushColour(brush)));
    SetBkMode(dc, TRANSPARENT);
    RECT format = client;
    SendMessageW(box, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const auto first = static_cast<DWORD>(SendMessageW(box, EM_POSFROMCHAR, 0, 0));
    const int x = first == 0xFFFFFFFFu ? format.left : static_cast<short>(LOWORD(first));
    const int y = first == 0xFFFFFFFFu ? format.top : static_cast<short>(HIWORD(first));
    ExtTextOutW(dc, x, y, ETO_CLIPPED, &format, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    SelectObject(dc, previous);
}

// A disabled box draws its text in the system's grey text colour, whatever colours its form
// gives it: under Wine #A6A6A6 on #F5F5F5, 2.3 : 1, too faint to read which t1 and t2 are in use.
// A read-only box could take other colours, but it takes the focus by a click and shows a
// caret, and a screen reader hears it as available. So a locked box stays a disabled window,
// which is what keeps it locked (no focus by click or Tab, no typing, no mouse input, and
// "unavailable" for a screen reader), and only its text is painted here instead: in the field,
// the font and the place the system's box uses, in a grey that reads.
LRESULT CALLBACK EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) noexcept
{
    switch (message) {
    case WM_PAINT:
        if (!IsWindowEnabled(window)) {
            PAINTSTRUCT paint;
            HDC dc = BeginPaint(window, &paint);
            PaintLockedBox(window, dc);
            EndPaint(window, &paint);
            return 0;
        }
        break;
    case WM_PRINTCLIENT:
        // A picture of the window (TForm::Snapshot of a window off the screen) shows it the same.
        if (!IsWindowEnabled(window)) {
            PaintLockedBox(window, reinterpret_cast<HDC>(wParam));
            return 0;
        }
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, EditProcedure, 0);
        break;
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}

std::unique_ptr<TControl::Native> NewEdit(TForm& owner, const TControlDescription& row)
{
    auto part = NewPart(TNativeKind::Edit, owner);
    HWND window = CreateChild(*part, L"EDIT", ToWide(row.text), WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE,
                              row.bounds, FontOf(owner, false));
    SetWindowSubclass(window, EditProcedure, 0, 0);
    NameFromRow(*part, row);
    return part;
}

} // namespace

TEdit::TEdit(TForm& owner, const TControlDescription& row)
    : TControl(row.name, NewEdit(owner, row))
{
}

std::string TEdit::Text() const { return FromWide(WindowText(GetNative().window)); }

void TEdit::SetText(std::string_view text) { SetWindowTextW(GetNative().window, ToWide(text).c_str()); }

bool TEdit::Enabled() const { return IsWindowEnabled(GetNative().window) != FALSE; }

void TEdit::SetEnabled(bool enabled) { EnableWindow(GetNative().window, enabled ? TRUE : FALSE); }

// --- TButton --------------------------------------------------------------------------------

namespace {

// A plain push button, never the default one: Enter presses the button that has the focus
// (PreTranslate), and no other.
std::unique_ptr<TControl::Native> NewButton(TForm& owner, const TControlDescription& row)
{
    auto part = NewPart(TNativeKind::Button, owner);
    CreateChild(*part, L"BUTTON", ToWide(row.text), WS_TABSTOP | BS_PUSHBUTTON, 0, row.bounds, FontOf(owner, false));
    NameFromRow(*part, row);
    return part;
}

} // namespace

TButton::TButton(TForm& owner, const TControlDescription& row)
    : TControl(row.name, NewButton(owner, row))
{
}

std::string TButton::Caption() const { return FromWide(WindowText(GetNative().window)); }

void TButton::SetCaption(std::string_view caption) { SetWindowTextW(GetNative().window, ToWide(caption).c_str()); }

// --- TImage ---------------------------------------------------------------------------------

namespace {

std::unique_ptr<TControl::Native> NewImage(TForm& owner, const TControlDescription& row)
{
    auto part = NewPart(TNativeKind::Image, owner);
    CreateChild(*part, PictureClass, L"", 0, 0, row.bounds, nullptr);
    // Not the system's plain client area of a window of our own: a picture.
    AnnotateRole(*part, ROLE_SYSTEM_GRAPHIC);
    NameFromRow(*part, row);
    return part;
}

} // namespace

TImage::TImage(TForm& owner, const TControlDescription& row)
    : TControl(row.name, NewImage(owner, row))
    , m_raster(row.bounds.width, row.bounds.height)
    , m_canvas(m_raster)
{
    m_canvas.SetOnChange([this] {
        Native& part = GetNative();
        if (!part.paintPending) {
            part.paintPending = true;
            InvalidateRect(part.window, nullptr, FALSE);
        }
    });
}

TImage::~TImage() = default;

void TImage::AddMenuCommand(std::string_view caption, std::optional<TShortCut> shortCut, TNotifyEvent onExecute)
{
    std::string text(caption);
    // A menu shows what follows a tab as the command's short cut; the short cut itself is the
    // form's (TForm::AddShortCut).
    if (shortCut) {
        text += '\t';
        if (shortCut->control)
            text += "Ctrl+";
        if (shortCut->shift)
            text += "Shift+";
        text += shortCut->letter;
    }
    GetNative().menu.push_back({ToWide(text), std::move(onExecute)});
}

// --- TBevel ---------------------------------------------------------------------------------

namespace {

// The system's etched frame, pressed in; standing out, the bump drawn by the form
// (WM_DRAWITEM). Either paints only its frame, and transparent, it lets what lies inside show.
std::unique_ptr<TControl::Native> NewBevel(TForm& owner, const TControlDescription& row)
{
    auto part = NewPart(TNativeKind::Bevel, owner);
    CreateChild(*part, L"STATIC", L"", row.options.lowered ? SS_ETCHEDFRAME : SS_OWNERDRAW, WS_EX_TRANSPARENT, row.bounds,
                nullptr);
    return part;
}

} // namespace

TBevel::TBevel(TForm& owner, const TControlDescription& row)
    : TControl(row.name, NewBevel(owner, row))
{
}

// --- The picture's window and the context menus ---------------------------------------------

namespace Win32Backend {

namespace {

// The raster's words are a 32-bit DIB's pixels as they are: blue, green, red and a byte the
// system ignores, rows from the top (a negative height), no padding.
BITMAPINFO DibInfo(const TRaster& raster)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = raster.Width();
    info.bmiHeader.biHeight = -raster.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

void PaintPicture(TControl::Native& part)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(part.window, &paint);
    part.paintPending = false;
    const TRaster& raster = static_cast<const TImage*>(part.control)->Raster();
    const BITMAPINFO info = DibInfo(raster);
    const int dpi = part.owner.GetNative().dpi;
    if (dpi == LayoutDpi) {
        SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(raster.Width()), static_cast<DWORD>(raster.Height()), 0, 0, 0,
                          static_cast<UINT>(raster.Height()), raster.Words(), &info, DIB_RGB_COLORS);
    } else {
        // Each raster pixel a block of the screen's, never blended with its neighbours.
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, 0, 0, Scaled(raster.Width(), dpi), Scaled(raster.Height(), dpi), 0, 0, raster.Width(),
                      raster.Height(), raster.Words(), &info, DIB_RGB_COLORS, SRCCOPY);
    }
    EndPaint(part.window, &paint);
}

} // namespace

void CopyPictureToClipboard(const TImage& image)
{
    // A copy of the picture for other programs, in the bitmap format every one of them reads:
    // the header, then the rows from the bottom, as a positive height says.
    const TRaster& raster = image.Raster();
    BITMAPINFOHEADER header = DibInfo(raster).bmiHeader;
    header.biHeight = raster.Height();
    const auto rowBytes = static_cast<std::size_t>(raster.BytesPerLine());
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, sizeof header + rowBytes * static_cast<std::size_t>(raster.Height()));
    if (memory == nullptr)
        return;
    auto* bytes = static_cast<std::uint8_t*>(GlobalLock(memory));
    std::copy_n(reinterpret_cast<const std::uint8_t*>(&header), sizeof header, bytes);
    for (int y = 0; y < raster.Height(); ++y)
        std::copy_n(raster.Bits() + static_cast<std::size_t>(y) * rowBytes, rowBytes,
                    bytes + sizeof header + static_cast<std::size_t>(raster.Height() - 1 - y) * rowBytes);
    GlobalUnlock(memory);
    if (!OpenClipboard(image.GetNative().owner.GetNative().window)) {
        GlobalFree(memory);
        return;
    }
    EmptyClipboard();
    if (SetClipboardData(CF_DIB, memory) == nullptr)
        GlobalFree(memory);
    CloseClipboard();
}

void ShowContextMenu(TControl& control, POINT screen)
{
    TControl::Native& part = control.GetNative();
    // From the keyboard (Shift+F10, the menu key) the point is unknown: the control's corner.
    if (screen.x == -1 && screen.y == -1) {
        RECT rectangle;
        GetWindowRect(part.window, &rectangle);
        screen = {rectangle.left, rectangle.top};
    }
    HMENU menu = CreatePopupMenu();
    if (menu == nullptr)
        return;
    constexpr UINT CopyId = 1;
    const std::wstring copy = ToWide(CopyCommand);
    AppendMenuW(menu, MF_STRING, CopyId, copy.c_str());
    for (std::size_t i = 0; i < part.menu.size(); ++i)
        AppendMenuW(menu, MF_STRING, CopyId + 1 + i, part.menu[i].caption.c_str());
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, screen.x,
                                                         screen.y, 0, part.owner.GetNative().window, nullptr));
    DestroyMenu(menu);
    if (chosen == CopyId) {
        if (part.kind == TNativeKind::Image)
            CopyPictureToClipboard(static_cast<const TImage&>(control));
        else if (part.kind == TNativeKind::Label)
            SetClipboardText(static_cast<const TLabel&>(control).Caption());
    } else if (chosen > CopyId && chosen - CopyId - 1 < part.menu.size()) {
        // A copy: the command may change the menu it runs from.
        const TNotifyEvent command = part.menu[chosen - CopyId - 1].onExecute;
        CallHandler(command);
    }
}

LRESULT CALLBACK PictureProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept
{
    auto* part = reinterpret_cast<TControl::Native*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (part == nullptr || part->control == nullptr)
        return DefWindowProcW(window, message, wParam, lParam);
    return Guarded(0, [&]() -> LRESULT {
        switch (message) {
        case WM_PAINT:
            PaintPicture(*part);
            return 0;
        case WM_ERASEBKGND:
            // The raster covers every pixel.
            return 1;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
            // A click gives it the focus, which the copy key needs; never Tab.
            part->control->SetFocus();
            ::SetFocus(window);
            break;
        case WM_CONTEXTMENU:
            ShowContextMenu(*part->control, {static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
            return 0;
        default:
            break;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    });
}

} // namespace Win32Backend
