#include <gtest/gtest.h>

#include "platform/resources/library.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"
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

}  // namespace
