// The PNG files we write, read back by zlib, an independent decoder of the deflate stream:
// the chunks and their checksums, the header, and every pixel after the rows' filters.

#include "chart/Chart.h"
#include "platform/canvas/Png.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace {

// Reads four bytes, most significant first, with no bounds check: the caller makes sure that at +
// 3 lies inside the vector. Bytes 00 00 01 90 give 400.
std::uint32_t BigEndian(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    // Each byte is widened before its shift; left as a byte it would promote to signed int, where
    // a value of 0x80 or more shifted by 24 reaches the sign bit.
    return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 | bytes[at + 3];
}

// One chunk without its length and CRC, which Chunks checks and drops.
struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// The chunks in order; a failure names what is wrong.
std::vector<Chunk> Chunks(const std::vector<std::uint8_t>& png)
{
    const std::vector<std::uint8_t> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(png.size() >= 8 && std::equal(signature.begin(), signature.end(), png.begin())) << "signature";
    std::vector<Chunk> chunks;
    std::size_t at = 8;
    // Twelve bytes are the length, type and CRC around the data, so a chunk with no data, such as
    // IEND, still fits exactly.
    while (at + 12 <= png.size()) {
        const std::uint32_t length = BigEndian(png, at);
        EXPECT_LE(at + 12 + length, png.size()) << "a chunk beyond the end";
        // EXPECT_LE records the failure but does not stop, so this break keeps the CRC from being
        // read past the end.
        if (at + 12 + length > png.size())
            break;
        const auto* typeAndData = png.data() + at + 4;
        // The CRC covers the type and the data but not the length field, hence 4 + length.
        const auto crc = static_cast<std::uint32_t>(crc32(0, typeAndData, 4 + length));
        EXPECT_EQ(crc, BigEndian(png, at + 8 + length)) << "the CRC of chunk " << chunks.size();
        chunks.push_back({std::string(typeAndData, typeAndData + 4), {typeAndData + 4, typeAndData + 4 + length}});
        // A 13-byte IHDR at offset 8 moves on to 33.
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size()) << "bytes after the last chunk";
    return chunks;
}

// The raster back from the file, or an empty one where the file does not decode.
std::vector<TColor> Decoded(const std::vector<std::uint8_t>& png, int width, int height)
{
    const std::vector<Chunk> chunks = Chunks(png);
    EXPECT_EQ(chunks.size(), 3u);
    if (chunks.size() != 3)
        return {};
    EXPECT_EQ(chunks[0].type, "IHDR");
    EXPECT_EQ(chunks[1].type, "IDAT");
    EXPECT_EQ(chunks[2].type, "IEND");
    const std::vector<std::uint8_t>& header = chunks[0].data;
    EXPECT_EQ(header.size(), 13u);
    EXPECT_EQ(BigEndian(header, 0), static_cast<std::uint32_t>(width));
    EXPECT_EQ(BigEndian(header, 4), static_cast<std::uint32_t>(height));
    // Eight bits a sample, RGB without alpha, deflate, the standard filter set and no interlacing:
    // the decoding below relies on each.
    EXPECT_EQ(std::vector<std::uint8_t>(header.begin() + 8, header.end()), (std::vector<std::uint8_t>{8, 2, 0, 0, 0}));

    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    // Each row has a filter byte before its pixels: 37 x 23 pixels take 112 * 23 = 2576 bytes.
    std::vector<std::uint8_t> rows((stride + 1) * static_cast<std::size_t>(height));
    // Goes in as the buffer's capacity and comes back as the inflated length. A stream too long
    // for the buffer fails by status, a short one by this size.
    auto size = static_cast<uLongf>(rows.size());
    const int status = uncompress(rows.data(), &size, chunks[1].data.data(), static_cast<uLong>(chunks[1].data.size()));
    EXPECT_EQ(status, Z_OK) << "zlib does not inflate the stream";
    EXPECT_EQ(size, rows.size()) << "the stream holds more or fewer bytes than the rows";
    if (status != Z_OK || size != rows.size())
        return {};

    std::vector<TColor> pixels;
    // The row above the first counts as zeros.
    std::vector<std::uint8_t> previous(stride, 0);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* line = rows.data() + static_cast<std::size_t>(y) * (stride + 1);
        const std::uint8_t filter = line[0];
        EXPECT_LE(filter, 4) << "row " << y;
        std::vector<std::uint8_t> row(line + 1, line + 1 + stride);
        for (std::size_t i = 0; i < stride; ++i) {
            // Three bytes back is the same colour of the pixel to the left. Since the row is
            // restored in place, that byte is already decoded.
            const std::uint8_t left = i >= 3 ? row[i - 3] : 0;
            const std::uint8_t up = previous[i];
            // The sums wrap at 256, as the filters require: 250 + 10 gives 4.
            if (filter == 1)
                row[i] = static_cast<std::uint8_t>(row[i] + left);
            else if (filter == 2)
                row[i] = static_cast<std::uint8_t>(row[i] + up);
            else
                EXPECT_EQ(filter, 0) << "a filter the encoder does not choose, row " << y;
        }
        for (std::size_t x = 0; x < stride; x += 3)
            pixels.push_back(TColor{row[x]} << 16 | TColor{row[x + 1]} << 8 | row[x + 2]);
        // Filter 2 adds to the decoded row above, not to its filtered bytes.
        previous = row;
    }
    return pixels;
}

