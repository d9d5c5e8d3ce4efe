// The record list control on a table of named records: columns from the profile and back,
// filling (with the wait cursor for long tables), adding, refreshing and deleting records,
// sorting by a clicked column with the selection kept, and which item changes reach the
// parent.
#include "server/widgets/record_list_ctrl.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "common/tables/table.h"
#include "common/tables/table_obj.h"
#include "platform/paths/paths.h"
#include "platform/registry/registry_store.h"
#include "platform/resources/version.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/user_input.h"
#include "platform/ui/wait_cursor.h"

namespace {

namespace user = nx::ui::user;

constexpr nx::resources::ModuleVersionRecord kHostVersion{
    .fileVersion = {1, 0, 0, 0},
    .companyName = u"Test Company",
    .productName = u"Record List Test",
};
const nx::resources::ModuleVersionRegistrar kHostVersionRegistrar{kHostVersion};

constexpr UINT kListId = 1022;
constexpr int kListWidth = 300;
constexpr const WCHAR* kSection = u"Test Records";

std::u16string Text(const CString& text) { return std::u16string(static_cast<const WCHAR*>(text)); }

class NamedRecordTable final : public CTable {
 public:
  NamedRecordTable() : CTable(1, false, 16) {}
  ~NamedRecordTable() override { DeleteAll(); }
  CTableObj* CreateRecord() override { return new CTableObj(1, false, 1); }

  CTableObj* Add(const std::u16string& name) {
    CTableObj* record = CreateRecord();
    record->SetName(name.c_str());
    CTable::Add(record);
    return record;
  }
};

// Two columns: the name, and the name's length; the order compares the sort column's
// values. It notes whether the wait cursor was up while it compared.
class NamedRecordList final : public CRecordListCtrl {
 public:
  using CListCtrl::GetItemText;  // the item texts, beside the override below
  bool comparedUnderWaitCursor = false;
  bool attached = false;

 protected:
  void GetItemText(int column, CTableObj* record, LPWSTR buffer, int length) override {
    std::u16string text = column == 0 ? std::u16string(record->GetName()) : Length(record);
    text.resize(std::min<std::size_t>(text.size(), static_cast<std::size_t>(length - 1)));
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
  }
  int GetItemImage(CTableObj*) override { return 0; }
  void GetColumnTitle(int column, CString& title) override { title = column == 0 ? u"Name" : u"Length"; }
  int GetColumnCount() override { return 2; }
  void GetProfileSection(CString& section) override { section = kSection; }
  int CompareItems(CTableObj* first, CTableObj* second) override {
    comparedUnderWaitCursor = comparedUnderWaitCursor || nx::ui::IsWaitCursorShown();
    if (GetSortColumn() == 0) return std::u16string(first->GetName()).compare(second->GetName());
    return static_cast<int>(Length(first).size()) - static_cast<int>(Length(second).size());
  }
  void OnAttached() override { attached = true; }

 private:
  static std::u16string Length(CTableObj* record) {
    return std::u16string(std::u16string(record->GetName()).size(), u'#');
  }
};

class RecordListTest : public ::testing::Test {
 protected:
  RecordListTest()
      : m_previousStore(nx::registry::StoreFile()),
        m_storeFile(::testing::TempDir() + "record_list_" + std::to_string(::getpid()) + ".reg") {
    std::remove(m_storeFile.c_str());
    nx::registry::UseStoreFile(nx::paths::FromOs(m_storeFile));
    parent.HandleNotify(LVN_ITEMCHANGED, kListId, [this](NMHDR* header, LRESULT*) {
      const auto* change = reinterpret_cast<NMLISTVIEW*>(header);
      parentChanges.push_back(change->uNewState);
    });
  }

  ~RecordListTest() override {
    nx::registry::UseStoreFile(m_previousStore);
    std::remove(m_storeFile.c_str());
  }

  // Makes the dialog's list control and attaches the list object to it.
  void Attach() {
    CreateWindowExW(0, WC_LISTVIEW, u"", LVS_REPORT | LVS_SINGLESEL | WS_CHILD | WS_VISIBLE, 0, 0, kListWidth, 100,
                    parent.m_hWnd, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(kListId)), nullptr, nullptr);
    ASSERT_TRUE(list.Attach(kListId, &parent));
  }

