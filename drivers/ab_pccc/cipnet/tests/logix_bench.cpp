// How fast Logix tags are taken in and read: addresses parsed per second (a mix of the forms
// users type), and the conversion of one 3840-element DINT block reply into a Long Array tag.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/tags/cip_values.h"
#include "drivers/ab_pccc/cipnet/tags/logix_address.h"

namespace {

using namespace nx::cipnet;

void BM_ParseLogixAddress(benchmark::State& state) {
  const std::u16string addresses[] = {u"MyTag",          u"Arr[300]",         u"Program:MainProgram.Counter",
                                      u"Motor[3].Speed", u"Dint.5",           u"Str.DATA/82",
                                      u"Arr{2}{5}",      u"Local:1:I.Data[2]"};
  LogixTagAddress address;
  for (auto _ : state) {
    for (const std::u16string& text : addresses) {
      int type = DATATYPE_DEFAULT;
      benchmark::DoNotOptimize(ParseLogixTagAddress(text, type, DATATYPE_LONG, address));
    }
  }
  state.SetItemsProcessed(state.iterations() * std::size(addresses));
}
BENCHMARK(BM_ParseLogixAddress);

void BM_DintBlockIntoLongArray(benchmark::State& state) {
  constexpr WORD kElements = 3840;
  std::vector<std::uint8_t> reply(kElements * 4);
  for (std::size_t i = 0; i < reply.size(); ++i) reply[i] = static_cast<std::uint8_t>(i * 7);
  CipTagShape tag;
  tag.dataType = DATATYPE_LONG_ARRAY;
  tag.elementCount = kElements;
  CVariantValue value;
  value.vt = VT_I4;
  value.CreateArray(1, kElements);
  for (auto _ : state) benchmark::DoNotOptimize(DecodeCipBlock(tag, 0xC4, reply, value));
  state.SetItemsProcessed(state.iterations() * kElements);
}
BENCHMARK(BM_DintBlockIntoLongArray);

}  // namespace

BENCHMARK_MAIN();
