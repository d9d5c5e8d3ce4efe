// CNewDeviceWizard: the wizard that makes a new device on a channel. It makes a working
// device of the channel's driver with the first model's defaults, walks the user through the
// pages that the driver and the chosen model call for, shows a summary and at Finish puts
// the device into the channel's device table.
//
// Every page is in the sheet; those that do not apply are never shown: Next and Back go to
// the next or last page that applies, in this order: name, model (drivers with several
// models), the numeric or string ID page (models with a choice of ID), encapsulation,
// timing, auto-demotion and tag database (as the driver's flags offer them), the driver's
// own pages, the summary.
#pragma once

#include <vector>

#include "server/ui/device_sheets/driver_property_sheet.h"
#include "server/ui/device_sheets/settings_pages.h"
#include "server/ui/device_sheets/wizard_pages.h"

namespace nx::ui::devices {

class CNewDeviceWizard : public CDriverPropertySheet {
 public:
  // Throws when the driver cannot make the device.
  CNewDeviceWizard(CDeviceTable* table, CWnd* parent);
  // Deletes the working device unless Finish put it into the table.
  ~CNewDeviceWizard() override;

  // The first model of a driver with one model, else the model page's choice.
  CString GetModelName() override;
  LRESULT PageAfter(UINT from) override;
  LRESULT PageBefore(UINT from) override;

 protected:
  // A driver page's step stays among the driver's pages (driver_page_route.h).
  int WizardTarget(int from, int direction, LRESULT templateId) const override;

 private:
  void MakeDevice();
  void AddPages();
  // The templates of the server pages that apply now, in order, up to the driver's pages.
  std::vector<UINT> ServerPages();
  UINT FirstDriverPage() const;
  UINT LastDriverPage() const;

  CNewDeviceNamePage m_namePage{*this};
  CNewDeviceModelPage m_modelPage{*this};
  CNewDeviceIdPage m_idPage{*this};
  CNewDeviceStringIdPage m_stringIdPage{*this};
  CEncapsulationPage m_encapsulationPage{*this, true};
  CTimingPage m_timingPage{*this, true};
  CAutoDemotionPage m_autoDemotionPage{*this, true};
  CTagDatabasePage m_databasePage{*this, true};
  CNewDeviceSummaryPage m_summaryPage{*this};
  CNewDeviceBackPage m_backPage{*this};
};

}  // namespace nx::ui::devices