  std::vector<std::u16string> Names() const {
    std::vector<std::u16string> names;
    for (int item = 0; item < list.GetItemCount(); ++item) names.push_back(Text(list.GetItemText(item, 0)));
    return names;
  }

  std::u16string SelectedName() const {
    const CTableObj* record = list.GetSelectedRecord();
    return record != nullptr ? std::u16string(const_cast<CTableObj*>(record)->GetName()) : u"(none)";
  }

  void FillWith(std::initializer_list<const char16_t*> names) {
    for (const char16_t* name : names) table.Add(name);
    list.Fill(&table);
  }

 private:
  std::u16string m_previousStore;
  std::string m_storeFile;

 protected:
  nx::ui::testing::RecordingWindow parent;
  NamedRecordList list;
  NamedRecordTable table;
  std::vector<UINT> parentChanges;
};

TEST_F(RecordListTest, ColumnsComeFromTheProfileAndGoBackWhenTheWindowCloses) {
  nx::ui::WriteAppProfileInt(kSection, u"1", 70);
  nx::ui::WriteAppProfileInt(kSection, u"Sort Column", 1);
  nx::ui::WriteAppProfileInt(kSection, u"Sort Order", 1);
  Attach();
  EXPECT_TRUE(list.attached);
  EXPECT_TRUE(list.GetExtendedStyle() & LVS_EX_FULLROWSELECT);
  EXPECT_EQ(list.GetColumnWidth(0), kListWidth / 2);  // none saved: the width shared evenly
  EXPECT_EQ(list.GetColumnWidth(1), 70);
  LVCOLUMNW column{};
  WCHAR title[16];
  column.mask = LVCF_TEXT;
  column.pszText = title;
  column.cchTextMax = 16;
  ASSERT_TRUE(list.GetColumn(1, &column));
  EXPECT_EQ(std::u16string(title), u"Length");
  EXPECT_EQ(list.GetSortColumn(), 1);
  EXPECT_TRUE(list.IsSortDescending());

  list.SetColumnWidth(0, 123);
  ASSERT_TRUE(user::ClickColumnHeader(parent, kListId, 0));
  list.DestroyWindow();
  EXPECT_EQ(nx::ui::GetAppProfileInt(kSection, u"0", -1), 123);
  EXPECT_EQ(nx::ui::GetAppProfileInt(kSection, u"1", -1), 70);
  EXPECT_EQ(nx::ui::GetAppProfileInt(kSection, u"Sort Column", -1), 0);
  EXPECT_EQ(nx::ui::GetAppProfileInt(kSection, u"Sort Order", -1), 1);
}

TEST_F(RecordListTest, AProfileSortColumnOutsideTheColumnsFallsBackToTheFirst) {
  nx::ui::WriteAppProfileInt(kSection, u"Sort Column", 7);
  Attach();
  EXPECT_EQ(list.GetSortColumn(), 0);
}

TEST_F(RecordListTest, FillingListsTheTableSortedAndSelectsItsSelectedRecord) {
  Attach();
  table.Add(u"delta");
  table.Add(u"Alpha");
  table.Add(u"charlie");
  table.SetSelectedRecord(2);  // "delta": the table keeps its records by name, case aside
  list.Fill(&table);
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"Alpha", u"charlie", u"delta"}));
  EXPECT_EQ(Text(list.GetItemText(1, 1)), u"#######");
  EXPECT_EQ(SelectedName(), u"delta");

  table.SetSelectedRecord(-1);
  list.Fill(&table);  // again: the items are replaced, the first selected
  EXPECT_EQ(list.GetItemCount(), 3);
  EXPECT_EQ(list.GetSelectedItem(), 0);
}

