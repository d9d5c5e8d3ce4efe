// The channel's "Interface Card" page: every card setting at once, its lower half laid out for
// the chosen card, refused while the channel is in use, the station checked against the
// channel's devices and the other channels on the same card kept in line.
#pragma once

#include "drivers/ab_pccc/cardnet/channel_prop.h"
#include "drivers/vallib_3/pages/driver_property_page.h"
#include "platform/ui/numeric_edit.h"

namespace nx::cardnet::pages {

class CInterfaceCardPage final : public CDriverPropertyPage {
 public:
  explicit CInterfaceCardPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  BOOL OnApply() override;

 private:
  // The page's values as its controls hold them.
  struct Shown {
    CardChannelSettings settings;
    bool valid = false;
  };

  bool InUse() const;
  int SelectedType() const;
  int SelectedNetwork() const;
  // Lays the page out for `type` with the stored values selected.
  void BuildLayout(int type);
  void ShowNetworks(int type, int network);
  void SetStationMode(int network);
  void ShowBauds(int type, int network, int baud);
  void ShowPktxChannels(int type, int instance, int channel);
  void ShowStored();
  void OnTypeChanged();
  void OnNetworkChanged();
  void OnField1Changed();
  Shown Read();
  // The station's devices check; true when no device of the channel has the station's ID.
  bool StationFree(int station);
  void Apply(const Shown& shown);

  CCardChannelProp& m_prop;
  CNumericEdit m_station;
  int m_builtType = -1;
};

}  // namespace nx::cardnet::pages
