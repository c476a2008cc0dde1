#pragma once

// The Qt 6 Widgets backend: Linux on X11 and Wayland, and Qt's offscreen platform for the tests
// and tools. This header holds its own part of each control, form and application object, the
// widgets that show them; internal to the backend (tests and tools reach Qt through QtControls.h).
//
// What it does of the contract (Backend.md), by file:
//   [x] Application.cpp    Qt started with the icon, its own texts in Russian and the platform's
//                          look; the event loop; every event's dispatch guarded; the locale's
//                          separator, read again when the locale changes
//   [x] Forms.cpp          the window wholly on its screen, at the screen's scale or zoomed to the
//                          largest quarter that fits, placed again on another screen; the Tab
//                          cycle, short cuts, the picture of what the window shows
//   [x] Controls.cpp       labels, boxes (the keypad's separator, locked text readable), buttons,
//                          bevels
//   [x] Ink.cpp            a text's pixels as a label paints them: labels sized to all of their
//                          ink at any scale, and the extents the automation measures
//   [x] Picture.cpp        the raster one to one, its menu, the readout over it, the pointer, the
//                          focus and the keys
//   [x] ErrorBox.cpp       Qt's message box, widened to its caption
//   [x] Clipboard.cpp      text and picture
//   [x] FileDialog.cpp     Qt's file dialog, with a choice of formats
//   [x] Report.cpp         the report's texts, and printing through the print dialog (to a PDF
//                          file for a tool)
//   [x] Accessibility.cpp  AT-SPI: the picture a graphic with the readout as its value, the labels
//                          that are not announced left out
//   [x] Automation.cpp     the program driven without a person, on the offscreen platform
// What it cannot:
//   [ ] tell a screen reader the language of the error box's words: Qt's message box holds one
//       text, so the message is shown joined
//   [ ] place its window on Wayland, where the compositor places every window: only the zoom is
//       chosen there
//   [ ] give one window a scale of its own: a window zoomed below its screen's scale is zoomed by
//       the program, control by control, in whole logical pixels
// What it declares it can do for the behaviour suite: capabilities.txt.

#include "platform/controls/Forms.h"

#include <QApplication>
#include <QFrame>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPointer>
#include <QPushButton>
#include <QMargins>
#include <QRect>
#include <QScreen>
#include <QSize>
#include <QTranslator>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Every control is one widget, a child of its form's window; the control owns it.
struct TControl::Native {
    Native(QWidget* shown, TBounds row) noexcept : widget(shown), layout(row) {}
    ~Native() { delete widget.data(); }
    Native(const Native&) = delete;
    Native& operator=(const Native&) = delete;

    QPointer<QWidget> widget;
    TBounds layout;  // where its row puts it, in the layout's pixels: zoomed with its form
};

namespace QtBackend {

// A label that sizes itself to its caption as it is laid out in its font, and reaches out beyond
// that box wherever the caption's pixels do on the screen it is on.
// A screen reader hears of it only while it says something: neither an ornament nor a caption
// of spaces is read out.
class Label final : public QLabel {
public:
    Label(QWidget* parent, const TControlDescription& row);

    void SetCaption(std::string_view caption);
    bool Announced() const;
    // Where its row puts it at the form's zoom, sized to its caption again.
    void Relayout();

protected:
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void MakeSelectable();
    void AutoSize();

