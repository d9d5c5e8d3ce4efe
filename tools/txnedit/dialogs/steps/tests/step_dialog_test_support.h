// What the step dialog tests share: a device profile with a tag and a tag block whose read
// transactions hold the steps, the services of the dialogs recorded, the message boxes
// answered, and helpers that act on a dialog by control ID as a user does.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/modal.h"
#include "platform/ui/user_input.h"
#include "tools/txnedit/dialogs/steps/edit_step.h"
#include "tools/txnedit/dialogs/steps/step_dialog_ids.h"
#include "tools/txnedit/dialogs/steps/step_dialog_services.h"
#include "tools/txnedit/model/device_profile.h"
#include "tools/txnedit/model/steps.h"
#include "tools/txnedit/model/tag.h"

namespace nx::txnedit::steps::testing {

namespace user = nx::ui::user;
using Script = std::function<void(CWnd& dialog)>;

inline std::u16string Text(const CString& text) { return std::u16string(static_cast<const WCHAR*>(text)); }

inline std::u16string ControlText(const CWnd& dialog, UINT id) {
  CString text;
  dialog.GetDlgItemText(static_cast<int>(id), text);
  return Text(text);
}

inline bool Enabled(const CWnd& dialog, UINT id) {
  CWnd* control = dialog.GetDlgItem(static_cast<int>(id));
  return control != nullptr && control->IsWindowEnabled() != FALSE;
}

inline bool IsChecked(const CWnd& dialog, UINT id) {
  return dialog.IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED;
}

inline CComboBox& Combo(const CWnd& dialog, UINT id) { return *dialog.GetDlgItemAs<CComboBox>(static_cast<int>(id)); }
inline CListBox& List(const CWnd& dialog, UINT id) { return *dialog.GetDlgItemAs<CListBox>(static_cast<int>(id)); }

inline std::u16string SelectedText(const CWnd& dialog, UINT id) {
  CComboBox& combo = Combo(dialog, id);
  if (combo.GetCurSel() < 0) return u"(none)";
  CString text;
  combo.GetLBText(combo.GetCurSel(), text);
  return Text(text);
}

// The entries of a combo box or a list box.
template <class Box = CComboBox>
std::vector<std::u16string> Entries(const CWnd& dialog, UINT id) {
  Box& box = *dialog.GetDlgItemAs<Box>(static_cast<int>(id));
  std::vector<std::u16string> texts;
  for (int i = 0; i < box.GetCount(); ++i) {
    CString text;
    if constexpr (std::is_same_v<Box, CComboBox>)
      box.GetLBText(i, text);
    else
      box.GetText(i, text);
    texts.push_back(Text(text));
  }
  return texts;
}

// Chooses the combo entry with exactly that text.
inline bool ChooseText(const CWnd& dialog, UINT id, const WCHAR* text) {
  const int index = Combo(dialog, id).FindStringExact(-1, text);
  return index >= 0 && user::ChooseItem(dialog, static_cast<int>(id), index);
}

inline bool Type(const CWnd& dialog, UINT id, std::u16string_view text) {
  return user::ReplaceText(dialog, static_cast<int>(id), text);
}

inline bool Click(const CWnd& dialog, UINT id) { return user::Click(dialog, static_cast<int>(id)); }

// Presses OK: true when the dialog ended (with OK), false when it stayed open.
inline bool PressOk(CWnd& dialog) {
  EXPECT_TRUE(user::Click(dialog, IDOK));
  return dynamic_cast<CDialog&>(dialog).EndResult().has_value();
}

// A text typed into a field and whether OK takes it.
struct Typed {
  const char16_t* text;
  bool taken;
};

class StepDialogTest : public ::testing::Test {
 protected:
  StepDialogTest() {
    auto* tag = new txn::CTxnTag;
    tag->SetName(u"Level");
    profile.AddTag(tag);
    tagRead = new txn::CTxnTransaction(txn::kTxnRead);
    tag->AddTransaction(tagRead);
    block = new txn::CTxnTagBlock;
    profile.AddTagBlock(block);
    for (const WCHAR* name : {u"Flow", u"Pressure", u"Speed"}) {
      auto* member = new txn::CTxnTag;
      member->SetName(name);
      block->AddTag(member);
    }
    blockRead = new txn::CTxnTransaction(txn::kTxnRead);
    block->AddTransaction(blockRead);
    m_previous = InstallStepDialogServices({[this](UINT context) { helpShown.push_back(context); },
                                            [this](txn::CTxnDataFormat& format, CWnd*) {
                                              formatsEdited.push_back(format.GetFormat());
                                              return true;
                                            },
                                            [this] { return &global; }});
  }
  ~StepDialogTest() override { InstallStepDialogServices(m_previous); }

  txn::CTxnCommandTable& Steps() { return tagRead->GetCommands(); }

  // Opens the kind's dialog on the step (null: a new one inserted at `at`) of the table.
  bool Run(unsigned kind, txn::CTxnCommand* step, const Script& script, txn::CTxnCommandTable* table = nullptr,
           int at = 0) {
    nx::ui::ScriptedDialogs dialogs{[&](CWnd& dialog) {
      script(dialog);
      // A dialog the script left open is cancelled.
    }};
    const bool changed = RunStepDialog(kind, step, table ? *table : Steps(), at);
    shown = dialogs.Shown();
    return changed;
  }

  // A new step of the kind made through its dialog with OK; null when OK did not end it.
  template <class T>
  T* MakeStep(unsigned kind, const Script& script, txn::CTxnCommandTable* table = nullptr) {
    txn::CTxnCommandTable& steps = table ? *table : Steps();
    const int before = steps.GetCount();
    if (!Run(kind, nullptr, script, &steps, before)) return nullptr;
    return steps.GetCount() == before + 1 ? static_cast<T*>(steps.GetAt(before)) : nullptr;
  }

  std::vector<std::u16string> BoxTexts() const {
    std::vector<std::u16string> texts;
    for (const nx::ui::MessageBoxRequest& box : boxes.Boxes()) texts.push_back(box.text);
    return texts;
  }

  txn::CTxnDeviceProfile profile;
  txn::CTxnGlobalProfile global;
  txn::CTxnTransaction* tagRead;
  txn::CTxnTagBlock* block;
  txn::CTxnTransaction* blockRead;
  nx::ui::ScriptedMessageBoxes boxes;
  std::vector<UINT> helpShown;
  std::vector<DWORD> formatsEdited;
  std::vector<std::u16string> shown;

 private:
  StepDialogServices m_previous;
};

}  // namespace nx::txnedit::steps::testing
