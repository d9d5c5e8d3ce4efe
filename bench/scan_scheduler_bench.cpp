// FwGetNextRequest on a channel with many scan tags at mixed rates, on a simulated clock.
// Tags come in groups of 32 of one rate (rates from 10 ms to 10 s, group by group): the 16
// even ones of a group are read as one block, the odd ones on their own.
// Each iteration is one call; the requests handed out are completed in batches outside
// the timing, and the clock moves 10 ms (one timer pass) whenever nothing is due.
#include <benchmark/benchmark.h>

#include <deque>
#include <memory>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/vallib_3/channel_context.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/driver_module.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/win/clock.h"

namespace {

constexpr DWORD kRates[] = {10, 100, 250, 500, 1000, 5000, 10000};
constexpr DWORD kTagsPerBlock = 16;
constexpr DWORD kTagsPerGroup = 2 * kTagsPerBlock;
constexpr std::size_t kCompletionBatch = 1024;
constexpr DWORD kPassMs = 10;

class BenchChannel final : public CChannel {
 public:
  BenchChannel() : CChannel(false, 0) {}
  int GetMaxConsecutiveWrites() override { return 10; }
};

class BenchDevice final : public CDevice {
 public:
  BenchDevice() : CDevice(false, 0) {}
  bool IsEnabled() override { return true; }
  bool IsSimulated() override { return false; }
  bool IsDemoted() override { return false; }
};

class BenchTag final : public CTag {
 public:
  BenchTag(CDevice* device, DWORD index, DWORD rate) : CTag(false, 0), device_(device), index_(index), rate_(rate) {}
  DWORD Index() const { return index_; }
  DATATYPE GetRawDataType() override { return DATATYPE_WORD; }
  DWORD GetScanRate() override { return rate_; }
  int GetReadWrite() override { return 1; }
  CDevice* GetDevice() override { return device_; }
  void OnUpdate(const VARIANT&, const WORD*, const FILETIME*) override {}
  void OnInvalidate(const WORD*, const FILETIME*) override {}
  void OnDriverAttach(ULONG_PTR) override {}
  void OnDriverRelease() override {}

 private:
  CDevice* device_;
  DWORD index_;
  DWORD rate_;
};

// A channel with `count` scanned tags, driven by the framework as a driver would.
class ScanBench {
 public:
  explicit ScanBench(DWORD count) : tickScope_(tick_), module_(nullptr) {
    context_ = std::make_unique<CChannelContext>(module_, &channel_);
    CScanTagTable& table = context_->GetTagTable();
    for (DWORD i = 0; i < count; ++i) {
      BenchTag& tag = tags_.emplace_back(&device_, i, kRates[(i / kTagsPerGroup) % std::size(kRates)]);
      CScanTag* record = table.AddTag(&tag);
      table.AdjustScanCount(record, 1);
    }
    table.RecalcBlocks();
  }

  CScanTag* Next() { return FwGetNextRequest(context_.get(), 0); }

  void Complete(std::vector<CScanTag*>& requests) {
    for (CScanTag* record : requests) {
      if (record->flags.blockRecord) {
        FwReadSucceeded(record, false);
      } else {
        FwTagUpdate(record, false, nullptr, nullptr);
      }
    }
    requests.clear();
  }

  void NextPass() { tick_.Advance(kPassMs); }

 private:
  nx::win::SimulatedTick tick_{1000};
  nx::win::ScopedTickSource tickScope_;
  CDriverModule module_;
  BenchChannel channel_;
  BenchDevice device_;
  std::deque<BenchTag> tags_;
  std::unique_ptr<CChannelContext> context_;
};

void BM_GetNextRequest(benchmark::State& state) {
  const auto count = static_cast<DWORD>(state.range(0));
  ScanBench bench(count);
  std::vector<CScanTag*> outstanding;
  outstanding.reserve(kCompletionBatch);
  double handedOut = 0;
  for (auto _ : state) {
    CScanTag* record = bench.Next();
    benchmark::DoNotOptimize(record);
    if (record != nullptr) {
      outstanding.push_back(record);
      ++handedOut;
    }
    if (record == nullptr || outstanding.size() == kCompletionBatch) {
      state.PauseTiming();
      bench.Complete(outstanding);
      if (record == nullptr) bench.NextPass();
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["tags"] = count;
  // Share of the calls that handed out a request (the rest found nothing due).
  state.counters["handed_out"] = handedOut / static_cast<double>(state.iterations());
  // Time of one call divided by the number of tags.
  state.counters["per_tag"] = benchmark::Counter(static_cast<double>(state.iterations()) * count,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GetNextRequest)->Arg(10000)->Arg(100000)->Unit(benchmark::kNanosecond);

}  // namespace

// The driver side of the bench: the even tags of a group form one block, the odd ones are
// read on their own.
constexpr DriverDescription kDriverDescription{.port = {.interfaceType = kInterfaceEthernet, .maxChannels = 1}};
int drv_IsAddressValid(CDevice*, CString&, int&, int&) { return kAddressValid; }
int drv_CreateChannel(CChannelContext*, CChannel*) { return 0; }
void drv_DeleteChannel(int) {}
void drv_Tick(int, DWORD) {}
void drv_ReceiveByte(int, BYTE, DWORD) {}
int drv_ParseTagAddress(CScanTag* record) {
  const DWORD index = static_cast<BenchTag*>(record->tag)->Index();
  if (index % 2 == 0) {
    record->flags.blockable = true;
    record->blockKey1 = index / kTagsPerGroup;
    record->offset = static_cast<int>((index % kTagsPerGroup) / 2) * 2;
  }
  return 1;
}
void drv_DecodeTagValue(int, CScanTag* record) { record->value.SetWord(1); }
void drv_AutoGenerateTagDatabase(int, CDevice*) {}
