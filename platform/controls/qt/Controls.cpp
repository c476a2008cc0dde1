// The controls on Qt 6 Widgets: each a widget, child of its form's window.

#include "platform/controls/qt/Ink.h"
#include "platform/controls/qt/Native.h"
#include "platform/controls/qt/Widgets.h"
#include "platform/controls/qt/Text.h"

#include "platform/controls/Conventions.h"
#include "platform/controls/Readability.h"
#include "platform/numeric/Conversions.h"
#include "platform/numeric/Utf8.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>
#include <limits>
#include <optional>

using QtBackend::AddCommand;
using QtBackend::Adopt;
using QtBackend::Shown;
using QtBackend::Window;
using QtBackend::Zoomed;

namespace {

// The fixed captions of labels and buttons are drawn in their font alone: it has every glyph of
// them (the font test checks it), so Qt need not look up fallback fonts for each script they
// use, nor load a font engine per script, as it does for text that may need another font.
constexpr QFont::StyleStrategy FixedTextStrategy = QFont::NoFontMerging;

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

// --- TControl -------------------------------------------------------------------------------

void TControl::DestroyNative::operator()(Native* native) const noexcept { delete native; }

TBounds TControl::Bounds() const
{
    const QRect geometry = m_native->widget->geometry();
    if (const QtBackend::Form* form = QtBackend::FormOf(m_native->widget))
        return form->Unzoomed(geometry);
    return {geometry.x(), geometry.y(), geometry.width(), geometry.height()};
}

bool TControl::Focused() const
{
    QWidget* widget = m_native->widget;
    return widget->window()->focusWidget() == widget;
}

void TControl::SetFocus() { m_native->widget->setFocus(Qt::OtherFocusReason); }

std::string TControl::Hint() const { return FromQString(m_native->widget->toolTip()); }

void TControl::SetHint(std::string_view hint) { m_native->widget->setToolTip(ToQString(hint)); }

std::string TControl::Description() const { return FromQString(m_native->widget->accessibleDescription()); }

void TControl::SetDescription(std::string_view description)
{
    m_native->widget->setAccessibleDescription(ToQString(description));
}

// --- TLabel ---------------------------------------------------------------------------------

namespace QtBackend {

Label::Label(QWidget* parent, const TControlDescription& row)
    : QLabel(parent)
    , m_decorative(row.options.decorative)
    , m_layout(row.bounds)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWordWrap(row.options.wordWrap);
    setAutoFillBackground(!row.options.transparent);
    if (row.options.selectable)
        MakeSelectable();
    QFont own = font();
    own.setBold(row.options.bold);
    // A selectable label shows the numbers of a calculation, in the locale's notation, whose
    // separator may be a character the font lacks; the others keep their fixed captions, every
    // glyph of which the font has.
    if (!row.options.selectable)
        own.setStyleStrategy(FixedTextStrategy);
    setFont(own);
    setGeometry(Zoomed(parent, row.bounds));
    SetCaption(row.text);
}

void Label::Relayout()
{
    m_autoSize = QRect();
    AutoSize();
}

void Label::MakeSelectable()
{
    // Selectable by the mouse only: the label takes the focus by a click, never by Tab.
    setTextInteractionFlags(Qt::TextSelectableByMouse);
    AddCommand(this, CopyCommandCaption, QKeySequence::Copy, [this] {
        if (hasSelectedText())
            QGuiApplication::clipboard()->setText(selectedText());
    });
    AddCommand(this, SelectAllCommandCaption, QKeySequence::SelectAll,
               [this] { setSelection(0, static_cast<int>(text().size())); });
}

void Label::SetCaption(std::string_view caption)
{
    const QString shown = ToQString(caption);
    // The caption it shows, at the size measured for it in this font: laying it out and
    // painting it again would change nothing. Each calculation with t1 and t2 locked writes
    // the same four axis values again.
    if (shown == text() && geometry() == m_autoSize)
        return;
    const bool wasAnnounced = Announced();
    setText(shown);
    AutoSize();
    if (Announced() != wasAnnounced) {
        QAccessibleEvent change(this, Announced() ? QAccessible::ObjectShow : QAccessible::ObjectHide);
        QAccessible::updateAccessibility(&change);
    }
}

bool Label::Announced() const { return IsAnnounced(m_decorative, FromQString(text())); }

void Label::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange)
        m_autoSize = QRect();
    QLabel::changeEvent(event);
}

