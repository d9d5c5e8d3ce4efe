// The new-channel wizard's pages of the card driver: one page per card setting, shown in an
// order that depends on the chosen card, each storing its value in the channel's card
// settings; the last pages ask whether channels on the same card take the new settings.
#pragma once

#include "drivers/ab_pccc/cardnet/channel_prop.h"
#include "drivers/vallib_3/pages/driver_property_page.h"
#include "platform/ui/numeric_edit.h"

namespace nx::cardnet::pages {

class CCardWizardPage final : public CDriverPropertyPage {
 public:
  // `index` 0-9: type, network, station, baud, memory, I/O port, interrupt, PCI instance,
  // PKTX channel, end.
  CCardWizardPage(CDriverPageEntry* entry, int index);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnKillActive() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  // The station page: the station within the network's range.
  void DoDataExchange(CDataExchange* dx) override;

 private:
  int CardType() const { return m_prop.GetCardType(); }
  // Builds the page's list (or edit) for the card chosen now.
  void Build();
  // Stores the page's value; false when the station's checks keep the page.
  bool Store();
  // The matching-channel step: false when the user keeps the wizard on this page.
  bool MatchingChannelsAgree();

  CCardChannelProp& m_prop;
  const int m_index;
  CNumericEdit m_station;
  bool m_built = false;
  UINT m_stationValue = 0;
};

// Makes the wizard page of the entry's index (it stores itself in the entry); false for none.
bool AssignChannelWizardPage(CDriverPageEntry* entry);

}  // namespace nx::cardnet::pages
