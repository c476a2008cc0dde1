// The error box on the page: a modal dialog over the window, one at a time (PageDialogs.js).

#include "platform/controls/web/Native.h"

#include "platform/controls/ErrorReport.h"

// The message's words marked with their language for a screen reader, the quoted text not.
void TApplication::ShowErrorBox(const TErrorText& text)
{
    page_show_error(m_title.data(), m_title.size(), text.language.data(), text.language.size(), text.before.data(),
                    text.before.size(), text.quoted.data(), text.quoted.size(), text.after.data(), text.after.size());
}
