// The form, the application object and the system services on Qt 6 Widgets.

#include "platform/controls/qt/Native.h"
#include "platform/controls/qt/Style.h"
#include "platform/controls/qt/Text.h"

#include "platform/controls/Conventions.h"
#include "platform/controls/ErrorReport.h"
#include "platform/controls/Placement.h"
#include "platform/numeric/Conversions.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPalette>
#include <QPixmap>
#include <QResource>
#include <QSaveFile>
#include <QShortcut>
#include <QSpacerItem>
#include <QStandardPaths>
#include <QWindow>
#include <QtEndian>

#include <cmath>
#include <cstring>

namespace {

// The pictures of the icon resource, each in its own size; a null icon when there are none. Each
// is a pixmap's pixels after its width and height (IconPixels.cpp), stored uncompressed.
QIcon MainIcon()
{
    constexpr qsizetype HeaderBytes = 8;
    QIcon icon;
    const QDir resource(QStringLiteral(":/MAINICON"));
    for (const QFileInfo& file : resource.entryInfoList(QDir::Files, QDir::Name)) {
        const QResource pixels(file.filePath());
        const auto* data = pixels.data();
        if (pixels.compressionAlgorithm() != QResource::NoCompression || data == nullptr || pixels.size() < HeaderBytes)
            continue;
        const auto width = qFromLittleEndian<quint32>(data);
        const auto height = qFromLittleEndian<quint32>(data + 4);
        if (width == 0 || height == 0 || width > 1024 || height > 1024 || pixels.size() != HeaderBytes + qint64{4} * width * height)
            continue;
        // Copied into an image of its own: the resource's data need not be aligned as an
        // image's lines must be.
        QImage picture(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32_Premultiplied);
        std::memcpy(picture.bits(), data + HeaderBytes, static_cast<std::size_t>(picture.sizeInBytes()));
        icon.addPixmap(QPixmap::fromImage(std::move(picture)));
    }
    return icon;
}

// The language of the program's texts, for the toolkit's.
constexpr auto InterfaceLanguage = "ru";

// What a title bar needs beside its caption: the window's icon and three buttons, each about as
// wide as the bar is high (24 pixels at 96 dpi), and their margins.
constexpr int TitleBarAllowance = 4 * 24 + 32;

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

void Form::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (::Application && ::Application->MainForm() == &m_owner)
        ::Application->Terminate();
}

// --- The application ------------------------------------------------------------------------

// A window takes the application's icon when its native window is created and its own icon
// right after, and each time the whole set of pictures goes to the window system: while the
// application has none, the main window's goes there once. Later windows, the error box and
// the file dialog, take the application's.
void ShowApplicationIcon()
{
    if (::Application != nullptr && QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(::Application->GetNative().icon);
}

bool Application::event(QEvent* event)
{
    if (event->type() == QEvent::LocaleChange)
        ReadLocaleDecimalSeparator();
    return QApplication::event(event);
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const Exception& error) {
        ::Application->HandleException(error);
        return false;
    }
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
    if (!cycle.empty())
        cycle.front()->SetFocus();
}

// As the label's buddy, the control takes its accessible name from the caption and the label is
// reported as labelling it.
void TForm::SetFocusControl(TLabel& prompt, TControl& control)
{
    static_cast<QLabel*>(WidgetOf(prompt))->setBuddy(WidgetOf(control));
}

std::string TForm::Caption() const { return FromQString(m_native->window->windowTitle()); }

void TForm::Close() { m_native->window->close(); }

void TForm::Show()
{
    m_native->window->show();
    QtBackend::ShowApplicationIcon();
    m_native->window->activateWindow();
}

bool TForm::Visible() const { return m_native->window->isVisible(); }

TRaster TForm::Snapshot(TBounds area) const
{
    const QImage shot = m_native->window->grab(m_native->window->Zoomed(area))
                            .toImage()
                            .convertToFormat(QImage::Format_RGB888);
    TRaster raster(shot.width(), shot.height());
    for (int y = 0; y < shot.height(); ++y) {
        const uchar* line = shot.constScanLine(y);
        for (int x = 0; x < shot.width(); ++x) {
            const uchar* pixel = line + 3 * x;
            raster.SetPixel(x, y, TColor{pixel[0]} << 16 | TColor{pixel[1]} << 8 | TColor{pixel[2]});
        }
    }
    return raster;
}

double TForm::ScreenScale() const { return m_native->window->devicePixelRatioF(); }

void TForm::AddShortCut(TShortCut shortCut, TNotifyEvent onExecute)
{
    auto* key = new QShortcut(QtBackend::KeySequence(shortCut), m_native->window.get());
    key->setContext(Qt::WindowShortcut);
    QObject::connect(key, &QShortcut::activated, key, [run = std::move(onExecute)] { CallHandler(run); });
}

// --- TApplication ---------------------------------------------------------------------------

namespace {

QtMessageHandler previousMessageHandler = nullptr;

// Qt's note that a font it tried cannot shape a script that needs OpenType tables (Devanagari,
// say), written before it falls back to another font for those characters. Anything can be
// typed into a box and no set of fonts covers every script: the note tells the user of a
// calculator nothing, so it does not reach the terminal. Every other message does.
void PassMessagesButFontCoverageNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtWarningMsg && message.startsWith(QLatin1String("  OpenType support missing for ")))
        return;
    previousMessageHandler(type, context, message);
}

} // namespace

