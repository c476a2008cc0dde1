// The form's window on Qt 6 Widgets: placed wholly on its screen at the zoom it fits at, its
// controls zoomed with it, its Tab cycle and short cuts, and the picture of what it shows.

#include "platform/controls/qt/Native.h"
#include "platform/controls/qt/Text.h"

#include "platform/controls/Conventions.h"
#include "platform/controls/Placement.h"

#include <QCloseEvent>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QShortcut>
#include <QWindow>

#include <cmath>
#include <cstdint>

namespace {

QWidget* WidgetOf(const TControl& control) { return control.GetNative().widget.data(); }

// The frame a window manager draws around a window until it says which: a title bar and a thin
// border, as most draw them. The window is placed again once the real margins are known.
constexpr QMargins GuessedFrame(4, 30, 4, 4);

// Where the compositor places every window itself.
bool PlacesWindowsItself() { return QGuiApplication::platformName().startsWith(QLatin1String("wayland")); }

int ZoomedLength(int layout, double zoom) { return static_cast<int>(std::lround(layout * zoom)); }

// The layout's font size at a zoom: its own pixels at 1, as every other text of the toolkit is
// sized; a fraction of them otherwise, through points, the one size a font takes fractionally.
void SizeFont(QFont& font, int pixels, double zoom, const QWidget& on)
{
    if (zoom == 1)
        font.setPixelSize(pixels);
    else
        font.setPointSizeF(pixels * zoom * 72.0 / on.logicalDpiY());
}


} // namespace

namespace QtBackend {

QKeySequence KeySequence(TShortCut shortCut)
{
    Qt::KeyboardModifiers modifiers;
    if (shortCut.control)
        modifiers |= Qt::ControlModifier;
    if (shortCut.shift)
        modifiers |= Qt::ShiftModifier;
    return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(Qt::Key_A + (shortCut.letter - 'A'))));
}

// --- The form's window ----------------------------------------------------------------------

Form::Form(TForm& owner, const TFormDescription& description)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
    , m_owner(owner)
    , m_layout(description)
{
    // The rows are read only while the form is built; the controls keep what they need of them.
    m_layout.controls = {};
    InstallAccessibility();
    setWindowTitle(ToQString(description.caption));
    if (::Application != nullptr)
        setWindowIcon(::Application->GetNative().icon);

    QPalette colours = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::Window, colours.color(group, QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);

    // The layout asks for the font it was drawn with; where that is missing, the stand-ins.
    QStringList standIns;
    for (const std::string_view family : FontStandIns())
        standIns.push_back(ToQString(family));
    QFont::insertSubstitutions(ToQString(description.fontFamily), standIns);
    QFont font(ToQString(description.fontFamily));
    font.setPixelSize(description.fontPixelSize);
    setFont(font);

    // On the screen of the layout's corner, before the native window exists, so that it is
    // created with its final size hints.
    const QPoint corner(description.left, description.top);
    if (QScreen* screen = QGuiApplication::screenAt(corner))
        setScreen(screen);
    m_frame = GuessedFrame;
    Place(corner);
}

QRect Form::Zoomed(const TBounds& layout) const
{
    const int left = ZoomedLength(layout.left, m_zoom);
    const int top = ZoomedLength(layout.top, m_zoom);
    return QRect(QPoint(left, top), QPoint(ZoomedLength(layout.left + layout.width, m_zoom) - 1,
                                           ZoomedLength(layout.top + layout.height, m_zoom) - 1));
}

TBounds Form::Unzoomed(const QRect& shown) const
{
    if (m_zoom == 1)
        return {shown.x(), shown.y(), shown.width(), shown.height()};
    const auto back = [this](int pixels) { return static_cast<int>(std::lround(pixels / m_zoom)); };
    return {back(shown.x()), back(shown.y()), back(shown.width()), back(shown.height())};
}

void Form::Place(QPoint corner)
{
    if (m_placing)
        return;
    m_wanted = corner;
    QScreen* screen = windowHandle() != nullptr ? windowHandle()->screen() : this->screen();
    if (screen == nullptr)
        return;
    m_placing = true;
    Follow(screen);
    const double ratio = screen->devicePixelRatio();
    const QRect area = screen->availableGeometry();
    const TWindowPlacement placed
        = PlaceWindow({area.x(), area.y(), area.width(), area.height()}, ratio, corner.x(), corner.y(), [&](double scale) {
              const double zoom = scale / ratio;
              return TWindowSize{ZoomedLength(m_layout.clientWidth, zoom) + m_frame.left() + m_frame.right(),
                                 ZoomedLength(m_layout.clientHeight, zoom) + m_frame.top() + m_frame.bottom()};
          });
    SetZoom(placed.scale / ratio);
    if (!PlacesWindowsItself())
        move(placed.frame.left, placed.frame.top);
    m_placing = false;
}

