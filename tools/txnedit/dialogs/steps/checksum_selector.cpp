/*
 * Keeps the format list in step with the checksum type: the selected type's width decides which
 * formats are offered, both on the first fill and after a change of selection.
 */
#include "tools/txnedit/dialogs/steps/checksum_selector.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "tools/txnedit/dialogs/steps/shared_lists.h"
#include "tools/txnedit/dialogs/steps/step_dialog.h"
#include "tools/txnedit/dialogs/steps/step_dialog_ids.h"

namespace nx::txnedit::steps {
namespace {

CComboBox& TypeList(const CTxnStepDialog& dialog) {
  return *dialog.GetDlgItemAs<CComboBox>(static_cast<int>(ids::kCheckSumType));
}

}  // namespace

void CheckSumSelector::Attach(CTxnStepDialog& dialog) {
  m_format.Attach(dialog);
  // The handler keeps this and the dialog by address, so neither may move or die while it can run.
  dialog.HandleNotification(CBN_SELCHANGE, ids::kCheckSumType, [this, &dialog] { FillFormats(dialog); });
}

void CheckSumSelector::Fill(CTxnStepDialog& dialog, DWORD kind) {
  // Types go first because FillFormats reads the selection.
  FillCheckSumTypes(TypeList(dialog), kind);
  FillFormats(dialog);
}

void CheckSumSelector::FillFormats(CTxnStepDialog& dialog) {
  m_format.Fill(dialog, CheckSumFormats(SelectedCheckSumType(TypeList(dialog)).width));
}

DWORD CheckSumSelector::SelectedKind(const CTxnStepDialog& dialog) const {
  return SelectedCheckSumType(TypeList(dialog)).kind;
}

}  // namespace nx::txnedit::steps
