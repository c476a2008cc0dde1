#include "platform/controls/Controls.h"

#include "platform/controls/Forms.h"
#include "platform/controls/Text.h"

#include "platform/numeric/Conversions.h"
#include "platform/numeric/Utf8.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace {

// The menus' texts, in the program's language.
constexpr auto CopyCommand = "Копировать";
constexpr auto SelectAllCommand = "Выделить всё";

// A command of the control's context menu, whose key works while the control has the focus.
template <typename Run>
void AddCommand(QWidget* control, const char* text, QKeySequence::StandardKey key, Run run)
{
    auto* command = new QAction(ToQString(text), control);
    command->setShortcut(key);
    command->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(command, &QAction::triggered, control, run);
    control->addAction(command);
    control->setContextMenuPolicy(Qt::ActionsContextMenu);
}

} // namespace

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

void TLabel::MakeSelectable()
{
    // Selectable by the mouse only: the label takes the focus by a click, never by Tab.
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    AddCommand(this, CopyCommand, QKeySequence::Copy, [this] {
        if (hasSelectedText())
            QGuiApplication::clipboard()->setText(selectedText());
    });
    AddCommand(this, SelectAllCommand, QKeySequence::SelectAll,
               [this] { setSelection(0, static_cast<int>(text().size())); });
}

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

// The keypad's decimal key sends "." or "," as the keyboard layout has it, whatever the
// separator that the numbers are read with.
void TEdit::keyPressEvent(QKeyEvent* event)
{
    const bool decimalKey = event->modifiers().testFlag(Qt::KeypadModifier)
                            && (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma);
    if (!decimalKey) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    std::string separator;
    Utf8::Append(separator, DecimalSeparator());
    insert(ToQString(separator));
    event->accept();
}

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

namespace {

// Without a class of its own in Qt's meta-object system the picture would be an anonymous
// client area; it is a graphic.
QAccessibleInterface* ImageAccessibility(const QString&, QObject* object)
{
    auto* image = dynamic_cast<TImage*>(object);
    return image != nullptr ? new QAccessibleWidget(image, QAccessible::Graphic) : nullptr;
}

// The raster's pixels in place, valid while the raster is.
QImage RasterView(const TRaster& raster)
{
    return QImage(raster.Bits(), raster.Width(), raster.Height(), raster.BytesPerLine(), QImage::Format_RGB888);
}

} // namespace

TImage::TImage(QWidget* parent, int width, int height)
    : QWidget(parent)
    , m_raster(width, height)
    , m_canvas(m_raster)
{
    static const bool accessibilityInstalled = [] {
        QAccessible::installFactory(ImageAccessibility);
        return true;
    }();
    (void)accessibilityInstalled;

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

    // The copy key works where the picture has the focus, which only a click gives it.
    setFocusPolicy(Qt::ClickFocus);
    AddCommand(this, CopyCommand, QKeySequence::Copy, [this] { CopyToClipboard(); });
}

void TImage::SetDescription(std::string_view description) { setAccessibleDescription(ToQString(description)); }

QImage TImage::Picture() const { return RasterView(m_raster).copy(); }

void TImage::CopyToClipboard() const { QGuiApplication::clipboard()->setImage(Picture()); }

void TImage::paintEvent(QPaintEvent*)
{
    m_updatePending = false;
    // A view of the raster, not a copy. Without smooth transformation, a scaled screen repeats
    // raster pixels instead of blurring them.
    const QImage image = RasterView(m_raster);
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
