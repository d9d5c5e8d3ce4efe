// The network adapter page: the adapter through which a channel on Ethernet talks, chosen
// from the computer's adapters with the default adapter first.
#pragma once

#include "platform/mfc/cstring.h"
#include "server/ui/channel_sheets/channel_page.h"

class CComboBox;

namespace nx::ui::channels {

// Fills the adapter list (the default adapter first) and returns the entry of the channel's
// adapter, or the default one.
CString FillAdapterList(CComboBox& list, CChannel& channel);
// Hands the channel the adapter of that name with its address.
void StoreAdapter(CChannel& channel, const CString& adapter);

class CNetworkAdapterPage : public CChannelPropertyPage {
 public:
  explicit CNetworkAdapterPage(CChannelPropertySheet& sheet);
  void OnOK() override;
  BOOL OnSetActive() override;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  LRESULT NextPage() override;
  LRESULT BackPage() override;

 private:
  CString m_adapter;
};

}  // namespace nx::ui::channels
