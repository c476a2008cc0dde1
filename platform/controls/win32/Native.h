#pragma once

// The Win32 backend: Windows' own controls, cross-built with MinGW-w64 and tested under Wine.
// This header holds its own part of each control, form and application object, the windows
// that show them; internal to the backend (tests and tools reach the system through
// Win32Controls.h).
//
// Every control is one child window of its form's window, created in the order of the rows and
// stacked in that order, the later above. Labels and the bevel are the system's STATIC
// controls, the boxes its EDIT and the buttons its BUTTON controls; the picture is a window of
// our own class that blits the raster. The form's window procedure hears what its children
// report (clicks, colours, menus) and passes it to the control it came from.
//
// What it does of the contract (Backend.md), by file:
//   [x] Application.cpp    COM and the common controls started, the icon and the window classes;
//                          the message loop; the executable's path; the locale's separator,
//                          read again when the settings change
//   [x] Forms.cpp          the window at its monitor's resolution, or the largest quarter below
//                          it that fits (Resolution.cpp, Dpi.cpp), placed again on another
//                          monitor; its window procedure; the Tab cycle and short cuts
//                          (Keyboard.cpp); the picture of what the window shows
//   [x] Controls.cpp       labels, boxes (the keypad's separator, locked text readable:
//                          LockedBox.cpp), buttons, bevels, in the form's font (Fonts.cpp), with
//                          their tooltips (Tooltips.cpp)
//   [x] Ink.cpp            labels sized to all of their caption's ink, a glyph that reaches out
//                          to the left included
//   [x] Picture.cpp        the raster enlarged by whole pixels, its menu, the readout over it, the
//                          pointer, the focus and the keys
//   [x] ErrorBox.cpp       the system's message box, its caption's width kept
//   [x] Clipboard.cpp      text with the system's line ends, and the picture as a bitmap
//   [x] FileDialog.cpp     the system's save dialog, with a choice of formats; a file written
//                          whole or not at all
//   [x] Report.cpp         the report's texts in GDI, and printing through the print dialog (to a
//                          metafile for a tool)
//   [x] Accessibility.cpp  what the system's own accessible objects cannot know, added by its
//                          annotation service: a box's prompt and explanation, the chart's name,
//                          role and value, the labels that are not announced
//   [x] Automation.cpp     the program driven without a person, its windows never shown
//                          (AutomationDialogs.cpp, AutomationViews.cpp)
// What it cannot:
//   [ ] tell a screen reader the language of the error box's words: the system's message box
//       holds one text, so the message is shown joined
// What it declares it can do for the behaviour suite: capabilities.txt.

#include "platform/controls/Forms.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct IAccPropServices;

