// The picture on the page: a canvas that shows the raster as it is, its copy command and menu
// (PagePicture.js, PageMenu.js), the readout over it, and the events that move it: the pointer,
// a finger, the focus and the keys (PageReadout.js, PageTouch.js).

#include "platform/controls/web/Native.h"

#include "platform/controls/Conventions.h"

#include <emscripten.h>

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <string>
#include <vector>

using namespace WebBackend;

// --- The picture ---------------------------------------------------------------------------

TControl::NativePointer TImage::CreateNative(TForm& owner, const TControlDescription& row, TImage& image)
{
    const Element element = NewElement(page_image_create, owner, row);
    const TRaster& raster = image.Raster();
    const std::string copyKeys = ShortCutText({.letter = 'C', .control = true});
    page_image_attach(element, raster.Bits(), raster.Width(), raster.Height(), raster.BytesPerLine(), CopyCommandCaption.data(),
                      CopyCommandCaption.size(), copyKeys.data(), copyKeys.size(), &image);
    NativePointer native = NewPart(element);
    // Its readout and its events, below.
    native->form = &owner;
    page_image_readout_attach(element, &image);
    return native;
}

void TImage::Invalidate() { page_image_invalidate(ElementOf(*this)); }

void TImage::AddMenuCommand(std::string_view caption, std::optional<TShortCut> shortCut, TNotifyEvent onExecute)
{
    // The short cut as the menu shows it, beside the command.
    const std::string keys = shortCut ? ShortCutText(*shortCut) : std::string();
    std::vector<TNotifyEvent>& commands = GetNative().commands;
    commands.push_back(std::move(onExecute));
    page_image_add_menu_command(ElementOf(*this), caption.data(), caption.size(), keys.data(), keys.size(), this,
                                static_cast<int>(commands.size() - 1));
}

// The picture's copy command, or the copy key while it has the focus: the program's own picture
// where it gives one, the raster otherwise.
extern "C" EMSCRIPTEN_KEEPALIVE void PagePictureCopy(TImage* image) noexcept
{
    CallHandler([image] {
        if (image->OnCopy)
            image->OnCopy();
        else
            SetClipboardPicture(image->Raster());
    });
}

extern "C" EMSCRIPTEN_KEEPALIVE void PageMenuCommand(TImage* image, int index) noexcept
{
    const std::vector<TNotifyEvent>& commands = image->GetNative().commands;
    assert(index >= 0 && static_cast<std::size_t>(index) < commands.size());
    CallHandler(commands[static_cast<std::size_t>(index)]);
}

// --- The readout ---------------------------------------------------------------------------

