// What a screen reader is told on Qt beyond what Qt's own accessibility says of the widgets: the
// picture is a graphic whose value is the readout, and a form's window leaves out the labels that
// are not announced (IsAnnounced) and the readout's box.

#include "platform/controls/qt/Native.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QList>
#include <QWidget>

namespace {

// A form's window as a screen reader walks it: its controls, but none that is not announced
// (QtBackend::Label::Announced), so that a reader passes over ornaments and blank captions.
class FormAccessibility final : public QAccessibleWidget {
public:
    explicit FormAccessibility(QWidget* window) : QAccessibleWidget(window, QAccessible::Window) {}

    int childCount() const override { return static_cast<int>(Children().size()); }
    QAccessibleInterface* child(int index) const override
    {
        const QList<QWidget*> children = Children();
        return index >= 0 && index < children.size() ? QAccessible::queryAccessibleInterface(children[index]) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child != nullptr ? static_cast<int>(Children().indexOf(child->object())) : -1;
    }

private:
    QList<QWidget*> Children() const
    {
        QList<QWidget*> announced;
        for (QObject* object : widget()->children()) {
            auto* control = qobject_cast<QWidget*>(object);
            if (control == nullptr || control->isWindow() || control->isHidden())
                continue;
            if (const auto* label = dynamic_cast<const QtBackend::Label*>(control); label != nullptr && !label->Announced())
                continue;
            // The readout's box says what the picture's value says already.
            if (control->property(QtBackend::ReadoutBoxProperty).toBool())
                continue;
            announced.push_back(control);
        }
        return announced;
    }
};

// A graphic whose value is the readout it shows.
class PictureAccessibility final : public QAccessibleWidget {
public:
    explicit PictureAccessibility(QtBackend::Image* image) : QAccessibleWidget(image, QAccessible::Graphic) {}

    QString text(QAccessible::Text kind) const override
    {
        if (kind == QAccessible::Value)
            return static_cast<const QtBackend::Image*>(widget())->ReadoutText();
        return QAccessibleWidget::text(kind);
    }
};

// Without a class of their own in Qt's meta-object system the picture would be an anonymous
// client area, it is a graphic; and a form's window leaves out what is not announced.
QAccessibleInterface* Accessibility(const QString&, QObject* object)
{
    if (auto* image = dynamic_cast<QtBackend::Image*>(object))
        return new PictureAccessibility(image);
    if (auto* window = dynamic_cast<QtBackend::Form*>(object))
        return new FormAccessibility(window);
    return nullptr;
}

} // namespace

void QtBackend::InstallAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(Accessibility);
        return true;
    }();
    (void)installed;
}
