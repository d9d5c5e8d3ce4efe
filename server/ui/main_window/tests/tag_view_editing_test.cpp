// The tag view's advanced mode and its edit commands: the advanced tags of the group selected
// in the advanced tree, deleting with the per-row question, cut, copy and paste through the
// clipboard in both modes, each one undo record.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "platform/ui/app_profile.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/list_view_messages.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "server/computed/computed_tag_group.h"
#include "server/computed/computed_tag_table.h"
#include "server/computed/derived_tag.h"
#include "server/computed/run_statistic_tag.h"
#include "server/computed/ui/advanced_view.h"
#include "server/model/driver_host/clipboard_formats.h"
#include "server/model/tags/tag_table.h"
#include "server/runtime/dialogs/confirm_dialog.h"
#include "server/ui/main_window/main_window_ids.h"
#include "server/ui/main_window/tab_view.h"
#include "server/ui/main_window/tag_columns.h"
#include "server/ui/main_window/tag_view.h"
#include "server/ui/main_window/tests/main_frame_test_support.h"
#include "server/widgets/confirm_deletions.h"

namespace nx::ui::main_window::test {
namespace {

// Runs the edit commands through WM_COMMAND to the frame, as its menu does, and reads the result
// back from the rows, the model's tables, the clipboard and the undo count. SetUp builds the
// project, opens the frame and puts hooks in place that lead the project's notices to that frame,
// so a change made by a command gets back to the view. After each command the queued messages are
// dispatched before a test looks at the rows. Whether deleting asks first is set per test by a
// source that lasts as long as its scope.
class ConfirmingDeletions final : public nx::widgets::ConfirmDeletionsSource {
 public:
  // Installing returns the source that was in place, and the destructor puts it back. Objects of
  // this type therefore have to end in the reverse order of their making.
  explicit ConfirmingDeletions(bool on) : m_on(on), m_previous(nx::widgets::InstallConfirmDeletionsSource(this)) {}
  ~ConfirmingDeletions() override { nx::widgets::InstallConfirmDeletionsSource(m_previous); }
  bool ConfirmDeletions() override { return m_on; }

 private:
  bool m_on;
  nx::widgets::ConfirmDeletionsSource* m_previous;
};

// Unlike a fixture that opens on first use, this one has the frame open and the tag view active
// before the test body starts.
class TagViewEditingTest : public MainFrameTest {
 protected:
  void SetUp() override {
    BuildProject();
    Open();
    // The project's notices go to this main window, as in the server.
    mainWindow.emplace(application, frame->m_hWnd);
    // Needs the main window made just before, because the hooks keep its address; that in turn
    // needs the handle of the open frame.
    mainWindowHooks.emplace(composition::ServerHooks{.runtime = {&*mainWindow, &events, &settings},
                                                     .channelDirectory = &project.GetChannelTable(),
                                                     .records = &records,
                                                     .tags = &tagServices});
    // Announced after the hooks are in place, so that the views are filled with them in force.
    frame->OnProjectOpened();
    frame->SetActiveView(&View());
  }
  CTagView& View() { return *frame->GetTagListView(); }
  CTabView& Tabs() { return static_cast<CTabView&>(*frame->GetTabView()); }
  CListCtrl& List() { return View().GetListCtrl(); }
  // Dispatches what is queued for this thread and returns as soon as the queue is empty; it does
  // not wait for later messages.
  static void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  // SendMessage returns when the handler is done, but messages posted meanwhile are still queued.
  // The pump delivers them, so that the rows are up to date for the checks.
  void Command(UINT id) {
    frame->SendMessage(WM_COMMAND, id);
    Pump();
  }

  // Declared before the hooks that point to it: members are destroyed in reverse order, so the
  // hooks go first. It is optional because the frame's handle is known only in SetUp.
  std::optional<nx::project::editing::test::FrameApplication> mainWindow;
  std::optional<composition::ScopedServerHooks> mainWindowHooks;

