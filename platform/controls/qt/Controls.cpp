// The controls on Qt 6 Widgets: each a widget, child of its form's window.

#include "platform/controls/qt/Native.h"
#include "platform/controls/qt/Widgets.h"
#include "platform/controls/qt/Text.h"

#include "platform/controls/Conventions.h"
#include "platform/controls/Readability.h"
#include "platform/numeric/Conversions.h"
#include "platform/numeric/Utf8.h"

#include <QAccessible>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>

#include <optional>

using QtBackend::AddCommand;
using QtBackend::NewPart;
using QtBackend::Shown;
using QtBackend::Window;
using QtBackend::Zoomed;

namespace {

// The fixed captions of labels and buttons are drawn in their font alone: it has every glyph of
// them (the font test checks it), so Qt need not look up fallback fonts for each script they
// use, nor load a font engine per script, as it does for text that may need another font.
constexpr QFont::StyleStrategy FixedTextStrategy = QFont::NoFontMerging;

} // namespace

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

void TControl::SetToolkitName(std::string_view name) { m_native->widget->setObjectName(ToQString(name)); }

void TControl::SetAccessibleName(std::string_view name) { m_native->widget->setAccessibleName(ToQString(name)); }

void TControl::RefuseTabFocus()
{
    QWidget* widget = m_native->widget;
    widget->setFocusPolicy(QtBackend::WithoutTabFocus(widget->focusPolicy()));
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

} // namespace QtBackend

TLabel::TLabel(TForm& owner, const TControlDescription& row)
    : TControl(row.name, NewPart(new QtBackend::Label(Window(owner), row), row))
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
    : TControl(row.name, NewPart(NewEdit(Window(owner), row), row))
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
    : TControl(row.name, NewPart(NewButton(Window(owner), *this, row), row))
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
    : TControl(row.name, NewPart(new QtBackend::Bevel(Window(owner), row), row))
{
}
