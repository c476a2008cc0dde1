#pragma once

// What each control's source in the Qt backend does with its widget: making the control's part
// of it, reaching it again, the form's window it stands in, and a command of its context menu.
// Internal to the backend.

#include "platform/controls/qt/Native.h"
#include "platform/controls/qt/Text.h"

#include <QAction>
#include <QKeySequence>
#include <QWidget>

#include <string_view>

namespace QtBackend {

// A command of the control's context menu, whose key works while the control has the focus.
template <typename Run>
void AddCommand(QWidget* control, std::string_view text, QKeySequence::StandardKey key, Run run)
{
    auto* command = new QAction(ToQString(text), control);
    command->setShortcut(key);
    command->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(command, &QAction::triggered, control, run);
    control->addAction(command);
    control->setContextMenuPolicy(Qt::ActionsContextMenu);
}

inline Qt::FocusPolicy WithoutTabFocus(Qt::FocusPolicy policy)
{
    return static_cast<Qt::FocusPolicy>(static_cast<int>(policy) & ~static_cast<int>(Qt::TabFocus));
}

inline Form* Window(const TForm& form) { return form.GetNative().window.get(); }

// The row's rectangle at the zoom of the form the control stands on.
inline QRect Zoomed(const QWidget* parent, const TBounds& row)
{
    if (const Form* form = FormOf(parent))
        return form->Zoomed(row);
    return QRect(row.left, row.top, row.width, row.height);
}

// The control's part: its widget, and where its row puts it.
inline TControl::NativePointer NewPart(QWidget* widget, const TControlDescription& row)
{
    return TControl::NativePointer(new TControl::Native(widget, row.bounds));
}

template <typename Widget>
Widget* Shown(const TControl& control)
{
    return static_cast<Widget*>(control.GetNative().widget.data());
}

} // namespace QtBackend
