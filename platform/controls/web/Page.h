#pragma once

// The crossing between the web backend and the page: the functions of the Page*.js files, which
// Emscripten links into the program, and the C++ side of their texts. Internal to the backend.
//
// Elements are numbered; 0 is none. Texts cross as UTF-8 with their length in bytes; a text
// coming back is written into a buffer the caller gives, and its whole length returned, so that
// a buffer too small is asked again with room enough.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace WebBackend {

using Element = int;

} // namespace WebBackend

extern "C" {

int page_form_create(const char* caption, std::size_t captionLength, int clientWidth, int clientHeight, const char* font,
                     std::size_t fontLength, int fontPixelSize, void* form);
void page_form_show(int form);
void page_form_hide(int form);
int page_form_visible(int form);
std::size_t page_form_caption(int form, char* buffer, std::size_t capacity);
void page_form_add_short_cut(int form, int letter, int control, int shift, void* form_context, int index);
void page_form_snapshot(int form, int left, int top, int width, int height, int* size);
void page_form_snapshot_copy(std::uint32_t* words);
// The field of a locked box as the page's style gives it (0xRRGGBB), and the colour its text takes
// in the form's boxes.
std::uint32_t page_form_locked_field(int form);
void page_form_set_locked_text(int form, std::uint32_t colour);

// Each kind's element on the form at the client coordinates; `context` comes back with its events.
int page_label_create(int form, int left, int top, int width, int height);
int page_edit_create(int form, int left, int top, int width, int height);
int page_button_create(int form, int left, int top, int width, int height, void* context);
int page_image_create(int form, int left, int top, int width, int height);
int page_bevel_create(int form, int left, int top, int width, int height);
void page_destroy(int element);
void page_set_name(int element, const char* name, std::size_t length);
void page_set_text(int element, const char* text, std::size_t length);
std::size_t page_text(int element, char* buffer, std::size_t capacity);
void page_set_enabled(int element, int enabled);
int page_enabled(int element);
void page_bounds(int element, int* bounds);
void page_label_style(int element, int bold, int wrap, int transparent);
void page_label_selectable(int element);
// Whether a screen reader reads the label out (IsAnnounced decides).
void page_label_announced(int element, int announced);
void page_bevel_style(int element, int lowered);
void page_set_tab_cycle(const int* elements, std::size_t count);
void page_set_no_tab_stop(int element);
void page_focus(int element);
int page_focused(int element);
void page_set_hint(int element, const char* hint, std::size_t length);
std::size_t page_hint(int element, char* buffer, std::size_t capacity);
void page_set_accessible_name(int element, const char* name, std::size_t length);
void page_set_accessible_description(int element, const char* text, std::size_t length);
std::size_t page_accessible_description(int element, char* buffer, std::size_t capacity);
void page_set_labelled_by(int control, int label);

void page_image_attach(int element, const std::uint8_t* bits, int width, int height, int bytesPerLine, const char* copyCaption,
                       std::size_t copyCaptionLength, const char* copyKeys, std::size_t copyKeysLength, void* image_context);
void page_image_invalidate(int element);
void page_image_add_menu_command(int element, const char* caption, std::size_t captionLength, const char* shortCut,
                                 std::size_t shortCutLength, void* image_context, int index);

// The picture's readout and the events that move it (PageReadout.js), which come back to
// `image_context` (Picture.cpp). Measuring sets the box's lines from the text and writes, in
// the client area's CSS pixels: the picture's left, top and width, the client area's width and
// height, and the box's width and height. Showing draws the cursor over raster
// column cursorX and a ring on each mark (x, y in the raster's pixel edges, then its colour
// 0xRRGGBB) at the next frame, puts the box at (boxLeft, boxTop), and with `announce` tells a
// screen reader the text in the picture's status region.
void page_image_readout_attach(int element, void* image_context);
void page_image_readout_measure(int element, const char* text, std::size_t length, double* geometry);
void page_image_readout_show(int element, int cursorX, const int* marks, int markCount, int boxLeft, int boxTop,
                             int announce);
void page_image_readout_hide(int element);

void page_show_error(const char* caption, std::size_t captionLength, const char* language, std::size_t languageLength,
                     const char* before, std::size_t beforeLength, const char* quoted, std::size_t quotedLength,
                     const char* after, std::size_t afterLength);
std::size_t page_locale_decimal(char* buffer, std::size_t capacity);
void page_watch_language(int watch);
void page_copy_text(const char* text, std::size_t length);
void page_save_file(const char* name, std::size_t nameLength, const std::uint8_t* contents, std::size_t size);
void page_program_end();

// The picture for a report (PageReport.js). A raster crosses as its words, 0xFFRRGGBB, row after
// row; its texts as `places`, four ints a text (left, top, bold, its length in bytes), with
// their UTF-8 one after the other in `utf8`; its bars as five ints a bar (left, top, width,
// height, 0xRRGGBB). `font` is the CSS font list the picture's texts are drawn in.
double page_screen_scale();
void page_report_draw_texts(std::uint32_t* words, int width, int height, const char* font, std::size_t fontLength,
                            int fontPixelSize, int scale, const int* places, int textCount, const char* utf8);
void page_copy_picture(const std::uint32_t* words, int width, int height);
// Printing: the forms whose print source the browser's own Print asks for (PagePrintRequested),
// the page for the printer made from a picture, and the print itself; 0 where it was cancelled.
void page_print_watch(int form, void* form_context);
void page_print_prepare(int form, const std::uint32_t* raster, int rasterWidth, int rasterHeight, const int* geometry,
                        const int* bars, int barCount, const int* places, int textCount, const char* utf8, const char* font,
                        std::size_t fontLength);
int page_print();

} // extern "C"

namespace WebBackend {

// A text that the page writes into a buffer, read whole.
template <typename Write>
std::string ReadText(Write write)
{
    std::string text(64, '\0');
    std::size_t length = write(text.data(), text.size());
    if (length > text.size()) {
        text.resize(length);
        length = write(text.data(), text.size());
    }
    text.resize(length);
    return text;
}

} // namespace WebBackend
