#include "platform/canvas/Png.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <span>

namespace {

// --- Checksums ------------------------------------------------------------------------------

// CRC-32 of PNG's chunks: polynomial 0xEDB88320, reflected, starting and ending inverted.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc = 0)
{
    static constexpr auto table = [] {
        std::array<std::uint32_t, 256> entries{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    crc = ~crc;
    for (const std::uint8_t byte : bytes)
        crc = table[(crc ^ byte) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Adler-32 of zlib's stream; 65521 is the largest prime below 2^16.
std::uint32_t Adler32(std::span<const std::uint8_t> bytes)
{
    constexpr std::uint32_t modulus = 65521;
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (const std::uint8_t byte : bytes) {
        a = (a + byte) % modulus;
        b = (b + a) % modulus;
    }
    return b << 16 | a;
}

// --- Deflate with the fixed codes -----------------------------------------------------------

// Bits go out from the least significant end of each byte, as deflate packs them.
class BitWriter {
public:
    explicit BitWriter(std::vector<std::uint8_t>& out) : m_out(out) {}

    void Bits(std::uint32_t value, int count)
    {
        for (int i = 0; i < count; ++i) {
            m_current |= static_cast<std::uint8_t>(((value >> i) & 1u) << m_used);
            if (++m_used == 8)
                Flush();
        }
    }
    // A Huffman code goes out from its most significant bit.
    void Code(std::uint32_t code, int length)
    {
        for (int i = length - 1; i >= 0; --i)
            Bits((code >> i) & 1u, 1);
    }
    void Finish()
    {
        if (m_used > 0)
            Flush();
    }

private:
    void Flush()
    {
        m_out.push_back(m_current);
        m_current = 0;
        m_used = 0;
    }

    std::vector<std::uint8_t>& m_out;
    std::uint8_t m_current = 0;
    int m_used = 0;
};

// The fixed literal/length code: 0-143 in 8 bits from 0x30, 144-255 in 9 bits from 0x190,
// 256-279 in 7 bits from 0, 280-287 in 8 bits from 0xC0.
void WriteSymbol(BitWriter& bits, int symbol)
{
    if (symbol <= 143)
        bits.Code(static_cast<std::uint32_t>(0x30 + symbol), 8);
    else if (symbol <= 255)
        bits.Code(static_cast<std::uint32_t>(0x190 + symbol - 144), 9);
    else if (symbol <= 279)
        bits.Code(static_cast<std::uint32_t>(symbol - 256), 7);
    else
        bits.Code(static_cast<std::uint32_t>(0xC0 + symbol - 280), 8);
}

constexpr std::array<int, 29> LengthBase{3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                         31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> LengthExtra{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                          2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> DistanceBase{1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
                                           193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> DistanceExtra{0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

constexpr int MinMatch = 3;
constexpr int MaxMatch = 258;
constexpr std::size_t Window = 32768;

void WriteMatch(BitWriter& bits, int length, int distance)
{
    const auto lengthCode = static_cast<std::size_t>(std::upper_bound(LengthBase.begin(), LengthBase.end(), length) - LengthBase.begin() - 1);
    WriteSymbol(bits, 257 + static_cast<int>(lengthCode));
    bits.Bits(static_cast<std::uint32_t>(length - LengthBase[lengthCode]), LengthExtra[lengthCode]);
    const auto distanceCode =
        static_cast<std::size_t>(std::upper_bound(DistanceBase.begin(), DistanceBase.end(), distance) - DistanceBase.begin() - 1);
    bits.Code(static_cast<std::uint32_t>(distanceCode), 5);
    bits.Bits(static_cast<std::uint32_t>(distance - DistanceBase[distanceCode]), DistanceExtra[distanceCode]);
}

// One final block with the fixed codes. Each position's three bytes are looked up in a table of
// where they last began; a match found there is taken as long as it goes.
void Deflate(std::span<const std::uint8_t> data, std::vector<std::uint8_t>& out)
{
    BitWriter bits(out);
    bits.Bits(1, 1);  // the final block
    bits.Bits(1, 2);  // fixed codes
    constexpr std::size_t hashSize = std::size_t{1} << 15;
    std::vector<std::size_t> last(hashSize, SIZE_MAX);
    const auto hash = [&data](std::size_t i) {
        return (std::size_t{data[i]} << 10 ^ std::size_t{data[i + 1]} << 5 ^ data[i + 2]) & (hashSize - 1);
    };
    std::size_t i = 0;
    while (i < data.size()) {
        int length = 0;
        std::size_t candidate = SIZE_MAX;
        if (i + MinMatch <= data.size()) {
            const std::size_t h = hash(i);
            candidate = last[h];
            last[h] = i;
            if (candidate != SIZE_MAX && i - candidate <= Window) {
                const std::size_t limit = std::min<std::size_t>(MaxMatch, data.size() - i);
                while (static_cast<std::size_t>(length) < limit && data[candidate + static_cast<std::size_t>(length)] == data[i + static_cast<std::size_t>(length)])
                    ++length;
            }
        }
        if (length >= MinMatch) {
            WriteMatch(bits, length, static_cast<int>(i - candidate));
            // The positions inside the match go into the table too, so that later data finds them.
            for (std::size_t j = i + 1; j < i + static_cast<std::size_t>(length) && j + MinMatch <= data.size(); ++j)
                last[hash(j)] = j;
            i += static_cast<std::size_t>(length);
        } else {
            WriteSymbol(bits, data[i]);
            ++i;
        }
    }
    WriteSymbol(bits, 256);  // end of block
    bits.Finish();
}

// --- PNG ------------------------------------------------------------------------------------

void AppendBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendChunk(std::vector<std::uint8_t>& out, const char (&type)[5], std::span<const std::uint8_t> data)
{
    AppendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeStart = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    AppendBigEndian(out, Crc32(std::span(out).subspan(typeStart)));
}

// The filter of a row: 0 none, 1 the difference to the pixel on the left, 2 to the one above.
// PNG's own advice: the one whose differences, read as signed bytes, add up to the least.
constexpr std::size_t BytesPerPixel = 3;

std::vector<std::uint8_t> FilteredRows(const TRaster& raster)
{
    const std::size_t width = static_cast<std::size_t>(raster.Width()) * BytesPerPixel;
    std::vector<std::uint8_t> previous(width, 0);
    std::vector<std::uint8_t> row(width);
    std::array<std::vector<std::uint8_t>, 3> candidates{std::vector<std::uint8_t>(width), std::vector<std::uint8_t>(width),
                                                        std::vector<std::uint8_t>(width)};
    std::vector<std::uint8_t> out;
    out.reserve((width + 1) * static_cast<std::size_t>(raster.Height()));
    for (int y = 0; y < raster.Height(); ++y) {
        for (int x = 0; x < raster.Width(); ++x) {
            const TColor colour = raster.Pixel(x, y);
            const std::size_t at = static_cast<std::size_t>(x) * BytesPerPixel;
            row[at] = static_cast<std::uint8_t>(colour >> 16);
            row[at + 1] = static_cast<std::uint8_t>(colour >> 8);
            row[at + 2] = static_cast<std::uint8_t>(colour);
        }
        std::size_t best = 0;
        long bestCost = -1;
        for (std::size_t filter = 0; filter < candidates.size(); ++filter) {
            long cost = 0;
            for (std::size_t i = 0; i < width; ++i) {
                const std::uint8_t reference = filter == 1 ? (i >= BytesPerPixel ? row[i - BytesPerPixel] : 0)
                                               : filter == 2 ? previous[i]
                                                             : 0;
                const auto difference = static_cast<std::uint8_t>(row[i] - reference);
                candidates[filter][i] = difference;
                cost += std::abs(static_cast<long>(static_cast<std::int8_t>(difference)));
            }
            if (bestCost < 0 || cost < bestCost) {
                bestCost = cost;
                best = filter;
            }
        }
        out.push_back(static_cast<std::uint8_t>(best));
        out.insert(out.end(), candidates[best].begin(), candidates[best].end());
        std::swap(previous, row);
        row.resize(width);
    }
    return out;
}

} // namespace

std::vector<std::uint8_t> EncodePng(const TRaster& raster)
{
    static constexpr std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> png(std::begin(signature), std::end(signature));

    std::vector<std::uint8_t> header;
    AppendBigEndian(header, static_cast<std::uint32_t>(raster.Width()));
    AppendBigEndian(header, static_cast<std::uint32_t>(raster.Height()));
    header.insert(header.end(), {8, 2, 0, 0, 0});  // 8 bits a sample, RGB, deflate, filters, no interlace
    AppendChunk(png, "IHDR", header);

    const std::vector<std::uint8_t> rows = FilteredRows(raster);
    // zlib's header: deflate with a 32 KiB window, no dictionary, the check bits making
    // 0x7801 a multiple of 31.
    std::vector<std::uint8_t> stream{0x78, 0x01};
    Deflate(rows, stream);
    AppendBigEndian(stream, Adler32(rows));
    AppendChunk(png, "IDAT", stream);
    AppendChunk(png, "IEND", {});
    return png;
}
