#include "server/ui/channel_sheets/network_adapter_page.h"

#include <optional>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/driver_info.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "server/model/driver_host/driver.h"
#include "server/model/records/record_services.h"
#include "server/model/records/record_texts.h"
#include "server/ui/channel_sheets/channel_property_sheet.h"
#include "server/ui/channel_sheets/channel_sheet_ids.h"
#include "server/ui/channel_sheets/identity_pages.h"

namespace nx::ui::channels {

CNetworkAdapterPage::CNetworkAdapterPage(CChannelPropertySheet& sheet)
    : CChannelPropertyPage(sheet, kNetworkAdapterWizard, kNetworkAdapterProperty) {}

BOOL CNetworkAdapterPage::OnInitDialog() {
  if (auto* list = GetDlgItemAs<CComboBox>(kAdapterList)) {
    const CString defaultAdapter = LoadText(model::kTextDefaultAdapter);
    list->AddString(defaultAdapter);
    const std::optional<std::vector<CString>> names = model::Records().GetNetworkAdapterNames();
    for (const CString& name : names.value_or(std::vector<CString>{})) {
      if (name != defaultAdapter) list->AddString(name);
    }
    m_adapter = GetChannel()->GetNetworkAdapterInfo(nullptr);
    if (list->FindStringExact(-1, m_adapter) < 0) m_adapter = defaultAdapter;
  }
  TrackChanges(CBN_SELCHANGE, {kAdapterList});
  return CChannelPropertyPage::OnInitDialog();
}

BOOL CNetworkAdapterPage::OnSetActive() {
  if (CWnd* list = GetDlgItem(kAdapterList)) list->EnableWindow(GetChannel()->IsUsingEthernet() ? TRUE : FALSE);
  return CChannelPropertyPage::OnSetActive();
}

void CNetworkAdapterPage::DoDataExchange(CDataExchange* dx) { DDX_CBString(dx, kAdapterList, m_adapter); }

void CNetworkAdapterPage::OnOK() {
  if (m_hWnd != nullptr) {
    CString name = m_adapter;
    const DWORD address = model::Records().FindNetworkAdapter(name);
    GetChannel()->SetNetworkAdapterInfo(name, address);
  }
  CChannelPropertyPage::OnOK();
}

LRESULT CNetworkAdapterPage::NextPage() { return kWriteOptimizationWizard; }

LRESULT CNetworkAdapterPage::BackPage() {
  CDriver* driver = Driver();
  if (driver == nullptr || driver->GetDriverInfo().dwInterfaceType != kInterfaceFrameworkPort) {
    return PageBeforeSettings(Sheet());
  }
  return (driver->GetFlags() & kDriverFlagUnsolicitedListener) != 0 ? kUnsolicitedWizard : kSerialWizard;
}

}  // namespace nx::ui::channels