// Row by row from the top, the order Decoded uses, so the two vectors compare index by index.
std::vector<TColor> Pixels(const TRaster& raster)
{
    std::vector<TColor> pixels;
    for (int y = 0; y < raster.Height(); ++y)
        for (int x = 0; x < raster.Width(); ++x)
            pixels.push_back(raster.Pixel(x, y));
    return pixels;
}

TEST(Png, EveryPixelOfTheChartReadsBack)
{
    TRaster chart(ChartWidth, ChartHeight);
    TCanvas canvas(chart);
    DrawGrid(canvas);
    // PlotCurve takes no curve of its own and draws the table filled here, so this has to come
    // first.
    CalculateCurve(2, 5, 5);
    canvas.Pen().SetColor(clGreen);
    PlotCurve(canvas);
    const std::vector<std::uint8_t> png = EncodePng(chart);
    EXPECT_EQ(Decoded(png, ChartWidth, ChartHeight), Pixels(chart));
    // The grid repeats from row to row: a tenth of the raw rows is plenty.
    EXPECT_LT(png.size(), static_cast<std::size_t>(ChartWidth * ChartHeight * 3 / 10));
}

// Pixels with no repetition to find, and the smallest raster: no match, a literal each byte.
TEST(Png, RastersWithoutRepetitionAndOfOnePixelReadBack)
{
    // The fixed seed gives the same noise on every run, so a failure can be repeated.
    std::mt19937 random(20261224);
    TRaster noise(37, 23);
    for (int y = 0; y < noise.Height(); ++y)
        for (int x = 0; x < noise.Width(); ++x)
            noise.SetPixel(x, y, random() & 0xFFFFFF);
    EXPECT_EQ(Decoded(EncodePng(noise), 37, 23), Pixels(noise));

    TRaster dot(1, 1);
    dot.SetPixel(0, 0, clRed);
    EXPECT_EQ(Decoded(EncodePng(dot), 1, 1), Pixels(dot));
}

// Runs longer than the longest match (258 bytes) and matches as far back as the window allows.
TEST(Png, LongRunsAndDistantRepeatsReadBack)
{
    TRaster wide(4000, 12);
    // A white block is 1000 pixels, a run of 3000 raw bytes. The other colours depend on x alone,
    // so they recur one row down, 12001 raw bytes away, or two rows down, 24002 away, where a
    // white block came between.
    for (int y = 0; y < wide.Height(); ++y)
        for (int x = 0; x < wide.Width(); ++x)
            wide.SetPixel(x, y, (x / 1000 + y) % 3 == 0 ? clWhite : static_cast<TColor>((static_cast<unsigned>(x) * 2654435761u) & 0xFFFFFF));
    EXPECT_EQ(Decoded(EncodePng(wide), 4000, 12), Pixels(wide));
}

} // namespace
