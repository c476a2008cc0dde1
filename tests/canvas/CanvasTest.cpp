/*
 * Checks lines, fills, pens, change reports and the import of screen words pixel by pixel, with
 * the expected rasters typed as text. The table-driven picture tests build a fresh Sheet for each
 * row, set the pen or brush, draw, and compare what PictureOf returns with the picture of that
 * row, so nothing drawn or set for one row reaches the next. Two tests derive their expected
 * pixels instead, from the same lines drawn on a larger raster or with a thinner pen. The change
 * test counts calls of the hook and looks at no pixels.
 */
#include "platform/canvas/Canvas.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using Picture = std::vector<std::string>;

// Fills the raster in tests where white is itself a painted colour: the white gap of a dotted line
// would vanish on a white sheet, but shows as '.' among 'r' here.
constexpr TColor background = clRed;

// One character a pixel: '.' white, '#' black, 'r' red; anything else '?'.
Picture PictureOf(const TRaster& raster)
{
    // Rows go from top to bottom, so picture[y][x] is the pixel (x, y) and a typed picture reads
    // like the raster.
    Picture rows;
    for (int y = 0; y < raster.Height(); ++y) {
        std::string row;
        for (int x = 0; x < raster.Width(); ++x) {
            const TColor color = raster.Pixel(x, y);
            // No typed picture holds '?', so a pixel of an unexpected colour fails the comparison
            // with it.
            row += color == clWhite ? '.' : color == clBlack ? '#' : color == background ? 'r' : '?';
        }
        rows.push_back(row);
    }
    return rows;
}

// The first row stands for all of them: a picture needs at least one row, and its rows must be
// equally long.
int WidthOf(const Picture& picture) { return static_cast<int>(picture.front().size()); }
int HeightOf(const Picture& picture) { return static_cast<int>(picture.size()); }

// Scans row by row and returns the first hit, so a mark that names an end point should occur once
// in its picture.
TPoint Find(const Picture& picture, char mark)
{
    for (int y = 0; y < HeightOf(picture); ++y) {
        const auto x = picture[static_cast<std::size_t>(y)].find(mark);
        if (x != std::string::npos)
            return {static_cast<int>(x), y};
    }
    // A missing mark fails the test without stopping it; the point returned below only lets the
    // caller go on.
    ADD_FAILURE() << "no '" << mark << "' in the picture";
    return {0, 0};
}

// Works on its own copy, so one typed picture can serve both directions. With 'a' turned into '#'
// and 'b' into '.', "a###b" becomes "####.", the line from a to b.
Picture Replace(Picture picture, char from, char to)
{
    for (auto& row : picture)
        for (auto& c : row)
            if (c == from)
                c = to;
    return picture;
}

// A canvas on its own raster, the raster filled with `fill` first when it is not white.
struct Sheet {
    // Must stay declared before the canvas: members are initialised in the order of their
    // declaration, and the canvas is bound to this raster.
    TRaster raster;
    TCanvas canvas{raster};

    Sheet(int width, int height, TColor fill = clWhite) : raster(width, height)
    {
        canvas.Brush().SetColor(fill);
        canvas.FillRect({0, 0, width, height});
        // The brush goes back to white because it also colours the gaps of a dotted line. Left at
        // `fill`, the gaps on a red sheet could not be told from untouched pixels.
        canvas.Brush().SetColor(clWhite);
    }

    // Sets the pen position first, so the line does not depend on where an earlier one ended. The
    // pixel at `to` stays unpainted.
    void Line(TPoint from, TPoint to)
    {
        canvas.MoveTo(from.x, from.y);
        canvas.LineTo(to.x, to.y);
    }
};

// 'a' and 'b' are the ends; '#' is what the line covers in both directions. Drawn from a to b
// the line paints a but not b, and from b to a the other way round, so each row checks two
// directions and the four rows of slopes cover all eight octants.
struct LineCase {
    const char* name;
    Picture picture;
};