namespace Win32Backend {

// The window classes of our own.
inline constexpr wchar_t FormClass[] = L"TForm";
inline constexpr wchar_t PictureClass[] = L"TImage";
inline constexpr wchar_t ReadoutBoxClass[] = L"TReadoutBox";

// The layout's coordinates are pixels at 96 per inch; a screen of another resolution gets them
// scaled, as the system would otherwise stretch the whole window into a blur.
inline constexpr int LayoutDpi = 96;

struct MenuCommand {
    std::wstring caption;  // with the short cut after a tab, as menus show it
    TNotifyEvent onExecute;
};

struct ShortCut {
    TShortCut keys;
    TNotifyEvent onExecute;
};

// The form's font, chosen for all its controls at the form's resolution.
struct Fonts {
    HFONT regular = nullptr;
    HFONT bold = nullptr;
};

// What the form's font is chosen for: the layout's family and size, and each text of the form
// as its row lays it out, which the font must show, and at another resolution than the
// layout's, fit (Fonts.cpp).
struct FontRequest {
    struct Text {
        std::wstring text;
        TControlKind kind;
        TBounds bounds;  // the layout's
        bool bold;
        bool wordWrap;
    };
    std::wstring family;
    int pixelSize = 0;
    std::vector<Text> texts;
};
FontRequest RequestFonts(const TFormDescription& description);

// Runs a window procedure's work so that no Exception leaves it: the system's frames are below.
// An Exception goes to the application's report, and the message counts as handled with `failed`.
template <typename Work>
LRESULT Guarded(LRESULT failed, Work work) noexcept
{
    try {
        return work();
    } catch (const Exception& error) {
        if (::Application != nullptr)
            ::Application->HandleException(error);
        return failed;
    }
}

// The screen's pixels for the layout's.
int Scaled(int layoutPixels, int dpi);
RECT Scaled(const TBounds& layout, int dpi);

// A fixed-size window: caption, system menu and minimise box; no maximise box, no sizing border.
inline constexpr DWORD FormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
inline constexpr DWORD FormExtendedStyle = 0;

// The form's window at a resolution (Resolution.cpp): where it opens, on which monitor's
// resolution and laid out at what resolution (the monitor's, or the largest quarter step below it
// at which the window fits the monitor's work area, Placement.h); the outer window's size for
// its client area at one resolution with its frame at another; the form laid out again at a new
// resolution, its fonts and each control's place, size and font (LayOutControl, Controls.cpp).
struct Placement {
    int monitorDpi;
    int dpi;
    RECT frame;
};
Placement PlaceForm(const TForm::Native& form, int layoutLeft, int layoutTop);
// On `monitor` of `monitorDpi`, the outer window's top-left corner wanted at (left, top).
Placement PlaceOnMonitor(const TForm::Native& form, HMONITOR monitor, int monitorDpi, int left, int top);
// The window's rectangle moved the least that keeps it inside the work area of the monitor it
// stands on most.
RECT MovedOntoItsMonitor(HWND window);
SIZE FrameSize(const TForm::Native& form, int dpi, int frameDpi);
// The window resized where its frame is not the one foreseen for its resolution, so that its
// client area is the layout's, scaled: under Wine, which draws every frame at the system's
// resolution whatever the window's.
void KeepClientArea(const TForm::Native& form);
void ChangeResolution(TForm& form, int dpi);
void LayOutControl(TControl::Native& part);

// A control's part (Controls.cpp), and its window, a child of the form's: created where the
// layout puts it, scaled to the form's resolution, above every control before it, in `font`
// (none for the system's).
TControl::NativePointer NewPart(TControlKind kind, TForm& owner);
HWND CreateChild(TControl::Native& part, const wchar_t* className, std::wstring_view text, DWORD style, DWORD extendedStyle,
                 const TBounds& layout, HFONT font);

// The program's module, for the windows and resources it creates.
HINSTANCE Instance();
// An automation session's forms never go on the screen (Automation.cpp).
bool Headless();

// The form a window belongs to (the form's own window or one of its controls), or null.
TForm* FormOf(HWND window);
// The control a child window shows, or null.
TControl* ControlOf(HWND window);

// The form's font at `dpi` (Fonts.cpp).
Fonts ChooseFonts(const FontRequest& request, int dpi);
void DeleteFonts(Fonts& fonts) noexcept;

// The screen's resolution (Dpi.cpp): the system's, a window's (its monitor's, where the system
// keeps one per monitor) and a monitor's; the frame around a client area and the title bars' and
// message boxes' fonts, each at a resolution.
int SystemDpi();
int WindowDpi(HWND window);
int MonitorDpi(HMONITOR monitor);
RECT FrameAround(RECT client, DWORD style, DWORD extendedStyle, int dpi);
bool NonClientMetrics(NONCLIENTMETRICSW& metrics, int dpi);

// The keyboard (Keyboard.cpp). The control gets the focus, and the form remembers it for when
// it is activated again; a box reached by Tab has its text selected.
void FocusControl(TForm& form, TControl& control, bool selectAll);
// The focus of a form that is not active, where the system moves none: the control holds it as
// far as the program can tell (TControl::Focused) until the form is activated, and a picture
// that takes or loses it is told so as the system would tell it.
void RecordFocus(TForm::Native& form, TControl& control);
// A picture told that it took the focus from `other`, or lost it (Picture.cpp).
void TellFocus(TControl::Native& picture, bool entered, HWND other);
// The next control of the Tab cycle that can take the focus, after (or before) `from`.
void MoveFocus(TForm& form, TControl* from, bool backwards);
// Does for a keyboard message what the form does itself before the control sees it: Tab and
// Shift+Tab through the cycle, Enter on a button, the short cuts, the keypad's decimal key and
// the copy key. True when the message is used up.
bool PreTranslate(const MSG& message);
// Dispatches every message waiting now, through PreTranslate; false once WM_QUIT arrives.
bool DispatchWaiting();

// A 32-bit DIB of `width` × `height` pixels, rows from the top, as the header describes it; and
// the picture's raster as such a DIB (Picture.cpp).
BITMAPINFO DibInfo(int width, int height);
BITMAPINFO DibInfo(const TRaster& raster);
// A raster on the clipboard as a DIB, handed over by `owner` (Clipboard.cpp); the picture's copy
// command and key, which copy the program's own picture where it has one (TImage::OnCopy).
void HandPictureToClipboard(HWND owner, const TRaster& raster);
void CopyPictureToClipboard(const TImage& image);

// The system's text for an error code (FileDialog.cpp); and a file written beside its place and
// put there once whole, EFileError where it cannot be.
std::string SystemMessage(DWORD error);
void WriteFileWhole(const std::wstring& path, std::span<const std::uint8_t> contents);

// Where a tool answers the print dialog in a person's place (Automation::PrintDialogAnswer): the
// file the page's metafile is written to, or empty to cancel; nothing while a person answers
// (Report.cpp).
std::optional<std::string>& PrintAnswer();
// The context menu of a picture or a selectable label at a point of the screen, or at its corner
// for one asked from the keyboard (Picture.cpp).
void ShowContextMenu(TControl& control, POINT screen);

// The picture enlarged by whole screen pixels: the raster pixel a pixel of its window shows, and
// the window's pixel in the middle of those that show a raster pixel (Picture.cpp).
TPoint RasterPixel(const TControl::Native& picture, POINT shown);
POINT ShownPixel(const TControl::Native& picture, TPoint raster);

// The readout over the picture (Picture.cpp): its cursor and rings painted over the raster into
// the picture's paint, and its box, a window of the form above every control that the pointer
// passes through, placed again where the readout or the form's resolution changes.
void PaintReadout(const TControl::Native& picture, HDC dc, SIZE shown);
void PlaceReadoutBox(TControl::Native& picture);
LRESULT CALLBACK ReadoutBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

// Long hints (the chart's description) break into lines of a readable width, in the layout's
// pixels.
inline constexpr int HintWidth = 400;

// The control's hint as tools of the form's tooltip control, and where the form hears the mouse
// for it once it has changed its size (Tooltips.cpp).
void UpdateTooltip(TControl::Native& part);
void MoveTooltip(TControl::Native& part);

// A label's size for its caption, and how far its first glyph reaches out to the left of where
// the text starts, which the label's paint moves it in by (Ink.cpp).
struct CaptionSize {
    SIZE size;
    int inset;
};
CaptionSize MeasureCaption(HFONT font, std::wstring_view caption, bool wordWrap, int wrapWidth);
void KeepCaptionWhole(TControl::Native& label);

// A box whose text stays readable while it is disabled, and stands in it at every resolution as
// at 96 (LockedBox.cpp).
void PaintLockedTextReadably(HWND box);
// The rows of a line in the font that the digits' ink covers, from the line's top; and the
// font's metrics.
struct InkRows {
    int top = 0;
    int bottom = -1;
};
InkRows DigitsInk(HFONT font);
TEXTMETRICW Metrics(HFONT font);

LRESULT CALLBACK FormProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
LRESULT CALLBACK PictureProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;

// What a screen reader is told of a control beyond what the system's own accessible object of
// it says, each overriding that object's own (Accessibility.cpp). An empty text gives the
// object's own back. Without the annotation service (no COM, or a system without it) nothing
// is told and nothing fails: the window works the same.
enum class AccessibleText { Name, Description };
void Annotate(TControl::Native& part, AccessibleText which, std::string_view text);
void AnnotateRole(TControl::Native& part, long role);
// A picture's value, its readout's text (empty for none); the change announced where asked.
void AnnotateValue(TControl::Native& part, std::string_view text, TAnnouncement announcement);
// Left out of what a screen reader reads (an ornament, a blank caption), or back in.
void AnnotateHidden(TControl::Native& part, bool hidden);
// Before the control's window goes: nothing of it stays behind in the service, for a window
// that may later get the same handle.
void ClearAnnotations(TControl::Native& part) noexcept;
// A window that is no control, passed over by a screen reader (the readout's box, which says
// what the picture's value says already), and forgotten again before it goes.
void AnnotateUnread(HWND window);
void ClearUnread(HWND window) noexcept;
// The service, created on the first use; null where there is none.
IAccPropServices* AnnotationService();

} // namespace Win32Backend

