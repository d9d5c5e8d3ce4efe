// The channel's Master ID page, in the new-channel wizard and the channel's property sheet:
// the station address the driver takes on the PPI network, 0-126. A Master ID that a device
// of the channel has as its ID is refused; while the channel is in use the value keeps.
#pragma once

#include "drivers/siemens/drv_s7_ppi/channel_prop.h"
#include "drivers/vallib_3/pages/driver_property_page.h"

namespace nx::s7ppi::pages {

class CMasterIdPage final : public CDriverPropertyPage {
 public:
  explicit CMasterIdPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  // Refuses an ID out of range or taken by a device; in the property sheet of a channel in
  // use, a changed ID is refused and shown again.
  BOOL OnKillActive() override;
  BOOL OnApply() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  bool InUse() const { return m_prop.IsInUse(); }
  void ShowStored();
  // Tells the user (4506) when a device of the channel has the ID.
  bool IdTaken() const;
  void Store();

  CPpiChannelProp& m_prop;
  int m_masterId = 0;
};

// Makes the channel's page for index 0 (it stores itself in the entry); none for other indexes.
void AssignChannelPage(CDriverPageEntry* entry);

}  // namespace nx::s7ppi::pages
