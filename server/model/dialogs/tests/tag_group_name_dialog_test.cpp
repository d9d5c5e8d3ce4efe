// The tag group name dialog, driven by control ID: what it shows for a new and an existing
// group, the names it refuses, what OK stores and that Cancel changes nothing.
#include "server/model/dialogs/tag_group_name_dialog.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "common/contract/tag.h"
#include "common/contract/tag_group.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/help.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/tests/test_windows.h"
#include "platform/ui/user_input.h"
#include "server/model/dialogs/dialog_ids.h"
#include "server/model/dialogs/dialog_services.h"
#include "server/model/dialogs/dialog_texts.h"
#include "server/model/records/object_messages.h"
#include "server/model/records/tests/record_test_support.h"
#include "server/model/records/user_record_name.h"
#include "server/model/tags/tag_group_table.h"

namespace nx::model {
namespace {

namespace user = nx::ui::user;
using Calls = std::vector<std::u16string>;

std::u16string Text(const CString& text) { return std::u16string(static_cast<const WCHAR*>(text)); }

std::u16string ControlText(const CWnd& dialog, UINT id) {
  CString text;
  dialog.GetDlgItemText(static_cast<int>(id), text);
  return Text(text);
}

// The undo list and the help, recorded in order together with the main window's notices.
class RecordingDialogServices final : public DialogServices {
 public:
  explicit RecordingDialogServices(Calls& calls) : m_calls(calls) {}
  void BeginUndoEdit() override { m_calls.push_back(u"begin undo"); }
  void RecordUndoObject(CTableObj* object) override { m_calls.push_back(u"record " + Text(object->GetName())); }
  void CommitUndo() override { m_calls.push_back(u"commit undo"); }
  void WinHelp(DWORD data, UINT command) override {
    CString call;
    call.Format(u"help %u %u", static_cast<unsigned>(data), command);
    m_calls.push_back(Text(call));
  }

 private:
  Calls& m_calls;
};

// A table that takes no more groups.
class FullTagGroupTable final : public CTagGroupTable {
 public:
  int FindInsertPos(CTableObj*) const override { return -1; }
};

class TagGroupNameDialogTest : public ::testing::Test {
 protected:
  TagGroupNameDialogTest() {
    server.application.mainWindow = mainWindow.m_hWnd;
    mainWindow.HandleMessage(kObjectChangedMessage, [this](WPARAM wParam, LPARAM lParam) {
      auto* object = reinterpret_cast<CTableObj*>(lParam);
      calls.push_back(u"changed " + Text(object->GetName()) + (wParam == 0 ? u"" : u" with a WPARAM"));
      return 0;
    });
    pumps = AddGroup(u"Pumps");
    AddGroup(u"Valves");
  }

  CTagGroup* AddGroup(const WCHAR* name) {
    auto* group = new CTagGroup;
    group->SetName(name);
    table.Add(group);
    return group;
  }

  std::vector<std::u16string> GroupNames() const {
    std::vector<std::u16string> names;
    for (int index = 0; index < table.GetCount(); ++index) names.push_back(Text(table.GetAt(index)->GetName()));
    return names;
  }

  std::vector<std::u16string> BoxTexts() const {
    std::vector<std::u16string> texts;
    for (const nx::ui::MessageBoxRequest& box : boxes.Boxes()) texts.push_back(box.text);
    return texts;
  }

