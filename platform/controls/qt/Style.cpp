#include "platform/controls/qt/Style.h"

#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyleOption>

namespace QtBackend {

namespace {

// What the base style's drawing of a panel depends on: its size, its state (enabled, focus,
// hover ...), its colours, the colour it is drawn over and the device pixels of a logical one.
QString PanelKey(const QStyleOption& option, QRgb background, qreal pixelRatio)
{
    return QStringLiteral("operator-reliability-panel-%1x%2-%3-%4-%5-%6")
        .arg(option.rect.width())
        .arg(option.rect.height())
        .arg(static_cast<uint>(option.state), 0, 16)
        .arg(option.palette.cacheKey())
        .arg(background, 0, 16)
        .arg(pixelRatio);
}

} // namespace

void PanelCachingStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                      const QWidget* widget) const
{
    const auto* edit = qobject_cast<const QLineEdit*>(widget);
    const auto* frame = qstyleoption_cast<const QStyleOptionFrame*>(option);
    // Only a box on its parent's plain background: the picture is drawn over that colour.
    if (element != PE_PanelLineEdit || edit == nullptr || frame == nullptr || edit->parentWidget() == nullptr
        || !edit->parentWidget()->autoFillBackground() || painter->device() == nullptr) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const QRgb background = edit->parentWidget()->palette().color(QPalette::Window).rgb();
    const qreal pixelRatio = painter->device()->devicePixelRatioF();
    const QString key = PanelKey(*option, background, pixelRatio);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = QPixmap((QSizeF(option->rect.size()) * pixelRatio).toSize());
        picture.setDevicePixelRatio(pixelRatio);
        picture.fill(QColor::fromRgb(background));
        QStyleOptionFrame atOrigin(*frame);
        atOrigin.rect.moveTo(0, 0);
        QPainter onPicture(&picture);
        onPicture.setRenderHints(painter->renderHints());
        QProxyStyle::drawPrimitive(element, &atOrigin, &onPicture, widget);
        onPicture.end();
        QPixmapCache::insert(key, picture);
    }
    painter->drawPixmap(option->rect.topLeft(), picture);
}

} // namespace QtBackend
