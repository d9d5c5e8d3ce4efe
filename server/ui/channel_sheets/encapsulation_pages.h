// The Ethernet encapsulation pages of a serial channel: the encapsulation page (the device's
// IP address, port, protocol and connect time-out) and the unsolicited encapsulation page
// (the mode, and the port and protocol on which the channel listens).
#pragma once

#include "common/contract/enums.h"
#include "platform/mfc/cstring.h"
#include "server/ui/channel_sheets/channel_page.h"

namespace nx::ui::channels {

// The name of an Ethernet protocol, as the protocol lists show it.
const WCHAR* ProtocolName(ETHERNET_PROTOCOL protocol);

class CEncapsulationPage : public CChannelPropertyPage {
 public:
  explicit CEncapsulationPage(CChannelPropertySheet& sheet);
  void OnOK() override;
  BOOL OnSetActive() override;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  LRESULT NextPage() override;
  LRESULT BackPage() override;

 private:
  CString m_adapter;
  CString m_ip;
  int m_port = 0;
  int m_protocol = 0;
  int m_timeout = 1;
  bool m_validates = false;
};

class CUnsolicitedPage : public CChannelPropertyPage {
 public:
  explicit CUnsolicitedPage(CChannelPropertySheet& sheet);
  void OnOK() override;
  BOOL OnSetActive() override;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  LRESULT NextPage() override;
  LRESULT BackPage() override;

 private:
  void ShowModeControls();

  int m_mode = 1;
  int m_port = 0;
  int m_protocol = 0;
};

}  // namespace nx::ui::channels
