// The weather channel's page: its WeatherBug Service ID, in the channel's properties
// ("Settings") and the new-channel wizard ("New Channel - Settings"). An empty ID only warns:
// the page is still accepted, and Back in the wizard does not warn at all.
#pragma once

#include "drivers/vallib_3/pages/driver_property_page.h"
#include "drivers/weather_host_tools/drv_weather_feed/pages/page_support.h"

class CDriverPageEntry;

namespace nx::weather {
class CWeatherChannelProp;
}

namespace nx::weather::pages {

// Makes the entry's page (index 0); false for any other index.
bool AssignChannelPage(CDriverPageEntry* entry);

class CServiceIdPage final : public CDriverPropertyPage {
 public:
  explicit CServiceIdPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnApply() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void Store();

  CWeatherChannelProp& m_prop;
  CServiceIdEdit m_edit;
  CString m_serviceId;
  bool m_validate = true;
};

}  // namespace nx::weather::pages
