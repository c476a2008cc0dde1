/*
 * Compares a picture of the window with a PNG on disk, pixel for pixel, and reports where they
 * differ. The reference is written, and the shown picture compared, only after WithoutCarets has
 * painted over the edit boxes, so those areas match on both sides. Matches decodes the reference
 * with the PNG reader here and checks the sizes before it reads a pixel. Each failure also writes
 * the shown picture to m_shown, and differing pixels add a marked copy beside it.
 */
#include "tests/support/ReferencePicture.h"

#include "platform/canvas/Png.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace {

constexpr TColor LeftOut = 0xFF00FF;
// The edit box's sunken frame, which stays in the comparison: two pixels on every backend.
constexpr int EditFrame = 2;

std::optional<std::vector<std::uint8_t>> ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(file);
}

std::uint32_t BigEndian(const std::uint8_t* bytes)
{
    return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
}

// Picks the neighbour (a left, b above, c above left) nearest to a + b - c, with ties going to a,
// then b. For a = 10, b = 20, c = 12 the estimate is 18, the distances are 8, 2 and 6, and the
// result is 20. The order of the ties is part of the format, so changing it would corrupt decoded
// rows.
int Paeth(int a, int b, int c)
{
    const int p = a + b - c;
    const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
    return pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
}

// An 8-bit RGB or RGBA PNG, not interlaced, as our encoder and the browsers write them (the
// alpha dropped); an error message for anything else.
std::variant<TRaster, std::string> DecodePng(const std::vector<std::uint8_t>& png)
{
    constexpr std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (png.size() < 8 || !std::equal(signature.begin(), signature.end(), png.begin()))
        return std::string("not a PNG file");
    std::uint32_t width = 0, height = 0;
    int channels = 0;
    std::vector<std::uint8_t> compressed;
    // Each chunk takes 12 bytes besides its body: length, type and a trailing checksum, which is
    // stepped over. The loop condition guarantees those 12 bytes, so the subtraction in the length
    // check cannot wrap below zero.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t length = BigEndian(&png[at]);
        if (length > png.size() - at - 12)
            return std::string("a chunk beyond the end of the file");
        const std::string_view type(reinterpret_cast<const char*>(&png[at + 4]), 4);
        const std::uint8_t* body = &png[at + 8];
        if (type == "IHDR" && length == 13) {
            width = BigEndian(body);
            height = BigEndian(body + 4);
            // Colour type 2 is RGB and 6 is RGBA; any other type gives 0 channels and is refused
            // just below.
            channels = body[9] == 2 ? 3 : body[9] == 6 ? 4 : 0;
            if (body[8] != 8 || channels == 0 || body[12] != 0)
                return std::string("not an 8-bit RGB or RGBA PNG without interlacing");
        } else if (type == "IDAT") {
            // The IDAT chunks are pieces of one zlib stream, cut anywhere, so they are joined
            // before inflating.
            compressed.insert(compressed.end(), body, body + length);
        }
        at += 12 + length;
    }
    // The sizes are still 0 when no header chunk was found, so that case ends here too. The upper
    // limit bounds the buffer allocated next to about 1 GiB.
    if (width == 0 || height == 0 || width > 16384 || height > 16384)
        return std::string("no picture size in the header");
    const std::size_t stride = width * static_cast<std::size_t>(channels);
    // Every row has a filter byte in front: three RGB pixels have a stride of 9 and take 10 bytes.
    std::vector<std::uint8_t> rows((stride + 1) * height);
    auto size = static_cast<uLongf>(rows.size());
    if (uncompress(rows.data(), &size, compressed.data(), static_cast<uLong>(compressed.size())) != Z_OK || size != rows.size())
        return std::string("the pixels do not inflate to the picture's size");

    TRaster raster(static_cast<int>(width), static_cast<int>(height));
    // The format counts the row above the first as zeros, which is what previous starts with.
    std::vector<std::uint8_t> previous(stride, 0), row(stride);
    for (std::uint32_t y = 0; y < height; ++y) {
        const std::uint8_t* line = &rows[y * (stride + 1)];
        const std::uint8_t filter = line[0];
        if (filter > 4)
            return std::string("a row filter beyond the five of the format");
        for (std::size_t i = 0; i < stride; ++i) {
            // The left neighbour is the same channel one pixel back, hence the step of channels
            // bytes; the first pixel has none and uses 0.
            const int a = i >= static_cast<std::size_t>(channels) ? row[i - static_cast<std::size_t>(channels)] : 0;
            const int b = previous[i];
            const int c = i >= static_cast<std::size_t>(channels) ? previous[i - static_cast<std::size_t>(channels)] : 0;
            const int predicted = filter == 1 ? a : filter == 2 ? b : filter == 3 ? (a + b) / 2 : filter == 4 ? Paeth(a, b, c) : 0;
            // The sum is taken modulo 256, as the filters require: a stored 250 with a prediction
            // of 10 gives 4.
            row[i] = static_cast<std::uint8_t>(line[1 + i] + predicted);
        }
        for (std::uint32_t x = 0; x < width; ++x) {
            const std::uint8_t* pixel = &row[x * static_cast<std::size_t>(channels)];
            raster.SetPixel(static_cast<int>(x), static_cast<int>(y), TColor{pixel[0]} << 16 | TColor{pixel[1]} << 8 | pixel[2]);
        }
        // The finished row becomes the one above. The old buffer needs no clearing, since each
        // byte of row is written before it is read as a left neighbour.
        std::swap(previous, row);
    }
    return raster;
}

