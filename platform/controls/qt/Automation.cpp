// The controls driven without a person, on Qt's offscreen platform, and the Qt-only access that
// the tests and tools of this backend ask for.

#include "platform/controls/Automation.h"
#include "platform/controls/qt/Native.h"
#include "platform/controls/qt/QtControls.h"
#include "platform/controls/qt/Text.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace Automation {

namespace {

std::function<void(std::string_view)> warningReceiver;

// The offscreen platform has no window system to pass a window's size limits to, to raise a
// window on or to grab the keyboard from, and says so whenever a window asks: the message box
// fixes its size after it is shown, a context menu raises itself and grabs the keyboard. On a
// real window system they are done; the tests of the program under X show that nothing warns
// there.
bool IsOffscreenLimitation(const QString& message)
{
    return message == QLatin1String("This plugin does not support propagateSizeHints()")
           || message == QLatin1String("This plugin does not support raise()")
           || message == QLatin1String("This plugin does not support grabbing the keyboard");
}

void ReceiveQtMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg || type == QtInfoMsg)
        return;
    if (type == QtWarningMsg && IsOffscreenLimitation(message))
        return;
    if (warningReceiver)
        warningReceiver(FromQString(message));
}

} // namespace

// Before the application object: the environment Qt reads when it starts.
struct Session::Native {
    Native(std::string_view programName, std::function<void(std::string_view)> onWarning)
        : program(programName)
    {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        ::unsetenv("QT_QPA_PLATFORMTHEME");
        ::unsetenv("QT_STYLE_OVERRIDE");
        // A folder of the session's own: Qt asks for the runtime directory when it starts and
        // warns without one (outside a login session, as on a build machine), and the toolkit's
        // settings (a file dialog's last folder, say) go there rather than into the user's.
        std::string path = (std::filesystem::temp_directory_path() / "offscreen-XXXXXX").string();
        if (::mkdtemp(path.data()) != nullptr) {
            privateDirectory = path;
            const std::string settings = privateDirectory + "/config";
            std::filesystem::create_directory(settings);
            ::setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
            if (std::getenv("XDG_RUNTIME_DIR") == nullptr)
                ::setenv("XDG_RUNTIME_DIR", privateDirectory.c_str(), 1);
        }
        warningReceiver = std::move(onWarning);
        qInstallMessageHandler(ReceiveQtMessage);
    }

    ~Native()
    {
        qInstallMessageHandler(nullptr);
        warningReceiver = nullptr;
        if (privateDirectory.empty())
            return;
        std::error_code ignored;
        std::filesystem::remove_all(privateDirectory, ignored);
    }

    // Qt keeps argv for as long as the application lives.
    std::string program;
    char* argv[2] = {program.data(), nullptr};
    std::string privateDirectory;  // ours to remove; empty when none could be made
};

Session::Session(std::string_view programName, std::function<void(std::string_view)> onWarning)
    : m_native(std::make_unique<Native>(programName, std::move(onWarning)))
    , m_application(std::make_unique<TApplication>(1, m_native->argv))
{
}

Session::~Session()
{
    // The application's end may still warn; the receiver goes after it.
    m_application.reset();
    m_native.reset();
}

void ProcessEvents() { QCoreApplication::processEvents(); }

void Click(TButton& button) { QtWidget(&button)->click(); }

bool ShowActive(TForm& form)
{
    form.Show();
    QWidget* window = QtWidget(&form);
    // Bounded: a window that never comes up fails instead of hanging.
    const QDeadlineTimer deadline(5000);
    while (window->windowHandle() == nullptr || !window->windowHandle()->isExposed() || !window->isActiveWindow()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    // Whatever showing it left to do, so that nobody after pays for it.
    QCoreApplication::processEvents();
    return true;
}

struct BoxCatcher::Native {
    explicit Native(BoxCatcher& owner)
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this, &owner] { Check(owner); });
        timer.start();
    }

    void Check(BoxCatcher& owner)
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        // A file dialog's own question is the dialog's answer's to give (SaveDialogAnswer).
        if (box == nullptr || !box->isVisible() || qobject_cast<QFileDialog*>(box->parentWidget()) != nullptr)
            return;
        shown.push_back({box->windowTitle(), box->text(), box->icon(), box->textFormat(), box->standardButtons(),
                         box->windowModality(), box->size()});
        owner.Record().push_back({FromQString(box->windowTitle()), FromQString(box->text())});
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    }

    QTimer timer;
    std::vector<QtShownBox> shown;
};

