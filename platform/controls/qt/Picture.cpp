// The picture on Qt 6 Widgets: the raster one to one, its context menu, and the readout over it.

#include "platform/controls/qt/Native.h"
#include "platform/controls/qt/Text.h"
#include "platform/controls/qt/Widgets.h"

#include "platform/controls/Conventions.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QRawFont>
#include <QStaticText>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

using QtBackend::AddCommand;
using QtBackend::NewPart;
using QtBackend::Shown;
using QtBackend::Window;
using QtBackend::Zoomed;

namespace {

// The cursor is a column of this blue: none of the curves' colours nor the grid's.
constexpr QRgb CursorColour = 0x1F5FBF;
// A ring's radius to the middle of its line, and the line's width, in the raster's pixels: wide
// enough to be seen round a 2 pixel curve, and within the gap that keeps the box off it.
constexpr qreal MarkRadius = 3.5;
constexpr qreal MarkLineWidth = 1.5;
// Inside the readout's frame, around its lines.
constexpr int BoxPadding = 4;

// The key a picture passes to its program, if it is one.
std::optional<TPictureKey> PictureKey(const QKeyEvent& event)
{
    if (event.modifiers() & ~Qt::KeypadModifier)
        return std::nullopt;
    switch (event.key()) {
    case Qt::Key_Left: return TPictureKey::Left;
    case Qt::Key_Right: return TPictureKey::Right;
    case Qt::Key_Home: return TPictureKey::Home;
    case Qt::Key_End: return TPictureKey::End;
    case Qt::Key_PageUp: return TPictureKey::PageUp;
    case Qt::Key_PageDown: return TPictureKey::PageDown;
    case Qt::Key_Escape: return TPictureKey::Escape;
    default: return std::nullopt;
    }
}

// The control of the form whose widget this is, or null.
TControl* ControlOf(const QWidget* widget)
{
    const auto* window = widget != nullptr ? dynamic_cast<const QtBackend::Form*>(widget->window()) : nullptr;
    if (window == nullptr)
        return nullptr;
    for (const auto& control : window->Owner().Controls())
        if (control->GetNative().widget == widget)
            return control.get();
    return nullptr;
}

} // namespace

namespace QtBackend {

// The readout's lines in the tooltips' colours inside a frame. Each text is laid out once, when
// it is set, and the readout follows the pointer with a new text at every point: a line is laid
// out as its characters' glyphs one after the other, which the readout's letters, digits and
// signs need and which costs a lookup a character, not a shaping of the line; a line with a
// character the font lacks (a separator of another script) is shaped as text, with the
// toolkit's fallback fonts.
class ReadoutLines {
public:
    const QString& Text() const noexcept { return m_text; }
    QSize Size() const noexcept { return m_size; }

    void SetText(const QString& text, const QFont& font)
    {
        if (text == m_text && font == m_font)
            return;
        if (font != m_font || !m_raw.isValid()) {
            m_font = font;
            m_raw = QRawFont::fromFont(font, QFontDatabase::Cyrillic);
        }
        m_text = text;
        m_lines.clear();
        int width = 0;
        for (const QString& line : text.split(QLatin1Char('\n'))) {
            Line laidOut = LayOut(line);
            width = std::max(width, static_cast<int>(std::ceil(laidOut.width)));
            m_lines.push_back(std::move(laidOut));
        }
        const QFontMetrics metrics(font);
        m_lineSpacing = metrics.lineSpacing();
        m_ascent = metrics.ascent();
        m_size = QSize(width + 2 * Frame, static_cast<int>(m_lines.size()) * m_lineSpacing + 2 * Frame);
        // The lines that need no shaping as one run of glyphs, drawn in one call.
        QList<quint32> indexes;
        QList<QPointF> positions;
        for (std::size_t i = 0; i < m_lines.size(); ++i) {
            const Line& line = m_lines[i];
            if (line.shaped)
                continue;
            const qreal baseline = Frame + static_cast<qreal>(i) * m_lineSpacing + m_ascent;
            indexes.append(line.glyphs.glyphIndexes());
            for (const QPointF& at : line.glyphs.positions())
                positions.push_back(QPointF(Frame + at.x(), baseline));
        }
        m_glyphs = QGlyphRun();
        m_glyphs.setRawFont(m_raw);
        m_glyphs.setGlyphIndexes(indexes);
        m_glyphs.setPositions(positions);
    }

