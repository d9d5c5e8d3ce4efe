// CTag::OnUpdate fanning one driver value out to 1, 10 and 100 client items, with and
// without a scaling (which makes and converts one copy per update).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "common/contract/item.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/scaling.h"

namespace {

// An item that looks at what it is given, as a client item reads the value during the call.
class ReadingItem final : public CItem {
 public:
  void OnUpdate(const VARIANT& value, const WORD*, const FILETIME*) override {
    benchmark::DoNotOptimize(value.vt);
    benchmark::DoNotOptimize(value.fltVal);
  }
  void OnInvalidate(WORD, const FILETIME*) override {}
  void OnWriteComplete(int, DWORD) override {}
};

void BM_TagUpdateFanOut(benchmark::State& state) {
  const auto itemCount = static_cast<std::size_t>(state.range(0));
  const bool scaled = state.range(1) != 0;
  // An internal tag takes items without a driver; its OnUpdate is the tag's own.
  CInternalTag tag(u"Bench", DATATYPE_WORD, false);
  if (scaled) {
    CScaling scaling;
    scaling.Type = CScaling::kLinear;
    scaling.RawHigh = 65535;
    scaling.ScaledHigh = 100;
    scaling.ScaledDataType = DATATYPE_FLOAT;
    tag.SetScaling(&scaling);
  }
  std::vector<std::unique_ptr<ReadingItem>> items(itemCount);
  for (auto& item : items) {
    item = std::make_unique<ReadingItem>();
    tag.AddClientItem(item.get());
  }
  VARIANT value{};
  value.vt = VT_UI2;
  value.uiVal = 505;
  const WORD quality = 0xC0;
  const FILETIME timestamp{};
  for (auto _ : state) tag.OnUpdate(value, &quality, &timestamp);
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(itemCount));
  for (auto& item : items) tag.RemoveClientItem(item.get());
}

BENCHMARK(BM_TagUpdateFanOut)->ArgsProduct({{1, 10, 100}, {0, 1}})->ArgNames({"items", "scaled"});

}  // namespace
