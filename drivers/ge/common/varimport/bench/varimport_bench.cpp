// Import time of a 50,000-variable ".SNF" export: scalars of every memory kind, arrays,
// structure members, symbolic variables and aliases, with descriptions. No other program reads
// these files, so there is no peer to run beside it.
#include <benchmark/benchmark.h>

#include <string>

#include "drivers/ge/common/varimport/variable_import.h"

namespace {

using namespace nx::ge::varimport;

std::string Export(int variables) {
  std::string text = "## exported variables\nName,DataType,IOAddress,ArrayDimension1,IOAddressAlias,Description\n";
  for (int i = 0; i < variables; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 5) {
      case 0:
        text += "Level" + n + ",INT,%R" + std::to_string(i % 30000 + 1) + ",,,\"Level, tank " + n + "\"\n";
        break;
      case 1:
        text += "Motor" + n + ".Speed,REAL,%R" + std::to_string(i % 30000 + 1) + ",,,Speed\n";
        break;
      case 2:
        text += "Valve" + n + ",BOOL,%Q" + std::to_string(i % 2048 + 1) + ",,,Valve\n";
        break;
      case 3:
        text += "Sym" + n + ",DINT,<Symbolic>,,,Symbolic\n";
        break;
      default:
        text += "Alias" + n + ",INT,%R1,,Level" + std::to_string(i - 4) + ",Alias\n";
        break;
    }
  }
  return text;
}

void BM_ImportSnf(benchmark::State& state) {
  const std::string text = Export(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    CTagDatabaseContainer container(1024);
    nx::kit::TagBuilder builder(container);
    benchmark::DoNotOptimize(ImportVariables(text, {}, builder, [](const std::u16string&, int) {}));
    benchmark::DoNotOptimize(container.GetCount());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImportSnf)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
