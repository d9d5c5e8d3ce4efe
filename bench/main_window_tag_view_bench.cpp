// The main window's tag view with 50,000 tags of one tag group, headless: the tags arriving
// one by one inside a bulk update (as a driver's generated tags do) and sorted once at its
// end; the group shown at once, its rows built and sorted; and a re-sort by a column click.
// Items per second count tags.
#include <benchmark/benchmark.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "common/contract/tag.h"
#include "common/contract/tag_group.h"
#include "platform/text/format.h"
#include "platform/ui/window.h"
#include "server/model/tags/tag_table.h"
#include "server/project/editing/project_editor.h"
#include "server/project/files/standalone_services.h"
#include "server/project/project.h"
#include "server/ui/main_window/main_window_ids.h"
#include "server/ui/main_window/tag_view.h"

namespace {

using nx::ui::main_window::CTagView;

constexpr int kTags = 50'000;
constexpr int kAddressColumn = 1;

// Names rise as a driver generates them; addresses are scattered so that sorting by them works.
std::unique_ptr<CTag> MakeTag(int index) {
  auto tag = std::make_unique<CTag>(true);
  tag->SetName(nx::text::Format(u"Tag%05d", index).c_str());
  tag->SetAddress(nx::text::Format(u"R%05d", (index * 7919) % kTags).c_str());
  tag->SetRawDataType(DATATYPE_WORD);
  return tag;
}

class TagViewBench {
 public:
  TagViewBench() {
    if (!m_parent.CreateEx(0, u"AfxWnd", u"bench", WS_POPUP, CRect(0, 0, 800, 600), nullptr, 0) ||
        !m_view.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 800, 600), &m_parent, 1)) {
      throw std::runtime_error("the tag view cannot be made");
    }
    m_view.OnColumnClick(kAddressColumn);
  }
  ~TagViewBench() { m_view.ShowContents(nullptr); }

  CTagView& View() { return m_view; }

  // A new, empty group, shown.
  CTagGroup& NewGroup() {
    CTagGroup& group = MakeGroup();
    m_view.ShowContents(&group);
    return group;
  }

  // A new group of kTags tags, not shown yet.
  CTagGroup& FullGroup() {
    CTagGroup& group = MakeGroup();
    for (int i = 0; i < kTags; ++i) group.GetTagTable()->Add(MakeTag(i).release());
    return group;
  }

 private:
  CTagGroup& MakeGroup() {
    m_view.ShowContents(nullptr);
    m_group = std::make_unique<CTagGroup>(false, true);
    m_group->SetName(u"Generated");
    return *m_group;
  }

  CProject m_project;
  nx::project::files::StandaloneServices m_services{m_project, u""};
  nx::project::editing::CProjectEditor m_editor{m_project};
  CWnd m_parent;
  CTagView m_view{m_editor};
  std::unique_ptr<CTagGroup> m_group;
};

void BM_TagViewBulkInsertAndSort(benchmark::State& state) {
  TagViewBench bench;
  for (auto _ : state) {
    state.PauseTiming();
    CTagGroup& group = bench.NewGroup();
    std::vector<std::unique_ptr<CTag>> tags;
    tags.reserve(kTags);
    for (int i = 0; i < kTags; ++i) tags.push_back(MakeTag(i));
    state.ResumeTiming();
    bench.View().SetBulkUpdate(true);
    for (std::unique_ptr<CTag>& tag : tags) {
      CTag* added = tag.release();
      group.GetTagTable()->Add(added);
      bench.View().SendMessage(nx::ui::main_window::kObjectAddedMessage, 0, reinterpret_cast<LPARAM>(added));
    }
    bench.View().SetBulkUpdate(false);
  }
  state.SetItemsProcessed(state.iterations() * kTags);
}
BENCHMARK(BM_TagViewBulkInsertAndSort)->Unit(benchmark::kMillisecond);

void BM_TagViewShowAndSort(benchmark::State& state) {
  TagViewBench bench;
  CTagGroup& group = bench.FullGroup();
  for (auto _ : state) {
    bench.View().ShowContents(nullptr);
    bench.View().ShowContents(&group);
  }
  state.SetItemsProcessed(state.iterations() * kTags);
}
BENCHMARK(BM_TagViewShowAndSort)->Unit(benchmark::kMillisecond);

void BM_TagViewResortByColumn(benchmark::State& state) {
  TagViewBench bench;
  bench.View().ShowContents(&bench.FullGroup());
  for (auto _ : state) bench.View().OnColumnClick(kAddressColumn);  // reverses the order
  state.SetItemsProcessed(state.iterations() * kTags);
}
BENCHMARK(BM_TagViewResortByColumn)->Unit(benchmark::kMillisecond);

}  // namespace
