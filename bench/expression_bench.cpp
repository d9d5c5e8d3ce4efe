// Evaluations per second of typical derived tag expressions with tag operands: one pass of
// a derived tag that evaluates on every pass reads its sources' value holders, runs the
// compiled expression and hands the result to a client item.
#include <benchmark/benchmark.h>

#include <array>

#include "common/contract/item.h"
#include "server/computed/computed_tag_group.h"
#include "server/computed/derived_tag.h"
#include "server/computed/tests/fake_project.h"
#include "server/model/tags/rate.h"
#include "server/model/tags/value.h"

namespace {

// Reads the value during the call, as a client item does, and counts bad results.
class ReadingItem final : public CItem {
 public:
  void OnUpdate(const VARIANT& value, const WORD*, const FILETIME*) override { benchmark::DoNotOptimize(value.dblVal); }
  void OnInvalidate(WORD, const FILETIME*) override { ++failures; }
  void OnWriteComplete(int, DWORD) override {}
  int failures = 0;
};

constexpr std::array<const WCHAR*, 5> kExpressions = {
    u"TAG(C.D.A) * 2.5 + 10",
    u"SQRT(TAG(C.D.A)) * 2.5 + TAG(C.D.B) / 4",
    u"(TAG(C.D.A) + TAG(C.D.B)) * (TAG(C.D.C) - 1) > 100 AND TAG(C.D.Run)",
    u"POW(TAG(C.D.A), 2) + POW(TAG(C.D.B), 2) + SIN(TAG(C.D.C)) * COS(TAG(C.D.C)) + TAG(C.D.A) % 7",
    u"\"Batch \" + TAG(C.D.Text)",
};

void BM_DerivedTagEvaluation(benchmark::State& state) {
  nx::computed::test::FakeProject project;
  CInternalTag& a = project.AddSource(u"C.D.A", DATATYPE_DOUBLE);
  CInternalTag& b = project.AddSource(u"C.D.B", DATATYPE_WORD);
  CInternalTag& c = project.AddSource(u"C.D.C", DATATYPE_LONG);
  CInternalTag& run = project.AddSource(u"C.D.Run", DATATYPE_BOOLEAN);
  CInternalTag& text = project.AddSource(u"C.D.Text", DATATYPE_STRING);

  CAdvancedTagGroup root;
  root.SetName(u"_AdvancedTags");
  auto* tag = new CAdvancedDerivedTag();
  tag->SetName(u"Derived");
  const auto index = static_cast<std::size_t>(state.range(0));
  tag->SetExpression(kExpressions[index]);
  tag->SetDataType(index == kExpressions.size() - 1 ? DATATYPE_STRING : DATATYPE_DOUBLE);
  tag->SetRate(100, CRate::kMilliseconds);
  root.AddTag(tag, false);
  ReadingItem client;
  tag->AddClientItem(&client);
  tag->UpdateActiveRefCount(1);
  nx::computed::test::Deliver(a, 144.5);
  nx::computed::test::Deliver(b, 40000);
  nx::computed::test::Deliver(c, 30);
  nx::computed::test::DeliverBool(run, true);
  CValue batch;
  batch.SetString(u"B-1042");
  text.SetValue(batch);
  if (!tag->IsActive()) state.SkipWithError("the derived tag did not start");

  for (auto _ : state) tag->Process(100);
  if (client.failures != 0) state.SkipWithError("evaluations failed");
  state.SetItemsProcessed(state.iterations());
  state.SetLabel("evaluations");
  tag->UpdateActiveRefCount(-1);
  tag->RemoveClientItem(&client);
}
BENCHMARK(BM_DerivedTagEvaluation)->DenseRange(0, static_cast<int>(kExpressions.size()) - 1);

}  // namespace
