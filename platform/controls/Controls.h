#pragma once

// The controls a form is built from, each with the few properties the program uses and nothing
// of the toolkit that shows it. Every control keeps its toolkit's part behind an opaque pointer,
// and one backend per toolkit (platform/controls/<toolkit>/) defines that part and the member
// functions that talk to the toolkit; what all toolkits share is in platform/controls/*.cpp.
// Texts cross as UTF-8. No control catches anything: a click handler's Exception goes to the
// application's error report (Forms.h).
//
// Coordinates are the form's client pixels. Controls created later are stacked above earlier
// ones, so where controls overlap the later one paints over the earlier.

#include "platform/canvas/Canvas.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class TForm;
struct TControlDescription;

using TNotifyEvent = std::function<void()>;

// Client pixels of the form: x to the right, y downwards, from the client area's top-left.
struct TBounds {
    int left;
    int top;
    int width;
    int height;
    friend bool operator==(const TBounds&, const TBounds&) = default;
};

// A key pressed with modifiers: a letter "A" ... "Z", with Ctrl and Shift as the menu shows them.
struct TShortCut {
    char letter;
    bool control = false;
    bool shift = false;
};

// What every control has. A control belongs to its form, which creates it from a row of the
// form's description and destroys it with itself.
class TControl {
public:
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    // The name of its row in the form's description.
    const std::string& Name() const noexcept { return m_name; }
    // Where it stands now; a label's size follows its caption.
    TBounds Bounds() const;

    // Whether it holds the keyboard focus of its form, or gets it when the form is next
    // activated; giving it the focus.
    bool Focused() const;
    void SetFocus();

    // The tooltip shown while the pointer rests on the control; empty for none.
    std::string Hint() const;
    void SetHint(std::string_view hint);

    // What a screen reader says of the control besides its name; empty for nothing.
    std::string Description() const;
    void SetDescription(std::string_view description);

    // The toolkit's part. Only the backend knows what it holds; the backend makes it and
    // destroys it.
    struct Native;
    Native& GetNative() const noexcept { return *m_native; }
    struct DestroyNative {
        void operator()(Native* native) const noexcept;
    };
    using NativePointer = std::unique_ptr<Native, DestroyNative>;

protected:
    // Precondition for the backend, which makes `native` before this base exists: it may keep a
    // reference to the control, but calls none of its members until the control is built.
    TControl(std::string_view name, NativePointer native);

private:
    friend class TForm;

    // What the form gives every control from its row, whatever its kind (Forms.cpp decides
    // which); the backend does each on the toolkit's part. The row's name, where tools outside
    // the program find the control by it (nothing where the toolkit names nothing); the name a
    // screen reader gives a control that shows no caption of its own; and no focus by Tab, for
    // a control outside the Tab cycle (a click may still give it the focus, where its kind takes
    // one).
    void SetToolkitName(std::string_view name);
    void SetAccessibleName(std::string_view name);
    void RefuseTabFocus();

    std::string m_name;
    NativePointer m_native;
};

// A caption in the form's font, left and top aligned, shown as plain text: a caption that looks
// like markup is shown as typed. It sizes itself to its caption: a wrapping label keeps its width
// and takes the height of its lines, any other takes the caption's width and height. A
// transparent label lets what lies behind show through; any other paints its background in the
// form's colour first. It takes no focus by Tab; one whose row makes it selectable lets its
// caption be selected with the mouse and copied, by its context menu or the copy key.
class TLabel final : public TControl {
public:
    TLabel(TForm& owner, const TControlDescription& row);

    std::string Caption() const;
    void SetCaption(std::string_view caption);
};

// A one-line text box for numbers: the decimal key of the numeric keypad, whichever of "." and
// "," it sends, types the conversions' decimal separator (DecimalSeparator). A disabled box
// shows its text, readably, and takes neither focus nor typing.
class TEdit final : public TControl {
public:
    TEdit(TForm& owner, const TControlDescription& row);

    std::string Text() const;
    void SetText(std::string_view text);
    bool Enabled() const;
    void SetEnabled(bool enabled);
};

// A push button that runs OnClick when clicked: by the mouse, or by Space or Enter while it has
// the focus. It is never the window's default button: Enter in an edit box presses nothing.
class TButton final : public TControl {
public:
    TButton(TForm& owner, const TControlDescription& row);

