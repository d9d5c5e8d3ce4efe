#include "server/project/project_properties_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/tag_group.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/help.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "server/computed/derived_tag.h"
#include "server/model/dialogs/dialog_services.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/tag_table.h"
#include "server/project/tests/project_test_support.h"

namespace nx::project::test {
namespace {

namespace user = nx::ui::user;

std::u16string ControlText(const CWnd& dialog, UINT id) {
  CString text;
  dialog.GetDlgItemText(static_cast<int>(id), text);
  return std::u16string(static_cast<const WCHAR*>(text));
}

class HelpRecorder final : public model::DialogServices {
 public:
  void BeginUndoEdit() override {}
  void RecordUndoObject(CTableObj*) override {}
  void CommitUndo() override {}
  void WinHelp(DWORD data, UINT command) override { calls.emplace_back(data, command); }
  std::vector<std::pair<DWORD, UINT>> calls;
};

class ProjectPropertiesDialogTest : public ProjectTest {
 protected:
  ProjectPropertiesDialogTest() {
    project.SetTitleText(u"Plant");
    project.SetCommentsText(u"Line 1");
    project.SetFlags(CProject::kFlagHasFile);
  }
};

TEST_F(ProjectPropertiesDialogTest, ShowsTheTextsAndTheNumberOfConfiguredTags) {
  auto* group = new CTagGroup();
  group->SetName(u"Pumps");
  device->AddTagGroup(group, nullptr, nullptr);
  group->InsertTag(new CTag(true));
  AddTag(*AddDevice(*channel, u"Device2"), u"Other", u"R5", DATATYPE_WORD);
  auto* advancedGroup = new CAdvancedTagGroup();
  advancedGroup->SetName(u"Group");
  project.GetAdvancedTagRoot().AddTagGroup(advancedGroup);
  advancedGroup->AddTag(new CAdvancedDerivedTag(), false);
  project.GetAdvancedTagRoot().AddTag(new CAdvancedDerivedTag(), false);
  project.Start();  // system tags do not count

  nx::ui::ScriptedDialogs script{[](CWnd& dialog) {
    EXPECT_EQ(ControlText(dialog, CProjectPropertiesDlg::kTitleEdit), u"Plant");
    EXPECT_EQ(ControlText(dialog, CProjectPropertiesDlg::kCommentsEdit), u"Line 1");
    EXPECT_EQ(ControlText(dialog, CProjectPropertiesDlg::kTagCount), u"5");
    EXPECT_EQ(dialog.GetDlgItem(CProjectPropertiesDlg::kTitleEdit)->SendMessage(EM_GETLIMITTEXT), 64);
    EXPECT_EQ(dialog.GetDlgItem(CProjectPropertiesDlg::kCommentsEdit)->SendMessage(EM_GETLIMITTEXT), 4096);
  }};
  CProjectPropertiesDlg dialog(project);
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_FALSE(project.GetFlags() & CProject::kFlagModified) << "cancel changes nothing";
  EXPECT_EQ(project.GetTitle(), CString(u"Plant"));
}

TEST_F(ProjectPropertiesDialogTest, OkStoresChangedTextsAndMarksTheProjectModified) {
  nx::ui::ScriptedDialogs script{[](CWnd& dialog) { ASSERT_TRUE(user::Click(dialog, IDOK)); },
                                 [](CWnd& dialog) {
                                   dialog.SetDlgItemText(CProjectPropertiesDlg::kTitleEdit, u"Plant 2");
                                   ASSERT_TRUE(user::Click(dialog, IDOK));
                                 }};
  CProjectPropertiesDlg unchanged(project);
  EXPECT_EQ(unchanged.DoModal(), IDOK);
  EXPECT_EQ(project.GetFlags(), DWORD{CProject::kFlagHasFile}) << "the same texts do not modify the project";
  CProjectPropertiesDlg changed(project);
  EXPECT_EQ(changed.DoModal(), IDOK);
  EXPECT_EQ(project.GetTitle(), CString(u"Plant 2"));
  EXPECT_EQ(project.GetComments(), CString(u"Line 1"));
  EXPECT_TRUE(project.GetFlags() & CProject::kFlagModified);
}

TEST_F(ProjectPropertiesDialogTest, HelpOpensItsTopic) {
  HelpRecorder help;
  model::ScopedDialogServices installed(&help);
  nx::ui::ScriptedDialogs script{[](CWnd& dialog) { ASSERT_TRUE(user::Click(dialog, IDHELP)); }};
  CProjectPropertiesDlg dialog(project);
  dialog.DoModal();
  EXPECT_EQ(help.calls, (std::vector<std::pair<DWORD, UINT>>{{3011, HELP_CONTEXT}}));
}

}  // namespace
}  // namespace nx::project::test
