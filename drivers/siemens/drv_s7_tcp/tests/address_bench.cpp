// How fast S7 addresses are checked: a mix of the forms users type, each a first-match scan
// of the syntax table's 1,175 rows and the checks after it; and an address of the last area
// prefix, whose match scans almost the whole table.
#include <benchmark/benchmark.h>

#include <string>

#include "drivers/siemens/drv_s7_tcp/addresses.h"
#include "drivers/siemens/drv_s7_tcp/models.h"

namespace {

using namespace nx::s7tcp;

void BM_CheckS7Addresses(benchmark::State& state) {
  const std::u16string addresses[] = {u"DB10,DBW4", u"DB1.DBX2.3",      u"MW20",  u"I0.1",           u"PIW256", u"T5",
                                      u"MD4 REAL",  u"DB5,STRING10.20", u"QB3.8", u"DB2,REAL0[2][3]"};
  S7Address address;
  for (auto _ : state) {
    for (const std::u16string& text : addresses) {
      benchmark::DoNotOptimize(ParseS7Address(text, kS7300, 32, DATATYPE_DEFAULT, -1, address));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(std::size(addresses)));
}
BENCHMARK(BM_CheckS7Addresses);

void BM_CheckLastAreaPrefix(benchmark::State& state) {
  S7Address address;
  for (auto _ : state) benchmark::DoNotOptimize(ParseS7Address(u"PAD100", kS7300, 32, DATATYPE_DEFAULT, -1, address));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CheckLastAreaPrefix);

}  // namespace

BENCHMARK_MAIN();
