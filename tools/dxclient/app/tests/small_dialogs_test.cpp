// The confirmation and machine-name dialogs as a user answers them.
#include "tools/dxclient/app/small_dialogs.h"

#include <gtest/gtest.h>

#include <optional>

#include "platform/ui/bitmap_table.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/gdi.h"
#include "platform/ui/help.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "tools/dxclient/app/client_ids.h"
#include "tools/dxclient/app/tests/client_fixture.h"

namespace nx::dxclient {
namespace {

using nx::ui::ScriptedDialogs;
using nx::ui::user::Click;
using nx::ui::user::ReplaceText;

class SmallDialogsTest : public testing::ClientTest {
 protected:
  // The base fixture is set up first because Start() runs on top of it. A failed ASSERT here makes
  // gtest skip the test body, so the tests may take app_ as started.
  void SetUp() override {
    ClientTest::SetUp();
    ASSERT_TRUE(Start());
  }
};

// Two dialogs are scripted for three calls with the same pair of ids. The first Yes comes without
// the tick, so the question is put again; the second comes with the tick, so after the restart the
// third call must return IDYES without opening a window.
TEST_F(SmallDialogsTest, ATickedConfirmationIsNotAskedAgainAfterARestart) {
  // Starts as true so that the EXPECT_FALSE further down also fails when the second handler never
  // runs.
  bool noWhileTicked = true;
  ScriptedDialogs script{
      [](CWnd& dialog) { Click(dialog, IDYES); },  // Yes without the box: asked again next time
      [&noWhileTicked](CWnd& dialog) {
        // Three clicks tick, untick and tick again: No is sampled in the first ticked state, must
        // be enabled again once unticked, and the box ends ticked when Yes is pressed.
        Click(dialog, CConfirmDialog::kDoNotAsk);
        noWhileTicked = dialog.GetDlgItem(IDNO)->IsWindowEnabled() != FALSE;
        Click(dialog, CConfirmDialog::kDoNotAsk);
        EXPECT_TRUE(dialog.GetDlgItem(IDNO)->IsWindowEnabled());
        Click(dialog, CConfirmDialog::kDoNotAsk);
        Click(dialog, IDYES);
      },
  };
  EXPECT_EQ(CConfirmDialog(*app_, 12002, 12003).DoModal(), IDYES);
  EXPECT_EQ(CConfirmDialog(*app_, 12002, 12003).DoModal(), IDYES);
  EXPECT_FALSE(noWhileTicked) << "only Yes can be chosen while the box is ticked";
  ASSERT_TRUE(Restart());
  EXPECT_EQ(CConfirmDialog(*app_, 12002, 12003).DoModal(), IDYES);
  EXPECT_EQ(script.Shown().size(), 2u) << "the third was answered from the profile";
  // The profile key is the two text ids joined by a colon, so each question is remembered apart
  // from the others.
  EXPECT_EQ(app_->Profile().GetInt(CConfirmDialog::kSection, u"12002:12003", 0), 1);
  // Another question is asked, and No is not remembered.
  ScriptedDialogs no{[](CWnd& dialog) { Click(dialog, IDNO); }, [](CWnd& dialog) { Click(dialog, IDNO); }};
  EXPECT_EQ(CConfirmDialog(*app_, 12000, 12001).DoModal(), IDNO);
  EXPECT_EQ(CConfirmDialog(*app_, 12000, 12001).DoModal(), IDNO);
}

TEST_F(SmallDialogsTest, TheConfirmationShowsTheQuestionPictureAndFreesItWhenDestroyed) {
  HBITMAP shown = nullptr;
  ScriptedDialogs script{[&shown](CWnd& dialog) {
    // The handle has to be fetched while the dialog is open, since the picture control it is read
    // from exists only then.
    shown = reinterpret_cast<HBITMAP>(dialog.SendDlgItemMessage(CConfirmDialog::kPicture, STM_GETIMAGE, IMAGE_BITMAP));
    Click(dialog, IDNO);
  }};
  {
    // The inner block bounds the life of the dialog object. The picture must outlast DoModal,
    // because its source is still looked up after the window has closed, and must be gone once the
    // block ends.
    CConfirmDialog confirm(*app_, 12000, 12001);
    EXPECT_EQ(confirm.DoModal(), IDNO);
    ASSERT_NE(shown, nullptr);
    const std::optional<nx::ui::BitmapSource> source = nx::ui::BitmapSourceOf(shown);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->module, reinterpret_cast<HINSTANCE>(app_->GetTextModule()));
    EXPECT_EQ(source->id, CConfirmDialog::kBitmap);
    EXPECT_EQ(CSize(source->size), CSize(32, 32));
    EXPECT_TRUE(nx::ui::DeclaredBitmapPixels(source->module, source->id)) << "the page can draw it";
  }
  EXPECT_FALSE(nx::ui::BitmapSourceOf(shown)) << "the dialog deletes its picture";
}

TEST_F(SmallDialogsTest, TheMachineNameCannotBeConfirmedEmpty) {
  // Must exist before Help is clicked in the dialog, so that the request is there to be counted
  // afterwards.
  nx::ui::HelpRecorder help;
  ScriptedDialogs script{[](CWnd& dialog) {
    EXPECT_FALSE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());
    ReplaceText(dialog, CMachineNameDialog::kName, u"host7");
    EXPECT_TRUE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());
    ReplaceText(dialog, CMachineNameDialog::kName, u"");
    EXPECT_FALSE(dialog.GetDlgItem(IDOK)->IsWindowEnabled());
    // Help is pressed while the name is empty and OK is disabled; the edit that follows shows that
    // the dialog stays open.
    Click(dialog, CMachineNameDialog::kHelp);
    ReplaceText(dialog, CMachineNameDialog::kName, u"host8");
    Click(dialog, IDOK);
  }};
  CMachineNameDialog dialog(*app_);
  EXPECT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(std::u16string_view(dialog.GetName()), u"host8");
  ASSERT_EQ(help.Requests().size(), 1u);
  EXPECT_EQ(help.Requests()[0].data, kHelpMachineNameDialog);
}

}  // namespace
}  // namespace nx::dxclient
