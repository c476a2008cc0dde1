// Where a text's pixels land on the screen (Ink.h), and the labels sized by it.

#include "platform/controls/qt/Ink.h"
#include "platform/controls/qt/Native.h"
#include "platform/controls/qt/Widgets.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <limits>

namespace QtBackend {

// Rounds the edges, not the size, so that neighbours still share an edge. At ratio 1.5, x 0 with
// width 1 gives 0 to 2, and x 1 with width 1 gives 2 to 3: widths of 2 and 1, without gap or
// overlap.
QRect DeviceRect(const QRect& logical, qreal ratio)
{
    const auto device = [ratio](int coordinate) { return qRound(coordinate * ratio); };
    const int left = device(logical.x());
    const int top = device(logical.y());
    return {left, top, device(logical.x() + logical.width()) - left, device(logical.y() + logical.height()) - top};
}

// The widget's rectangle cut by that of each ancestor in turn; it ends up empty when they leave
// nothing of it.
QRect VisibleDeviceRect(const QWidget& widget)
{
    const qreal ratio = widget.devicePixelRatioF();
    const QWidget* window = widget.window();
    QRect visible = DeviceRect(QRect(widget.mapTo(window, QPoint()), widget.size()), ratio);
    for (const QWidget* parent = widget.parentWidget(); parent != nullptr; parent = parent->parentWidget())
        visible &= DeviceRect(QRect(parent->mapTo(window, QPoint()), parent->size()), ratio);
    return visible;
}

// Moves only the growable edges, and only outwards, one logical unit at a time until their rounded
// positions take in the device rectangle. The ratio must be positive, or the loops would not end.
QRect CoveringRect(const QRect& logical, const QRect& device, qreal ratio, Qt::Edges growable)
{
    const auto toDevice = [ratio](int coordinate) { return qRound(coordinate * ratio); };
    int left = logical.x();
    int top = logical.y();
    int right = logical.x() + logical.width();
    int bottom = logical.y() + logical.height();
    if (growable.testFlag(Qt::LeftEdge))
        while (toDevice(left) > device.left())
            --left;
    if (growable.testFlag(Qt::TopEdge))
        while (toDevice(top) > device.top())
            --top;
    // The right edge here is exclusive but QRect::right() is the last pixel inside, hence <=. At
    // ratio 1.5 with device.right() 6, an edge at 4 rounds to 6 and moves on; at 5 it rounds to 8
    // and stops.
    if (growable.testFlag(Qt::RightEdge))
        while (toDevice(right) <= device.right())
            ++right;
    if (growable.testFlag(Qt::BottomEdge))
        while (toDevice(bottom) <= device.bottom())
            ++bottom;
    return {left, top, right - left, bottom - top};
}

// As QLabel's own painting decides them: its alignment with the tabs expanded and the lines
// wrapped where it wraps, the text's direction forced, and a mnemonic only where a buddy makes
// one.
int LabelFlags(const QLabel& label)
{
    const QString text = label.text();
    int flags = static_cast<int>(QStyle::visualAlignment(label.layoutDirection(), label.alignment())) | Qt::TextExpandTabs
                | (label.wordWrap() ? Qt::TextWordWrap : 0)
                | (text.isRightToLeft() ? Qt::TextForceRightToLeft : Qt::TextForceLeftToRight);
    if (label.buddy() != nullptr && text.contains(QLatin1Char('&'))) {
        flags |= Qt::TextShowMnemonic;
        QStyleOption option;
        option.initFrom(&label);
        // The style shows no underline at present: the ampersand is still taken out of the text,
        // but nothing is drawn under its letter.
        if (label.style()->styleHint(QStyle::SH_UnderlineShortcut, &option, &label) == 0)
            flags |= Qt::TextHideMnemonic;
    }
    return flags;
}

// Selectable text goes through a text document in QLabel even when it is plain, so the selection
// flags count as well as the format.
bool PaintsAsDocument(const QLabel& label)
{
    return (label.textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) != 0
           || label.textFormat() == Qt::RichText;
}

// In the contents rectangle less the margin on every side and the indent on the aligned sides.
PaintedText LabelText(const QLabel& label)
{
    const int align = static_cast<int>(QStyle::visualAlignment(label.layoutDirection(), label.alignment()));
    QRect layout = label.contentsRect().adjusted(label.margin(), label.margin(), -label.margin(), -label.margin());
    int indent = label.indent();
    // A negative indent leaves the choice to QLabel: with a frame, half the width of an x less the
    // margin, so 7 / 2 - 1 = 2 for an x of 7 and a margin of 1. Without a frame it stays negative
    // and nothing shifts.
    if (indent < 0 && label.frameWidth() > 0)
        indent = label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - label.margin();
    if (indent > 0) {
        if (align & Qt::AlignLeft)
            layout.setLeft(layout.left() + indent);
        if (align & Qt::AlignRight)
            layout.setRight(layout.right() - indent);
        if (align & Qt::AlignTop)
            layout.setTop(layout.top() + indent);
        if (align & Qt::AlignBottom)
            layout.setBottom(layout.bottom() - indent);
    }
    return {label.text(), label.font(), LabelFlags(label), layout.translated(label.mapTo(label.window(), QPoint())),
            PaintsAsDocument(label), {}};
}

TextInk::TextInk(const PaintedText& text, qreal ratio)
    : TextInk(text, ratio, nullptr)
{
}

TextInk::TextInk(const PaintedText& text, qreal ratio, const QRect& visible)
    : TextInk(text, ratio, &visible)
{
}

// A null visible rectangle means the whole ink, even where it runs out of the layout.
TextInk::TextInk(const PaintedText& text, qreal ratio, const QRect* visible)
{
    // Around what the layout fills, room for what glyphs paint beyond their advances; both
    // pictures of one text get the same area, so that their pixels compare.
    const QFontMetricsF metrics(text.font);
    const QRectF filled = (text.extent.isNull() ? metrics.boundingRect(QRectF(text.layout), text.flags, text.text) : QRectF(text.extent))
                          | QRectF(text.layout);
    const qreal margin = std::ceil(metrics.height());
    const QRectF around = filled.adjusted(-margin, -margin, margin, margin);
    // Floor here and ceil at the far corner keep the origin on a whole device pixel without losing
    // any of the area: a left edge at -19.5 becomes -20.
    m_origin = QPoint(static_cast<int>(std::floor(around.left() * ratio)), static_cast<int>(std::floor(around.top() * ratio)));
    const QPoint end(static_cast<int>(std::ceil(around.right() * ratio)), static_cast<int>(std::ceil(around.bottom() * ratio)));
    m_image = QImage(end.x() - m_origin.x(), end.y() - m_origin.y(), QImage::Format_RGB32);
    m_image.fill(Qt::white);
    {
        QPainter painter(&m_image);
        // Set before the transform, because this rectangle is already in device pixels; the layout
        // clip below is logical and so comes after it.
        if (visible != nullptr)
            painter.setClipRect(visible->translated(-m_origin));
        // The window's scale, shifted by whole device pixels: every glyph lands at the fraction
        // of a pixel where the window draws it.
        painter.setTransform(QTransform(ratio, 0, 0, ratio, -m_origin.x(), -m_origin.y()));
        painter.setFont(text.font);
        painter.setPen(Qt::black);
        int flags = text.flags;
        if (visible == nullptr)
            flags |= Qt::TextDontClip;
        else if (text.clippedToLayout)
            painter.setClipRect(text.layout, Qt::IntersectClip);
        painter.drawText(text.layout, flags, text.text);
    }
    const int width = m_image.width();
    const int height = m_image.height();
    // Starts inside out, so that a picture without ink leaves right at -1 and the bounds null.
    int left = width, top = height, right = -1, bottom = -1;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(m_image.constScanLine(y));
        int x = 0;
        // The mask drops the alpha byte. Anything but pure white is ink, the palest antialiased
        // edge included.
        while (x < width && (line[x] & 0xFFFFFF) == 0xFFFFFF)
            ++x;
        if (x == width)
            continue;
        int last = width - 1;
        // Needs no lower limit: the pixel at x is known to be inked and stops it.
        while ((line[last] & 0xFFFFFF) == 0xFFFFFF)
            --last;
        left = std::min(left, x);
        right = std::max(right, last);
        top = std::min(top, y);
        bottom = y;
    }
    if (right >= 0)
        m_bounds = QRect(QPoint(left, top) + m_origin, QPoint(right, bottom) + m_origin);
}

