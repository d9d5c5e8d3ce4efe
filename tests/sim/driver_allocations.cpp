#include "tests/sim/driver_allocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> g_allocations{0};
thread_local bool t_notTheDriver = false;

}  // namespace

// Out of line: inlined, GCC pairs the free below with the library's operator new and warns.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (!t_notTheDriver) g_allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace nx::sim {

std::size_t DriverAllocations() { return g_allocations.load(); }

void MarkNotTheDriver() { t_notTheDriver = true; }

void ReportDriverAllocationsPerRead(benchmark::State& state, std::size_t before, std::size_t reads) {
  const std::size_t allocations = g_allocations.load() - before;
  state.counters["driver_allocations_per_read"] =
      reads > 0 ? static_cast<double>(allocations) / static_cast<double>(reads) : 0;
}

}  // namespace nx::sim
