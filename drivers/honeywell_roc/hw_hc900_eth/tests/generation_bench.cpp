// The time of a device's largest tag generation (32 loops, 600 variables, 4,000 signal tags and
// 8 programmers of 50 segments each: 19,480 tags) and of a 20,000-record import of the four
// section layouts of an export file. No other program reads these files or makes these tags,
// so there is no peer to run beside them.
#include <benchmark/benchmark.h>

#include <string>

#include "drivers/honeywell_roc/hw_hc900_eth/export/tag_importer.h"
#include "drivers/honeywell_roc/hw_hc900_eth/generation/tag_generator.h"

namespace {

using namespace nx::hc900;

void BM_GenerateLargestDevice(benchmark::State& state) {
  Hc900Settings settings;
  settings.loops = kMaxLoops;
  settings.variables = kMaxVariables;
  settings.signalTags = kMaxSignalTags;
  settings.programmers = kMaxProgrammers;
  settings.segments.fill(kMaxSegments);
  int tags = 0;
  for (auto _ : state) {
    CTagDatabaseContainer container(1024);
    nx::kit::TagBuilder builder(container);
    CHc900TagGenerator(builder).AddAll(settings);
    tags = container.GetCount();
    benchmark::DoNotOptimize(tags);
  }
  state.SetItemsProcessed(state.iterations() * tags);
}
BENCHMARK(BM_GenerateLargestDevice)->Unit(benchmark::kMillisecond)->UseRealTime();

// `records` records, a quarter in each section layout, blocks of 50 tags in the block listing.
std::string Export(int records) {
  const int quarter = records / 4;
  std::string text = "Hex Addr,Dec Addr,Tag Name,Description,Type,#,Data Type,Access\r\n";
  for (int i = 0; i < quarter; ++i) {
    const std::string n = std::to_string(i);
    if (i % 50 == 0) text += ",,LOOP." + n + ",,,,,\r\n";
    text += "0040," + std::to_string(i + 1) + ",LOOP_" + std::to_string(i - i % 50) + ".PV" + n +
            ",\"Process value, loop " + n + "\",Float,1,Float 32,R/W\r\n";
  }
  text += "Hex Addr,Dec Addr,Tag Name,Description,Type,#,Data Type,Decimal Places,Tag Type,Access\r\n";
  for (int i = 0; i < quarter; ++i) {
    text += "18C1," + std::to_string(6337 + i) + ",User.Var" + std::to_string(i) + ",Flow," +
            (i % 2 == 0 ? "Variable" : "Signal Tag") + ",1,Unsigned 16,0,Analog,R\r\n";
  }
  text +=
      "Hex Addr,Dec Addr,Partition Name,Tag Name,Description,Type,#,Data Type,Access,EU,Decimal Places,Tag Type,"
      "'On' Label,'Off' Label,Initial/Source\r\n";
  for (int i = 0; i < quarter; ++i) {
    text += "0100," + std::to_string(256 + i) + ",Main,P" + std::to_string(i % 20) + ".Tag" + std::to_string(i) +
            ",Part,Variable,1,Float 32,R/W,degC,1,Digital,On,Off,\r\n";
  }
  text +=
      "Hex Addr,Dec Addr,Tag Name,Description,Type,#,Data Type,EU,Decimal Places,Tag Type,'On' Label,'Off' Label,"
      "Initial/Source\r\n";
  for (int i = 0; i < quarter; ++i) {
    text += "3B61," + std::to_string(15201 + i) + ",Info" + std::to_string(i) +
            ",Alarm,Signal Tag,1,Float 32,,0,"
            "Digital,ON,OFF,\r\n";
  }
  return text;
}

void BM_ImportExportFile(benchmark::State& state) {
  const std::string text = Export(static_cast<int>(state.range(0)));
  int tags = 0;
  for (auto _ : state) {
    CTagDatabaseContainer container(1024);
    nx::kit::TagBuilder builder(container);
    CHc900TagImporter importer(builder, {}, [](UINT, const std::u16string&) {});
    importer.ReadFile(text);
    tags = container.GetCount();
    benchmark::DoNotOptimize(tags);
  }
  state.counters["tags"] = tags;
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ImportExportFile)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
