#include <gtest/gtest.h>

#include <optional>

#include "platform/resources/library.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/frame/control_bars.h"
#include "platform/ui/frame/frame_wnd.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/resource_module.h"
#include "platform/ui/tests/page_probe.h"
#include "platform/ui/user_input.h"

namespace {

using namespace nx::ui;

// The program's own template of the same ID has none of the module's controls.
constexpr ControlTemplate kProgramControls[] = {{WC_STATIC, 1, u"program", 0, {0, 0, 10, 10}}};
constexpr DialogTemplate kProgramTemplates[] = {{kProbePageTemplate, u"Program", {100, 100}, kProgramControls}};
const DialogTemplateRegistrar kProgramTemplateTable{kProgramTemplates};

TEST(ModulePageTest, APageTakesItsTemplateFromTheModuleCurrentWhenItWasMade) {
  HMODULE module = LoadLibrary(u"ui_page_probe.dll");
  ASSERT_NE(module, nullptr);
  auto make = reinterpret_cast<MakeProbePage>(GetProcAddress(module, "make_probe_page"));
  auto destroy = reinterpret_cast<DeleteProbePage>(GetProcAddress(module, "delete_probe_page"));
  ASSERT_TRUE(make && destroy);

  int blockSize = 64;
  CPropertyPage* page = make(&blockSize);
  EXPECT_EQ(AfxGetResourceHandle(), nullptr);  // the module switched it back
  EXPECT_EQ(page->ResourceModule(), module);

  CPropertySheet sheet(u"Device Properties");
  sheet.AddPage(page);
  ScriptedDialogs script{[&](CWnd&) {
    CString text;
    page->GetDlgItemText(kProbeBlockEdit, text);
    EXPECT_EQ(text, u"64");
    ASSERT_TRUE(user::Spin(*page, kProbeBlockSpin, 1));
    ASSERT_TRUE(user::Click(sheet, IDOK));
  }};
  EXPECT_EQ(sheet.DoModal(), IDOK);
  EXPECT_EQ(blockSize, 72);

  destroy(page);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(FindDialogTemplate(nullptr, kProbePageTemplate)->caption, std::u16string_view(u"Program"));
}

TEST(ModuleToolBarTest, AButtonShowsTheTipOfTheModuleTheBarsBitmapComesFrom) {
  HMODULE module = LoadLibrary(u"ui_page_probe.dll");
  ASSERT_NE(module, nullptr);
  CFrameWnd frame;
  ASSERT_TRUE(frame.Create(u"Tool", WS_OVERLAPPEDWINDOW, CRect(0, 0, 400, 300)));
  const UINT buttons[] = {kProbeCommand, ID_SEPARATOR};
  for (const bool inModule : {false, true}) {
    SCOPED_TRACE(inModule ? "buttons set in the module" : "buttons set in the program");
    CToolBar bar;
    ASSERT_TRUE(bar.Create(&frame));
    {
      std::optional<ScopedResourceModule> own;
      if (inModule) own.emplace(module);
      ASSERT_TRUE(bar.SetButtons(buttons, 2));
    }
    EXPECT_EQ(ButtonTip(bar.m_hWnd, kProbeCommand), inModule ? u"Probe" : u"");
    {
      ScopedResourceModule own(module);
      ASSERT_TRUE(bar.LoadBitmap(kProbeToolBarBitmap));
    }
    EXPECT_EQ(ButtonTip(bar.m_hWnd, kProbeCommand), u"Probe");
    EXPECT_EQ(ButtonTip(bar.m_hWnd, 0), u"") << "no such button";
    bar.DestroyWindow();
  }
  frame.DestroyWindow();
  FreeLibrary(module);
}

}  // namespace