TApplication::NativePointer TApplication::CreateNative(int argc, char** argv)
{
    NativePointer native(new Native{argc > 0 ? 1 : 0, {argc > 0 ? argv[0] : nullptr, nullptr}, {}, {}, {}});
    previousMessageHandler = qInstallMessageHandler(PassMessagesButFontCoverageNotes);
    native->qt = std::make_unique<QtBackend::Application>(native->argc, native->argv);
    // The main form closing ends the program, whatever other windows are open.
    QApplication::setQuitOnLastWindowClosed(false);
    // The look the platform gives, with the boxes' frames drawn once (Style.h).
    QApplication::setStyle(new QtBackend::PanelCachingStyle(QApplication::style()->name()));
    native->icon = MainIcon();
    QGuiApplication::setDesktopFileName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    auto toolkitTexts = std::make_unique<QTranslator>();
    if (toolkitTexts->load(QLocale(QString::fromLatin1(InterfaceLanguage)), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(toolkitTexts.get());
        native->toolkitTexts = std::move(toolkitTexts);
    }
    return native;
}

void TApplication::DestroyNative::operator()(Native* native) const noexcept
{
    native->toolkitTexts.reset();
    native->qt.reset();
    qInstallMessageHandler(previousMessageHandler);
    delete native;
}

std::string TApplication::ExecutablePath() const { return FromQString(QCoreApplication::applicationFilePath()); }

void TApplication::RunEventLoop() { QApplication::exec(); }

void TApplication::QuitEventLoop() { QApplication::exit(0); }

void TApplication::ShowErrorBox(const TErrorText& message)
{
    const std::string text = message.Joined();
    // Over the main form when it is on the screen, so that the window manager keeps the box
    // above it; modal for the whole application either way.
    QWidget* owner = m_mainForm && m_mainForm->Visible() ? m_mainForm->GetNative().window.get() : nullptr;
    QtBackend::ShowApplicationIcon();
    QMessageBox box(owner);
    box.setWindowModality(Qt::ApplicationModal);
    box.setIcon(QMessageBox::Critical);
    box.setWindowTitle(ToQString(m_title));
    // Before the text: the message holds what the user typed, which is never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQString(text));
    box.setStandardButtons(QMessageBox::Ok);
    // A short message makes a narrow box, whose title bar would cut the caption: the box is at
    // least as wide as the caption in bold, as title bars write it, and the bar's icon and
    // buttons beside it.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        QFont bold = box.font();
        bold.setBold(true);
        const int width = QFontMetrics(bold).horizontalAdvance(box.windowTitle()) + TitleBarAllowance;
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      grid->columnCount());
    }
    box.exec();
}

// --- System services ------------------------------------------------------------------------

void ReadLocaleDecimalSeparator()
{
    // The application's locale: the system's, from LC_ALL, LC_NUMERIC or LANG, unless one has
    // been set for the application since, which is how a change reaches a running program.
    SetDecimalSeparator(SeparatorFromLocaleSymbol(FromQString(QLocale().decimalPoint())));
}

void SetClipboardText(std::string_view text) { QGuiApplication::clipboard()->setText(ToQString(text)); }

bool SaveDialogChoosesFormat() noexcept { return true; }

bool SaveFileAs(std::string_view baseName, std::span<const TFileFormat> formats, const TFileContents& contents)
{
    QWidget* owner = Application && Application->MainForm() && Application->MainForm()->Visible()
                         ? Application->MainForm()->GetNative().window.get()
                         : nullptr;
    // Offered where the user keeps pictures, or at home where there is no such folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QFileDialog dialog(owner, ToQString(SaveDialogTitle), folder);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    for (const TFileFormat& format : formats)
        filters.push_back(ToQString(format.description) + QStringLiteral(" (*.") + ToQString(format.extension) + QLatin1Char(')'));
    dialog.setNameFilters(filters);
    const auto offer = [&](std::size_t format) {
        dialog.setDefaultSuffix(ToQString(formats[format].extension));
        dialog.selectFile(ToQString(WithFormatExtension(baseName, formats, format)));
    };
    offer(0);
    // Another format chosen: its name offered, «График.svg» for SVG.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        if (const qsizetype chosen = filters.indexOf(filter); chosen >= 0)
            offer(static_cast<std::size_t>(chosen));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const qsizetype chosen = std::max<qsizetype>(0, filters.indexOf(dialog.selectedNameFilter()));
    const QString path = dialog.selectedFiles().front();
    const std::vector<std::uint8_t> bytes = contents(FormatOfPath(FromQString(path), formats, static_cast<std::size_t>(chosen)));
    // Written beside the target and renamed over it once complete, so that a failure leaves no
    // partial file and an existing one as it was.
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly)
                         && file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()))
                                == static_cast<qint64>(bytes.size())
                         && file.commit();
    if (!written)
        throw EFileError(SaveFailedMessage(FromQString(path), FromQString(file.errorString())));
    return true;
}