// On a screen of another scale the caption's pixels fall elsewhere.
bool Label::event(QEvent* event)
{
    const bool handled = QLabel::event(event);
    if (event->type() == QEvent::ScreenChangeInternal && m_autoSize.isValid())
        AutoSize();
    return handled;
}

// The caption's box is measured as QLabel lays it out: the height of the laid-out lines, and
// for a label that does not wrap, the width of its longest line. That width is the sum of the
// rounded advances, as text on a 96 dpi screen measures, not the layout's rounded-up extent: one
// pixel less at the right, where the last glyph's side bearing leaves it blank, keeps the tick
// labels beside the chart off its first column. Spaces count, so a caption of spaces has a width
// like any other. Where the caption's pixels reach beyond that box on the screen the label is
// on (the fraction bar's underscores overhang their advances at both ends; on a scaled screen a
// glyph's faint edge falls into the device pixel that the box's rounded edge leaves out), the
// label reaches out as far, its contents margins keeping the caption where the box puts it.
// A selectable label paints its caption clipped to its contents, so only its right and bottom
// edges can reach out.
void Label::AutoSize()
{
    constexpr int Unbounded = std::numeric_limits<int>::max() / 2;
    m_row = Zoomed(parentWidget(), m_layout);
    const QFontMetrics metrics(font());
    const int flags = LabelFlags(*this);
    const QSize laidOut = metrics.boundingRect(QRect(0, 0, wordWrap() ? m_row.width() : Unbounded, Unbounded), flags, text()).size();
    int width = m_row.width();
    if (!wordWrap()) {
        width = 0;
        for (const QString& line : text().split(QLatin1Char('\n')))
            width = std::max(width, metrics.horizontalAdvance(line));
    }
    const QPoint windowOffset = parentWidget()->mapTo(window(), QPoint());
    const QRect box(m_row.topLeft() + windowOffset, QSize(width, laidOut.height()));
    const qreal ratio = devicePixelRatioF();
    // Spaces paint nothing, and the axis values are spaces until the first calculation.
    const QRect ink = text().trimmed().isEmpty() ? QRect() : TextInk({text(), font(), flags, box, false, box}, ratio).Bounds();
    const Qt::Edges growable = PaintsAsDocument(*this) ? Qt::RightEdge | Qt::BottomEdge
                                                       : Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
    QRect shown = ink.isNull() ? box : CoveringRect(box, ink, ratio, growable);
    // Drawn inside margins, the caption is clipped to the contents wherever its layout, rounded
    // up, is larger than they are: they hold all of it.
    if (shown.left() < box.left() || shown.top() < box.top())
        shown |= QRect(box.topLeft(), laidOut);
    // A wrapping label keeps its width for its lines; the others' contents reach its right edge.
    setContentsMargins(box.left() - shown.left(), box.top() - shown.top(), wordWrap() ? shown.right() - box.right() : 0, 0);
    setGeometry(shown.translated(-windowOffset));
    m_autoSize = geometry();
}

} // namespace QtBackend

TLabel::TLabel(TForm& owner, const TControlDescription& row)
    : TControl(row.name, Adopt(new QtBackend::Label(Window(owner), row), row))
{
}

std::string TLabel::Caption() const { return FromQString(Shown<QtBackend::Label>(*this)->text()); }

void TLabel::SetCaption(std::string_view caption) { Shown<QtBackend::Label>(*this)->SetCaption(caption); }

// --- TEdit ----------------------------------------------------------------------------------

