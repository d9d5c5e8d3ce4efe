/*
 * Offers the network adapters in a list and stores the chosen one, by name and address, in the
 * channel. FillAdapterList and StoreAdapter do the work on a list and a channel passed to them,
 * and the page only keeps the chosen name in m_adapter between the two.
 */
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

// The default adapter is added by hand and skipped among the reported names, so it appears once.
// If the names cannot be had, the list holds the default alone. An adapter that the channel names
// but the list lacks yields the default, so the result is an entry that can be selected.
CString FillAdapterList(CComboBox& list, CChannel& channel) {
  const CString defaultAdapter = LoadText(model::kTextDefaultAdapter);
  list.AddString(defaultAdapter);
  const std::optional<std::vector<CString>> names = model::Records().GetNetworkAdapterNames();
  for (const CString& name : names.value_or(std::vector<CString>{})) {
    if (name != defaultAdapter) list.AddString(name);
  }
  CString adapter = channel.GetNetworkAdapterInfo(nullptr);
  return list.FindStringExact(-1, adapter) >= 0 ? adapter : defaultAdapter;
}

void StoreAdapter(CChannel& channel, const CString& adapter) {
  CString name = adapter;
  // The address is looked up first so that the channel receives name and address in one call.
  const DWORD address = model::Records().FindNetworkAdapter(name);
  channel.SetNetworkAdapterInfo(name, address);
}

CNetworkAdapterPage::CNetworkAdapterPage(CChannelPropertySheet& sheet)
    : CChannelPropertyPage(sheet, kNetworkAdapterWizard, kNetworkAdapterProperty) {}

BOOL CNetworkAdapterPage::OnInitDialog() {
  if (auto* list = GetDlgItemAs<CComboBox>(kAdapterList)) m_adapter = FillAdapterList(*list, *GetChannel());
  TrackChanges(CBN_SELCHANGE, {kAdapterList});
  return CChannelPropertyPage::OnInitDialog();
}

BOOL CNetworkAdapterPage::OnSetActive() {
  // Checked on each activation and not in OnInitDialog, which runs once, while the channel's use
  // of Ethernet can change between visits.
  if (CWnd* list = GetDlgItem(kAdapterList)) list->EnableWindow(GetChannel()->IsUsingEthernet() ? TRUE : FALSE);
  return CChannelPropertyPage::OnSetActive();
}

void CNetworkAdapterPage::DoDataExchange(CDataExchange* dx) { DDX_CBString(dx, kAdapterList, m_adapter); }

void CNetworkAdapterPage::OnOK() {
  // Without a window m_adapter was never filled, and storing it would replace the channel's
  // adapter with an empty name.
  if (m_hWnd != nullptr) StoreAdapter(*GetChannel(), m_adapter);
  CChannelPropertyPage::OnOK();
}

LRESULT CNetworkAdapterPage::NextPage() { return kWriteOptimizationWizard; }

LRESULT CNetworkAdapterPage::BackPage() { return AdapterBackPage(Sheet()); }

}  // namespace nx::ui::channels
