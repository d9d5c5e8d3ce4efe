// The About box as the configuration window opens it: its caption and texts, the version of
// the module that holds the plug-in's code, and OK as its only way out.
#include "plugins/tablogger/ui/about_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/clipboard_formats.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "plugins/tablogger/ui/clipboard_format.h"

namespace nx::tablogger::test {
namespace {

std::u16string ControlText(const CWnd& dialog, UINT id) {
  CString text;
  dialog.GetDlgItemText(static_cast<int>(id), text);
  return static_cast<const WCHAR*>(text);
}

// The box is modal, so its controls can be read only while it is up. The scripted handler copies
// the texts into a local structure and clicks OK, and the checks run on that copy after
// ShowAboutBox has returned.
TEST(AboutDialogTest, ShowsThePlugInNameAndVersionAndEndsWithOk) {
  struct Shown {
    std::u16string caption, name, version, first, second;
  } shown;
  nx::ui::ScriptedDialogs dialogs{[&](CWnd& dialog) {
    CString caption;
    dialog.GetWindowText(caption);
    shown = {static_cast<const WCHAR*>(caption), ControlText(dialog, kAboutPlugInName),
             ControlText(dialog, kAboutVersion), ControlText(dialog, kAboutFirstText),
             ControlText(dialog, kAboutSecondText)};
    EXPECT_NE(dialog.GetDlgItem(static_cast<int>(kAboutPicture)), nullptr);
    // The click ends the modal loop; its IDOK is what ShowAboutBox gives back below.
    EXPECT_TRUE(nx::ui::user::Click(dialog, IDOK));
  }};
  EXPECT_EQ(ShowAboutBox(nullptr), IDOK);
  EXPECT_EQ(shown.caption, u"About Tablogger Configurator");
  // The expected version text depends on the build, as a build without NDEBUG adds a suffix.
  EXPECT_EQ(shown.name, u"Tablogger Server Plug-In");
#ifdef NDEBUG
  EXPECT_EQ(shown.version, u"V1.0.0.0 - U");
#else
  EXPECT_EQ(shown.version, u"V1.0.0.0 - U (Debug)");
#endif
  EXPECT_EQ(shown.first, u"") << "the further About texts have no strings";
  EXPECT_EQ(shown.second, u"");
}

TEST(ClipboardFormatTest, LocalDataFormatIsRegisteredByItsName) {
  EXPECT_NE(g_cfTabloggerLocalData, 0u);
  // Registering a name that is already registered gives the same identifier, so equality shows
  // that the global was registered under exactly this name.
  EXPECT_EQ(g_cfTabloggerLocalData, RegisterClipboardFormatW(u"nexhosttabloggerlocaldata"));
}

}  // namespace
}  // namespace nx::tablogger::test
