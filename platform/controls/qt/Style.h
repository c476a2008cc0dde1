#pragma once

// The toolkit's own look, with the frames of the edit boxes drawn once per size and state
// instead of at every paint. Internal to the Qt backend.

#include <QProxyStyle>

namespace QtBackend {

// Every element as the base style draws it. The panel of a line edit (its frame and field) is
// drawn by the base style into a picture first filled with the colour behind the box, and that
// picture is what every later paint of a box of the same size and state copies: the same
// drawing on the same pixels, so the same pixels, without stroking the frame's rounded outline
// again each time a digit is typed or a calculation repaints the box. Only boxes that stand on
// a plain background, as the form's boxes do, are drawn this way.
class PanelCachingStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
};

} // namespace QtBackend