BoxCatcher::BoxCatcher()
    : m_native(std::make_unique<Native>(*this))
{
}

BoxCatcher::~BoxCatcher() = default;

void Press(TForm& form, Keystroke keystroke)
{
    Qt::KeyboardModifiers modifiers;
    if (keystroke.control)
        modifiers |= Qt::ControlModifier;
    if (keystroke.shift)
        modifiers |= Qt::ShiftModifier;
    Qt::Key key = Qt::Key_unknown;
    switch (keystroke.key) {
    case Key::Tab: key = keystroke.shift ? Qt::Key_Backtab : Qt::Key_Tab; break;
    case Key::Enter: key = Qt::Key_Return; break;
    case Key::Space: key = Qt::Key_Space; break;
    case Key::Escape: key = Qt::Key_Escape; break;
    case Key::KeypadDecimal:
        key = Qt::Key_Period;
        modifiers |= Qt::KeypadModifier;
        break;
    case Key::Letter: key = static_cast<Qt::Key>(Qt::Key_A + (keystroke.letter - 'A')); break;
    }
    QWidget* window = QtWidget(&form);
    // Keys reach the active window only; the offscreen platform has no window manager to give
    // the activation back when a dialog over the window closes, as a desktop's does.
    if (!window->isActiveWindow()) {
        window->activateWindow();
        QCoreApplication::processEvents();
    }
    QWidget* focus = window->focusWidget();
    // As the keyboard delivers it: the short cuts first, then the widget with the focus.
    QTest::keyClick(focus != nullptr ? focus : window, key, modifiers);
}

std::string ClipboardText()
{
    QString text = QGuiApplication::clipboard()->text();
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return FromQString(text);
}

AccessibleView Accessible(const TControl& control)
{
    QWidget* widget = QtWidget(&control);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(widget->window());
    AccessibleView view;
    if (accessible == nullptr || window == nullptr)
        return view;
    view.announced = window->indexOfChild(accessible) >= 0;
    view.name = FromQString(accessible->text(QAccessible::Name));
    view.description = FromQString(accessible->text(QAccessible::Description));
    return view;
}

namespace {

// The device pixels that `text` paints, laid out in `font` as `flags` say in a box `width`
// logical pixels wide (unbounded where it is 0), from the box's top-left: the ink's extent to
// the right and down, plus what it reaches out to the left or above, since that is cut as well.
QSize InkExtent(const QString& text, const QFont& font, int flags, int width, double ratio)
{
    const QFontMetricsF metrics(font);
    const QRectF layout = metrics.boundingRect(QRectF(0, 0, width > 0 ? width : 1 << 20, 1 << 20), flags, text);
    // Room around the layout for what glyphs paint beyond their advances.
    const int margin = static_cast<int>(std::ceil(metrics.height()));
    const QSize logical(static_cast<int>(std::ceil(layout.right())) + 2 * margin,
                        static_cast<int>(std::ceil(layout.bottom())) + 2 * margin);
    QImage image(logical * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(margin, margin, width > 0 ? width : layout.width() + margin, layout.height() + margin), flags,
                         text);
    }
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(line[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0)
        return {0, 0};  // nothing but spaces
    const int origin = static_cast<int>(std::lround(margin * ratio));
    return {std::max(right + 1 - origin, 0) + std::max(origin - left, 0), std::max(bottom + 1 - origin, 0) + std::max(origin - top, 0)};
}

int DevicePixels(int logical, double ratio) { return static_cast<int>(std::lround(logical * ratio)); }

} // namespace

