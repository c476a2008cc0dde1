// The controls driven without a person, on Qt's offscreen platform, and the Qt-only access that
// the tests and tools of this backend ask for.

#include "platform/controls/Automation.h"
#include "platform/controls/Conventions.h"
#include "platform/controls/qt/Ink.h"
#include "platform/controls/qt/Native.h"
#include "platform/controls/qt/QtControls.h"
#include "platform/controls/qt/Text.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QMouseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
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
        // The offscreen platform, with the screens of its configuration file where a test names
        // one ("offscreen:configfile=...").
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        if (platform == nullptr || std::string_view(platform).substr(0, 9) != "offscreen")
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
    case Key::Left: key = Qt::Key_Left; break;
    case Key::Right: key = Qt::Key_Right; break;
    case Key::Home: key = Qt::Key_Home; break;
    case Key::End: key = Qt::Key_End; break;
    case Key::PageUp: key = Qt::Key_PageUp; break;
    case Key::PageDown: key = Qt::Key_PageDown; break;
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
    return WithLineEnds(FromQString(QGuiApplication::clipboard()->text()), "\n");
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
    view.value = FromQString(accessible->text(QAccessible::Value));
    return view;
}

void MovePointer(TImage& image, std::optional<TPoint> at)
{
    QWidget* picture = QtWidget(&image);
    if (!at) {
        // To the window's corner, where no control stands: the toolkit tells the picture that
        // the pointer left, as it does for a mouse; and where it thought the pointer elsewhere
        // already, the picture is told all the same.
        QCursor::setPos(picture->window()->mapToGlobal(QPoint(1, 1)));
        QCoreApplication::processEvents();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(picture, &leave);
        return;
    }
    // The middle of the raster's pixel, however large a zoomed form shows it.
    const TRaster& raster = image.Raster();
    const QPoint local(static_cast<int>((at->x + 0.5) * picture->width() / raster.Width()),
                       static_cast<int>((at->y + 0.5) * picture->height() / raster.Height()));
    const QPoint global = picture->mapToGlobal(local);
    if (QCursor::pos() != global) {
        QCursor::setPos(global);
        QCoreApplication::processEvents();
        return;
    }
    // The toolkit passes over a move to where it last saw the pointer, which a click elsewhere
    // does not change here: a mouse moving there moves all the same.
    QMouseEvent move(QEvent::MouseMove, QPointF(local), QPointF(global), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(picture, &move);
    QCoreApplication::processEvents();
}

std::string ReadoutText(const TImage& image)
{
    const auto* picture = static_cast<const QtBackend::Image*>(QtWidget(&image));
    return FromQString(picture->ReadoutText());
}

namespace {

// Along one axis of a control that shows device pixels [shownStart, shownEnd) of a text whose
// pixels span [inkStart, inkEnd): what it needs beyond what it shows on either side.
int Beyond(int shownStart, int shownEnd, int inkStart, int inkEnd)
{
    return std::max(shownStart - inkStart, 0) + std::max(inkEnd - shownEnd, 0);
}

} // namespace

// The text's pixels painted as the control paints them, at the device pixels of its window where
// it stands, against what shows of them: a label's lines at its own width when it wraps, every
// line whole otherwise; a button's caption centred in the room its style leaves inside its frame.
// Where the whole text shows, it needs as much as reaches from the control's top left to its
// last pixels; where any of it is cut, more than the control has: its size and every pixel
// beyond either edge, or, cut inside the control by its own layout, the columns cut.
TextExtent MeasureText(const TControl& control)
{
    QWidget* widget = QtWidget(&control);
    const qreal ratio = widget->devicePixelRatioF();
    const QRect shown = QtBackend::VisibleDeviceRect(*widget);
    QtBackend::PaintedText text;
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        text = QtBackend::LabelText(*label);
    } else if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        int flags = Qt::AlignCenter | Qt::TextShowMnemonic;
        if (button->style()->styleHint(QStyle::SH_UnderlineShortcut, &option, button) == 0)
            flags |= Qt::TextHideMnemonic;
        const QRect contents = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
        text = {button->text(), button->font(), flags, contents.translated(button->mapTo(button->window(), QPoint())), false, {}};
    } else {
        return {shown.width(), shown.height(), 0, 0};
    }
    const QtBackend::TextInk whole(text, ratio);
    const QRect ink = whole.Bounds();
    if (ink.isNull())
        return {shown.width(), shown.height(), 0, 0};
    const QRect cut = QtBackend::TextInk(text, ratio, shown).Missing(whole);
    if (cut.isNull())
        return {shown.width(), shown.height(), ink.right() + 1 - shown.left(), ink.bottom() + 1 - shown.top()};
    int beyondWidth = Beyond(shown.left(), shown.right() + 1, ink.left(), ink.right() + 1);
    const int beyondHeight = Beyond(shown.top(), shown.bottom() + 1, ink.top(), ink.bottom() + 1);
    if (beyondWidth == 0 && beyondHeight == 0)
        beyondWidth = cut.width();
    return {shown.width(), shown.height(), shown.width() + beyondWidth, shown.height() + beyondHeight};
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

// The backend prints to the file in the dialog's place while a tool answers it.
void AnswerPrintDialogs(const std::string* path)
{
    if (path != nullptr)
        QtBackend::PrintAnswer() = *path;
    else
        QtBackend::PrintAnswer().reset();
}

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