    void Paint(QPainter& painter, QPoint topLeft, const QPalette& colours) const
    {
        const QRect box(topLeft, m_size);
        const QColor ink = colours.color(QPalette::ToolTipText);
        painter.fillRect(box, ink);
        painter.fillRect(box.adjusted(1, 1, -1, -1), colours.color(QPalette::ToolTipBase));
        painter.setPen(ink);
        painter.setFont(m_font);
        painter.drawGlyphRun(topLeft, m_glyphs);
        QPoint line = topLeft + QPoint(Frame, Frame);
        for (const Line& laidOut : m_lines) {
            if (laidOut.shaped)
                painter.drawStaticText(line, *laidOut.shaped);
            line.ry() += m_lineSpacing;
        }
    }

private:
    static constexpr int Frame = 1 + BoxPadding;

    struct Line {
        QGlyphRun glyphs;
        std::optional<QStaticText> shaped;
        qreal width = 0;
    };

    Line LayOut(const QString& text) const
    {
        Line line;
        const QList<quint32> indexes = m_raw.isValid() ? m_raw.glyphIndexesForString(text) : QList<quint32>();
        if (indexes.size() != text.size() || indexes.contains(0u)) {
            QStaticText shaped(text);
            shaped.setTextFormat(Qt::PlainText);
            shaped.prepare(QTransform(), m_font);
            line.width = shaped.size().width();
            line.shaped = std::move(shaped);
            return line;
        }
        const QList<QPointF> advances = m_raw.advancesForGlyphIndexes(indexes);
        QList<QPointF> positions;
        positions.reserve(indexes.size());
        qreal x = 0;
        for (const QPointF& advance : advances) {
            positions.push_back(QPointF(x, 0));
            x += advance.x();
        }
        line.glyphs.setRawFont(m_raw);
        line.glyphs.setGlyphIndexes(indexes);
        line.glyphs.setPositions(positions);
        line.width = x;
        return line;
    }

    QString m_text;
    QFont m_font;
    QRawFont m_raw;
    std::vector<Line> m_lines;
    QGlyphRun m_glyphs;  // every line laid out as glyphs, in the box's own pixels
    int m_lineSpacing = 0;
    int m_ascent = 0;
    QSize m_size;
};

} // namespace QtBackend

namespace {

// Where the box does not fit beside the cursor inside the picture it stands over the window, in
// a widget of its own that the pointer passes through to the picture below.
class ReadoutSpill final : public QWidget {
public:
    ReadoutSpill(QWidget* window, const QtBackend::ReadoutLines& lines)
        : QWidget(window)
        , m_lines(lines)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        setProperty(QtBackend::ReadoutBoxProperty, true);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_lines.Paint(painter, QPoint(), palette());
    }

private:
    const QtBackend::ReadoutLines& m_lines;
};

// A ring in the colour, drawn once at the screen's scale and then only copied.
QPixmap Ring(QRgb colour, qreal ratio)
{
    const int side = static_cast<int>(std::ceil(2 * (MarkRadius + MarkLineWidth)));
    QPixmap ring(QSize(side, side) * ratio);
    ring.setDevicePixelRatio(ratio);
    ring.fill(Qt::transparent);
    QPainter painter(&ring);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(QPen(QColor::fromRgb(colour), MarkLineWidth));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(side / 2.0, side / 2.0), MarkRadius, MarkRadius);
    return ring;
}

} // namespace

