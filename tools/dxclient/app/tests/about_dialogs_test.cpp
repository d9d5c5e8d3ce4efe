// The about box's version text and the technical support dialog with and without its file.
#include "tools/dxclient/app/about_dialogs.h"

#include <gtest/gtest.h>

#include "platform/resources/version.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "tools/dxclient/app/client_ids.h"
#include "tools/dxclient/app/tests/client_fixture.h"

namespace nx::dxclient {
namespace {

constexpr nx::resources::ModuleVersionRecord kProgramVersion{.fileVersion = {1, 0, 0, 31}};
const nx::resources::ModuleVersionRegistrar kProgramVersionRegistrar{kProgramVersion};

// Packs two 16-bit numbers into each half of the version, the first in the high word: 4, 12, 3, 7
// gives 0x0004000C and 0x00030007.
VS_FIXEDFILEINFO Version(WORD major, WORD minor, WORD build, WORD revision, DWORD flags = 0) {
  VS_FIXEDFILEINFO fixed;
  fixed.dwFileVersionMS = (DWORD{major} << 16) | minor;
  fixed.dwFileVersionLS = (DWORD{build} << 16) | revision;
  fixed.dwFileFlags = flags;
  return fixed;
}

TEST(AboutVersionTest, TheVersionTextRunsTheMinorAndBuildTogether) {
  struct Case {
    VS_FIXEDFILEINFO fixed;
    const WCHAR* text;
  };
  const Case cases[] = {
      {Version(1, 0, 0, 31), u"V1.00.31 - U"},
      {Version(4, 12, 3, 7, nx::resources::VS_FF_DEBUG), u"V4.123.7 - U (Debug)"},
      {Version(0, 0, 0, 0), u"V0.00.0 - U"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::u16string_view(FormatAboutVersion(c.fixed)), c.text);
}

class AboutDialogsTest : public testing::ClientTest {
 protected:
  void SetUp() override {
    ClientTest::SetUp();
    ASSERT_TRUE(Start());
  }
  // The text control `id` of the next dialog as it opens.
  CString Shown(CClientDialog& dialog, UINT id) {
    // The script runs inside DoModal and fills this local by reference; its click on OK is what
    // lets DoModal return.
    CString text;
    nx::ui::ScriptedDialogs script{[&text, id](CWnd& shown) {
      shown.GetDlgItemText(id, text);
      nx::ui::user::Click(shown, IDOK);
    }};
    dialog.DoModal();
    return text;
  }
};

TEST_F(AboutDialogsTest, TheAboutBoxShowsTheProgramsVersionAndTexts) {
  CAboutDialog about(*app_);
  EXPECT_EQ(std::u16string_view(Shown(about, CAboutDialog::kVersion)), u"V1.00.31 - U");
  // Shown runs a dialog to its end, so the second text is read from a new one.
  CAboutDialog again(*app_);
  EXPECT_EQ(Shown(again, CAboutDialog::kFirstText), app_->LoadText(kTextAboutFirst));
}

TEST_F(AboutDialogsTest, TheSupportFileShowsAsPlainTextAndItsAbsenceAsText5008) {
  // The fallback has to be checked before the support file is written below.
  CTechSupportDialog missing(*app_);
  const CString fallback = Shown(missing, CTechSupportDialog::kText);
  EXPECT_EQ(fallback, app_->LoadText(kTextNoSupportFile));
  EXPECT_FALSE(fallback.IsEmpty());
  // The control words must vanish from the shown text, and \par must become a CR LF pair.
  folder_.WriteAll("technicalsupport.rtf", "{\\rtf1\\ansi Call us\\par 555-0100}");
  CTechSupportDialog present(*app_);
  EXPECT_EQ(std::u16string_view(Shown(present, CTechSupportDialog::kText)), u"Call us\r\n555-0100");
  EXPECT_FALSE(present.GetIconPlace().IsRectEmpty());
}

}  // namespace
}  // namespace nx::dxclient
