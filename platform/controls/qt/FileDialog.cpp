// Saving a file where the user says, in Qt's file dialog, whole or not at all.

#include "platform/controls/qt/Native.h"
#include "platform/controls/qt/Text.h"

#include "platform/controls/Conventions.h"

#include <QDir>
#include <QFileDialog>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

bool SaveDialogChoosesFormat() noexcept { return true; }

bool SaveFileAs(std::string_view baseName, std::span<const TFileFormat> formats, const TFileContents& contents)
{
    // Offered where the user keeps pictures, or at home where there is no such folder.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (folder.isEmpty() || !QDir(folder).exists())
        folder = QDir::homePath();
    QFileDialog dialog(QtBackend::DialogOwner(), ToQString(SaveDialogTitle), folder);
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