namespace QtBackend {

// The raster's pixels in place, valid while the raster is.
QImage RasterImage(const TRaster& raster)
{
    return QImage(raster.Bits(), raster.Width(), raster.Height(), raster.BytesPerLine(), QImage::Format_RGB32);
}

Image::Image(QWidget* parent, TImage& owner)
    : QWidget(parent)
    , m_owner(owner)
    , m_lines(std::make_unique<ReadoutLines>())
{
    InstallAccessibility();

    // The raster covers every pixel, so nothing needs to be erased under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // The copy key works where the picture has the focus, which only a click gives it.
    setFocusPolicy(Qt::ClickFocus);
    setMouseTracking(true);
    AddCommand(this, CopyCommandCaption, QKeySequence::Copy, [this] { CopyToClipboard(); });
    // Where the focus came from is the application's to tell.
    connect(qApp, &QApplication::focusChanged, this, &Image::FocusChanged);
}

// The focus leaves the picture while QWidget's destructor runs, when this is no longer an Image.
Image::~Image() { disconnect(qApp, &QApplication::focusChanged, this, &Image::FocusChanged); }

void Image::Invalidate()
{
    // One pending update covers every change until the paint: a curve changes the raster a
    // hundred times in one command.
    if (!m_updatePending) {
        m_updatePending = true;
        update();
    }
}

void Image::CopyToClipboard() const
{
    if (m_owner.OnCopy)
        CallHandler(m_owner.OnCopy);
    else
        SetClipboardPicture(m_owner.Raster());
}

void Image::ShowReadout(const TReadout& readout, TAnnouncement announcement)
{
    const QRect before = m_readoutShown ? OverlayRect() : QRect();
    m_readout = readout;
    m_readoutShown = true;
    const QString text = ToQString(readout.text);
    // Laid out in the picture's own font, which a zoomed form has zoomed, so that its text is
    // drawn at the screen's pixels rather than scaled; placed in the layout's pixels.
    m_lines->SetText(text, font());
    const QtBackend::Form* form = QtBackend::FormOf(this);
    const double zoom = form != nullptr ? form->Zoom() : 1.0;
    const QSize size = m_lines->Size();
    const auto unzoomed = [zoom](int pixels) { return static_cast<int>(std::ceil(pixels / zoom)); };
    const TBounds picture = m_owner.Bounds();
    const QWidget* window = parentWidget();
    const TBounds client = form != nullptr ? form->Unzoomed(window->rect()) : TBounds{0, 0, window->width(), window->height()};
    const TBounds place = ReadoutBoxBounds(picture, readout.cursorX, unzoomed(size.width()), unzoomed(size.height()), client.width,
                                           client.height);
    m_boxPlace = QRect(Zoomed(window, place).topLeft(), size);
    // Inside the picture it is painted with the picture: one widget, one repaint.
    if (geometry().contains(m_boxPlace)) {
        if (!m_spill.isNull())
            m_spill->hide();
    } else {
        if (m_spill.isNull())
            m_spill = new ReadoutSpill(parentWidget(), *m_lines);
        m_spill->setGeometry(m_boxPlace);
        m_spill->show();
        m_spill->raise();
        m_spill->update();
    }
    RepaintOverlay(before | OverlayRect());
    if (announcement == TAnnouncement::Announce) {
        QAccessibleValueChangeEvent change(this, text);
        QAccessible::updateAccessibility(&change);
    }
}

void Image::HideReadout()
{
    if (!m_readoutShown)
        return;
    const QRect shown = OverlayRect();
    m_readoutShown = false;
    if (!m_spill.isNull())
        m_spill->hide();
    RepaintOverlay(shown);
}

// Where the readout paints over the picture: the cursor's column, the rings, and the box where
// it stands inside the picture, in the picture's own pixels.
QRect Image::OverlayRect() const
{
    const TRaster& raster = m_owner.Raster();
    const qreal scaleX = qreal(width()) / raster.Width();
    const qreal scaleY = qreal(height()) / raster.Height();
    QRect covered(static_cast<int>(std::floor(m_readout.cursorX * scaleX)) - 1, 0, static_cast<int>(std::ceil(scaleX)) + 2, height());
    const qreal reach = MarkRadius + MarkLineWidth + 1;
    for (std::size_t i = 0; i < m_readout.markCount; ++i) {
        const TReadoutMark& mark = m_readout.marks[i];
        covered |= QRectF((mark.centre.x - reach) * scaleX, (mark.centre.y - reach) * scaleY, 2 * reach * scaleX, 2 * reach * scaleY)
                       .toAlignedRect();
    }
    if (geometry().contains(m_boxPlace))
        covered |= m_boxPlace.translated(-pos());
    return covered;
}

// A change of the readout paints again the rectangle round what it covered and covers, unless
// the whole picture is to be painted anyway: one rectangle, since a region of several would send
// Qt's drawing of the raster through its thread pool, which costs more than the pixels it saves.
void Image::RepaintOverlay(QRect covered)
{
    if (!m_updatePending)
        update(covered);
}

QString Image::ReadoutText() const { return m_readoutShown ? m_lines->Text() : QString(); }

void Image::paintEvent(QPaintEvent*)
{
    m_updatePending = false;
    // A view of the raster, not a copy, in the screen's format: painting copies it. Without
    // smooth transformation, a scaled screen or a zoomed form repeats raster pixels instead of
    // blurring them.
    const TRaster& raster = m_owner.Raster();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(rect(), RasterImage(raster));
    if (!m_readoutShown)
        return;
    // The cursor and the rings in the raster's pixels, as large as the picture shows them.
    const qreal scaleX = qreal(width()) / raster.Width();
    const qreal scaleY = qreal(height()) / raster.Height();
    painter.save();
    painter.scale(scaleX, scaleY);
    painter.fillRect(QRectF(m_readout.cursorX, 0, 1, raster.Height()), QColor::fromRgb(CursorColour));
    const qreal ratio = devicePixelRatioF() * scaleX;
    for (std::size_t i = 0; i < m_readout.markCount; ++i) {
        const TReadoutMark& mark = m_readout.marks[i];
        auto ring = std::find_if(m_rings.begin(), m_rings.end(), [&](const auto& r) { return r.first == mark.colour; });
        if (ring == m_rings.end() || ring->second.devicePixelRatio() != ratio) {
            if (ring != m_rings.end())
                m_rings.erase(ring);
            m_rings.emplace_back(mark.colour, Ring(mark.colour, ratio));
            ring = std::prev(m_rings.end());
        }
        const QSizeF side = ring->second.deviceIndependentSize();
        painter.drawPixmap(QPointF(mark.centre.x - side.width() / 2, mark.centre.y - side.height() / 2), ring->second);
    }
    painter.restore();
    if (geometry().contains(m_boxPlace))
        m_lines->Paint(painter, m_boxPlace.topLeft() - pos(), palette());
}

void Image::mouseMoveEvent(QMouseEvent* event)
{
    // The raster's pixel under the pointer, however large the picture shows it.
    const QPointF at = event->position();
    const TRaster& raster = m_owner.Raster();
    const TPoint pixel{std::clamp(static_cast<int>(std::floor(at.x() * raster.Width() / width())), 0, raster.Width() - 1),
                       std::clamp(static_cast<int>(std::floor(at.y() * raster.Height() / height())), 0, raster.Height() - 1)};
    if (m_owner.OnPointerMove)
        CallHandler([this, pixel] { m_owner.OnPointerMove(pixel); });
    QWidget::mouseMoveEvent(event);
}

void Image::leaveEvent(QEvent* event)
{
    CallHandler(m_owner.OnPointerLeave);
    QWidget::leaveEvent(event);
}

void Image::keyPressEvent(QKeyEvent* event)
{
    const std::optional<TPictureKey> key = PictureKey(*event);
    bool taken = false;
    if (key && m_owner.OnKey)
        CallHandler([this, &taken, key] { taken = m_owner.OnKey(*key); });
    if (taken)
        event->accept();
    else
        QWidget::keyPressEvent(event);
}

// Tab and Shift+Tab are the program's while the picture has the focus: they go on from where
// the focus came from, as on every backend.
bool Image::focusNextPrevChild(bool next)
{
    bool taken = false;
    if (m_owner.OnKey)
        CallHandler([this, &taken, next] { taken = m_owner.OnKey(next ? TPictureKey::Tab : TPictureKey::ShiftTab); });
    return taken || QWidget::focusNextPrevChild(next);
}

void Image::FocusChanged(QWidget* from, QWidget* to)
{
    if (to == this && from != this) {
        TControl* previous = ControlOf(from);
        if (m_owner.OnEnter)
            CallHandler([this, previous] { m_owner.OnEnter(previous); });
    } else if (from == this && to != this) {
        CallHandler(m_owner.OnExit);
    }
}

} // namespace QtBackend