  records_test::TestServer server;
  nx::ui::testing::RecordingWindow mainWindow;
  Calls calls;
  RecordingDialogServices services{calls};
  ScopedDialogServices installed{&services};
  nx::ui::ScriptedMessageBoxes boxes;
  CTagGroupTable table;
  CTagGroup* pumps;
};

TEST_F(TagGroupNameDialogTest, ANewGroupGetsAUniqueNameAndOkAddsIt) {
  AddGroup(u"Group");
  nx::ui::ScriptedDialogs script{[](CWnd& dialog) {
    CString title;
    dialog.GetWindowText(title);
    EXPECT_EQ(Text(title), Text(nx::model::DialogText(nx::model::kTextNewGroupTitle)));
    EXPECT_EQ(ControlText(dialog, kGroupNameEdit), u"Group1");
    EXPECT_FALSE(dialog.GetDlgItem(kGroupLocalTagCount)->IsWindowVisible());
    EXPECT_FALSE(dialog.GetDlgItem(kGroupTotalTagCount)->IsWindowVisible());
    EXPECT_EQ(dialog.GetDlgItemAs<CEdit>(kGroupNameEdit)->GetLimitText(), 256u);
    ASSERT_TRUE(user::Click(dialog, IDOK));
  }};
  CTagGroup* added = RunTagGroupNameDialog(&table, nullptr, nullptr);
  ASSERT_NE(added, nullptr);
  EXPECT_EQ(table.Find(u"Group1"), added);
  EXPECT_FALSE(added->IsInternal());
  EXPECT_TRUE(added->IncludeInQualifiedPath());
  EXPECT_EQ(calls, Calls{});  // adding is the table's to announce, and no rename
}

TEST_F(TagGroupNameDialogTest, TheNameEditRefusesPeriodsAndDoubleQuotes) {
  nx::ui::ScriptedDialogs script{[](CWnd& dialog) {
    ASSERT_TRUE(user::ReplaceText(dialog, kGroupNameEdit, u"A.B\"C"));
    EXPECT_EQ(ControlText(dialog, kGroupNameEdit), u"ABC");
    ASSERT_TRUE(user::Click(dialog, IDOK));
  }};
  ASSERT_NE(RunTagGroupNameDialog(&table, nullptr, nullptr), nullptr);
  EXPECT_NE(table.Find(u"ABC"), nullptr);
}

TEST_F(TagGroupNameDialogTest, RefusedNamesKeepTheDialogOpenWithTheirMessage) {
  struct Case {
    const char16_t* name;
    UINT message;
  };
  const Case cases[] = {
      {u"", nx::model::kMsgNameEmpty},
      {u"_Hidden", nx::model::kMsgNameReserved},
      {u"pUMPS", nx::model::kMsgGroupNameTaken},
  };
  for (std::size_t index = 0; index < std::size(cases); ++index) {
    SCOPED_TRACE(index);
    const Case& c = cases[index];
    nx::ui::ScriptedMessageBoxes caseBoxes;
    nx::ui::ScriptedDialogs script{[&](CWnd& shown) {
      auto& dialog = static_cast<CDialog&>(shown);
      ASSERT_TRUE(user::ReplaceText(dialog, kGroupNameEdit, c.name));
      ASSERT_TRUE(user::Click(dialog, IDOK));
      EXPECT_FALSE(dialog.EndResult());
      EXPECT_EQ(CWnd::GetFocus(), dialog.GetDlgItem(kGroupNameEdit));
      ASSERT_TRUE(user::ReplaceText(dialog, kGroupNameEdit, u"Motors"));
      ASSERT_TRUE(user::Click(dialog, IDOK));
    }};
    CTagGroup* added = RunTagGroupNameDialog(&table, nullptr, nullptr);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(Text(added->GetName()), u"Motors");
    ASSERT_EQ(caseBoxes.Boxes().size(), 1u);
    EXPECT_EQ(caseBoxes.Boxes()[0].text, Text(nx::model::DialogText(c.message)));
    table.Delete(added);
  }
  EXPECT_EQ(GroupNames(), (std::vector<std::u16string>{u"Pumps", u"Valves"}));
}

TEST_F(TagGroupNameDialogTest, AnExistingGroupShowsItsTagCounts) {
  pumps->InsertTag(new CTag(true));
  pumps->InsertTag(new CTag(true));
  auto* inlet = new CTagGroup;
  inlet->SetName(u"Inlet");
  pumps->GetTagGroupTable()->Add(inlet);
  for (int i = 0; i < 3; ++i) inlet->InsertTag(new CTag(true));

  nx::ui::ScriptedDialogs script{[](CWnd& dialog) {
    CString title;
    dialog.GetWindowText(title);
    EXPECT_EQ(Text(title), u"Tag Group Properties");
    EXPECT_EQ(ControlText(dialog, kGroupNameEdit), u"Pumps");
    EXPECT_TRUE(dialog.GetDlgItem(kGroupLocalTagCount)->IsWindowVisible());
    EXPECT_EQ(ControlText(dialog, kGroupLocalTagCount), u"Tags in this group: 2");
    EXPECT_EQ(ControlText(dialog, kGroupTotalTagCount), u"Tags in this group and its sub-groups: 5");
  }};
  EXPECT_EQ(RunTagGroupNameDialog(&table, pumps, nullptr), nullptr);  // the script cancels
}

TEST_F(TagGroupNameDialogTest, RenamingIsOneUndoRecordAndANoticeToTheMainWindow) {
  pumps->SetAutoGenerated(true);
  nx::ui::ScriptedDialogs script{[](CWnd& dialog) {
    ASSERT_TRUE(user::ReplaceText(dialog, kGroupNameEdit, u"Feed Pumps"));
    ASSERT_TRUE(user::Click(dialog, IDOK));
  }};
  EXPECT_EQ(RunTagGroupNameDialog(&table, pumps, nullptr), pumps);
  EXPECT_EQ(Text(pumps->GetName()), u"Feed Pumps");
  EXPECT_FALSE(pumps->GetAutoGenerated());
  EXPECT_EQ(calls, (Calls{u"begin undo", u"record Pumps", u"changed Feed Pumps", u"commit undo"}));
  EXPECT_EQ(table.Find(u"feed pumps"), pumps);
}

TEST_F(TagGroupNameDialogTest, ANameThatDiffersOnlyInCaseIsARename) {
  nx::ui::ScriptedDialogs script{[](CWnd& dialog) {
    ASSERT_TRUE(user::ReplaceText(dialog, kGroupNameEdit, u"PUMPS"));
    ASSERT_TRUE(user::Click(dialog, IDOK));
  }};
  EXPECT_EQ(RunTagGroupNameDialog(&table, pumps, nullptr), pumps);
  EXPECT_EQ(Text(pumps->GetName()), u"PUMPS");
  EXPECT_EQ(calls, (Calls{u"begin undo", u"record Pumps", u"changed PUMPS", u"commit undo"}));
  EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(TagGroupNameDialogTest, OkWithTheSameNameChangesNothing) {
  pumps->SetAutoGenerated(true);
  nx::ui::ScriptedDialogs script{[](CWnd& dialog) { ASSERT_TRUE(user::Click(dialog, IDOK)); }};
  EXPECT_EQ(RunTagGroupNameDialog(&table, pumps, nullptr), pumps);
  EXPECT_TRUE(pumps->GetAutoGenerated());
  EXPECT_EQ(calls, Calls{});
}

TEST_F(TagGroupNameDialogTest, CancelChangesNothing) {
  const auto typeAndCancel = [](CWnd& dialog) {
    ASSERT_TRUE(user::ReplaceText(dialog, kGroupNameEdit, u"Other"));
    ASSERT_TRUE(user::Click(dialog, IDCANCEL));
  };
  nx::ui::ScriptedDialogs script{typeAndCancel, typeAndCancel};
  EXPECT_EQ(RunTagGroupNameDialog(&table, pumps, nullptr), nullptr);
  EXPECT_EQ(RunTagGroupNameDialog(&table, nullptr, nullptr), nullptr);
  EXPECT_EQ(GroupNames(), (std::vector<std::u16string>{u"Pumps", u"Valves"}));
  EXPECT_EQ(calls, Calls{});
}

TEST_F(TagGroupNameDialogTest, ANewGroupTheTableRefusesEndsTheDialogCancelled) {
  FullTagGroupTable full;
  nx::ui::ScriptedDialogs script{[](CWnd& dialog) { ASSERT_TRUE(user::Click(dialog, IDOK)); }};
  CTagGroupNameDialog dialog(&full, nullptr);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(full.GetCount(), 0);
}

TEST_F(TagGroupNameDialogTest, HelpOpensTheTopicOfTheDialog) {
  nx::ui::ScriptedDialogs script{[](CWnd& dialog) { ASSERT_TRUE(user::Click(dialog, IDHELP)); }};
  RunTagGroupNameDialog(&table, pumps, nullptr);
  EXPECT_EQ(calls, Calls{u"help 3012 1"});
}

}  // namespace
}  // namespace nx::model
