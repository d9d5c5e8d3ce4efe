// The value type combo box as its dialog attaches it.
#include "tools/dxclient/app/data_type_combo.h"

#include <gtest/gtest.h>

#include "platform/com/variant.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"

namespace nx::dxclient {
namespace {

// Runs a dialog holding one combo box from an in-memory template and checks that the box lists its
// type names in a fixed order and reports the variant type of the picked entry. The dialog
// attaches the combo box while it initialises; the scripted step then reads the box, picks an
// entry and presses OK while DoModal is running. The results leave through locals captured by
// reference and are compared once the dialog has closed.
constexpr UINT kDialog = 9801;
constexpr UINT kCombo = 1100;

constexpr nx::ui::ControlTemplate kControls[] = {
    {WC_COMBOBOX, kCombo, u"", CBS_DROPDOWNLIST | WS_TABSTOP, {10, 10, 200, 120}},
    {WC_BUTTON, IDOK, u"OK", BS_DEFPUSHBUTTON, {10, 130, 80, 150}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {{kDialog, u"Type", {220, 160}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

class TypeDialog : public CDialog {
 public:
  TypeDialog() : CDialog(kDialog, nullptr) {}
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    combo.SubclassDlgItem(kCombo, this);
    return TRUE;
  }
  CDataTypeCombo combo;
};

TEST(DataTypeComboTest, TheEntriesCarryTheirTypes) {
  std::vector<std::u16string> texts;
  // The value -2 is neither VT_EMPTY (0) nor VT_UI4 (19), so a script that never ran fails the
  // checks.
  int fresh = -2;
  int dword = -2;
  nx::ui::ScriptedDialogs script{[&](CWnd& shown) {
    auto& dialog = static_cast<TypeDialog&>(shown);
    fresh = dialog.combo.GetPickedType();
    for (int i = 0; i < dialog.combo.GetCount(); ++i) {
      CString text;
      dialog.combo.GetLBText(i, text);
      texts.emplace_back(std::u16string_view(text));
    }
    // Entries count from 0 with None first, so 7 is DWord, which has to give VT_UI4.
    nx::ui::user::ChooseItem(shown, kCombo, 7);
    dword = dialog.combo.GetPickedType();
    nx::ui::user::Click(shown, IDOK);
  }};
  TypeDialog dialog;
  dialog.DoModal();
  EXPECT_EQ(fresh, VT_EMPTY);
  EXPECT_EQ(dword, VT_UI4);
  EXPECT_EQ(texts, (std::vector<std::u16string>{u"None", u"Boolean", u"Char", u"Byte", u"Short", u"Word", u"Long",
                                                u"DWord", u"Float", u"Double", u"String"}));
}

}  // namespace
}  // namespace nx::dxclient