  CAdvancedTagGroup& Root() { return project.GetAdvancedTagRoot(); }
  // Returns null when the group table does not take the group.
  CAdvancedTagGroup* AddGroup(const WCHAR* name) {
    auto* group = new CAdvancedTagGroup();
    group->SetName(name);
    return Root().GetGroups().AddGroup(group) ? group : nullptr;
  }
  // Tag picks the kind of advanced tag. The function returns void because ASSERT_TRUE needs that,
  // and a failure leaves only this function, not the test.
  template <typename Tag>
  void AddTag(CAdvancedTagGroup& group, const WCHAR* name, const WCHAR* description) {
    auto* tag = new Tag();
    tag->SetName(name);
    tag->SetDescription(description);
    ASSERT_TRUE(group.GetTags().AddTag(tag, false));
  }
  // Shows the advanced tab with the group selected in its tree.
  void ShowAdvanced(CAdvancedTagGroup& group) {
    ASSERT_TRUE(nx::ui::user::ClickTab(Tabs().GetTabCtrl().m_hWnd, CTabView::kAdvancedTab));
    nx::computed::views::CAdvancedView& tree = Tabs().GetAdvancedView();
    // The tests add groups straight to the model, so the tree is refreshed before one of them is
    // selected in it.
    tree.Refresh();
    tree.SelectObject(&group);
    // The edit commands are meant for the tag view, so it is made active whatever the click on the
    // tab left active.
    frame->SetActiveView(&View());
  }
  void ShowDevice(const WCHAR* path) {
    frame->SendMessage(kSelectObjectMessage, 0, reinterpret_cast<LPARAM>(Find(path, kTypeDevice)));
    frame->SetActiveView(&View());
  }
  // The placeholder is not a tag, so a list that shows it counts as empty. A row without an object
  // comes out as "?" and fails the comparison instead of being read through null.
  std::vector<std::u16string> Rows() {
    std::vector<std::u16string> names;
    for (int row = 0; !View().ShowsPlaceholder() && row < List().GetItemCount(); ++row) {
      CTableObj* object = View().GetObjectAt(row);
      names.emplace_back(object != nullptr ? std::u16string(object->GetName()) : u"?");
    }
    return names;
  }
  // A list control has no message for its number of columns, so they are asked for one by one from
  // 0 until a call fails.
  int ColumnCount() {
    LVCOLUMNW column{};
    column.mask = LVCF_WIDTH;
    int count = 0;
    while (List().GetColumn(count, &column)) ++count;
    return count;
  }
  void SelectRows(std::initializer_list<int> rows) {
    // Row -1 clears the selection first; the states set afterwards add up to a multiple selection.
    View().SelectRow(-1);
    for (int row : rows) List().SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
  }
  std::pair<std::u16string, int> Cell(int row, int column) { return ListCell(View(), row, column); }
};

TEST_F(TagViewEditingTest, TheAdvancedTabListsTheSelectedGroupsAdvancedTagsInColumnsOfTheirOwn) {
  CAdvancedTagGroup* group = AddGroup(u"Plant");
  AddTag<CAdvancedDerivedTag>(*group, u"Sum", u"b: the sum");
  AddTag<CAdvancedAverageTag>(*group, u"Mean", u"a: the mean");
  ShowAdvanced(*group);
  EXPECT_TRUE(View().IsAdvancedMode());
  // One of the two tables is null at a time: the advanced one is set here, and the table of
  // ordinary tags is not.
  EXPECT_EQ(View().GetShownAdvancedTable(), &group->GetTags());
  EXPECT_EQ(View().GetShownTable(), nullptr);
  EXPECT_EQ(ColumnCount(), kAdvancedTagColumnCount);
  // Sum was added first, so the order here is by name and not by arrival.
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"Mean", u"Sum"}));
  // Each kind has its image at a fixed distance from kImageFirstAdvancedKind: 3 for the average
  // tag, 1 for the derived tag.
  EXPECT_EQ(Cell(0, 0), std::make_pair(std::u16string(u"Mean"), CTagView::kImageFirstAdvancedKind + 3));
  EXPECT_EQ(Cell(1, 0).second, CTagView::kImageFirstAdvancedKind + 1);
  EXPECT_EQ(Cell(0, 2).first, u"a: the mean");

  // By description: "a:" before "b:" either way round of the names; twice reverses.
  View().OnColumnClick(2);
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"Mean", u"Sum"}));
  View().OnColumnClick(2);
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"Sum", u"Mean"}));

  // The device tab lists tags again, in its own columns; the advanced sort was kept apart.
  ASSERT_TRUE(nx::ui::user::ClickTab(Tabs().GetTabCtrl().m_hWnd, CTabView::kDeviceTab));
  EXPECT_FALSE(View().IsAdvancedMode());
  EXPECT_EQ(ColumnCount(), kTagColumnCount);
  // Column 2 and order 1, for descending, are in the profile section of the advanced mode by now.
  // The default of -1 would show a missing entry.
  EXPECT_EQ(GetAppProfileInt(u"Advanced Tag View", u"Sort Column", -1), 2);
  EXPECT_EQ(GetAppProfileInt(u"Advanced Tag View", u"Sort Order", -1), 1);
  EXPECT_EQ(View().GetSortColumn(), 0);
}