    bool m_decorative;
    TBounds m_layout;  // where its row puts it in its parent: the caption's top left, a wrapping one's width
    QRect m_row;       // the same at the form's zoom
    QRect m_autoSize;  // what AutoSize last gave; null before it ran and after a font change
};

// Disabled, its text stays readable: drawn at 4.5 : 1 or more against the box's background.
class Edit final : public QLineEdit {
public:
    explicit Edit(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class Button final : public QPushButton {
public:
    Button(QWidget* parent, TButton& owner);
};

// The property that marks the readout's box, which a screen reader passes over.
inline constexpr char ReadoutBoxProperty[] = "readoutBox";

class ReadoutLines;

// The chart's picture: the raster one to one, and over it, for a moment, the readout's cursor,
// rings and box; a box that does not fit inside the picture stands in a widget of the window
// beside it, so that it can stand where the picture ends.
class Image final : public QWidget {
public:
    Image(QWidget* parent, TImage& owner);
    ~Image() override;

    // Asks for one repaint, however many changes come before it.
    void Invalidate();
    void CopyToClipboard() const;

    void ShowReadout(const TReadout& readout, TAnnouncement announcement);
    void HideReadout();
    // What the readout's box shows; empty while there is none.
    QString ReadoutText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void FocusChanged(QWidget* from, QWidget* to);
    QRect OverlayRect() const;
    void RepaintOverlay(QRect covered);

    TImage& m_owner;
    bool m_updatePending = false;  // an update asked for and not painted yet
    bool m_readoutShown = false;
    TReadout m_readout;
    std::unique_ptr<ReadoutLines> m_lines;
    QRect m_boxPlace;  // in the window's client pixels
    QPointer<QWidget> m_spill;  // the box where it does not fit inside the picture
    std::vector<std::pair<TColor, QPixmap>> m_rings;  // by colour, at the screen's scale
};

class Bevel final : public QFrame {
public:
    Bevel(QWidget* parent, const TControlDescription& row);
};

// The top-level window of a form, placed wholly on its screen (Placement.h): at the screen's
// own scale where it fits the screen's available area, otherwise zoomed by the program to the
// largest quarter step below it that fits, every control, font and the picture at that zoom in
// whole logical pixels (Qt has no scale of its own per window). Placed again when it goes to
// another screen or its screen changes; on Wayland, where the compositor places windows, only
// its zoom is chosen.
class Form final : public QWidget {
public:
    Form(TForm& owner, const TFormDescription& description);

    TForm& Owner() const noexcept { return m_owner; }

    // Logical pixels for each of the layout's: 1 at the screen's own scale.
    double Zoom() const noexcept { return m_zoom; }
    // The layout's rectangle at the zoom: its edges zoomed and rounded, so that controls that
    // meet in the layout meet on the screen.
    QRect Zoomed(const TBounds& layout) const;
    // From the window's pixels back to the layout's.
    TBounds Unzoomed(const QRect& shown) const;
    // Every control of the form exists: a new zoom reaches them from now on.
    void ControlsMade() noexcept { m_controlsMade = true; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    // The zoom and the place for the screen the window is on (or will be), the window's outer
    // top-left corner wanted at `corner`, in Qt's logical coordinates.
    void Place(QPoint corner);
    void Follow(QScreen* screen);
    void SetZoom(double zoom);

    TForm& m_owner;
    TFormDescription m_layout;  // the window's own properties; its rows are the controls'
    double m_zoom = 1;
    QPoint m_wanted;            // where the last placement wanted the window's corner
    QMargins m_frame;           // the frame's margins the placement took
    bool m_frameKnown = false;  // those of the window system, not a guess
    bool m_placing = false;
    bool m_controlsMade = false;
    QPointer<QScreen> m_screen;  // the screen whose changes it follows
};

QtBackend::Form* FormOf(const QWidget* control);

// The one place around the dispatch of every event: an Exception that an event's handler lets
// through is reported, and the event counts as not handled.
class Application final : public QApplication {
public:
    using QApplication::QApplication;

    bool event(QEvent* event) override;
    bool notify(QObject* receiver, QEvent* event) override;
};

// The raster's pixels in place, valid while the raster is.
QImage RasterImage(const TRaster& raster);
// What a dialog stands over: the main form where it is shown, so that the window manager keeps
// the dialog above it; null otherwise.
QWidget* DialogOwner();
// The application's icon as Qt's: from the first window of the program on the screen on.
void ShowApplicationIcon();
// How a screen reader sees the backend's widgets, before the first form asks.
void InstallAccessibility();
QKeySequence KeySequence(TShortCut shortCut);
// Where a tool answers the print dialog in a person's place (Automation::PrintDialogAnswer): the
// PDF file to print to, or empty to cancel; nothing while a person answers.
std::optional<std::string>& PrintAnswer();

} // namespace QtBackend

struct TForm::Native {
    std::unique_ptr<QtBackend::Form> window;
};

struct TApplication::Native {
    // Qt keeps the arguments for as long as the application lives.
    int argc;
    char* argv[2];
    std::unique_ptr<QtBackend::Application> qt;
    std::unique_ptr<QTranslator> toolkitTexts;
    // The icon resource: each form's window shows it, and the application takes it as its own
    // once a window of it is on the screen (QtBackend::ShowApplicationIcon).
    QIcon icon;
};
