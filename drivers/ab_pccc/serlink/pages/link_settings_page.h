// The channel's Link Settings page, in the new-channel wizard and the channel's property sheet:
// the channel's own station number, the link protocol, the half-duplex slave poll delay and the
// full-duplex station filter. The protocol and the delay keep their values while the channel is
// in use; a station number that a device of the channel has as its ID is refused.
#pragma once

#include "drivers/ab_pccc/serlink/channel_prop.h"
#include "drivers/vallib_3/pages/driver_property_page.h"

namespace nx::serlink::pages {

class CLinkSettingsPage final : public CDriverPropertyPage {
 public:
  explicit CLinkSettingsPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  // Refuses a station number out of range or taken by a device; in the property sheet of a
  // channel in use, a changed protocol or delay is refused and shown again.
  BOOL OnKillActive() override;
  BOOL OnApply() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  bool InUse() const { return m_prop.IsInUse(); }
  Df1Protocol ChosenProtocol() const;
  // The protocol and the delay from the record into the page.
  void LoadLocked();
  // The delay controls for the half-duplex masters, the station filter for full duplex, and
  // neither protocol nor delay while the channel is in use.
  void EnableByProtocol();
  void OnProtocolChosen();
  // Tells the user (4516) when a device of the channel has the station number as its ID.
  bool StationTaken() const;
  void Store();

  CDf1ChannelProp& m_prop;
  int m_station = 0;
  int m_protocolIndex = 0;
  int m_pollDelayMs = 0;
  bool m_onlyAcceptOwnStation = false;
};

// Makes the channel's page for index 0 (it stores itself in the entry); none for other indexes.
void AssignChannelPage(CDriverPageEntry* entry);

}  // namespace nx::serlink::pages
