// The coupler's slot list: the 64 slots ("Slot", "Module") and the catalogue ("Available
// Modules"); "&Add" puts the chosen catalogue module into the selected slot (the focused one
// when several are selected), completed by its dialog where it has one, and selects the next
// slot; "&Remove" empties the selected slots. A changed list asks for the device's tags to be
// generated when it is stored.
#pragma once

#include <vector>

#include "drivers/modbus/drv_wago_tcp/pages/device_page.h"

namespace nx::wago::pages {

class CSlotsPage : public CWagoDevicePage {
 public:
  explicit CSlotsPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void CopyFields(WagoSettings& stored) const override;

 private:
  void OnAdd();
  void OnRemove();
  // Shows the slots' modules again with `slot` alone selected and focused.
  void ShowSlots(int slot);
  std::vector<int> SelectedSlots() const;
  int TargetSlot() const;
};

}  // namespace nx::wago::pages
