// The clipboard on the page: text, and a picture as PNG, through the browser's clipboard
// (PageSystem.js, PageReport.js).

#include "platform/controls/web/Native.h"

void SetClipboardText(std::string_view text) { page_copy_text(text.data(), text.size()); }

void SetClipboardPicture(const TRaster& picture) { page_copy_picture(picture.Words(), picture.Width(), picture.Height()); }