namespace QtBackend {

namespace {

// The boxes of a form share their field's colour: the search for the grey of their locked text
// runs once for it, not once a box.
TColor LockedTextColour(TColor field)
{
    static TColor searchedField = 0;
    static std::optional<TColor> found;
    if (!found || searchedField != field) {
        searchedField = field;
        found = ReadableLockedText(field);
    }
    return *found;
}

} // namespace

Edit::Edit(QWidget* parent)
    : QLineEdit(parent)
{
    QPalette colours = palette();
    const TColor field = colours.color(QPalette::Disabled, QPalette::Base).rgb() & 0xFFFFFF;
    colours.setColor(QPalette::Disabled, QPalette::Text, QColor::fromRgb(LockedTextColour(field)));
    setPalette(colours);
}

// The keypad's decimal key sends "." or "," as the keyboard layout has it, whatever the
// separator that the numbers are read with.
void Edit::keyPressEvent(QKeyEvent* event)
{
    const bool decimalKey = event->modifiers().testFlag(Qt::KeypadModifier)
                            && (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma);
    if (!decimalKey) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    insert(ToQString(Utf8::Encode(DecimalSeparator())));
    event->accept();
}

} // namespace QtBackend

namespace {

QtBackend::Edit* NewEdit(QWidget* parent, const TControlDescription& row)
{
    auto* edit = new QtBackend::Edit(parent);
    edit->setGeometry(Zoomed(parent, row.bounds));
    edit->setText(ToQString(row.text));
    return edit;
}

} // namespace

TEdit::TEdit(TForm& owner, const TControlDescription& row)
    : TControl(row.name, Adopt(NewEdit(Window(owner), row), row))
{
}

std::string TEdit::Text() const { return FromQString(Shown<QLineEdit>(*this)->text()); }

void TEdit::SetText(std::string_view text)
{
    // Setting the text a box shows would lay it out and paint it again to the same pixels.
    QLineEdit* edit = Shown<QLineEdit>(*this);
    const QString shown = ToQString(text);
    if (shown != edit->text())
        edit->setText(shown);
}

bool TEdit::Enabled() const { return Shown<QLineEdit>(*this)->isEnabled(); }

void TEdit::SetEnabled(bool enabled) { Shown<QLineEdit>(*this)->setEnabled(enabled); }

// --- TButton --------------------------------------------------------------------------------

namespace QtBackend {

Button::Button(QWidget* parent, TButton& owner)
    : QPushButton(parent)
{
    // Outside a dialog, auto-default only means that Enter presses the button that has the
    // focus; no button is ever the default one.
    setAutoDefault(true);
    setDefault(false);
    QFont own = font();
    own.setStyleStrategy(FixedTextStrategy);
    setFont(own);
    connect(this, &QPushButton::clicked, this, [&owner] { CallHandler(owner.OnClick); });
}

} // namespace QtBackend

namespace {

QtBackend::Button* NewButton(QWidget* parent, TButton& owner, const TControlDescription& row)
{
    auto* button = new QtBackend::Button(parent, owner);
    button->setGeometry(Zoomed(parent, row.bounds));
    button->setText(ToQString(row.text));
    return button;
}

} // namespace

TButton::TButton(TForm& owner, const TControlDescription& row)
    : TControl(row.name, Adopt(NewButton(Window(owner), *this, row), row))
{
}

std::string TButton::Caption() const { return FromQString(Shown<QPushButton>(*this)->text()); }

void TButton::SetCaption(std::string_view caption) { Shown<QPushButton>(*this)->setText(ToQString(caption)); }

// --- TBevel ---------------------------------------------------------------------------------

namespace QtBackend {

Bevel::Bevel(QWidget* parent, const TControlDescription& row)
    : QFrame(parent)
{
    // A box with one line of shadow and one of light is the etched frame.
    setFrameStyle(QFrame::Box | (row.options.lowered ? QFrame::Sunken : QFrame::Raised));
    setLineWidth(1);
    setMidLineWidth(0);
    setGeometry(Zoomed(parent, row.bounds));
}

} // namespace QtBackend

TBevel::TBevel(TForm& owner, const TControlDescription& row)
    : TControl(row.name, Adopt(new QtBackend::Bevel(Window(owner), row), row))
{
}
