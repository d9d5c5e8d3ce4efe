// The network adapter page: the adapter through which a channel on Ethernet talks, chosen
// from the computer's adapters with the default adapter first.
#pragma once

#include "platform/mfc/cstring.h"
#include "server/ui/channel_sheets/channel_page.h"

namespace nx::ui::channels {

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
