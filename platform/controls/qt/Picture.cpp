// The picture on Qt 6 Widgets: the raster one to one, its context menu, and the readout over it.

#include "platform/controls/qt/Native.h"
#include "platform/controls/qt/Text.h"
#include "platform/controls/qt/Widgets.h"

#include "platform/controls/Conventions.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using QtBackend::AddCommand;
using QtBackend::Adopt;
using QtBackend::Shown;
using QtBackend::Window;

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

// The readout's box: a frame of lines in the tooltips' colours, standing over the window, which
// the pointer passes through to the picture below, so that it never takes the picture's pointer.
QLabel* NewReadoutBox(QWidget* window)
{
    auto* box = new QLabel(window);
    box->setTextFormat(Qt::PlainText);
    box->setFrameStyle(QFrame::Box | QFrame::Plain);
    box->setMargin(BoxPadding);
    box->setAttribute(Qt::WA_TransparentForMouseEvents);
    box->setFocusPolicy(Qt::NoFocus);
    box->setProperty(QtBackend::ReadoutBoxProperty, true);
    QPalette colours = box->palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    box->setPalette(colours);
    box->setAutoFillBackground(true);
    box->hide();
    return box;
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

void Image::Invalidate()
{
    // One pending update covers every change until the paint: a curve changes the raster a
    // hundred times in one command.
    if (!m_updatePending) {
        m_updatePending = true;
        update();
    }
}

void Image::CopyToClipboard() const { QGuiApplication::clipboard()->setImage(RasterImage(m_owner.Raster()).copy()); }

void Image::ShowReadout(const TReadout& readout, TAnnouncement announcement)
{
    m_readout = readout;
    m_readoutShown = true;
    // Made at the first readout: a window that is only looked at needs none.
    if (m_box.isNull())
        m_box = NewReadoutBox(parentWidget());
    const QString text = ToQString(readout.text);
    if (m_box->text() != text)
        m_box->setText(text);
    m_box->resize(m_box->sizeHint());
    const QWidget* window = parentWidget();
    const QRect picture = geometry();
    const TBounds place = ReadoutBoxBounds({picture.x(), picture.y(), picture.width(), picture.height()}, readout.cursorX,
                                           m_box->width(), m_box->height(), window->width(), window->height());
    m_box->move(place.left, place.top);
    m_box->show();
    m_box->raise();
    Invalidate();
    if (announcement == TAnnouncement::Announce) {
        QAccessibleValueChangeEvent change(this, text);
        QAccessible::updateAccessibility(&change);
    }
}

void Image::HideReadout()
{
    if (!m_readoutShown)
        return;
    m_readoutShown = false;
    if (!m_box.isNull())
        m_box->hide();
    Invalidate();
}

QString Image::ReadoutText() const
{
    return m_readoutShown && !m_box.isNull() && m_box->isVisible() ? m_box->text() : QString();
}

void Image::paintEvent(QPaintEvent*)
{
    m_updatePending = false;
    // A view of the raster, not a copy, in the screen's format: painting copies it. Without
    // smooth transformation, a scaled screen repeats raster pixels instead of blurring them.
    const TRaster& raster = m_owner.Raster();
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(0, 0, raster.Width(), raster.Height()), RasterImage(raster));
    if (!m_readoutShown)
        return;
    painter.fillRect(QRect(m_readout.cursorX, 0, 1, raster.Height()), QColor::fromRgb(CursorColour));
    painter.setRenderHint(QPainter::Antialiasing, true);
    for (std::size_t i = 0; i < m_readout.markCount; ++i) {
        const TReadoutMark& mark = m_readout.marks[i];
        painter.setPen(QPen(QColor::fromRgb(mark.colour), MarkLineWidth));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(mark.centre.x, mark.centre.y), MarkRadius, MarkRadius);
    }
}

void Image::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = event->position();
    const TRaster& raster = m_owner.Raster();
    const TPoint pixel{std::clamp(static_cast<int>(std::floor(at.x())), 0, raster.Width() - 1),
                       std::clamp(static_cast<int>(std::floor(at.y())), 0, raster.Height() - 1)};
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
    image->setGeometry(row.bounds.left, row.bounds.top, row.bounds.width, row.bounds.height);
    image->setFixedSize(row.bounds.width, row.bounds.height);
    return image;
}

} // namespace

TControl::NativePointer TImage::CreateNative(TForm& owner, const TControlDescription& row, TImage& image)
{
    return Adopt(NewImage(Window(owner), image, row), row);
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
