// Saving and loading a device profile of 5,000 tags, each with three transactions of ten
// steps, through a memory file.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/files/memory_file.h"
#include "tools/txnedit/model/device_profile.h"
#include "tools/txnedit/model/steps.h"

namespace {

using namespace nx::txn;

constexpr int kTags = 5000;
// With kTxnRead, kTxnWrite and kTxnUnsolicited for each tag, these ten kinds make 5,000 x 3 x 10 =
// 150,000 steps in the profile. Their order here is the order of the steps in a transaction, with
// kStepEnd last.
constexpr unsigned kStepKinds[] = {
    kStepClearTxBuffer, kStepWriteCharacter, kStepWriteDeviceId, kStepWriteString, kStepWriteCheckSum,
    kStepTransmit,      kStepReadResponse,   kStepTestCheckSum,  kStepUpdateTag,   kStepEnd};

void FillProfile(CTxnDeviceProfile& profile) {
  auto* group = new CTxnTagGroup;
  profile.AddTagGroup(group);
  for (int i = 0; i < kTags; ++i) {
    auto* tag = new CTxnTag;
    CString name;
    // Numbering starts at 1, so the names run from Tag_1 to Tag_5000 and none repeats within the
    // group.
    name.Format(u"Tag_%d", i + 1);
    tag->SetName(name);
    group->AddTag(tag);
    for (unsigned kind : {kTxnRead, kTxnWrite, kTxnUnsolicited}) {
      auto* transaction = new CTxnTransaction(kind);
      tag->AddTransaction(transaction);
      // Inserting at the current command count appends: the first step goes in at index 0, the
      // tenth at index 9.
      for (unsigned step : kStepKinds)
        transaction->InsertCommand(CTxnCommand::Create(step), transaction->GetCommandCount());
    }
  }
}

std::vector<BYTE> SavedProfile() {
  CTxnDeviceProfile profile;
  FillProfile(profile);
  CMemFile file(1 << 20);
  profile.SaveWithHeader(&file);
  return file.Detach();
}

void BM_SaveProfile(benchmark::State& state) {
  CTxnDeviceProfile profile;
  FillProfile(profile);
  // Declared outside the loop because the file of an iteration is gone once that iteration ends;
  // the last length is the one reported.
  std::size_t bytes = 0;
  for (auto _ : state) {
    CMemFile file(1 << 20);
    benchmark::DoNotOptimize(profile.SaveWithHeader(&file));
    bytes = file.GetLength();
  }
  state.counters["bytes"] = static_cast<double>(bytes);
  // The library multiplies this by the iterations and divides by the elapsed time, which
  // UseRealTime makes wall time: 10 saves in 2 s show as 25,000 tags/s.
  state.counters["tags/s"] = benchmark::Counter(kTags, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SaveProfile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadProfile(benchmark::State& state) {
  // Built once before timing starts, so that neither filling nor saving is counted and every load
  // reads the same bytes.
  std::vector<BYTE> saved = SavedProfile();
  for (auto _ : state) {
    CMemFile file;
    file.Attach(saved.data(), static_cast<UINT>(saved.size()));
    // A new profile for each iteration, so a load starts from an empty one; its construction and
    // destruction are inside the timed loop.
    CTxnDeviceProfile profile;
    benchmark::DoNotOptimize(profile.LoadWithHeader(&file, ProfileVersions::kAny));
  }
  state.counters["tags/s"] = benchmark::Counter(kTags, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_LoadProfile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