TEST_F(TagViewEditingTest, TheAdvancedContextMenuOffersTheNewTagKindsAndTheEditCommands) {
  CAdvancedTagGroup* group = AddGroup(u"Plant");
  AddTag<CAdvancedAverageTag>(*group, u"Mean", u"");
  ShowAdvanced(*group);
  CMenu popup;
  popup.CreatePopupMenu();
  View().BuildContextMenu(popup, ::GetMenu(frame->m_hWnd));
  std::vector<UINT> ids;
  // GetMenuItemID answers 0 for a separator, so the zeros in the expected list are the lines
  // between the groups of entries.
  for (int i = 0; i < popup.GetMenuItemCount(); ++i) ids.push_back(popup.GetMenuItemID(i));
  EXPECT_EQ(ids, (std::vector<UINT>{40083, 40077, 40078, 40082, 40081, 40080, 0, kCommandCut, kCommandCopy,
                                    kCommandDelete, 0, kCommandProperties}));
  // The entries read as in the menu bar.
  CString text;
  popup.GetMenuString(40078, text, MF_BYCOMMAND);
  EXPECT_EQ(std::u16string(text), u"New &Derived Tag...");
}

TEST_F(TagViewEditingTest, DeletingSeveralRowsAsksForEachAndKeepsThoseAnsweredNo) {
  ConfirmingDeletions confirm(true);
  CAdvancedTagGroup* group = AddGroup(u"Plant");
  for (const WCHAR* name : {u"A", u"B", u"C", u"D"}) AddTag<CAdvancedAverageTag>(*group, name, u"");
  ShowAdvanced(*group);
  SelectRows({0, 1, 2});
  std::vector<std::u16string> asked;
  // Makes the handler for one question. The button is captured by value because the parameter is
  // gone when the dialog opens, and the text is read before the click, which ends the dialog.
  auto answer = [&asked](int button) {
    return [&asked, button](CWnd& dialog) {
      CString text;
      dialog.GetDlgItem(nx::dialogs::CConfirmDlg::kText)->GetWindowText(text);
      asked.emplace_back(static_cast<const WCHAR*>(text));
      if (button == IDCANCEL) {
        dialog.SendMessage(WM_CLOSE);  // closing the question answers Cancel
      } else {
        EXPECT_TRUE(nx::ui::user::Click(dialog, button));
      }
    };
  };
  {
    // Yes, No, Yes for A, B and C: A and C go, B stays, and D was not selected.
    nx::ui::ScriptedDialogs script{answer(IDYES), answer(IDNO), answer(IDYES)};
    Command(kCommandDelete);
  }
  ASSERT_EQ(asked.size(), 3u);
  EXPECT_EQ(asked[1], nx::test::ServerMessage(5139, u"B"));
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"B", u"D"}));
  // Two tags were deleted by one command, so a single undo step has to cover both.
  EXPECT_EQ(editor.GetUndoCount(), 1);

  // Cancel ends the command; Yes to All deletes the rest without asking.
  SelectRows({0, 1});
  {
    // The answer falls on the first question, for B, so neither B nor D is deleted.
    nx::ui::ScriptedDialogs script{answer(IDCANCEL)};
    Command(kCommandDelete);
  }
  EXPECT_EQ(Rows(), (std::vector<std::u16string>{u"B", u"D"}));
  {
    // One scripted answer serves both remaining rows.
    nx::ui::ScriptedDialogs script{answer(nx::dialogs::CConfirmDlg::kYesToAll)};
    Command(kCommandDelete);
  }
  EXPECT_TRUE(Rows().empty());

  // The first undo brings B and D back, the second A and C. Had the cancelled command left a
  // record, two steps would not reach 4.
  editor.Undo();
  editor.Undo();
  Pump();
  EXPECT_EQ(group->GetTags().GetCount(), 4);
}