TEST_F(RecordListTest, OnlyATableOfMoreThan250RecordsIsFilledUnderTheWaitCursor) {
  Attach();
  for (int count : {250, 251}) {
    NamedRecordTable records;
    for (int i = 0; i < count; ++i) records.Add(u"r" + std::u16string(static_cast<std::size_t>(i % 7 + 1), u'x'));
    list.comparedUnderWaitCursor = false;
    list.Fill(&records);
    EXPECT_EQ(list.GetItemCount(), count);
    EXPECT_EQ(list.comparedUnderWaitCursor, count > 250) << count;
    list.Fill(nullptr);
  }
  EXPECT_FALSE(nx::ui::IsWaitCursorShown());
}

TEST_F(RecordListTest, SettingARecordAddsOrRefreshesItsItemInItsSortedPlaceAndSelectsIt) {
  Attach();
  FillWith({u"b", u"d"});
  CTableObj* added = table.Add(u"c");
  ASSERT_TRUE(list.SetRecord(added));
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"b", u"c", u"d"}));
  EXPECT_EQ(SelectedName(), u"c");
  EXPECT_EQ(CWnd::GetFocus(), static_cast<CWnd*>(&list));

  added->SetName(u"a");
  ASSERT_TRUE(list.SetRecord(added));  // the same record again: one item, re-sorted
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"a", u"b", u"d"}));
  EXPECT_EQ(list.GetSelectedItem(), 0);
  EXPECT_EQ(list.GetSelectedCount(), 1u);
}

TEST_F(RecordListTest, DeletingTheSelectedItemSelectsTheOneInItsPlaceOrTheNewLast) {
  Attach();
  FillWith({u"a", u"b", u"c"});
  list.SelectItem(-1);
  EXPECT_FALSE(list.DeleteSelected());

  list.SelectItem(1);
  ASSERT_TRUE(list.DeleteSelected());
  EXPECT_EQ(Names(), (std::vector<std::u16string>{u"a", u"c"}));
  EXPECT_EQ(SelectedName(), u"c");

  ASSERT_TRUE(list.DeleteSelected());  // the last one: the new last
  EXPECT_EQ(SelectedName(), u"a");
  ASSERT_TRUE(list.DeleteSelected());  // the only one: nothing left to select
  EXPECT_EQ(list.GetItemCount(), 0);
  EXPECT_EQ(list.GetSelectedItem(), -1);
}

TEST_F(RecordListTest, ColumnClicksSortAndReverseKeepingTheSelectedRecord) {
  Attach();
  FillWith({u"ccc", u"a", u"bb", u"dddd"});
  list.SelectItem(list.FindItemByData(table.Find(u"bb")));
  struct Step {
    int column;
    std::vector<std::u16string> order;
  };
  const Step steps[] = {
      {0, {u"dddd", u"ccc", u"bb", u"a"}},  // the sort column again: reversed
      {1, {u"dddd", u"ccc", u"bb", u"a"}},  // another column: still descending, by length
      {1, {u"a", u"bb", u"ccc", u"dddd"}},
  };
  for (const Step& step : steps) {
    ASSERT_TRUE(user::ClickColumnHeader(parent, kListId, step.column));
    EXPECT_EQ(Names(), step.order) << step.column;
    EXPECT_EQ(SelectedName(), u"bb");
    EXPECT_EQ(list.GetSelectedCount(), 1u);
  }
}

TEST_F(RecordListTest, SelectionChangesReachTheParentAndOtherChangesAsConfigured) {
  Attach();
  FillWith({u"a", u"b"});
  parentChanges.clear();
  ASSERT_TRUE(user::ClickListItem(parent, kListId, 1));
  EXPECT_EQ(SelectedName(), u"b");
  // "a" is deselected, loses the focus, and "b" is chosen.
  EXPECT_EQ(parentChanges, (std::vector<UINT>{LVIS_FOCUSED, 0u, LVIS_SELECTED | LVIS_FOCUSED}));

  parentChanges.clear();
  list.SetItemState(0, LVIS_FOCUSED, LVIS_FOCUSED);  // not the selection: handed on
  list.SetItemData(0, list.GetItemData(0));          // no state bits: never handed on
  EXPECT_EQ(parentChanges, (std::vector<UINT>{LVIS_SELECTED, LVIS_FOCUSED}));
  EXPECT_EQ(SelectedName(), u"b");
}

}  // namespace
