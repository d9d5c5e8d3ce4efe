// The serial pages: the serial page (port, line settings, flow control, modem and Ethernet
// encapsulation, with the rules that switch them on and off) and the manual RTS timing page.
#pragma once

#include "common/contract/com_params.h"
#include "server/ui/channel_sheets/channel_page.h"
#include "server/ui/channel_sheets/channel_sheet_ids.h"

namespace nx::ui::channels {

// Flow control entries; 5 is manual RTS.
inline constexpr int kFlowRtsManual = 5;
// The texts of the flow control entries, in their order.
inline constexpr UINT kFlowTexts[] = {kTextNone,       kTextFlowDtr,       kTextFlowRts,
                                      kTextFlowRtsDtr, kTextFlowRtsAlways, kTextFlowRtsManual};
// Ports 101 and 102 are the two Ethernet encapsulation modes.
inline constexpr LONG kEncapsulationPort = 101;
inline constexpr LONG kUnsolicitedPort = 102;

class CSerialPage : public CChannelPropertyPage {
 public:
  explicit CSerialPage(CChannelPropertySheet& sheet);
  void OnOK() override;
  BOOL OnSetActive() override;
  // What the controls say now.
  int FlowControl() const { return m_flow; }
  bool ModemChecked() const { return m_modem; }
  bool EncapsulationChecked() const { return m_encapsulation; }

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  LRESULT NextPage() override;
  LRESULT BackPage() override;

 private:
  void ReadChannel();
  bool OffersEncapsulation() const;
  bool ModemPossible() const;
  void FillFlowList();
  void ApplyEnablingRules();
  void OnModemClicked();
  void OnEncapsulationClicked();
  void OnFlowChosen();

  _tagCOMPARAMS m_params{};
  int m_portIndex = 0;
  int m_flow = 0;
  bool m_modem = false;
  bool m_encapsulation = false;
  bool m_option = false;
  CString m_manualRtsText;
};

class CRtsPage : public CChannelPropertyPage {
 public:
  explicit CRtsPage(CChannelPropertySheet& sheet);
  void OnOK() override;
  BOOL OnSetActive() override;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  LRESULT NextPage() override;
  LRESULT BackPage() override;

 private:
  UINT m_raise = 0;
  UINT m_drop = 0;
  UINT m_wait = 0;
};

}  // namespace nx::ui::channels
