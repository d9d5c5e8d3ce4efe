// The source server dialog: OK only with a name and a URL and only after a change.
#include "tools/dxclient/app/source_server_dialog.h"

#include <gtest/gtest.h>

#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "tools/dxclient/app/tests/client_fixture.h"

namespace nx::dxclient {
namespace {

using Dialog = CSourceServerDialog;
using nx::ui::user::Click;
using nx::ui::user::ReplaceText;

class SourceServerDialogTest : public testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    ASSERT_TRUE(Start());
  }
  // Compares the BOOL with FALSE to get a real bool, whatever nonzero value stands for enabled.
  static bool OkEnabled(CWnd& dialog) { return dialog.GetDlgItem(IDOK)->IsWindowEnabled() != FALSE; }
};

TEST_F(SourceServerDialogTest, OkNeedsANameAndAUrlAndAChange) {
  // The values are filled in before DoModal, so the dialog opens as if editing an existing server:
  // name and URL are both present, and only the missing change keeps OK disabled.
  Dialog dialog(*app_);
  dialog.m_values.name = u"Source1";
  dialog.m_values.serverUrl = u"opcda://host/Sim.1/{00000000-0000-0000-0000-000000000001}";
  nx::ui::ScriptedDialogs script{[](CWnd& shown) {
    EXPECT_FALSE(OkEnabled(shown)) << "an existing server's values, unchanged";
    // One click on the check box is change enough to enable OK. It also leaves the flag cleared,
    // which the last expectation reads back.
    Click(shown, Dialog::kDefaultConnected);
    EXPECT_TRUE(OkEnabled(shown));
    // The dialog already counts as changed here, so the empty name alone must disable OK.
    ReplaceText(shown, Dialog::kName, u"");
    EXPECT_FALSE(OkEnabled(shown)) << "no name, even with a URL";
    ReplaceText(shown, Dialog::kName, u"Source2");
    Click(shown, IDOK);
  }};
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(std::u16string_view(dialog.m_values.name), u"Source2");
  // The test never sets a type, so this checks the one that is there when nobody chooses.
  EXPECT_EQ(std::u16string_view(dialog.m_values.serverType), u"COM-DA2.04");
  EXPECT_FALSE(dialog.m_values.defaultConnected);
}

// Starts from a dialog without a name or a URL, so both are typed in. The two handlers nest:
// clicking Browse opens the second dialog, whose handler cancels it before the first handler goes
// on.
TEST_F(SourceServerDialogTest, ABrowseThatPicksNothingKeepsTheUrl) {
  Dialog dialog(*app_);
  nx::ui::ScriptedDialogs script{[](CWnd& shown) {
                                   ReplaceText(shown, Dialog::kName, u"Source1");
                                   EXPECT_FALSE(OkEnabled(shown)) << "no URL";
                                   ReplaceText(shown, Dialog::kServerUrl, u"opcda://host/Sim.1/x");
                                   Click(shown, Dialog::kBrowse);  // the browse dialog below is cancelled
                                   CString url;
                                   // Read from the control and not from m_values, because the
                                   // dialog is still open and its text has not been accepted.
                                   shown.GetDlgItemText(Dialog::kServerUrl, url);
                                   EXPECT_EQ(std::u16string_view(url), u"opcda://host/Sim.1/x");
                                   EXPECT_TRUE(OkEnabled(shown));
                                   Click(shown, IDCANCEL);
                                 },
                                 [](CWnd& browse) { Click(browse, IDCANCEL); }};
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  // Two dialogs prove that Browse really opened its own; otherwise the unchanged URL would say
  // nothing.
  EXPECT_EQ(script.Shown().size(), 2u);
}

}  // namespace
}  // namespace nx::dxclient
