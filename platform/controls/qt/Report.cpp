// The picture for a report on Qt: its texts drawn as labels draw theirs, and the picture printed
// through the system's print dialog.

#include "platform/controls/qt/Native.h"
#include "platform/controls/qt/Text.h"

#include "platform/controls/Forms.h"

#include <QImage>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace {

QFont ReportFont(const TReportPicture& picture, const TReportText& text, qreal pixelSize)
{
    // The form's family, with the stand-ins the form's window registered for it.
    QFont font(ToQString(picture.fontFamily));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixelSize))));
    font.setBold(text.bold);
    return font;
}

// The texts at `scale` device pixels a layout pixel, their top-left where they say, laid out as
// a label lays out its caption: one line, from its left, from its top.
void PaintTexts(QPainter& painter, const TReportPicture& picture, QPointF origin, qreal scale)
{
    painter.setPen(Qt::black);
    for (const TReportText& text : picture.texts) {
        painter.setFont(ReportFont(picture, text, picture.fontPixelSize * scale));
        const QRectF room(origin + QPointF(text.left * scale, text.top * scale), QSizeF(picture.width * scale, picture.height * scale));
        painter.drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, ToQString(text.text));
    }
}

// One page: the picture as wide as the whole layout pixels of device pixels the page holds, so
// that the raster's pixels are whole blocks of the printer's, centred across the page.
void PaintPage(QPainter& painter, const TReportPicture& picture, QRectF page)
{
    const int scale = std::max(1, static_cast<int>(std::floor(page.width() / picture.width)));
    const QPointF origin(page.left() + std::floor((page.width() - picture.width * scale) / 2), page.top());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    if (picture.raster != nullptr) {
        const QRectF target(origin + QPointF(picture.rasterLeft * scale, picture.rasterTop * scale),
                            QSizeF(picture.raster->Width() * scale, picture.raster->Height() * scale));
        painter.drawImage(target, QtBackend::RasterImage(*picture.raster));
    }
    for (const TReportBar& bar : picture.bars)
        painter.fillRect(QRectF(origin + QPointF(bar.left * scale, bar.top * scale), QSizeF(bar.width * scale, bar.height * scale)),
                         QColor::fromRgb(bar.colour));
    PaintTexts(painter, picture, origin, scale);
}

} // namespace

void DrawReportTexts(TRaster& raster, const TReportPicture& picture, int scale)
{
    QImage page(reinterpret_cast<uchar*>(raster.Words()), raster.Width(), raster.Height(), raster.BytesPerLine(), QImage::Format_RGB32);
    QPainter painter(&page);
    PaintTexts(painter, picture, QPointF(), scale);
}

bool PrintReportPicture(const TReportPicture& picture)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("График"));
    if (const std::optional<std::string>& answer = QtBackend::PrintAnswer()) {
        // A tool's answer, in place of a person's: the page printed to a PDF file.
        if (answer->empty())
            return false;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(ToQString(*answer));
    } else {
        QPrintDialog dialog(&printer, QtBackend::DialogOwner());
        dialog.setWindowTitle(QStringLiteral("Печать"));
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    QPainter painter;
    if (!painter.begin(&printer))
        throw EPrintError(PrintFailedMessage("the printer did not start the page"));
    // The painter starts at the printable area's corner.
    const QRect printable = printer.pageLayout().paintRectPixels(printer.resolution());
    PaintPage(painter, picture, QRectF(0, 0, printable.width(), printable.height()));
    if (!painter.end())
        throw EPrintError(PrintFailedMessage("the printer did not finish the page"));
    return true;
}

std::optional<std::string>& QtBackend::PrintAnswer()
{
    static std::optional<std::string> answer;
    return answer;
}
