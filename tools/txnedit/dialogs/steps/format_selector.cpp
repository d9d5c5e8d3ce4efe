#include "tools/txnedit/dialogs/steps/format_selector.h"

#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "tools/txnedit/editor/display_texts.h"
#include "tools/txnedit/dialogs/steps/shared_lists.h"
#include "tools/txnedit/dialogs/steps/step_dialog.h"
#include "tools/txnedit/dialogs/steps/step_dialog_ids.h"
#include "tools/txnedit/dialogs/steps/step_dialog_services.h"
#include "tools/txnedit/dialogs/steps/step_texts.h"

namespace nx::txnedit::steps {
namespace {

constexpr DWORD kAsciiInteger = 20;
constexpr DWORD kAsciiHexInteger = 51;

bool HasProperties(DWORD code) { return code == kAsciiInteger || code == 21 || code == 22 || code == kAsciiHexInteger; }

CComboBox* ListOf(const CTxnStepDialog& dialog) {
  return dialog.GetDlgItemAs<CComboBox>(static_cast<int>(ids::kFormat));
}

}  // namespace

void FormatSelector::Attach(CTxnStepDialog& dialog) {
  dialog.HandleNotification(CBN_SELCHANGE, ids::kFormat, [this, &dialog] { OnChosen(dialog); });
  dialog.HandleCommand(ids::kFormatProperties, [this, &dialog] {
    const DWORD code = m_format.GetFormat();
    if ((code == kAsciiInteger || code == kAsciiHexInteger) && StepServices().editFormat)
      StepServices().editFormat(m_format, &dialog);
  });
}

void FormatSelector::Fill(CTxnStepDialog& dialog, std::span<const DWORD> codes) {
  CComboBox* list = ListOf(dialog);
  if (list == nullptr) return;
  list->ResetContent();
  for (DWORD code : codes) list->SetItemData(list->AddString(GetFormatName(code)), code);
  SelectExactOrFirst(*list, GetFormatName(m_format.GetFormat()));
  OnChosen(dialog);
}

void FormatSelector::ApplyRules(CTxnStepDialog& dialog) const {
  dialog.Enable(ids::kFormatProperties, HasProperties(m_format.GetFormat()));
}

void FormatSelector::OnChosen(CTxnStepDialog& dialog) {
  CComboBox* list = ListOf(dialog);
  const int index = list ? list->GetCurSel() : CB_ERR;
  if (index == CB_ERR) return;
  const DWORD code = static_cast<DWORD>(list->GetItemData(index));
  if (code != m_format.GetFormat()) m_format.SetFormat(code);
  ApplyRules(dialog);
}

}  // namespace nx::txnedit::steps