namespace {

QtBackend::Image* NewImage(QWidget* parent, TImage& owner, const TControlDescription& row)
{
    auto* image = new QtBackend::Image(parent, owner);
    const QRect place = Zoomed(parent, row.bounds);
    image->setGeometry(place);
    image->setFixedSize(place.size());
    return image;
}

} // namespace

TControl::NativePointer TImage::CreateNative(TForm& owner, const TControlDescription& row, TImage& image)
{
    return NewPart(NewImage(Window(owner), image, row), row);
}

void TImage::Invalidate() { Shown<QtBackend::Image>(*this)->Invalidate(); }

void TImage::AddMenuCommand(std::string_view caption, std::optional<TShortCut> shortCut, TNotifyEvent onExecute)
{
    QWidget* image = Shown<QWidget>(*this);
    QString text = ToQString(caption);
    // The menu shows what follows a tab as the command's short cut. The short cut itself is the
    // form's, so that it works wherever the focus is, and registering it here as well would
    // make it ambiguous while the picture has the focus.
    if (shortCut)
        text += QLatin1Char('\t') + ToQString(ShortCutText(*shortCut));
    auto* command = new QAction(text, image);
    QObject::connect(command, &QAction::triggered, image, [run = std::move(onExecute)] { CallHandler(run); });
    image->addAction(command);
}

void TImage::ShowReadout(const TReadout& readout, TAnnouncement announcement)
{
    Shown<QtBackend::Image>(*this)->ShowReadout(readout, announcement);
}

void TImage::HideReadout() { Shown<QtBackend::Image>(*this)->HideReadout(); }