struct TControl::Native {
    Native(TControlKind shownAs, TForm& form) noexcept : kind(shownAs), owner(form) {}
    ~Native()
    {
        // The control is going: what its windows hear while they go (the focus leaving the
        // picture, the pointer) is no longer told to it.
        control = nullptr;
        if (readoutBox != nullptr) {
            Win32Backend::ClearUnread(readoutBox);
            DestroyWindow(readoutBox);
        }
        if (window != nullptr) {
            Win32Backend::ClearAnnotations(*this);
            DestroyWindow(window);
        }
    }
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    TControlKind kind;
    TForm& owner;
    HWND window = nullptr;
    TControl* control = nullptr;  // the control this is the part of, once it exists

    std::string hint;
    std::string description;

    // The accessible properties annotated, one bit each, to be cleared with the window.
    unsigned annotated = 0;
    // What the program told a screen reader of the control's name and description, whether or
    // not the system took it (empty: the system's own object speaks).
    std::string toldName;
    std::string toldDescription;
    std::string toldValue;

    // Where the layout puts it, in the layout's pixels: scaled again when the resolution changes.
    TBounds layout{};
    bool bold = false;

    // Labels.
    bool wordWrap = false;
    bool selectable = false;
    bool decorative = false;   // never announced; a blank caption is not announced either
    bool unannounced = false;  // left out of what a screen reader reads, for either reason
    int inset = 0;             // where its caption starts, for a glyph that reaches out to the left
    TControl* prompted = nullptr;  // the control this label is the prompt of, named by its caption

