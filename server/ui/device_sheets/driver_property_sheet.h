// CDriverPropertySheet: what the device property sheet and the new-device wizard share: the
// device table the device belongs to or will join (its owner is the channel), the device,
// the channel's driver, and the driver's own device pages, which the driver makes through
// page entries that the sheet owns. The pages reach all of it through the sheet.
#pragma once

#include <memory>
#include <vector>

#include "common/contract/driver_page_entry.h"
#include "platform/mfc/cstring.h"
#include "platform/ui/property_sheet.h"

class CChannel;
class CDevice;
class CDeviceTable;
class CDriver;
class CModelInfo;

namespace nx::ui::devices {

class CDriverPropertySheet : public CPropertySheet {
 public:
  CDriverPropertySheet(CDeviceTable* table, LPCWSTR caption, CWnd* parent);
  ~CDriverPropertySheet() override;

  CDeviceTable* GetDeviceTable() const { return m_table; }
  CChannel* GetChannel() const { return m_channel; }
  CDevice* GetDevice() const { return m_device; }
  CDriver* GetDriver() const;
  // The driver's flags word; 0 without a driver.
  DWORD DriverFlags() const;
  bool HasDriverFlag(DWORD flag) const { return (DriverFlags() & flag) != 0; }
  // The model the pages work with now.
  virtual CString GetModelName() = 0;
  // Its record (the driver's first when no name matches); null without models.
  CModelInfo* GetModel();
  // Whether the channel runs on an Ethernet encapsulation port (101 or 102).
  bool UsesEncapsulationPort() const;
  // Whether the encapsulation page applies: the driver offers encapsulation, and unless it
  // is an unsolicited listener, whatever the channel's port.
  bool OffersEncapsulation() const;

  // In the wizard, the template of the page to show after or before the page with that
  // template (0: the neighbour in the sheet); the property sheet has no such order.
  virtual LRESULT PageAfter(UINT from);
  virtual LRESULT PageBefore(UINT from);

 protected:
  void SetDevice(CDevice* device) { m_device = device; }
  // Asks the driver for each of its device pages (flag bit 3) and adds those it makes. In a
  // wizard the pages leave the driver's sequence through the two templates given.
  void AddDriverPages(bool wizard, UINT previousTemplate, UINT nextTemplate);
  // The entries whose page the driver made, in index order.
  std::vector<CDriverPageEntry*> DriverPages() const;
  // Drops the entries and with them the driver's pages.
  void ReleaseDriverPages() { m_entries.clear(); }

 private:
  CDeviceTable* m_table;
  CChannel* m_channel;
  CDevice* m_device = nullptr;
  std::vector<std::unique_ptr<CDriverPageEntry>> m_entries;
};

}  // namespace nx::ui::devices
