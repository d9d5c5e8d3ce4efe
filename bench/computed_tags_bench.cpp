// One pass of the computed tag thread over 1,000 and 10,000 computed tags of mixed kinds
// (average, maximum, minimum, cumulative) in ten groups, each tag active, with one client
// item, computing on every pass from device tags scanned at 100 ms.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "common/contract/item.h"
#include "server/computed/computed_tag_group.h"
#include "server/computed/cumulative_tag.h"
#include "server/computed/run_statistic_tag.h"
#include "server/computed/tests/fake_project.h"

namespace {

// An item that looks at what it is given, as a client item reads the value during the call.
class ReadingItem final : public CItem {
 public:
  void OnUpdate(const VARIANT& value, const WORD*, const FILETIME*) override { benchmark::DoNotOptimize(value.dblVal); }
  void OnInvalidate(WORD quality, const FILETIME*) override { benchmark::DoNotOptimize(quality); }
  void OnWriteComplete(int, DWORD) override {}
};

constexpr int kGroups = 10;
// Ten or a hundred tags share each source: with 1,000 tags, V7 feeds T7, T107 and so on up to
// T907.
constexpr int kSources = 100;

// The remainder by 4 picks the kind: 0 average, 1 maximum, 2 minimum, 3 cumulative. Index 107
// gives a cumulative tag on C.D.V7. As 100 is a multiple of 4, all tags on one source are of the
// same kind. The caller gets a bare pointer and hands it to a group.
CAdvancedTag* MakeTag(int index) {
  CString source;
  source.Format(u"C.D.V%d", index % kSources);
  CString name;
  name.Format(u"T%d", index);
  CAdvancedTag* tag = nullptr;
  if (index % 4 == 3) {
    auto* cumulative = new CAdvancedOracleCumulativeTag();
    cumulative->SetCounterItemId(source);
    tag = cumulative;
  } else {
    CAdvancedRunStatisticTag* statistic = nullptr;
    if (index % 4 == 0)
      statistic = new CAdvancedAverageTag();
    else if (index % 4 == 1)
      statistic = new CAdvancedMaximumTag();
    else
      statistic = new CAdvancedMinimumTag();
    statistic->SetValueItemId(source);
    statistic->SetRunItemId(u"C.D.Run");
    tag = statistic;
  }
  tag->SetName(name);
  return tag;
}

void BM_ComputedTagPass(benchmark::State& state) {
  const int tagCount = static_cast<int>(state.range(0));
  nx::computed::test::FakeProject project;
  std::vector<CInternalTag*> sources;
  for (int i = 0; i < kSources; ++i) {
    CString path;
    path.Format(u"C.D.V%d", i);
    sources.push_back(&project.AddSource(path, DATATYPE_DWORD, 100));
  }
  CInternalTag& run = project.AddSource(u"C.D.Run", DATATYPE_BOOLEAN, 100);
  // Delivered once, ahead of the first pass: every statistic tag names this item as its run item,
  // and the loop never changes it.
  nx::computed::test::DeliverBool(run, true);

  CAdvancedTagGroup root;
  root.SetName(u"_AdvancedTags");
  std::vector<CAdvancedTagGroup*> groups;
  for (int g = 0; g < kGroups; ++g) {
    auto* group = new CAdvancedTagGroup();
    CString name;
    name.Format(u"G%d", g);
    group->SetName(name);
    root.AddTagGroup(group);
    groups.push_back(group);
  }
  // Held by pointer so that an item's address stays the same while the vector grows; the tags are
  // given that address.
  std::vector<std::unique_ptr<ReadingItem>> items;
  std::vector<CAdvancedTag*> tags;
  for (int i = 0; i < tagCount; ++i) {
    CAdvancedTag* tag = MakeTag(i);
    // Ten groups and four kinds share the factor 2, so even groups hold only average and minimum
    // tags, odd groups only maximum and cumulative ones.
    groups[i % kGroups]->AddTag(tag, false);
    items.push_back(std::make_unique<ReadingItem>());
    tag->AddClientItem(items.back().get());
    tag->UpdateActiveRefCount(1);
    tags.push_back(tag);
  }
  double value = 0;
  for (auto _ : state) {
    // Delivering to the sources is kept out of the measured time. The value rises by one each
    // time, so no pass sees the previous pass's number again.
    state.PauseTiming();
    value += 1;
    for (CInternalTag* source : sources) nx::computed::test::Deliver(*source, value);
    state.ResumeTiming();
    root.Process(100);
  }
  // Counts tags, not passes: 10 passes over 1,000 tags are 10,000 items.
  state.SetItemsProcessed(state.iterations() * tagCount);
  // The items are destroyed before the root group, being declared after it, so each tag gives up
  // its reference and its client item while both still exist.
  for (int i = 0; i < tagCount; ++i) {
    tags[i]->UpdateActiveRefCount(-1);
    tags[i]->RemoveClientItem(items[i].get());
  }
}
BENCHMARK(BM_ComputedTagPass)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