bool TextInk::Touched(QPoint device) const
{
    const QPoint at = device - m_origin;
    // Points outside the picture count as untouched, so pictures of different areas can still be
    // compared.
    return m_image.valid(at) && (m_image.pixel(at) & 0xFFFFFF) != 0xFFFFFF;
}

// One rectangle around every pixel inked in the whole picture but blank in this one, so it may
// also enclose pixels that are present. It is null when nothing is missing or the whole has no
// ink. Shades are not compared, only whether there is ink.
QRect TextInk::Missing(const TextInk& whole) const
{
    QRect missing;
    const QRect area = whole.m_bounds;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (whole.Touched({x, y}) && !Touched({x, y}))
                missing |= QRect(x, y, 1, 1);
    return missing;
}

// --- The labels, sized to their ink -------------------------------------------------------

void Label::Relayout()
{
    m_autoSize = QRect();
    AutoSize();
}

// The caption's box is measured as QLabel lays it out: the height of the laid-out lines, and
// for a label that does not wrap, the width of its longest line. That width is the sum of the
// rounded advances, as text on a 96 dpi screen measures, not the layout's rounded-up extent: one
// pixel less at the right, where the last glyph's side bearing leaves it blank, keeps the tick
// labels beside the chart off its first column. Spaces count, so a caption of spaces has a width
// like any other. Where the caption's pixels reach beyond that box on the screen the label is
// on (the fraction bar's underscores overhang their advances at both ends; on a scaled screen a
// glyph's faint edge falls into the device pixel that the box's rounded edge leaves out), the
// label reaches out as far, its contents margins keeping the caption where the box puts it.
// A selectable label paints its caption clipped to its contents, so only its right and bottom
// edges can reach out.
void Label::AutoSize()
{
    constexpr int Unbounded = std::numeric_limits<int>::max() / 2;
    m_row = Zoomed(parentWidget(), m_layout);
    const QFontMetrics metrics(font());
    const int flags = LabelFlags(*this);
    const QSize laidOut = metrics.boundingRect(QRect(0, 0, wordWrap() ? m_row.width() : Unbounded, Unbounded), flags, text()).size();
    int width = m_row.width();
    if (!wordWrap()) {
        width = 0;
        for (const QString& line : text().split(QLatin1Char('\n')))
            width = std::max(width, metrics.horizontalAdvance(line));
    }
    const QPoint windowOffset = parentWidget()->mapTo(window(), QPoint());
    const QRect box(m_row.topLeft() + windowOffset, QSize(width, laidOut.height()));
    const qreal ratio = devicePixelRatioF();
    // Spaces paint nothing, and the axis values are spaces until the first calculation.
    const QRect ink = text().trimmed().isEmpty() ? QRect() : TextInk({text(), font(), flags, box, false, box}, ratio).Bounds();
    const Qt::Edges growable = PaintsAsDocument(*this) ? Qt::RightEdge | Qt::BottomEdge
                                                       : Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
    QRect shown = ink.isNull() ? box : CoveringRect(box, ink, ratio, growable);
    // Drawn inside margins, the caption is clipped to the contents wherever its layout, rounded
    // up, is larger than they are: they hold all of it.
    if (shown.left() < box.left() || shown.top() < box.top())
        shown |= QRect(box.topLeft(), laidOut);
    // A wrapping label keeps its width for its lines; the others' contents reach its right edge.
    setContentsMargins(box.left() - shown.left(), box.top() - shown.top(), wordWrap() ? shown.right() - box.right() : 0, 0);
    setGeometry(shown.translated(-windowOffset));
    m_autoSize = geometry();
}

} // namespace QtBackend
