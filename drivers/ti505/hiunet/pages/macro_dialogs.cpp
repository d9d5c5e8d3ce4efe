#include "drivers/ti505/hiunet/pages/macro_dialogs.h"

#include <algorithm>

#include "drivers/ti505/common/addressing/tiway_memory_types.h"
#include "drivers/ti505/hiunet/macro_edits.h"
#include "drivers/ti505/hiunet/pages/page_exchange.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/controls.h"

namespace nx::ti505::tiway_pages {
namespace {

void Flag(CDataExchange* dx, UINT id, std::uint8_t& flags, std::uint8_t bit) {
  std::uint32_t on = (flags & bit) != 0 ? 1 : 0;
  Check(dx, id, on);
  flags = static_cast<std::uint8_t>(on != 0 ? flags | bit : flags & ~bit);
}

// The list's selection as the value it stands for (`values` in list order).
void Choice(CDataExchange* dx, UINT id, const std::vector<std::uint32_t>& values, std::uint32_t& value) {
  const auto at = std::ranges::find(values, value);
  std::uint32_t index = at != values.end() ? static_cast<std::uint32_t>(at - values.begin()) : 0;
  Index(dx, id, index);
  if (index < values.size()) value = values[index];
}

void ShowVerdict(const MacroVerdict& verdict) {
  const auto& a = verdict.arguments;
  switch (a.size()) {
    case 0:
      FwMessageBox(static_cast<UINT>(verdict.message));
      break;
    case 1:
      FwMessageBox(static_cast<UINT>(verdict.message), static_cast<int>(a[0]));
      break;
    default:
      FwMessageBox(static_cast<UINT>(verdict.message), static_cast<int>(a[0]), static_cast<int>(a[1]),
                   static_cast<int>(a.size() > 2 ? a[2] : 0));
      break;
  }
}

}  // namespace

CTiwayMacroDialog::CTiwayMacroDialog(bool link, TiwayMacroLists& lists, const TiwayMacro& macro, bool numberLocked,
                                     bool typeLocked, CWnd* parent)
    : CDialog(link ? kLinkMacroDialog : kReadMacroDialog, parent),
      m_link(link),
      m_lists(lists),
      m_macro(macro),
      m_original(macro.number),
      m_numberLocked(numberLocked),
      m_typeLocked(typeLocked) {
  HandleCommand(kMacroRepetitiveBox, [this] { EnableReissueDelay(); });
}

BOOL CTiwayMacroDialog::OnInitDialog() {
  if (auto* types = GetDlgItemAs<CComboBox>(Id(kMacroType))) {
    for (std::size_t type = 0; type < kTiwayMemoryTypeCount; ++type) {
      if (!IsTiwayMacroMemoryType(type)) continue;
      m_types.push_back(static_cast<std::uint32_t>(type));
      types->AddString(std::u16string(TiwayMemoryTypes()[type].name).c_str());
    }
  }
  if (auto* triggers = GetDlgItemAs<CComboBox>(Id(kMacroTrigger))) {
    for (const TiwayMacro& read : m_lists.reads) {
      m_triggers.push_back(read.number);
      CString number;
      number.Format(u"%d", static_cast<int>(read.number));
      triggers->AddString(number);
    }
  }
  CDialog::OnInitDialog();
  if (CWnd* number = GetDlgItem(Id(kMacroNumber))) number->EnableWindow(m_numberLocked ? FALSE : TRUE);
  if (CWnd* type = GetDlgItem(Id(kMacroType))) type->EnableWindow(m_typeLocked ? FALSE : TRUE);
  EnableReissueDelay();
  return TRUE;
}

void CTiwayMacroDialog::EnableReissueDelay() {
  if (CWnd* delay = GetDlgItem(Id(kMacroReissueDelay))) {
    delay->EnableWindow(IsDlgButtonChecked(Id(kMacroRepetitiveBox)) == BST_CHECKED ? TRUE : FALSE);
  }
}

void CTiwayMacroDialog::DoDataExchange(CDataExchange* dx) {
  TiwayMacro& m = m_macro;
  Number(dx, kMacroNumber, m.number, 1, kHighestMacroNumber);
  Number(dx, kMacroSecondary, m.secondary, 1, 254);
  Number(dx, kMacroStart, m.start, 0, 0xFFFF);
  Flag(dx, kMacroExceptionFirst, m.flags, kMacroExceptionOnFirstResponse);
  Flag(dx, kMacroFreeze, m.flags, kMacroFreezeOnException);
  if (m_link) {
    Choice(dx, kMacroTrigger, m_triggers, m.trigger);
    return;
  }
  Choice(dx, kMacroType, m_types, m.addressType);
  Number(dx, kMacroEnd, m.end, 0, 0xFFFF);
  Number(dx, kMacroSourceId, m.sourceId, 1, 254);
  Number(dx, kMacroReissueDelay, m.reissueDelay, 0, 30000);
  Flag(dx, kMacroRepetitiveBox, m.flags, kMacroRepetitive);
  Flag(dx, kMacroAutoEnableBox, m.flags, kMacroAutoEnable);
}

void CTiwayMacroDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  TiwayMacroLists edited = m_lists;
  const MacroVerdict verdict =
      m_link ? ConfirmLinkMacro(edited, m_original, m_macro) : ConfirmReadMacro(edited, m_original, m_macro);
  if (!verdict.accepted) {
    if (verdict.message != 0) ShowVerdict(verdict);
    return;
  }
  m_lists = std::move(edited);
  CDialog::OnOK();
}

}  // namespace nx::ti505::tiway_pages
