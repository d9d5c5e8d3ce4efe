// CDevicePropertySheet: the modal sheet that edits one device of a channel:
//   edit mode  a device of the channel's table, with Apply; every Apply is one undo step of
//              the project and tells the main window that the device changed;
//   new mode   a prepared device about to join the table, without Apply: OK visits and
//              checks every page, writes them into the device and closes; the caller then
//              adds the device.
// The pages follow the channel's driver: the identification page for the model's kind of ID,
// the settings pages the driver's flags offer, and the driver's own device pages. Apply
// writes them in a fixed order; a driver page that fails leaves the device as it was before
// the Apply and the sheet open.
#pragma once

#include "server/ui/device_sheets/driver_property_sheet.h"
#include "server/ui/device_sheets/identification_pages.h"
#include "server/ui/device_sheets/settings_pages.h"

namespace nx::project::editing {
class CProjectEditor;
}

namespace nx::ui::devices {

using nx::project::editing::CProjectEditor;

class CDevicePropertySheet : public CDriverPropertySheet {
 public:
  // `editor` keeps the undo records of edit mode.
  CDevicePropertySheet(CDeviceTable* table, CDevice* device, bool newDevice, CWnd* parent, CProjectEditor* editor);
  ~CDevicePropertySheet() override;

  CString GetModelName() override;

 private:
  void AddPages();
  void OnApplyNow();
  void OnOkButton();
  void WriteServerPages();
  // The driver's pages in index order; throws when one fails.
  void WriteDriverPages();
  void EnableApply(bool enable);

  CProjectEditor* m_editor;
  bool m_newDevice;
  bool m_numericId = false;

  CDeviceGeneralPage m_generalPage{*this};
  CDeviceIdPage m_idPage{*this};
  CEncapsulationPage m_encapsulationPage{*this, false};
  CTimingPage m_timingPage{*this, false};
  CAutoDemotionPage m_autoDemotionPage{*this, false};
  CTagDatabasePage m_databasePage{*this, false};
};

}  // namespace nx::ui::devices