// The screen's own changes: its scale, its size, a panel that comes or goes.
void Form::Follow(QScreen* screen)
{
    if (screen == m_screen)
        return;
    if (m_screen != nullptr)
        disconnect(m_screen, nullptr, this, nullptr);
    m_screen = screen;
    const auto again = [this] { Place(pos()); };
    connect(screen, &QScreen::availableGeometryChanged, this, again);
    connect(screen, &QScreen::logicalDotsPerInchChanged, this, again);
    connect(screen, &QScreen::physicalDotsPerInchChanged, this, again);
}

// The window's size, then its font and every control's place and font at the zoom. The controls
// made after it take the zoom themselves.
void Form::SetZoom(double zoom)
{
    if (zoom == m_zoom && size() == Zoomed({0, 0, m_layout.clientWidth, m_layout.clientHeight}).size())
        return;
    m_zoom = zoom;
    setFixedSize(Zoomed({0, 0, m_layout.clientWidth, m_layout.clientHeight}).size());
    QFont own = font();
    SizeFont(own, m_layout.fontPixelSize, zoom, *this);
    setFont(own);
    if (!m_controlsMade)
        return;
    for (const auto& control : m_owner.Controls()) {
        QWidget* widget = WidgetOf(*control);
        QFont shown = widget->font();
        SizeFont(shown, m_layout.fontPixelSize, zoom, *widget);
        widget->setFont(shown);
        if (auto* label = dynamic_cast<Label*>(widget)) {
            label->Relayout();
            continue;
        }
        const QRect place = Zoomed(control->GetNative().layout);
        if (dynamic_cast<Image*>(widget) != nullptr)
            widget->setFixedSize(place.size());
        widget->setGeometry(place);
    }
}

bool Form::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ScreenChangeInternal:
        // Moved to another screen, or its screen's scale changed.
        if (m_controlsMade)
            Place(pos());
        break;
    case QEvent::Move:
    case QEvent::Paint:
        // The window manager has framed the window by its first paint: the placement is made
        // again with the frame it drew, where that is not the one foreseen.
        if (!m_frameKnown && isVisible() && windowHandle() != nullptr) {
            const QMargins real = windowHandle()->frameMargins();
            if (!real.isNull() || event->type() == QEvent::Paint) {
                m_frameKnown = true;
                if (real != m_frame) {
                    m_frame = real;
                    Place(m_wanted);
                }
            }
        }
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

QtBackend::Form* FormOf(const QWidget* control)
{
    return control != nullptr ? dynamic_cast<Form*>(control->window()) : nullptr;
}

// The close box closes the form as Close does.
void Form::closeEvent(QCloseEvent* event)
{
    event->accept();
    m_owner.Close();
}

} // namespace QtBackend

// --- TForm ----------------------------------------------------------------------------------

TForm::NativePointer TForm::CreateNative(TForm& form, const TFormDescription& description)
{
    return NativePointer(new Native{std::make_unique<QtBackend::Form>(form, description)});
}

void TForm::DestroyNative::operator()(Native* native) const noexcept { delete native; }

void TForm::SetTabOrder(std::span<TControl* const> cycle)
{
    // The last step of building the form: every control exists from here on.
    m_native->window->ControlsMade();
    for (std::size_t i = 1; i < cycle.size(); ++i)
        QWidget::setTabOrder(WidgetOf(*cycle[i - 1]), WidgetOf(*cycle[i]));
}

// As the label's buddy, the control takes its accessible name from the caption and the label is
// reported as labelling it.
void TForm::SetFocusControl(TLabel& prompt, TControl& control)
{
    static_cast<QLabel*>(WidgetOf(prompt))->setBuddy(WidgetOf(control));
}

std::string TForm::Caption() const { return FromQString(m_native->window->windowTitle()); }

void TForm::HideWindow() { m_native->window->hide(); }

void TForm::Show()
{
    m_native->window->show();
    QtBackend::ShowApplicationIcon();
    m_native->window->activateWindow();
}

bool TForm::Visible() const { return m_native->window->isVisible(); }

TRaster TForm::Snapshot(TBounds area) const
{
    const QImage shot = m_native->window->grab(m_native->window->Zoomed(area)).toImage().convertToFormat(QImage::Format_RGB32);
    return TRaster::FromScreenWords(reinterpret_cast<const std::uint32_t*>(shot.constBits()), shot.width(), shot.height(),
                                    shot.bytesPerLine() / 4);
}

double TForm::ScreenScale() const { return m_native->window->devicePixelRatioF(); }

void TForm::AddShortCut(TShortCut shortCut, TNotifyEvent onExecute)
{
    auto* key = new QShortcut(QtBackend::KeySequence(shortCut), m_native->window.get());
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, key, [run = std::move(onExecute)] { CallHandler(run); });
}