// The text's ink as the control paints it: a label's lines at its own width when it wraps, every
// line whole otherwise; a button's caption in the room its style leaves inside its frame.
TextExtent MeasureText(const TControl& control)
{
    QWidget* widget = QtWidget(&control);
    const double ratio = widget->devicePixelRatioF();
    const QSize shown = widget->size();
    QSize needed;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        const int flags = static_cast<int>(label->alignment().toInt()) | (label->wordWrap() ? Qt::TextWordWrap : 0);
        needed = InkExtent(label->text(), label->font(), flags, label->wordWrap() ? shown.width() : 0, ratio);
    } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        const QSize ink = InkExtent(button->text(), button->font(), Qt::TextShowMnemonic, 0, ratio);
        needed = ink + QSize(DevicePixels(shown.width() - contents.width(), ratio), DevicePixels(shown.height() - contents.height(), ratio));
    }
    return {DevicePixels(shown.width(), ratio), DevicePixels(shown.height(), ratio), needed.width(), needed.height()};
}

// Answers the file dialog from inside its own modal loop, as the box catcher does the error box,
// and says yes to its question whether to replace a file that is there: the person chose it.
struct SaveDialogAnswer::Native {
    explicit Native(SaveDialogAnswer& owner)
    {
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [this, &owner] { Check(owner); });
        timer.start();
    }

    void Check(SaveDialogAnswer& owner)
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible())
            return;
        if (auto* question = qobject_cast<QMessageBox*>(modal); question != nullptr && question->parentWidget() == answered) {
            if (QAbstractButton* yes = question->button(QMessageBox::Yes))
                yes->click();
            return;
        }
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr || dialog == answered)
            return;
        answered = dialog;
        const QStringList selected = dialog->selectedFiles();
        owner.RecordOffered().push_back(selected.isEmpty() ? std::string() : FromQString(QFileInfo(selected.front()).fileName()));
        if (owner.Path().empty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(ToQString(owner.Path()));
        // As the Save button does, once this returns: its question runs a loop of its own.
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
    }

    QTimer timer;
    QPointer<QFileDialog> answered;  // the dialog being answered, until it closes
};

SaveDialogAnswer::SaveDialogAnswer(std::string path)
    : m_path(std::move(path))
    , m_native(std::make_unique<Native>(*this))
{
}

SaveDialogAnswer::~SaveDialogAnswer() = default;

} // namespace Automation

// --- Qt-only access -------------------------------------------------------------------------

QWidget* QtWidget(const TControl* control) { return control->GetNative().widget.data(); }
QLabel* QtWidget(const TLabel* label) { return static_cast<QLabel*>(QtWidget(static_cast<const TControl*>(label))); }
QLineEdit* QtWidget(const TEdit* edit) { return static_cast<QLineEdit*>(QtWidget(static_cast<const TControl*>(edit))); }
QPushButton* QtWidget(const TButton* button)
{
    return static_cast<QPushButton*>(QtWidget(static_cast<const TControl*>(button)));
}
QWidget* QtWidget(const TImage* image) { return QtWidget(static_cast<const TControl*>(image)); }
QFrame* QtWidget(const TBevel* bevel) { return static_cast<QFrame*>(QtWidget(static_cast<const TControl*>(bevel))); }
QWidget* QtWidget(const TForm* form) { return form->GetNative().window.get(); }

TControl* ControlOf(const TForm& form, const QWidget* widget)
{
    for (const auto& control : form.Controls())
        if (QtWidget(control.get()) == widget)
            return control.get();
    return nullptr;
}

QImage QtPicture(const TImage& image) { return QtBackend::RasterImage(image.Raster()).copy(); }

const std::vector<QtShownBox>& QtBoxes(const Automation::BoxCatcher& catcher) { return catcher.GetNative().shown; }
