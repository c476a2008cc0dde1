#pragma once

// The controls a form is built from, each a thin Qt widget with the few properties the
// program uses. Texts cross as UTF-8. None of them catches anything: a click handler's
// Exception goes to the application's error report (Forms.h).
//
// Coordinates are the form's client pixels. Widgets created later are stacked above earlier
// ones, so where controls overlap the later one paints over the earlier.

#include "platform/canvas/Canvas.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <functional>
#include <string>
#include <string_view>

using TNotifyEvent = std::function<void()>;

// A caption in the form's font, left and top aligned, shown as plain text: a caption that
// looks like markup is shown as typed. It sizes itself to its caption: a wrapping label keeps
// its width and takes the height of its lines, any other takes the caption's width and
// height. A transparent label lets what lies behind show through; any other paints its
// background in the form's colour first. It takes no focus.
class TLabel : public QLabel {
public:
    enum class Background { FormColour, Transparent };
    enum class Wrapping { SingleLine, WordWrap };

    TLabel(QWidget* parent, Background background, Wrapping wrapping);

    std::string Caption() const;
    void SetCaption(std::string_view caption);

    // Lets the caption be selected with the mouse and copied: by the context menu, whose
    // "Копировать" and "Выделить всё" act on the selection and the whole caption, or by the copy
    // key once a click has given the label the focus.
    void MakeSelectable();

protected:
    void changeEvent(QEvent* event) override;

private:
    void AutoSize();

    QSize m_autoSize;  // what AutoSize last gave; invalid before it ran and after a font change
};

// A one-line text box for numbers: the decimal key of the numeric keypad, whichever of "." and
// "," it sends, types the conversions' decimal separator (DecimalSeparator).
class TEdit : public QLineEdit {
public:
    explicit TEdit(QWidget* parent);

    std::string Text() const;
    void SetText(std::string_view text);
    // A disabled box shows its text greyed and takes neither focus nor typing.
    bool Enabled() const;
    void SetEnabled(bool enabled);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// A push button that runs OnClick when clicked: by the mouse, or by Space or Enter while it has
// the focus. It is never the window's default button: Enter in an edit box presses nothing.
class TButton : public QPushButton {
public:
    explicit TButton(QWidget* parent);

    std::string Caption() const;
    void SetCaption(std::string_view caption);

    TNotifyEvent OnClick;
};

// A picture that owns a raster of its own size, created white, and a canvas on it. It shows
// the raster one to one (one raster pixel per logical pixel, never smoothed, so a scaled screen
// shows each as a sharp block) and repaints after the canvas changes it, at the next paint of
// the event loop: never inside the drawing call.
//
// Its context menu's "Копировать", and the copy key once a click has given it the focus, put
// the raster on the clipboard as an image, pixel for pixel. A screen reader sees it as a
// graphic, with the name and description the form gives it.
class TImage : public QWidget {
public:
    TImage(QWidget* parent, int width, int height);

    TCanvas& Canvas() noexcept { return m_canvas; }

    // What a screen reader says of the picture's content; UTF-8.
    void SetDescription(std::string_view description);
    // The raster as an image: a copy, which later drawing leaves as it is.
    QImage Picture() const;
    void CopyToClipboard() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TRaster m_raster;
    TCanvas m_canvas;
    bool m_updatePending = false;  // an update asked for and not painted yet
};

// A rectangular frame, one etched line, pressed into the form or standing out of it. It paints
// only its frame and lets everything inside show through.
class TBevel : public QFrame {
public:
    enum class Style { Lowered, Raised };

    TBevel(QWidget* parent, Style style);
};
