#pragma once

// What every backend shows the same way, so that it is written once: the texts of the commands
// and dialogs a toolkit would otherwise word in its own language, a short cut as a menu writes it,
// the clipboard's line ends, which labels a screen reader passes over, and the fonts that stand
// in for a missing family.
// Plain functions of their inputs; no toolkit here.

#include "platform/controls/Controls.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

// The context menu's commands of a selectable label and of a picture, and the save dialog's
// title, in the program's language.
inline constexpr std::string_view CopyCommandCaption = "Копировать";
inline constexpr std::string_view SelectAllCommandCaption = "Выделить всё";
inline constexpr std::string_view SaveDialogTitle = "Сохранить как";

// EFileError's message for a file that could not be written, the path as the user chose it and
// the system's reason: "Не удалось сохранить файл «/home/u/График.png»: Permission denied".
std::string SaveFailedMessage(std::string_view path, std::string_view reason);
// Where the system's save dialog itself could not be opened.
std::string SaveDialogFailedMessage(std::string_view reason);
// Where there is no printer to print on.
inline constexpr std::string_view PrintUnavailableMessage = "Не установлен ни один принтер: печатать не на чем";
// Where the printer or the system refused to print: "Не удалось напечатать: <reason>".
std::string PrintFailedMessage(std::string_view reason);

// The short cut as a menu writes it beside its command: "Ctrl+S", "Ctrl+Shift+C".
std::string ShortCutText(TShortCut shortCut);

// The text with each line end, "\r\n" or "\n", written as `lineEnd`: the program's lines as a
// clipboard holds them where its system ends them otherwise ("\r\n" on Windows), and what
// another program put there back in the program's "\n". A "\r" alone ends no line and stays.
std::string WithLineEnds(std::string_view text, std::string_view lineEnd);

// Whether a screen reader reads a label out: not an ornament, and not a caption of nothing but
// white space (the axis values before a calculation).
bool IsAnnounced(bool decorative, std::string_view caption);

// Where a picture's readout box stands, in the form's client pixels: beside the cursor, a gap
// away, so that it never covers the points it reads, which lie on the cursor inside the
// picture; on the right where it fits, on the left where it does not, its top a gap below the
// picture's. It stays inside the picture where it fits there on a side, so that moving it
// repaints the picture alone, and inside the client area otherwise. Too wide for either side of
// the cursor (a narrow screen), it stands under the picture, or over it, centred on the cursor
// as far as the client area lets it; only where neither has room is it pressed against the edge
// on the side with more room. `cursorX` is the raster's column.
TBounds ReadoutBoxBounds(TBounds picture, int cursorX, int boxWidth, int boxHeight, int clientWidth, int clientHeight);

// The whole number of device pixels a layout pixel of a picture for a report is drawn with on a
// screen of `screenScale`: the scale rounded to the nearest whole number (1.5 to 2), at least 1
// and at most 16, so that a raster pixel is never smoothed into its neighbours.
int ReportScale(double screenScale);

// A kind of file a save dialog offers: "Рисунок PNG" with the extension "png".
struct TFileFormat {
    std::string_view description;
    std::string_view extension;
};
// Which of `formats` a path chosen in a save dialog is to be written in: the one whose extension
// it ends in (whatever the case: "Отчёт.SVG" is SVG), or else the one the dialog had chosen.
std::size_t FormatOfPath(std::string_view path, std::span<const TFileFormat> formats, std::size_t chosen);
// The path with the format's extension where it has none of the formats': "График" and "svg"
// give "График.svg", "a.png" stays "a.png", "a.b" gives "a.b.png".
std::string WithFormatExtension(std::string_view path, std::span<const TFileFormat> formats, std::size_t format);

// The families asked for, in order, where the form's own family is missing: its successor on
// Windows, narrow sans fonts whose widths are close to it, so that wrapped captions keep the
// lines they were laid out with, then the common sans fonts with Cyrillic letters.
std::span<const std::string_view> FontStandIns();