    // The picture: one repaint asked for covers every change until it paints.
    bool paintPending = false;
    std::vector<Win32Backend::MenuCommand> menu;
    // Its readout while shown, and the box of its lines, made at the first one. The system tells
    // of the pointer leaving once for each time it is asked, which the first move over it does.
    bool readoutShown = false;
    TReadout readout;
    HWND readoutBox = nullptr;
    bool trackingPointer = false;
};

struct TForm::Native {
    ~Native();

    TForm* form = nullptr;  // the form this is the part of
    HWND window = nullptr;
    // The resolution its fonts and controls are for: its monitor's, or below it where the window
    // would not fit the monitor at that.
    int dpi = Win32Backend::LayoutDpi;
    // Moved by the user (between WM_ENTERSIZEMOVE and WM_EXITSIZEMOVE); and whether it reached a
    // monitor of another resolution meanwhile, to be moved wholly onto it once let go.
    bool moving = false;
    bool movedToAnotherResolution = false;
    Win32Backend::FontRequest fontRequest;
    Win32Backend::Fonts fonts;
    // Where the digits of a box's line stand in the form's font at 96 pixels per inch, where
    // the system's box puts its line as it should, which a box keeps in proportion at every
    // other resolution (LockedBox.cpp).
    Win32Backend::InkRows boxInkAt96;
    int clientWidth = 0;  // the layout's
    int clientHeight = 0;
    HWND tooltips = nullptr;
    std::vector<TControl*> tabCycle;
    // The control that has the focus while the window is active, and gets it back when the
    // window is activated again.
    TControl* focus = nullptr;
    std::vector<Win32Backend::ShortCut> shortCuts;
    // Shown as far as the program can tell, though never on the screen: a form of an automation
    // session stays off it.
    bool shownHeadless = false;
};

struct TApplication::Native {
    HINSTANCE instance = nullptr;
    // COM, on this thread, for the annotation service and the file dialog; uninitialised at the
    // end only where this object initialised it.
    bool comInitialised = false;
    IAccPropServices* annotations = nullptr;
    bool annotationsTried = false;
    HICON icon = nullptr;
    HICON smallIcon = nullptr;
    // An automation session's forms are never put on the screen by Show.
    bool headless = false;
};
