// The weather device's Subscriptions page: the seven services with a check box each (checked:
// subscribed) and, for the highlighted one, its poll rate and options. It edits a working copy
// and writes it back on OK; turning a service on or off, or finishing the new-device wizard,
// asks the driver to regenerate the device's tags. The test seconds of each poll rate come from
// the driver's registry values ("TestLiveObservationsPollRateSec" and its sisters) as the page
// is applied.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "drivers/protocols/weather_feed/feed_request.h"
#include "drivers/vallib_3/pages/driver_property_page.h"
#include "platform/ui/controls.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/numeric_edit.h"

class CDriverPageEntry;

namespace nx::weather {
class CWeatherDeviceSettings;
}

namespace nx::weather::pages {

class CSubscriptionsPage final : public CDriverPropertyPage {
 public:
  explicit CSubscriptionsPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;
  BOOL OnSetActive() override;
  BOOL OnApply() override;
  LRESULT OnWizardBack() override;
  LRESULT OnWizardNext() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;

 private:
  struct Subscription {
    bool enabled = false;
    int hours = 0;
    int minutes = 0;
  };

  void OnRowChanged(int row);
  void ShowServicePanel();
  void StorePanel();
  void TakeChecks();
  void ShowOptions(UINT labelId, UINT listId, const WCHAR* label, std::span<const int> values,
                   const WCHAR* (*nameOf)(std::int32_t), int current);
  int OptionOf(UINT listId, int fallback);
  void Store();

  CWeatherDeviceSettings& m_settings;
  CListCtrl m_list;
  CNumericEdit m_hours{CNumericEdit::kUnsigned};
  CNumericEdit m_minutes{CNumericEdit::kUnsigned};
  int m_current = -1;
  bool m_showing = false;  // the panel is being shown: the list's notices are the page's own
  std::array<Subscription, kFeedCount> m_subscriptions{};
  int m_stationChoice = 0;
  int m_liveObUnits = 0;
  int m_forecastUnits = 0;
  int m_forecastType = 1;
};

}  // namespace nx::weather::pages
