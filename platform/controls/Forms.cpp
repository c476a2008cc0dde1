#include "platform/controls/Forms.h"

#include "platform/controls/ErrorReport.h"
#include "platform/controls/Text.h"
#include "platform/numeric/Conversions.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QMessageBox>
#include <QPalette>
#include <QTranslator>

#include <algorithm>

TApplication* Application = nullptr;

namespace {

Qt::FocusPolicy WithoutTabFocus(Qt::FocusPolicy policy)
{
    return static_cast<Qt::FocusPolicy>(static_cast<int>(policy) & ~static_cast<int>(Qt::TabFocus));
}

// The pictures of the icon resource, each in its own size; a null icon when there are none.
QIcon MainIcon()
{
    QIcon icon;
    const QDir resource(QStringLiteral(":/MAINICON"));
    for (const QFileInfo& picture : resource.entryInfoList(QDir::Files, QDir::Name))
        icon.addFile(picture.filePath());
    return icon;
}

// The language of the program's texts, for the toolkit's.
constexpr auto InterfaceLanguage = "ru";

} // namespace

// --- TForm ----------------------------------------------------------------------------------

TForm::TForm(const TFormDescription& description)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint)
{
    setWindowTitle(ToQString(description.caption));
    // Before the native window exists, so that it is created with its final size hints.
    setFixedSize(description.clientWidth, description.clientHeight);
    move(description.left, description.top);

    QPalette colours = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        colours.setColor(group, QPalette::Window, colours.color(group, QPalette::Button));
    setPalette(colours);
    setAutoFillBackground(true);

    QFont font(ToQString(description.fontFamily));
    font.setPixelSize(description.fontPixelSize);
    setFont(font);

    std::vector<std::pair<int, QWidget*>> tabStops;
    for (const TControlDescription& row : description.controls) {
        QWidget* control = CreateControl(row);
        control->setObjectName(ToQString(row.name));
        if (!row.options.accessibleName.empty())
            control->setAccessibleName(ToQString(row.options.accessibleName));
        if (!row.options.accessibleDescription.empty())
            control->setAccessibleDescription(ToQString(row.options.accessibleDescription));
        m_controls.push_back({std::string(row.name), control, std::string(row.onClick)});
        if (row.tabOrder != NoTabStop)
            tabStops.emplace_back(row.tabOrder, control);
        else
            control->setFocusPolicy(WithoutTabFocus(control->focusPolicy()));
    }

    // A prompt names its control once both exist. As the label's buddy, the control takes its
    // accessible name from the caption and the label is reported as labelling it.
    for (const TControlDescription& row : description.controls) {
        if (row.options.focusControl.empty())
            continue;
        auto* label = FindControl<TLabel>(row.name);
        QWidget* named = FindControl<QWidget>(row.options.focusControl);
        assert(label != nullptr && named != nullptr);
        label->setBuddy(named);
    }

    std::ranges::sort(tabStops, {}, &std::pair<int, QWidget*>::first);
    for (std::size_t i = 1; i < tabStops.size(); ++i)
        setTabOrder(tabStops[i - 1].second, tabStops[i].second);
    if (!tabStops.empty())
        tabStops.front().second->setFocus();
}

TForm::~TForm() = default;

QWidget* TForm::CreateControl(const TControlDescription& row)
{
    const TBounds& bounds = row.bounds;
    switch (row.kind) {
    case TControlKind::Label: {
        auto* label = new TLabel(this,
                                 row.options.transparent ? TLabel::Background::Transparent : TLabel::Background::FormColour,
                                 row.options.wordWrap ? TLabel::Wrapping::WordWrap : TLabel::Wrapping::SingleLine);
        if (row.options.selectable)
            label->MakeSelectable();
        if (row.options.bold) {
            QFont bold = label->font();
            bold.setBold(true);
            label->setFont(bold);
        }
        label->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
        label->SetCaption(row.text);
        return label;
    }
    case TControlKind::Edit: {
        auto* edit = new TEdit(this);
        edit->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
        edit->SetText(row.text);
        return edit;
    }
    case TControlKind::Button: {
        auto* button = new TButton(this);
        button->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
        button->SetCaption(row.text);
        return button;
    }
    case TControlKind::Image: {
        auto* image = new TImage(this, bounds.width, bounds.height);
        image->move(bounds.left, bounds.top);
        return image;
    }
    case TControlKind::Bevel: {
        auto* bevel = new TBevel(this, row.options.lowered ? TBevel::Style::Lowered : TBevel::Style::Raised);
        bevel->setGeometry(bounds.left, bounds.top, bounds.width, bounds.height);
        return bevel;
    }
    }
    assert(false && "a control kind without a constructor");
    return nullptr;
}

