#pragma once
// Heap allocations counted by the global operator new that bench/support/CountingAllocator.cpp puts in
// a benchmark program (lanesong_bench(... COUNT_ALLOCATIONS)). A benchmark reads the count before and
// after what it measures: allocations on other threads in between count too.
namespace benchsupport {

long long Allocations();

}  // namespace benchsupport
