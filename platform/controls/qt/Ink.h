#pragma once

// Where a text's pixels land on the screen, found by painting it the way a label paints it: the
// backend sizes its labels by it, and the automation measures labels and buttons with it.
// Painting rather than font metrics, because on a scaled screen each glyph is rasterised at the
// fractional device position its layout gives it, and the anti-aliased pixels at its edges
// depend on that position. Internal to the Qt backend.

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

class QLabel;
class QWidget;

namespace QtBackend {

// The device pixels of its window that a widget at `logical` (the window's logical coordinates)
// paints into: Qt rounds each edge to the nearest device pixel, so at a fractional scale a
// widget's width in device pixels may be one more or less than its width times the scale.
QRect DeviceRect(const QRect& logical, qreal ratio);

// The device pixels of its window where a widget's own painting can show: its rectangle, cut by
// each of its parents'.
QRect VisibleDeviceRect(const QWidget& widget);

// The least rectangle of whole logical pixels that holds `logical` and whose device pixels, as
// DeviceRect rounds them, hold `device` too; only the edges in `growable` move. Both in the
// window's coordinates.
QRect CoveringRect(const QRect& logical, const QRect& device, qreal ratio, Qt::Edges growable);

// A text as a label lays it out: the flags of QPainter::drawText, in `layout`, a rectangle in the
// window's logical coordinates. A label that is selectable paints its text as a document, clipped
// to `layout`; a plain one with drawText, clipped to `layout` only where the text overflows it.
struct PaintedText {
    QString text;
    QFont font;
    int flags = 0;
    QRect layout;
    bool clippedToLayout = false;
    // What the laid-out text fills, where the caller knows it already; found by laying it out
    // where it is null.
    QRect extent;
};

// The flags a label draws its text with, and whether it paints it as a document.
int LabelFlags(const QLabel& label);
bool PaintsAsDocument(const QLabel& label);

// What `label` paints as it stands, as QLabel lays its text out: in its contents rectangle, less
// its margin and indent.
PaintedText LabelText(const QLabel& label);

// The text painted on device pixels aligned with its window's, black on white, and which of them
// it touches: any pixel with any coverage counts, as the faintest edge of a glyph does on the
// screen.
class TextInk {
public:
    // All of the text, nothing clipped.
    TextInk(const PaintedText& text, qreal ratio);
    // What shows of it: clipped as its label clips it, and to `visible`, device pixels of the window.
    TextInk(const PaintedText& text, qreal ratio, const QRect& visible);

    // The touched pixels' bounding box in device pixels of the window; null for a text that
    // touches none, as one of spaces.
    QRect Bounds() const { return m_bounds; }
    // The bounding box of the pixels `whole` touches and this does not: where the text is cut,
    // for `whole` the unclipped ink of the same text. Null where nothing is.
    QRect Missing(const TextInk& whole) const;

private:
    TextInk(const PaintedText& text, qreal ratio, const QRect* visible);
    bool Touched(QPoint device) const;

    QImage m_image;
    QPoint m_origin;  // the window's device pixel at the image's top left
    QRect m_bounds;
};

} // namespace QtBackend
