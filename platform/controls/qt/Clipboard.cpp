// The clipboard on Qt: text, and a picture as an image.

#include "platform/controls/qt/Native.h"
#include "platform/controls/qt/Text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>

void SetClipboardText(std::string_view text) { QGuiApplication::clipboard()->setText(ToQString(text)); }

void SetClipboardPicture(const TRaster& picture)
{
    QGuiApplication::clipboard()->setImage(QtBackend::RasterImage(picture).copy());
}
