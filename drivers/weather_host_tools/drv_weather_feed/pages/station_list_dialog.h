// The Station ID Wizard: the stations near a ZIP code, fetched on the dialog's worker, one to
// pick. While a retrieval runs the list shows one placeholder row, which takes one of the 50
// places, and Refresh, OK and Cancel are disabled; rows are supplied to the list on demand.
#pragma once

#include <optional>
#include <vector>

#include "drivers/weather_host_tools/drv_weather_feed/pages/station_lookup.h"
#include "platform/ui/dialog.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/wait_cursor.h"

class CChannel;
class CDevice;
struct NMHDR;

namespace nx::weather::pages {

struct StationChoice {
  CString id;
  CString name;
  CString location;
  CString type;
  float distance = -1;  // -1: none
};

class CStationListDialog final : public CDialog {
 public:
  CStationListDialog(CChannel* channel, CDevice* device, CWeatherDeviceSettings& record, const CString& zipCode,
                     CWnd* parent);

  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnTimer(UINT_PTR id) override;

  // What OK took: the selected row, or nothing (distance 0) when none was.
  const StationChoice& Chosen() const { return m_chosen; }
  // The rows the list shows.
  int RowCount() const { return static_cast<int>(m_rows.size()); }

 private:
  void Refresh();
  void Fill(const LookupOutcome& outcome);
  void OnDisplayInfo(NMHDR* header);
  void EnableButtons(bool enabled);
  int SelectedRow() const;

  CStationLookup m_lookup;
  const CString m_zipCode;
  CListCtrl m_list;
  std::vector<StationChoice> m_rows;  // on the user-interface thread only
  bool m_busy = false;
  std::optional<CWaitCursor> m_wait;  // while a retrieval runs
  StationChoice m_chosen;
};

}  // namespace nx::weather::pages
