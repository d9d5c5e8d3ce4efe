// Server-handle look-ups of the OPC server's handle table: 8 threads look up handles from a
// table of 1,000,000 live entries while other threads add and remove entries. Reports
// look-ups per second.
#include <benchmark/benchmark.h>

#include <atomic>
#include <random>
#include <thread>
#include <vector>

#include "server/opc/handle_table.h"

namespace {

constexpr std::size_t kLiveHandles = 1'000'000;
constexpr int kChurnThreads = 2;

struct Fixture {
  nx::opc::HandleTable<int> table;
  std::vector<std::uint32_t> handles;
  int object = 0;
  std::atomic<bool> stop{false};
  std::vector<std::thread> churn;

  Fixture() {
    handles.reserve(kLiveHandles);
    for (std::size_t i = 0; i < kLiveHandles; ++i) handles.push_back(table.Add(&object));
    for (int t = 0; t < kChurnThreads; ++t) {
      churn.emplace_back([this] {
        int churned = 0;
        while (!stop.load(std::memory_order_relaxed)) {
          const auto handle = table.Add(&churned);
          table.Remove(handle);
        }
      });
    }
  }
  ~Fixture() {
    stop = true;
    for (auto& thread : churn) thread.join();
  }
};

Fixture* g_fixture = nullptr;

void BM_LookupWhileOthersAddAndRemove(benchmark::State& state) {
  if (state.thread_index() == 0) g_fixture = new Fixture;
  // The fixture is made by thread 0 before the timed loop; the others wait for it there.
  std::mt19937 random(static_cast<unsigned>(state.thread_index()) + 1);
  std::uniform_int_distribution<std::size_t> pick(0, kLiveHandles - 1);
  std::size_t found = 0;
  for (auto _ : state) {
    const auto* fixture = g_fixture;
    found += fixture->table.IsValid(fixture->handles[pick(random)]);
  }
  benchmark::DoNotOptimize(found);
  state.SetItemsProcessed(state.iterations());
  state.counters["lookups_per_second"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  if (state.thread_index() == 0) {
    delete g_fixture;
    g_fixture = nullptr;
  }
}
BENCHMARK(BM_LookupWhileOthersAddAndRemove)->Threads(8)->Iterations(1'000'000 / 8)->UseRealTime();

}  // namespace
