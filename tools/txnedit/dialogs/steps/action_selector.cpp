#include "tools/txnedit/dialogs/steps/action_selector.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "tools/txnedit/editor/display_texts.h"
#include "tools/txnedit/dialogs/steps/edit_step.h"
#include "tools/txnedit/dialogs/steps/step_dialog.h"
#include "tools/txnedit/dialogs/steps/step_dialog_ids.h"
#include "tools/txnedit/dialogs/steps/step_texts.h"

namespace nx::txnedit::steps {
namespace {

constexpr unsigned kActionKinds[] = {txn::kStepClearRxBuffer, txn::kStepContinue, txn::kStepDeactivateTag,
                                     txn::kStepEnd,           txn::kStepGoTo,     txn::kStepInvalidateTag,
                                     txn::kStepLogEvent};

constexpr int kFalseEntry = 0;
constexpr int kTrueEntry = 1;

UINT ComboOf(int entry) { return entry == kTrueEntry ? ids::kTrueAction : ids::kFalseAction; }
UINT ButtonOf(int entry) { return entry == kTrueEntry ? ids::kTrueActionProperties : ids::kFalseActionProperties; }

bool HasProperties(unsigned kind) { return kind == txn::kStepGoTo || kind == txn::kStepLogEvent; }

unsigned ChosenKind(const CTxnStepDialog& dialog, int entry) {
  auto* combo = dialog.GetDlgItemAs<CComboBox>(static_cast<int>(ComboOf(entry)));
  const int index = combo ? combo->GetCurSel() : CB_ERR;
  return index == CB_ERR ? 0 : static_cast<unsigned>(combo->GetItemData(index));
}

}  // namespace

ActionSelector::ActionSelector(txn::CTxnConditionalCmd& step) {
  for (int entry : {kFalseEntry, kTrueEntry}) {
    txn::CTxnCommand* copy = txn::CTxnCommand::Clone(step.GetActions().GetAt(entry));
    if (copy == nullptr)
      copy = txn::CTxnCommand::Create(entry == kTrueEntry ? txn::kStepContinue : txn::kStepInvalidateTag);
    if (!m_actions.InsertCommand(copy, entry)) delete copy;
  }
}

void ActionSelector::Attach(CTxnStepDialog& dialog) {
  for (int entry : {kFalseEntry, kTrueEntry}) {
    dialog.HandleNotification(CBN_SELCHANGE, ComboOf(entry), [this, &dialog, entry] { OnKindChosen(dialog, entry); });
    dialog.HandleCommand(ButtonOf(entry), [this, &dialog, entry] { OnProperties(dialog, entry); });
  }
}

void ActionSelector::FillLists(CTxnStepDialog& dialog) const {
  for (int entry : {kFalseEntry, kTrueEntry}) {
    auto* combo = dialog.GetDlgItemAs<CComboBox>(static_cast<int>(ComboOf(entry)));
    if (combo == nullptr) continue;
    combo->ResetContent();
    for (unsigned kind : kActionKinds) combo->SetItemData(combo->AddString(GetActionName(kind)), kind);
    const txn::CTxnCommand* action = m_actions.GetAt(entry);
    if (action != nullptr) combo->SetCurSel(combo->FindStringExact(-1, GetActionName(action->GetKind())));
  }
}

void ActionSelector::ApplyRules(CTxnStepDialog& dialog) const {
  for (int entry : {kFalseEntry, kTrueEntry}) dialog.Enable(ButtonOf(entry), HasProperties(ChosenKind(dialog, entry)));
}

void ActionSelector::OnKindChosen(CTxnStepDialog& dialog, int entry) {
  dialog.Enable(ButtonOf(entry), HasProperties(ChosenKind(dialog, entry)));
  txn::CTxnCommand* fresh = txn::CTxnCommand::Create(ChosenKind(dialog, entry));
  if (fresh == nullptr) return;
  if (txn::CTxnCommand* old = m_actions.GetAt(entry)) m_actions.Delete(old);
  if (!m_actions.InsertCommand(fresh, entry)) delete fresh;
}

void ActionSelector::OnProperties(CTxnStepDialog& dialog, int entry) {
  txn::CTxnCommand* action = m_actions.GetAt(entry);
  if (action == nullptr || !HasProperties(action->GetKind())) return;
  RunStepDialog(action->GetKind(), action, m_actions, entry, &dialog);
}

void ActionSelector::Store(txn::CTxnConditionalCmd& step) {
  txn::CTxnCommand* falseAction = m_actions.GetAt(kFalseEntry);
  txn::CTxnCommand* trueAction = m_actions.GetAt(kTrueEntry);
  m_actions.Remove(trueAction);
  m_actions.Remove(falseAction);
  step.SetTrueAction(trueAction);
  step.SetFalseAction(falseAction);
}

}  // namespace nx::txnedit::steps
