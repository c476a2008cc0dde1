#include "platform/controls/Controls.h"

#include "platform/controls/Forms.h"
#include "platform/controls/Text.h"

#include <QEvent>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <limits>

// --- TLabel ---------------------------------------------------------------------------------

TLabel::TLabel(QWidget* parent, Background background, Wrapping wrapping)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(wrapping == Wrapping::WordWrap);
    setAutoFillBackground(background == Background::FormColour);
}

std::string TLabel::Caption() const { return FromQString(text()); }

void TLabel::SetCaption(std::string_view caption)
{
    const QString text = ToQString(caption);
    // The caption it shows, at the size measured for it in this font: laying it out and
    // painting it again would change nothing. Each calculation with t1 and t2 locked writes
    // the same four axis values again.
    if (text == this->text() && size() == m_autoSize)
        return;
    setText(text);
    AutoSize();
}

void TLabel::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        m_autoSize = QSize();
    QLabel::changeEvent(event);
}

// Measured as QLabel paints: the height of the laid-out lines, and for a label that does not
// wrap, the width of its longest line. That width is the sum of the rounded advances, as text
// on a 96 dpi screen measures, not the layout's rounded-up extent: one pixel less at the right,
// where the last glyph's side bearing leaves it blank, keeps the tick labels beside the chart
// off its first column. Spaces count, so a caption of spaces has a width like any other.
void TLabel::AutoSize()
{
    constexpr int Unbounded = std::numeric_limits<int>::max() / 2;
    const QFontMetrics metrics(font());
    const int flags = static_cast<int>(alignment().toInt());
    if (wordWrap()) {
        resize(width(), metrics.boundingRect(QRect(0, 0, width(), Unbounded), flags | Qt::TextWordWrap, text()).height());
        m_autoSize = size();
        return;
    }
    int widest = 0;
    for (const QString& line : text().split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    resize(widest, metrics.boundingRect(QRect(0, 0, Unbounded, Unbounded), flags, text()).height());
    m_autoSize = size();
}

// --- TEdit ----------------------------------------------------------------------------------

TEdit::TEdit(QWidget* parent)
    : QLineEdit(parent)
{
}

std::string TEdit::Text() const { return FromQString(text()); }

void TEdit::SetText(std::string_view text) { setText(ToQString(text)); }

bool TEdit::Enabled() const { return isEnabled(); }

void TEdit::SetEnabled(bool enabled) { setEnabled(enabled); }

// --- TButton --------------------------------------------------------------------------------

TButton::TButton(QWidget* parent)
    : QPushButton(parent)
{
    // Outside a dialog, auto-default only means that Enter presses the button that has the
    // focus; no button is ever the default one.
    setAutoDefault(true);
    setDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { CallHandler(OnClick); });
}

std::string TButton::Caption() const { return FromQString(text()); }

void TButton::SetCaption(std::string_view caption) { setText(ToQString(caption)); }

// --- TImage ---------------------------------------------------------------------------------

TImage::TImage(QWidget* parent, int width, int height)
    : QWidget(parent)
    , m_raster(width, height)
    , m_canvas(m_raster)
{
    setFixedSize(width, height);
    // The raster covers every pixel, so nothing needs to be erased under it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // One pending update covers every change until the paint: a curve changes the raster a
    // hundred times in one command.
    m_canvas.SetOnChange([this] {
        if (!m_updatePending) {
            m_updatePending = true;
            update();
        }
    });
}

void TImage::paintEvent(QPaintEvent*)
{
    m_updatePending = false;
    // A view of the raster, not a copy. Without smooth transformation, a scaled screen repeats
    // raster pixels instead of blurring them.
    const QImage image(m_raster.Bits(), m_raster.Width(), m_raster.Height(), m_raster.BytesPerLine(),
                       QImage::Format_RGB888);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(0, 0, m_raster.Width(), m_raster.Height()), image);
}

// --- TBevel ---------------------------------------------------------------------------------

TBevel::TBevel(QWidget* parent, Style style)
    : QFrame(parent)
{
    // A box with one line of shadow and one of light is the etched frame.
    setFrameStyle(QFrame::Box | (style == Style::Lowered ? QFrame::Sunken : QFrame::Raised));
    setLineWidth(1);
    setMidLineWidth(0);
}
