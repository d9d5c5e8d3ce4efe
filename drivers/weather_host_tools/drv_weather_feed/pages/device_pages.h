// The weather device's pages beside Subscriptions: Communication Settings (the service's
// port), ZIP Code (the new-device wizard only), Location (the ZIP code on the property sheet,
// the station, its look-up and the Station ID Wizard) and Database Creation (the property
// sheet only: a regeneration the driver carries out on its tick). The wizard goes through
// Communication Settings, ZIP Code, Station and Subscriptions; Back never refuses on ZIP code
// or station grounds.
#pragma once

#include <memory>
#include <optional>

#include "drivers/kit/pages/image_button.h"
#include "drivers/vallib_3/pages/driver_property_page.h"
#include "drivers/weather_host_tools/drv_weather_feed/pages/page_support.h"
#include "platform/ui/numeric_edit.h"
#include "platform/ui/wait_cursor.h"

class CDriverPageEntry;

namespace nx::weather {
class CWeatherDeviceSettings;
}

namespace nx::weather::pages {

class CStationLookup;

// Makes the entry's page: on the property sheet 0 Communication Settings, 1 Subscriptions,
// 2 Database Creation, 3 Location; in the wizard 0 Communication Settings, 1 Station,
// 2 Subscriptions, 3 ZIP Code. False for any other index.
bool AssignDevicePage(CDriverPageEntry* entry);

CWeatherDeviceSettings& SettingsOf(CDriverPageEntry& entry);

class CCommunicationPage final : public CDriverPropertyPage {
 public:
  explicit CCommunicationPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnApply() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void Store();

  CWeatherDeviceSettings& m_settings;
  CNumericEdit m_edit{CNumericEdit::kUnsigned};
  UINT m_port = 80;
};

class CZipCodePage final : public CDriverPropertyPage {
 public:
  explicit CZipCodePage(CDriverPageEntry* entry);

  BOOL OnSetActive() override;
  BOOL OnApply() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  CWeatherDeviceSettings& m_settings;
  CString m_zip;
  bool m_validate = true;
};

class CLocationPage final : public CDriverPropertyPage {
 public:
  explicit CLocationPage(CDriverPageEntry* entry);
  ~CLocationPage() override;

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnApply() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;
  void OnTimer(UINT_PTR id) override;

  // A new station ID typed: what a lookup found no longer belongs to it.
  void OnStationIdChanged();
  // Fetches the typed station's name, location and type.
  void OnLookUpStation();
  // Lets the user pick a station near the ZIP code.
  void OnStationWizard();

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void Store();
  void ShowStation();

  CWeatherDeviceSettings& m_settings;
  CStationIdEdit m_stationIdEdit;
  CImageButton m_wizardButton;
  CImageButton m_lookUpButton;
  CString m_zip;
  CString m_stationId;
  CString m_name;
  CString m_location;
  CString m_type;
  bool m_lookedUp = false;
  bool m_validate = true;
  std::unique_ptr<CStationLookup> m_lookup;  // made with the window, stopped with the page
  std::optional<CWaitCursor> m_wait;         // while a lookup runs
};

class CDatabaseCreationPage final : public CDriverPropertyPage {
 public:
  explicit CDatabaseCreationPage(CDriverPageEntry* entry);

  BOOL OnApply() override;
  void OnTimer(UINT_PTR id) override;
  void OnRegenerate();

 private:
  CWeatherDeviceSettings& m_settings;
  std::optional<CWaitCursor> m_wait;  // until the driver reports the generation done
};

}  // namespace nx::weather::pages