// The right and bottom edges are exclusive: left 10 with width 5 holds x from 10 to 14.
bool Inside(const TBounds& bounds, int x, int y)
{
    return x >= bounds.left && x < bounds.left + bounds.width && y >= bounds.top && y < bounds.top + bounds.height;
}

std::string Hex(TColor color)
{
    char text[8];
    std::snprintf(text, sizeof text, "%06X", static_cast<unsigned>(color & 0xFFFFFF));
    return text;
}

} // namespace

ReferencePicture::ReferencePicture(std::string reference, std::string shown)
    : m_reference(std::move(reference))
    , m_shown(std::move(shown))
{
}

TRaster ReferencePicture::WithoutCarets(const TRaster& picture, std::span<const TControlDescription> rows)
{
    TRaster compared = picture;
    for (const TControlDescription& row : rows) {
        if (row.kind != TControlKind::Edit)
            continue;
        const TBounds& b = row.bounds;
        compared.Fill(b.left + EditFrame, b.top + EditFrame, b.left + b.width - EditFrame, b.top + b.height - EditFrame, LeftOut);
    }
    return compared;
}

bool ReferencePicture::Update(const TRaster& picture, std::span<const TControlDescription> rows) const
{
    const char* update = std::getenv("OPERATOR_RELIABILITY_UPDATE_PICTURES");
    // Only the exact value "1" asks for writing. A failed write is recorded as a test failure, but
    // the function goes on and still returns true.
    if (update == nullptr || std::string_view(update) != "1")
        return false;
    EXPECT_TRUE(WriteFile(m_reference, EncodePng(WithoutCarets(picture, rows)))) << "cannot write " << m_reference;
    return true;
}

testing::AssertionResult ReferencePicture::Matches(const TRaster& picture, std::span<const TControlDescription> rows) const
{
    const TRaster shown = WithoutCarets(picture, rows);
    // Called only on the failing paths, so a passing comparison writes no file.
    const auto written = [&] {
        WriteFile(m_shown, EncodePng(shown));
        return "\nthe picture shown is " + m_shown + "; after looking at it, scripts/reference-pictures.sh takes it as "
               + m_reference;
    };
    const std::optional<std::vector<std::uint8_t>> file = ReadFile(m_reference);
    if (!file)
        return testing::AssertionFailure() << "no reference picture " << m_reference << written();
    std::variant<TRaster, std::string> decoded = DecodePng(*file);
    if (const auto* error = std::get_if<std::string>(&decoded))
        return testing::AssertionFailure() << m_reference << ": " << *error << written();
    const TRaster& reference = std::get<TRaster>(decoded);
    // The loop below reads both pictures at the same coordinates, so their sizes must agree first.
    if (reference.Width() != shown.Width() || reference.Height() != shown.Height()) {
        return testing::AssertionFailure() << "the window shows " << shown.Width() << " x " << shown.Height()
                                           << " pixels, the reference " << reference.Width() << " x " << reference.Height()
                                           << written();
    }

    // Where they differ: how many, within which rectangle, the first few, and the rows whose
    // bounds hold them, so that a control moved or drawn otherwise is named.
    int count = 0;
    // The box starts inside out, so the first differing pixel sets all four edges.
    int left = shown.Width(), top = shown.Height(), right = -1, bottom = -1;
    std::ostringstream first;
    std::vector<int> inRow(rows.size(), 0);
    int onTheFace = 0;
    TRaster marked = shown;
    for (int y = 0; y < shown.Height(); ++y) {
        for (int x = 0; x < shown.Width(); ++x) {
            const TColor was = reference.Pixel(x, y), is = shown.Pixel(x, y);
            if (was == is) {
                // Faded, so that the marks stand out.
                const TColor c = is & 0xFFFFFF;
                // Halves each channel and adds 128, so 0x402000 becomes 0xA09080. The mask drops
                // the bits that the shift moves into the neighbouring channel, and 0x7F + 0x80 is
                // at most 0xFF, so no channel carries into the next.
                marked.SetPixel(x, y, ((c >> 1) & 0x7F7F7F) + 0x808080);
                continue;
            }
            marked.SetPixel(x, y, 0xFF0000);
            if (++count <= 5)
                first << "\n  (" << x << ", " << y << ") shows " << Hex(is) << ", the reference " << Hex(was);
            left = std::min(left, x), top = std::min(top, y), right = std::max(right, x), bottom = std::max(bottom, y);
            bool inAny = false;
            // The search goes on after a hit: a pixel where bounds overlap counts for every row
            // holding it, so the rows' counts can add up to more than count.
            for (std::size_t i = 0; i < rows.size(); ++i) {
                if (Inside(rows[i].bounds, x, y)) {
                    ++inRow[i];
                    inAny = true;
                }
            }
            onTheFace += inAny ? 0 : 1;
        }
    }
    if (count == 0)
        return testing::AssertionSuccess();

    std::ostringstream where;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (inRow[i] != 0)
            where << ' ' << rows[i].name << " (" << inRow[i] << ')';
    if (onTheFace != 0)
        where << " the form's face outside every row (" << onTheFace << ')';
    std::string differencePath = m_shown;
    const std::size_t dot = differencePath.rfind(".png");
    // The mark goes before the extension: "main.png" gives "main.difference.png". Without ".png"
    // it is appended at the end.
    differencePath.insert(dot == std::string::npos ? differencePath.size() : dot, ".difference");
    WriteFile(differencePath, EncodePng(marked));
    return testing::AssertionFailure() << count << " pixels differ from " << m_reference << ", from (" << left << ", "
                                       << top << ") to (" << right << ", " << bottom << "), in the bounds of:" << where.str()
                                       << first.str() << written() << "\nthe differing pixels are red in " << differencePath;
}
