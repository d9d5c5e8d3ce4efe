// How long an L5K import of a large project takes and how much memory it peaks at: 50,000
// controller tags, 1,000 of them of 1,000 structures, with the structures written before their
// use (as the programming software writes them) or each using one defined further down (every
// type then searched for forward and the body read again).
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <string>

#include "drivers/ab_pccc/cipnet/generation/l5k_import.h"

namespace {

using namespace nx::cipnet;

constexpr int kTags = 50000;
constexpr int kStructures = 1000;

std::string Project(bool forwardReferences) {
  std::string types;
  for (int i = 0; i < kStructures; ++i) {
    // Forward: UDT_i holds a UDT_(i+1), written in that order; else written in reverse.
    const int index = forwardReferences ? i : kStructures - 1 - i;
    types += "DATATYPE UDT_" + std::to_string(index) + "\n  DINT Count;\n  REAL Level;\n  BOOL Run;\n";
    if (index + 1 < kStructures) types += "  UDT_" + std::to_string(index + 1) + " Next;\n";
    types += "END_DATATYPE\n";
  }
  std::string tags = "TAG\n";
  for (int i = 0; i < kTags; ++i) {
    tags += i < kStructures ? "S" + std::to_string(i) + " : UDT_" + std::to_string(kStructures - 1) + ";\n"
                            : "T" + std::to_string(i) + " : DINT (RADIX := Decimal) := 0;\n";
  }
  return "CONTROLLER Big\n" + types + tags + "END_TAG\nEND_CONTROLLER\n";
}

void BM_ImportL5k(benchmark::State& state) {
  const std::string project = Project(state.range(0) != 0);
  std::size_t tags = 0;
  for (auto _ : state) {
    CTagDatabaseContainer container(4096);
    nx::kit::TagBuilder builder(container);
    std::uint32_t sequence = 0;
    const DriverServices services{};
    benchmark::DoNotOptimize(ImportL5k(project, L5kImportSettings{}, builder, sequence, services));
    tags = static_cast<std::size_t>(container.GetCount());
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["generated_tags"] = static_cast<double>(tags);
  state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_ImportL5k)->Arg(0)->Arg(1)->ArgNames({"forward_references"})->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