// One picture can serve both directions only because a tie goes to the smaller coordinate
// whichever end the line starts from. In the first row y = x / 2: x = 1 gives 0.5 and belongs to
// row 0, x = 3 gives 1.5 and belongs to row 1, also when the line is drawn from b.
const LineCase lineCases[] = {
    // Slope 1/2: every other column is a tie, which goes up (the smaller y).
    {"shallow, falling to the right", {"a#.....",
                                       "..##...",
                                       "....##.",
                                       "......b"}},
    {"shallow, rising to the right", {".....#b",
                                      "...##..",
                                      ".##....",
                                      "a......"}},
    // Slope 2: the ties go left (the smaller x).
    {"steep, falling to the right", {"a...",
                                     "#...",
                                     ".#..",
                                     ".#..",
                                     "..#.",
                                     "..#.",
                                     "...b"}},
    {"steep, falling to the left", {"...a",
                                    "..#.",
                                    "..#.",
                                    ".#..",
                                    ".#..",
                                    "#...",
                                    "b..."}},
    // Slope 2/5, no tie: 0.4, 0.8, 1.2, 1.6 round to 0, 1, 1, 2.
    {"shallow without ties", {"a#....",
                              "..##..",
                              "....#b"}},
    {"horizontal", {"a###b"}},
    {"vertical", {"a",
                  "#",
                  "#",
                  "b"}},
    {"diagonal", {"a...",
                  ".#..",
                  "..#.",
                  "...b"}},
    {"anti-diagonal", {"...b",
                       "..#.",
                       ".#..",
                       "a..."}},
    {"one step", {"ab"}},
};

TEST(LineTo, CoversTheSamePixelsBothWaysButTheEndPixel)
{
    for (const auto& row : lineCases) {
        SCOPED_TRACE(row.name);
        const TPoint a = Find(row.picture, 'a');
        const TPoint b = Find(row.picture, 'b');

        Sheet forward(WidthOf(row.picture), HeightOf(row.picture));
        forward.Line(a, b);
        EXPECT_EQ(PictureOf(forward.raster), Replace(Replace(row.picture, 'a', '#'), 'b', '.'));
        // The pen stands on the end point although that pixel is unpainted, which is what lets a
        // following LineTo paint it.
        EXPECT_EQ(forward.canvas.PenPos(), b);

        Sheet backward(WidthOf(row.picture), HeightOf(row.picture));
        backward.Line(b, a);
        EXPECT_EQ(PictureOf(backward.raster), Replace(Replace(row.picture, 'b', '#'), 'a', '.'));
        EXPECT_EQ(backward.canvas.PenPos(), a);
    }
}

TEST(LineTo, APolylinePaintsEachJointWithTheNextSegment)
{
    // The first segment paints x = 0 to 2 of row 0, the second (3, 0) to (3, 2), the third (3, 3)
    // back to (1, 3). Each joint therefore belongs to the segment that leaves it, and (0, 3),
    // which no segment leaves, stays white.
    Sheet sheet(5, 4);
    sheet.canvas.MoveTo(0, 0);
    sheet.canvas.LineTo(3, 0);
    sheet.canvas.LineTo(3, 3);
    sheet.canvas.LineTo(0, 3);
    EXPECT_EQ(PictureOf(sheet.raster), (Picture{"####.",
                                                "...#.",
                                                "...#.",
                                                ".###."}));
}

// The end points may lie anywhere in the int range; the expected picture must be 5 x 4, the size
// of the sheet the test creates.
struct ClipCase {
    const char* name;
    TPoint from, to;
    Picture expected;
};

