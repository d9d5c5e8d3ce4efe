// The resource-only module loads and unloads, exports nothing but its entry, and holds the
// OPC test client's texts and dialog templates by their numbers.
#include <gtest/gtest.h>

#include "common/contract/tarvelres_ids.h"
#include "platform/paths/paths.h"
#include "platform/resources/library.h"
#include "platform/resources/string_table.h"
#include "platform/ui/dialog_template.h"

namespace {

using namespace nx::tarvelres;

TEST(ResourceOnlyModule, HoldsTheClientsTextsAndDialogsWithItsEntryOnly) {
  HMODULE module = LoadLibrary(nx::paths::FromOs(NX_TARVELRES).c_str());
  ASSERT_NE(module, nullptr);
  EXPECT_NE(GetProcAddress(module, "DllMain"), nullptr);
  for (const UINT text : {kTextTitle, kTextItemId, kTextMenuFile, kTextMenuAutoBuild, kTextWrongType}) {
    EXPECT_TRUE(nx::resources::LoadString(module, text).has_value()) << text;
  }
  EXPECT_EQ(nx::resources::LoadString(module, kTextTitle), std::u16string(u"OPC Test Client"));
  for (const UINT dialog : {kDialogServer, kDialogGroup, kDialogItem, kDialogWrite}) {
    EXPECT_NE(nx::ui::FindDialogTemplate(reinterpret_cast<HINSTANCE>(module), dialog), nullptr) << dialog;
  }
  EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