    std::string Caption() const;
    void SetCaption(std::string_view caption);

    TNotifyEvent OnClick;
};

// The keys a picture with the focus passes to its program: moving along the chart, and leaving
// it. Any other key goes on as the toolkit takes it.
enum class TPictureKey { Left, Right, Home, End, PageUp, PageDown, Escape, Tab, ShiftTab };

// Whether a screen reader is told of a change now, or only finds it when it next asks.
enum class TAnnouncement { Quiet, Announce };

// What a picture shows over its raster for a moment, never in it: a thin vertical cursor over
// one column, a ring on each of a few points, and lines of text in a box beside the cursor.
// Coordinates are the raster's pixels.
struct TReadoutMark {
    TPoint centre;  // in pixel edges: (x + 1, y + 1) is the middle of the 2 x 2 pen at (x, y)
    TColor colour;
};
struct TReadout {
    static constexpr std::size_t MaxMarks = 3;
    int cursorX = 0;  // the column the cursor covers
    std::array<TReadoutMark, MaxMarks> marks{};
    std::size_t markCount = 0;
    std::string text;  // lines separated by "\n"
};

// The raster a picture owns and the canvas on it: a base of the picture, so that they exist
// before its toolkit's part is made, which shows the raster from the start.
class TPictureRaster {
protected:
    explicit TPictureRaster(TBounds bounds) : m_raster(bounds.width, bounds.height), m_canvas(m_raster) {}

    TRaster m_raster;
    TCanvas m_canvas;
};

// A picture that owns a raster of its own size, created white, and a canvas on it. It shows the
// raster one to one (one raster pixel per logical pixel, never smoothed, so a scaled screen
// shows each as a sharp block) and repaints after the canvas changes it, at the next paint of
// the event loop: never inside the drawing call. Its context menu copies the raster to the
// clipboard as a picture, pixel for pixel, and holds the commands added to it. A screen reader
// sees it as a graphic, with the name and description the form gives it, and the readout's text
// as its value.
//
// It tells its program where the pointer is over it (a mouse moving, a finger dragged along it),
// when the pointer leaves, when it takes and loses the focus, and the keys of TPictureKey while
// it has the focus. Each goes through CallHandler; an event without a handler is ignored.
class TImage final : private TPictureRaster, public TControl {
public:
    TImage(TForm& owner, const TControlDescription& row);
    ~TImage() override;

    TCanvas& Canvas() noexcept { return m_canvas; }
    const TRaster& Raster() const noexcept { return m_raster; }

    // A command of the picture's context menu, after the copy command; the short cut is shown
    // beside it (the form decides where the short cut itself works: TForm::AddShortCut).
    void AddMenuCommand(std::string_view caption, std::optional<TShortCut> shortCut, TNotifyEvent onExecute);

    // Shows the readout over the raster in place of the one shown, at the next paint; its text
    // becomes the picture's value for a screen reader, read out now where `announcement` says.
    // Only the picture's area is painted again. HideReadout takes it away.
    void ShowReadout(const TReadout& readout, TAnnouncement announcement);
    void HideReadout();

    // What the copy command and the copy key over the picture copy, where the program sets it:
    // a picture of its own instead of the bare raster.
    TNotifyEvent OnCopy;

    // The pointer over raster pixel (x, y).
    std::function<void(TPoint)> OnPointerMove;
    TNotifyEvent OnPointerLeave;
    // The focus arrived, from `previous` (null where it came from outside the form's controls).
    std::function<void(TControl* previous)> OnEnter;
    TNotifyEvent OnExit;
    // A key of TPictureKey while the picture has the focus; true where the program took it.
    std::function<bool(TPictureKey)> OnKey;

private:
    // The backend's part, made once the raster exists: it shows the raster and, after
    // Invalidate, paints it again once at the next paint, however many changes came before.
    static NativePointer CreateNative(TForm& owner, const TControlDescription& row, TImage& image);
    void Invalidate();
};

// A rectangular frame, one etched line, pressed into the form or standing out of it. It paints
// only its frame and lets everything inside show through.
class TBevel final : public TControl {
public:
    TBevel(TForm& owner, const TControlDescription& row);
};
