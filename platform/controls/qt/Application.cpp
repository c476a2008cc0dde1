// The application object on Qt 6 Widgets: Qt started for the program with its icon, its own
// texts in Russian and the platform's look, the one guard around the dispatch of every event,
// the event loop, and the locale's decimal separator.

#include "platform/controls/qt/Native.h"
#include "platform/controls/qt/Style.h"
#include "platform/controls/qt/Text.h"

#include "platform/numeric/Conversions.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImage>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QResource>
#include <QStyle>
#include <QTranslator>
#include <QtEndian>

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

} // namespace

namespace QtBackend {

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

QWidget* DialogOwner()
{
    TForm* main = ::Application != nullptr ? ::Application->MainForm() : nullptr;
    return main != nullptr && main->Visible() ? main->GetNative().window.get() : nullptr;
}

} // namespace QtBackend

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

void ReadLocaleDecimalSeparator()
{
    // The application's locale: the system's, from LC_ALL, LC_NUMERIC or LANG, unless one has
    // been set for the application since, which is how a change reaches a running program.
    SetDecimalSeparator(SeparatorFromLocaleSymbol(FromQString(QLocale().decimalPoint())));
}