// The rows across the int range have coordinate differences of 2^32 - 1, too large for a 32-bit
// int. From the least to the greatest int, y misses 1/2 by only about 1.2e-10 at x = -1 and x = 0.
// An error that made x = 0 a tie would send its pixel up to row 0 instead of row 1.
const ClipCase clipCases[] = {
    {"leaving at the left edge", {2, 1}, {-3, 1}, {".....",
                                                   "###..",
                                                   ".....",
                                                   "....."}},
    // From (8, 0) to (2, 2): y = 2 - (x - 2) / 3 gives 1.67 at x = 3 and 1.33 at x = 4.
    {"entering at the right edge", {8, 0}, {2, 2}, {".....",
                                                    "....#",
                                                    "...#.",
                                                    "....."}},
    // From (0, -2) to (4, 6): x = (y + 2) / 2, a tie at y = 1 and y = 3.
    {"through the top and bottom edges", {0, -2}, {4, 6}, {".#...",
                                                            ".#...",
                                                            "..#..",
                                                            "..#.."}},
    {"ending just beyond the bottom edge", {1, 0}, {1, 4}, {".#...",
                                                             ".#...",
                                                             ".#...",
                                                             ".#..."}},
    {"entirely above", {-5, -1}, {9, -1}, {".....",
                                            ".....",
                                            ".....",
                                            "....."}},
    // y = (x + 2^31) / (2^32 - 1): at x = -1 it is 1/2 - 1/(2^33 - 2), at x = 0 just above 1/2.
    {"from the least to the greatest int", {INT_MIN, 0}, {INT_MAX, 1}, {".....",
                                                                         "#####",
                                                                         ".....",
                                                                         "....."}},
    {"the greatest to the least int, reversed", {INT_MAX, 1}, {INT_MIN, 0}, {".....",
                                                                              "#####",
                                                                              ".....",
                                                                              "....."}},
    {"corner to corner of the int range", {INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, {"#....",
                                                                                    ".#...",
                                                                                    "..#..",
                                                                                    "...#."}},
    {"a vertical across the int range", {3, INT_MAX}, {3, INT_MIN}, {"...#.",
                                                                      "...#.",
                                                                      "...#.",
                                                                      "...#."}},
};

TEST(LineTo, ClipsAtEveryEdgeWithoutMovingAPixel)
{
    for (const auto& row : clipCases) {
        SCOPED_TRACE(row.name);
        Sheet sheet(5, 4);
        sheet.Line(row.from, row.to);
        EXPECT_EQ(PictureOf(sheet.raster), row.expected);
    }
}

// A small raster must show exactly the window of a large one where the whole line fits, for
// every pen: clipping starts the walk partway and must land on the same pixels.
TEST(LineTo, AClippedLineIsTheWindowOfTheWholeLine)
{
    // The small raster corresponds to columns 16 to 20 and rows 16 to 19 of the large one.
    constexpr int width = 5, height = 4;
    // Dots follow the parity of the pixel's coordinate, so an odd shift would swap dots and gaps.
    // The shift also leaves room for the widest pen here: x from -13 to 12 becomes 3 to 28 on a
    // raster 37 wide, and y from -9 to 11 becomes 7 to 27 on one 36 high.
    constexpr int offset = 16;  // even, so the dots fall alike
    // (-1, 2), (5, 3), (2, 4) and (0, -1) each lie one pixel beyond a different edge, (1, 1) lies
    // inside, and the rest are farther out. Pairing each point with each gives 144 lines a pen, 12
    // of them without length and some that miss the small raster altogether.
    const TPoint ends[] = {{-7, -3}, {12, 2}, {2, -9}, {3, 11}, {-5, 9}, {9, -6},
                           {1, 1},   {-1, 2}, {5, 3},  {2, 4},  {0, -1}, {-13, 5}};
    struct PenCase {
        TPenStyle style;
        int width;
    };
    // The wider pens reach into the raster from line pixels outside it: width 2 across the left
    // and top edges, width 3 across all four. Clipping must therefore not drop a pixel merely
    // because its centre lies outside.
    for (const auto pen : {PenCase{psSolid, 1}, PenCase{psDot, 1}, PenCase{psDot, 2}, PenCase{psSolid, 3}}) {
        for (const TPoint from : ends) {
            for (const TPoint to : ends) {
                SCOPED_TRACE(testing::Message() << "style " << pen.style << ", width " << pen.width
                                                << ", from (" << from.x << ", " << from.y << ") to ("
                                                << to.x << ", " << to.y << ")");
                Sheet small(width, height, background);
                Sheet large(2 * offset + width, 2 * offset + height, background);
                for (Sheet* sheet : {&small, &large}) {
                    sheet->canvas.Pen().SetStyle(pen.style);
                    sheet->canvas.Pen().SetWidth(pen.width);
                }
                small.Line(from, to);
                large.Line({from.x + offset, from.y + offset}, {to.x + offset, to.y + offset});
                Picture window;
                // Cuts the window's columns out of each row. The erase below then drops the 16
                // rows above the window, and the resize those beneath it.
                for (const auto& line : PictureOf(large.raster))
                    window.push_back(line.substr(offset, width));
                window.erase(window.begin(), window.begin() + offset);
                window.resize(height);
                // ASSERT ends the test at the first mismatch, so one fault does not report
                // hundreds of lines; the trace tells the pen and the end points.
                ASSERT_EQ(PictureOf(small.raster), window);
            }
        }
    }
}

// The numbers of `rect` are left, top, right and bottom, and the picture must be 4 x 3 like the
// sheet of the test.
struct FillCase {
    const char* name;
    TRect rect;
    Picture expected;
};

// {1, 1, 3, 2} paints x = 1 and x = 2 of row 1 and nothing else. A rectangle whose right is less
// than its left is not turned round but counts as empty. The int range is 2^32 - 1 wide, so its
// width cannot be computed in a 32-bit int before clipping.
const FillCase fillCases[] = {
    {"the whole raster", {0, 0, 4, 3}, {"####",
                                        "####",
                                        "####"}},
    {"right and bottom edges outside", {1, 1, 3, 2}, {"....",
                                                      ".##.",
                                                      "...."}},
    {"one pixel", {0, 0, 1, 1}, {"#...",
                                 "....",
                                 "...."}},
    {"no width", {2, 0, 2, 3}, {"....",
                                "....",
                                "...."}},
    {"no height", {0, 1, 4, 1}, {"....",
                                 "....",
                                 "...."}},
    {"right of left and bottom above top", {3, 2, 1, 0}, {"....",
                                                          "....",
                                                          "...."}},
    {"beyond the left and bottom edges", {-2, 2, 2, 10}, {"....",
                                                          "....",
                                                          "##.."}},
    {"beyond the top and right edges", {3, -5, 9, 1}, {"...#",
                                                       "....",
                                                       "...."}},
    {"the int range", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {"####",
                                                             "####",
                                                             "####"}},
    {"entirely left", {INT_MIN, 0, 0, 3}, {"....",
                                           "....",
                                           "...."}},
};

TEST(FillRect, FillsLeftAndTopEdgesButNotRightAndBottom)
{
    for (const auto& row : fillCases) {
        SCOPED_TRACE(row.name);
        Sheet sheet(4, 3);
        sheet.canvas.Brush().SetColor(clBlack);
        sheet.canvas.FillRect(row.rect);
        EXPECT_EQ(PictureOf(sheet.raster), row.expected);
    }
}

// On a red raster, to show that the gaps are painted white, not left alone.
struct DotCase {
    const char* name;
    TPoint from, to;
    Picture expected;
};

// Whether a pixel is a dot depends on its own coordinate along the longer axis, not on its
// distance from the start: even takes the pen, odd the brush. So the line from x = 1 begins with a
// gap, as does the backward one from x = 7. In the steep row x = y / 5 rounds to 0, 0, 0, 1, 1:
// the column changes at y = 3 while the dots keep following y.
const DotCase dotCases[] = {
    {"from an even x", {0, 0}, {7, 0}, {"#.#.#.#r"}},
    {"the same line backwards", {7, 0}, {0, 0}, {"r.#.#.#."}},
    {"from an odd x", {1, 0}, {6, 0}, {"r.#.#.rr"}},
    {"steep, dotted along y", {0, 0}, {1, 5}, {"#r",
                                               ".r",
                                               "#r",
                                               "r.",
                                               "r#",
                                               "rr"}},
    {"diagonal, dotted along x", {0, 0}, {3, 3}, {"#rrr",
                                                  "r.rr",
                                                  "rr#r",
                                                  "rrrr"}},
};

TEST(LineTo, ADottedLinePaintsItsGapsInTheBrushColour)
{
    for (const auto& row : dotCases) {
        SCOPED_TRACE(row.name);
        Sheet sheet(WidthOf(row.expected), HeightOf(row.expected), background);
        // Only the style is set. The gaps take the white brush that the constructor of Sheet
        // leaves behind, so they come out as '.' on the red raster.
        sheet.canvas.Pen().SetStyle(psDot);
        sheet.Line(row.from, row.to);
        EXPECT_EQ(PictureOf(sheet.raster), row.expected);
    }
}

// A pen of width w paints the w x w square of each line pixel, (w - 1) / 2 pixels of it left of
// and above the pixel and the rest right of and below it: an odd width is centred on the line,
// an even one reaches one pixel further right and down. Each line here but the diagonal paints
// one pixel, (3, 3) or a corner.
struct WidthCase {
    const char* name;
    int width;
    TPoint from, to;
    Picture expected;
};

// Width 4 has (4 - 1) / 2 = 1 column left of x = 3 and covers 2 to 5; width 5 has two and covers 1
// to 5. The raster cuts squares at its edges: width 5 around (6, 6) covers 4 to 8, of which 4 to 6
// remain. The diagonal's line pixels end at (4, 4), so its last square ends at column and row 5.
const WidthCase widthCases[] = {
    {"width 1", 1, {3, 3}, {4, 3}, {".......",
                                    ".......",
                                    ".......",
                                    "...#...",
                                    ".......",
                                    ".......",
                                    "......."}},
    {"width 2, right and down", 2, {3, 3}, {4, 3}, {".......",
                                                    ".......",
                                                    ".......",
                                                    "...##..",
                                                    "...##..",
                                                    ".......",
                                                    "......."}},
    {"width 3, centred", 3, {3, 3}, {4, 3}, {".......",
                                             ".......",
                                             "..###..",
                                             "..###..",
                                             "..###..",
                                             ".......",
                                             "......."}},
    {"width 4, one more right and down", 4, {3, 3}, {4, 3}, {".......",
                                                             ".......",
                                                             "..####.",
                                                             "..####.",
                                                             "..####.",
                                                             "..####.",
                                                             "......."}},
    {"width 5, centred", 5, {3, 3}, {4, 3}, {".......",
                                             ".#####.",
                                             ".#####.",
                                             ".#####.",
                                             ".#####.",
                                             ".#####.",
                                             "......."}},
    {"width 3 along a diagonal", 3, {1, 1}, {5, 5}, {"###....",
                                                     "####...",
                                                     "#####..",
                                                     ".#####.",
                                                     "..####.",
                                                     "...###.",
                                                     "......."}},
    {"width 3 at the top left corner", 3, {0, 0}, {1, 0}, {"##.....",
                                                           "##.....",
                                                           ".......",
                                                           ".......",
                                                           ".......",
                                                           ".......",
                                                           "......."}},
    {"width 5 at the bottom right corner, drawn leftwards", 5, {6, 6}, {5, 6}, {".......",
                                                                                ".......",
                                                                                ".......",
                                                                                ".......",
                                                                                "....###",
                                                                                "....###",
                                                                                "....###"}},
};

TEST(LineTo, APenPaintsTheSquareOfItsWidthAroundEachPixel)
{
    for (const auto& row : widthCases) {
        SCOPED_TRACE(row.name);
        Sheet sheet(WidthOf(row.expected), HeightOf(row.expected));
        sheet.canvas.Pen().SetWidth(row.width);
        sheet.Line(row.from, row.to);
        EXPECT_EQ(PictureOf(sheet.raster), row.expected);
    }
}

// The width-2 square of each pixel reaches right and down. (0, 0) to (2, 4) covers (0, 0),
// (0, 1), (1, 2), (1, 3); (2, 4) to (4, 0) covers (2, 4), (2, 3), (3, 2), (3, 1).
TEST(LineTo, ADottedPenTwoWideDrawsSolidSquares)
{
    // On a white sheet a gap would look like '.', so the full squares show that psDot leaves none
    // at this width. The pixel (0, 1) has an odd y and would be a gap for a 1-wide pen, yet its
    // square fills columns 0 and 1 of rows 1 and 2.
    Sheet sheet(6, 6);
    sheet.canvas.Pen().SetStyle(psDot);
    sheet.canvas.Pen().SetWidth(2);
    sheet.canvas.MoveTo(0, 0);
    sheet.canvas.LineTo(2, 4);
    // Starts at the joint (2, 4) and so paints its square, the only one that reaches row 5.
    sheet.canvas.LineTo(4, 0);
    EXPECT_EQ(PictureOf(sheet.raster), (Picture{"##....",
                                                "##.##.",
                                                "#####.",
                                                ".####.",
                                                ".###..",
                                                "..##.."}));
}

// A joint is as wide as its segments: along any polyline, a 2-wide pen paints exactly the 2 x 2
// squares of the pixels a 1-wide pen paints, whatever the turns between the segments.
TEST(LineTo, ATwoWidePolylineHasNoGapsAtItsJoints)
{
    // The turns mix flat, steep, horizontal and vertical segments. All squares fit the raster, so
    // clipping plays no part: the greatest x is 24, whose square ends at 25, the last column.
    const TPoint polyline[] = {{1, 20}, {4, 21}, {8, 6},  {12, 5},  {16, 3}, {20, 3}, {21, 14},
                               {13, 15}, {9, 2}, {2, 9},  {24, 10}, {18, 0}, {18, 21}, {1, 1}};
    constexpr int size = 26;
    Sheet thin(size, size);
    Sheet wide(size, size);
    wide.canvas.Pen().SetWidth(2);
    for (Sheet* sheet : {&thin, &wide}) {
        // The loop below begins with the vertex the pen already stands on; that LineTo has no
        // length and paints nothing.
        sheet->canvas.MoveTo(polyline[0].x, polyline[0].y);
        for (const TPoint vertex : polyline)
            sheet->canvas.LineTo(vertex.x, vertex.y);
    }
    // Stamps the squares straight into a raster, without a pen. Fill leaves out its right and
    // bottom edges, so a thin pixel at (8, 6) gives columns 8 and 9 of rows 6 and 7.
    Sheet expected(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (thin.raster.Pixel(x, y) == clBlack)
                expected.raster.Fill(x, y, x + 2, y + 2, clBlack);
    EXPECT_EQ(PictureOf(wide.raster), PictureOf(expected.raster));
}

struct ChangeCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; all they work on comes
    // through the canvas.
    void (*draw)(TCanvas&);
    int expectedChanges;
};

// A call reports once however many pixels it paints: from the initial position (0, 0) the line to
// (3, 2) paints three and counts 1. A call that paints nothing reports nothing, such as the fill
// from x = 4, just past the last column of the 4 x 3 raster.
const ChangeCase changeCases[] = {
    {"a line", [](TCanvas& c) { c.LineTo(3, 2); }, 1},
    {"a line of one pixel", [](TCanvas& c) { c.LineTo(1, 0); }, 1},
    {"a move", [](TCanvas& c) { c.MoveTo(3, 2); }, 0},
    {"a line to the current position", [](TCanvas& c) { c.LineTo(0, 0); }, 0},
    {"a line clipped away", [](TCanvas& c) { c.MoveTo(-1, -1); c.LineTo(5, -1); }, 0},
    {"a wide line whose square reaches in",
     [](TCanvas& c) {
         // The line is the one clipped away in the row above, but the 2-wide squares of its pixels
         // at y = -1 also cover row 0, so this time the call paints and must report.
         c.Pen().SetWidth(2);
         c.MoveTo(-1, -1);
         c.LineTo(5, -1);
     },
     1},
    {"a fill", [](TCanvas& c) { c.FillRect({1, 1, 2, 2}); }, 1},
    {"an empty fill", [](TCanvas& c) { c.FillRect({1, 1, 1, 2}); }, 0},
    {"a fill outside", [](TCanvas& c) { c.FillRect({4, 0, 9, 3}); }, 0},
    {"pen and brush changes",
     [](TCanvas& c) {
         // These settings affect later drawing and touch no pixel, so the hook must stay silent.
         c.Pen().SetColor(clRed);
         c.Pen().SetWidth(2);
         c.Pen().SetStyle(psDot);
         c.Brush().SetColor(clBlack);
     },
     0},
};

TEST(TCanvas, ReportsEachDrawingCallThatPaintsToTheChangeHook)
{
    for (const auto& row : changeCases) {
        SCOPED_TRACE(row.name);
        Sheet sheet(4, 3);
        int changes = 0;
        // Set only after the Sheet is built, because the constructor's own FillRect would
        // otherwise be counted.
        sheet.canvas.SetOnChange([&changes] { ++changes; });
        row.draw(sheet.canvas);
        EXPECT_EQ(changes, row.expectedChanges);
    }
}

// A toolkit's picture of the screen: rows padded to a line length of their own, and a top byte
// that is alpha on one toolkit, nothing on another.
TEST(TRaster, FromScreenWordsCopiesEachRowAndKeepsNoTopByte)
{
    // A word that must not turn up in the raster. If the line length were taken for the width, 2,
    // pixel (0, 1) would read it.
    constexpr std::uint32_t padding = 0x12345678;
    // The colour is in the low three bytes. The four top bytes all differ, so a result that
    // depended on them would show.
    const std::uint32_t words[] = {
        0x00FF0000, 0xFF008000, padding,
        0x80000000, 0x7FFFFFFF, padding,
    };
    // The last argument is the line length in words, padding included: with 3, row 1 starts at
    // words[3].
    const TRaster raster = TRaster::FromScreenWords(words, 2, 2, 3);
    ASSERT_EQ(raster.Width(), 2);
    ASSERT_EQ(raster.Height(), 2);
    EXPECT_EQ(raster.Pixel(0, 0), clRed);
    EXPECT_EQ(raster.Pixel(1, 0), clGreen);
    EXPECT_EQ(raster.Pixel(0, 1), clBlack);
    EXPECT_EQ(raster.Pixel(1, 1), clWhite);
    // The top byte comes out as 0xFF whatever the source held, so equal pictures have equal words
    // and rasters can be compared by their memory.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(raster.Words()[i] >> 24, 0xFFu) << "word " << i;
}

} // namespace
