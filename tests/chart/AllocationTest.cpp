#include "chart/Chart.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

// Every allocation of this test program through the global operator new is counted.
namespace {
std::size_t allocations = 0;
}

void* operator new(std::size_t size)
{
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

TEST(PlotCurve, AllocatesNothing)
{
    CalculateCurve(2, 5, 5);
    TRaster raster(ChartWidth, ChartHeight);
    TCanvas canvas(raster);
    int changes = 0;
    canvas.SetOnChange([&changes] { ++changes; });
    DrawGrid(canvas);

    // The count works: one explicit allocation is seen.
    const std::size_t start = allocations;
    ::operator delete(::operator new(16));
    ASSERT_EQ(allocations, start + 1);

    const std::size_t before = allocations;
    changes = 0;
    PlotCurve(canvas);
    EXPECT_EQ(allocations, before);
    EXPECT_GT(changes, 0);
}

} // namespace