namespace {

// The keys the page passes, by their index in PageReadout.keys.
constexpr std::array<TPictureKey, 9> PictureKeys{
    TPictureKey::Left, TPictureKey::Right, TPictureKey::Home,   TPictureKey::End,     TPictureKey::PageUp,
    TPictureKey::PageDown, TPictureKey::Escape, TPictureKey::Tab, TPictureKey::ShiftTab,
};

// What the page measured, in the client area's CSS pixels, in the order page_image_readout_measure
// writes it.
struct Measured {
    double pictureLeft;
    double pictureTop;
    double pictureWidth;
    double clientWidth;
    double clientHeight;
    double boxWidth;
    double boxHeight;
};

// Where the box stands, in the client area's CSS pixels. The rings, and the gap that keeps the
// box off them, are lengths of the raster, which the window laid out anew shows at other than a
// CSS pixel a raster pixel: ReadoutBoxBounds places the box at the raster's scale, and the place
// comes back to the page's, on whole CSS pixels so that the text stays sharp, and inside the
// client area.
TBounds BoxPlace(const Measured& page, int cursorX, int rasterWidth, int rasterHeight)
{
    const double scale = page.pictureWidth > 0 ? page.pictureWidth / rasterWidth : 1;
    // A tolerance for the scale's rounding: a box of 120 CSS pixels is 120 raster pixels at 1.
    constexpr double slack = 1e-6;
    const auto nearest = [scale](double css) { return static_cast<int>(std::lround(css / scale)); };
    const auto atLeast = [scale](double css) { return static_cast<int>(std::ceil(css / scale - slack)); };
    const auto atMost = [scale](double css) { return static_cast<int>(std::floor(css / scale + slack)); };
    const TBounds picture{nearest(page.pictureLeft), nearest(page.pictureTop), rasterWidth, rasterHeight};
    const TBounds place = ReadoutBoxBounds(picture, cursorX, atLeast(page.boxWidth), atLeast(page.boxHeight),
                                           atMost(page.clientWidth), atMost(page.clientHeight));

    const int width = static_cast<int>(std::ceil(page.boxWidth - slack));
    const int height = static_cast<int>(std::ceil(page.boxHeight - slack));
    const int right = std::max(0, static_cast<int>(std::floor(page.clientWidth + slack)) - width);
    const int bottom = std::max(0, static_cast<int>(std::floor(page.clientHeight + slack)) - height);
    return {std::clamp(static_cast<int>(std::lround(place.left * scale)), 0, right),
            std::clamp(static_cast<int>(std::lround(place.top * scale)), 0, bottom), width, height};
}

// The readout the picture holds, measured, placed and shown.
void Place(TImage& image, TAnnouncement announcement)
{
    const TControl::Native& native = image.GetNative();
    const TReadout& readout = native.readout;
    std::array<double, 7> measured{};
    page_image_readout_measure(native.element, readout.text.data(), readout.text.size(), measured.data());
    const Measured page{measured[0], measured[1], measured[2], measured[3], measured[4], measured[5], measured[6]};
    const TBounds box = BoxPlace(page, readout.cursorX, image.Raster().Width(), image.Raster().Height());

    std::array<int, 3 * TReadout::MaxMarks> marks{};
    for (std::size_t i = 0; i < readout.markCount; ++i) {
        marks[3 * i] = readout.marks[i].centre.x;
        marks[3 * i + 1] = readout.marks[i].centre.y;
        marks[3 * i + 2] = static_cast<int>(readout.marks[i].colour & 0xFFFFFF);
    }
    page_image_readout_show(native.element, readout.cursorX, marks.data(), static_cast<int>(readout.markCount), box.left,
                            box.top, announcement == TAnnouncement::Announce);
}

} // namespace

void TImage::ShowReadout(const TReadout& readout, TAnnouncement announcement)
{
    TControl::Native& native = GetNative();
    native.readout = readout;
    native.readoutShown = true;
    Place(*this, announcement);
}

void TImage::HideReadout()
{
    TControl::Native& native = GetNative();
    if (!native.readoutShown)
        return;
    native.readoutShown = false;
    page_image_readout_hide(native.element);
}

// The pointer over raster pixel (x, y): a mouse, a pen, or a finger dragged along the picture.
extern "C" EMSCRIPTEN_KEEPALIVE void PagePointerMoved(TImage* image, int x, int y) noexcept
{
    if (image->OnPointerMove)
        CallHandler([image, x, y] { image->OnPointerMove({x, y}); });
}

// The mouse left the picture, or a finger touched the page elsewhere.
extern "C" EMSCRIPTEN_KEEPALIVE void PagePointerLeft(TImage* image) noexcept { CallHandler(image->OnPointerLeave); }

// The focus arrived from the element `from` (0: none of the page's controls).
extern "C" EMSCRIPTEN_KEEPALIVE void PagePictureEntered(TImage* image, int from) noexcept
{
    TControl* previous = nullptr;
    if (const TForm* form = image->GetNative().form; form != nullptr && from != 0) {
        for (const auto& control : form->Controls()) {
            if (control->GetNative().element == from)
                previous = control.get();
        }
    }
    if (image->OnEnter)
        CallHandler([image, previous] { image->OnEnter(previous); });
}

extern "C" EMSCRIPTEN_KEEPALIVE void PagePictureLeft(TImage* image) noexcept { CallHandler(image->OnExit); }

// A key of PageReadout.keys on the focused picture: 1 where the program took it.
extern "C" EMSCRIPTEN_KEEPALIVE int PagePictureKey(TImage* image, int index) noexcept
{
    assert(index >= 0 && static_cast<std::size_t>(index) < PictureKeys.size());
    bool taken = false;
    if (image->OnKey)
        CallHandler([image, index, &taken] { taken = image->OnKey(PictureKeys[static_cast<std::size_t>(index)]); });
    return taken ? 1 : 0;
}

// The page laid the picture out at another size or pixel ratio: the readout placed again, and
// not told again.
extern "C" EMSCRIPTEN_KEEPALIVE void PageReadoutRelayout(TImage* image) noexcept
{
    if (image->GetNative().readoutShown)
        Place(*image, TAnnouncement::Quiet);
}
