// The channel's MPI bus page, in the new-channel wizard and the channel's property sheet: the
// PC's local station address (0-126), whether it is the only master on the bus, and the highest
// station address (15, 31, 63, 126). A local address that a device of the channel has as its
// station address is refused; while the channel is in use the values keep.
#pragma once

#include "drivers/siemens/drv_s7_mpi/channel_prop.h"
#include "drivers/vallib_3/pages/driver_property_page.h"

namespace nx::s7mpi::pages {

class CBusPage final : public CDriverPropertyPage {
 public:
  explicit CBusPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  // Refuses a local address out of range or taken by a device; in the property sheet of a
  // channel in use, the change is refused and the stored values shown again.
  BOOL OnKillActive() override;
  BOOL OnApply() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  bool InUse() const { return m_prop.IsInUse(); }
  void ShowStored();
  // Tells the user (2506) when a device of the channel has the local address.
  bool AddressTaken() const;
  void Store();

  CMpiChannelProp& m_prop;
  int m_localStation = 1;
  bool m_onlyMaster = true;
  int m_highestIndex = 0;
};

// Makes the channel's page for index 0 (it stores itself in the entry); none for other indexes.
void AssignChannelPage(CDriverPageEntry* entry);

}  // namespace nx::s7mpi::pages
