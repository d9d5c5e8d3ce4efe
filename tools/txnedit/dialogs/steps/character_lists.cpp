#include "tools/txnedit/dialogs/steps/character_lists.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "tools/txnedit/dialogs/steps/step_dialog.h"
#include "tools/txnedit/dialogs/steps/step_dialog_ids.h"
#include "tools/txnedit/dialogs/steps/step_texts.h"
#include "tools/txnedit/editor/display_texts.h"

namespace nx::txnedit::steps {
namespace {

CListBox& ListOf(const CTxnStepDialog& dialog, UINT id) { return *dialog.GetDlgItemAs<CListBox>(static_cast<int>(id)); }

void NothingSelected() { AfxMessageBox(texts::kNoItemSelected, MB_OK | MB_ICONEXCLAMATION); }

}  // namespace

void CharacterLists::Attach(CTxnStepDialog& dialog) {
  dialog.HandleCommand(ids::kAddCharacter, [this, &dialog] { Add(dialog); });
  dialog.HandleNotification(LBN_DBLCLK, ids::kAsciiList, [this, &dialog] { Add(dialog); });
  dialog.HandleCommand(ids::kRemoveCharacter, [this, &dialog] { Remove(dialog); });
}

void CharacterLists::Fill(CTxnStepDialog& dialog, const std::vector<BYTE>& chosen) {
  CListBox& ascii = ListOf(dialog, ids::kAsciiList);
  ascii.ResetContent();
  AddCharacterTexts(ascii);
  m_chosen = chosen;
  CListBox& list = ListOf(dialog, ids::kChosenList);
  list.ResetContent();
  for (BYTE code : m_chosen) list.AddString(GetCharacterText(code));
}

void CharacterLists::Add(CTxnStepDialog& dialog) {
  const int code = ListOf(dialog, ids::kAsciiList).GetCurSel();
  if (code == LB_ERR) return NothingSelected();
  m_chosen.push_back(static_cast<BYTE>(code));
  ListOf(dialog, ids::kChosenList).AddString(GetCharacterText(static_cast<unsigned>(code)));
}

void CharacterLists::Remove(CTxnStepDialog& dialog) {
  CListBox& list = ListOf(dialog, ids::kChosenList);
  const int index = list.GetCurSel();
  if (index == LB_ERR || static_cast<std::size_t>(index) >= m_chosen.size()) return NothingSelected();
  m_chosen.erase(m_chosen.begin() + index);
  list.DeleteString(static_cast<UINT>(index));
}

void CharacterLists::Enable(CTxnStepDialog& dialog, bool enable) const {
  for (UINT id : {ids::kAsciiList, ids::kAddCharacter, ids::kRemoveCharacter, ids::kChosenList})
    dialog.Enable(id, enable);
}

}  // namespace nx::txnedit::steps