TEST_F(TagViewEditingTest, OneRowIsAskedForWithAMessageBox) {
  ConfirmingDeletions confirm(true);
  ShowDevice(u"Channel1.Device1");
  const std::vector<std::u16string> before = Rows();
  ASSERT_FALSE(before.empty());
  // A single selected row takes another path than several: a message box with the same text 5139
  // instead of the dialog.
  View().SelectRow(0);
  {
    ScriptedMessageBoxes boxes{IDNO};
    Command(kCommandDelete);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(std::u16string(boxes.Boxes()[0].text), nx::test::ServerMessage(5139, before[0].c_str()));
  }
  EXPECT_EQ(Rows(), before);
  ScriptedMessageBoxes boxes{IDYES};
  Command(kCommandDelete);
  EXPECT_EQ(Rows().size(), before.size() - 1);
}

TEST_F(TagViewEditingTest, AdvancedTagsCutAndPasteElsewhereKeepTheirKinds) {
  // Questions are off, so the cut below runs through without a dialog.
  ConfirmingDeletions confirm(false);
  CAdvancedTagGroup* from = AddGroup(u"From");
  CAdvancedTagGroup* to = AddGroup(u"To");
  AddTag<CAdvancedDerivedTag>(*from, u"Sum", u"kept");
  AddTag<CAdvancedAverageTag>(*from, u"Mean", u"");
  ShowAdvanced(*from);
  SelectRows({0, 1});
  Command(kCommandCut);
  EXPECT_EQ(from->GetTags().GetCount(), 0);
  EXPECT_TRUE(IsClipboardFormatAvailable(g_cfAdvancedTag));

  ShowAdvanced(*to);
  Command(kCommandPaste);
  ASSERT_EQ(Rows(), (std::vector<std::u16string>{u"Mean", u"Sum"}));
  // Find gives a more general type; the cast is needed to ask for the kind.
  auto* sum = static_cast<CAdvancedTag*>(to->GetTags().Find(u"Sum"));
  ASSERT_NE(sum, nullptr);
  EXPECT_EQ(sum->GetKind(), CAdvancedTag::kDerived);
  EXPECT_EQ(sum->GetDescription(), u"kept");
  EXPECT_EQ(static_cast<CAdvancedTag*>(to->GetTags().Find(u"Mean"))->GetKind(), CAdvancedTag::kAverage);
  // The pasted rows are left selected, which shows the user what has arrived.
  EXPECT_EQ(List().GetSelectedCount(), 2u);
  // The cut and the paste are one record each.
  EXPECT_EQ(editor.GetUndoCount(), 2);

  // Pasted again, the copies take names of their own.
  Command(kCommandPaste);
  EXPECT_EQ(to->GetTags().GetCount(), 4);
  // In reverse order these undo the second paste, the first paste and the cut: the target goes
  // from 4 to 2 to 0, and the source gets its 2 tags back.
  editor.Undo();
  editor.Undo();
  editor.Undo();
  Pump();
  EXPECT_EQ(to->GetTags().GetCount(), 0);
  EXPECT_EQ(from->GetTags().GetCount(), 2);
}

TEST_F(TagViewEditingTest, TagsCopiedFromOneDeviceArePastedIntoAnotherAndTheirNamesCopiedAsText) {
  ShowDevice(u"Channel1.Device1");
  const std::vector<std::u16string> tags = Rows();
  ASSERT_GE(tags.size(), 2u);
  SelectRows({0, 1});
  Command(kCommandCopyItemIds);
  // One full path per tag, in row order, each ended by a line break, the last one too.
  EXPECT_EQ(nx::ui::ReadClipboardText(nullptr),
            u"Channel1.Device1." + tags[0] + u"\r\nChannel1.Device1." + tags[1] + u"\r\n");
  Command(kCommandCopy);
  EXPECT_TRUE(IsClipboardFormatAvailable(g_cfTag));

  ShowDevice(u"Channel2.Device2");
  // This device has no tags yet and shows the placeholder, which Rows() leaves out, so the count
  // starts at 0.
  const std::size_t before = Rows().size();
  EXPECT_TRUE(nx::ui::IsCommandEnabled(*frame, kCommandPaste));
  Command(kCommandPaste);
  EXPECT_EQ(Rows().size(), before + 2);
  EXPECT_NE(project.FindObject((u"Channel2.Device2." + tags[0]).c_str(), kTypeTag), nullptr);
  // Neither copy command changes the project, so the paste is the only record.
  EXPECT_EQ(editor.GetUndoCount(), 1);
}

}  // namespace
}  // namespace nx::ui::main_window::test