std::string TForm::Caption() const { return FromQString(windowTitle()); }

void TForm::Close() { close(); }

void TForm::Show()
{
    show();
    activateWindow();
}

QWidget* TForm::ActiveControl() const { return focusWidget(); }

void TForm::closeEvent(QCloseEvent* event)
{
    event->accept();
    if (Application && Application->MainForm() == this)
        Application->Terminate();
}

// --- TApplication ---------------------------------------------------------------------------

// The one place around the dispatch of every event: an Exception that an event's handler lets
// through is reported, and the event counts as not handled.
class TApplication::QtApplication final : public QApplication {
public:
    using QApplication::QApplication;

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LocaleChange)
            ReadLocaleDecimalSeparator();
        return QApplication::event(event);
    }

    bool notify(QObject* receiver, QEvent* event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const Exception& error) {
            Application->HandleException(error);
            return false;
        }
    }
};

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

TApplication::TApplication(int argc, char** argv)
    : m_argc(argc > 0 ? 1 : 0)
    , m_argv{argc > 0 ? argv[0] : nullptr, nullptr}
{
    assert(Application == nullptr);
    previousMessageHandler = qInstallMessageHandler(PassMessagesButFontCoverageNotes);
    m_qt = std::make_unique<QtApplication>(m_argc, m_argv);
    // The main form closing ends the program, whatever other windows are open.
    QApplication::setQuitOnLastWindowClosed(false);
    // The layouts ask for the font they were drawn with; where it is missing, sans fonts with
    // Cyrillic, which the set-up installs. The narrow one comes first: its widths are close to
    // the layout font's, so wrapped captions keep the lines they were laid out with.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), {QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    m_title = ApplicationTitle(FromQString(QCoreApplication::applicationFilePath()));
    QApplication::setWindowIcon(MainIcon());
    QGuiApplication::setDesktopFileName(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    auto toolkitTexts = std::make_unique<QTranslator>();
    if (toolkitTexts->load(QLocale(QString::fromLatin1(InterfaceLanguage)), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(toolkitTexts.get());
        m_toolkitTexts = std::move(toolkitTexts);
    }
    ReadLocaleDecimalSeparator();
    Application = this;
}

TApplication::~TApplication()
{
    m_forms.clear();
    m_toolkitTexts.reset();
    m_qt.reset();
    qInstallMessageHandler(previousMessageHandler);
    Application = nullptr;
}

void TApplication::AddForm(std::unique_ptr<TForm> form)
{
    if (!m_mainForm)
        m_mainForm = form.get();
    m_forms.push_back(std::move(form));
}

void TApplication::RemoveForm(TForm* form)
{
    if (m_mainForm == form)
        m_mainForm = nullptr;
    std::erase_if(m_forms, [form](const std::unique_ptr<TForm>& owned) { return owned.get() == form; });
}

void TApplication::Run()
{
    if (!m_mainForm)
        return;
    m_mainForm->Show();
    m_running = true;
    QApplication::exec();
    m_running = false;
}

void TApplication::Terminate()
{
    if (m_running)
        QApplication::exit(0);
}

void TApplication::HandleException(const Exception& error)
{
    if (dynamic_cast<const EAbort*>(&error))
        return;
    ShowException(error);
}

void TApplication::ShowException(const Exception& error)
{
    if (OnReport)
        OnReport(error);
    // Over the main form when it is on the screen, so that the window manager keeps the box
    // above it; modal for the whole application either way.
    QWidget* owner = m_mainForm && m_mainForm->isVisible() ? m_mainForm : nullptr;
    QMessageBox box(owner);
    box.setWindowModality(Qt::ApplicationModal);
    box.setIcon(QMessageBox::Critical);
    box.setWindowTitle(ToQString(m_title));
    // Before the text: the message holds what the user typed, which is never markup.
    box.setTextFormat(Qt::PlainText);
    box.setText(ToQString(WithFinalPeriod(error.Message())));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

void ReadLocaleDecimalSeparator()
{
    // The application's locale: the system's, from LC_ALL, LC_NUMERIC or LANG, unless one has
    // been set for the application since, which is how a change reaches a running program.
    SetDecimalSeparator(SeparatorFromLocaleSymbol(FromQString(QLocale().decimalPoint())));
}

void CallHandler(const TNotifyEvent& handler) noexcept
{
    // A copy: the handler may replace the one it runs from.
    const TNotifyEvent running = handler;
    if (!running)
        return;
    try {
        running();
    } catch (const Exception& error) {
        assert(Application != nullptr);
        Application->HandleException(error);
    }
}
