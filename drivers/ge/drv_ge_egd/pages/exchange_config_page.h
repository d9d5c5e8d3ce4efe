// Exchange Configuration: a tab of the device's consumer exchanges and one of its producer
// exchanges, each with the exchange list above and the ranges of the selected exchange below.
//
// Add Exchange proposes as ID the smallest number from the list's size on that no exchange of
// the list uses and appends what the exchange dialog gives (refused with a message once the
// list holds 16383); Del Exchange deletes the selected one without asking; a double click
// edits it. Add Range appends a range to the selected exchange, Insert Range puts one before
// the selected range, Del Range deletes it, a double click edits it in place; an image that
// would pass 1400 bytes (or too many ranges) is refused with the operation's message and the
// exchange stays as it was.
#pragma once

#include "drivers/ge/drv_ge_egd/pages/device_page.h"

namespace nx::ge::egd::pages {

class CExchangeConfigPage final : public CEgdDevicePage {
 public:
  explicit CExchangeConfigPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;

 protected:
  void ReloadSettings() override;
  void StoreSettings() override;
  void ApplyControlRules() override;

 private:
  enum Tab : int { kConsumers = 0, kProducers = 1 };

  std::size_t Count(int tab) const;
  CEgdExchange* ExchangeAt(int tab, int row);
  CEgdExchange* SelectedExchange(int tab);
  CString ExchangeCell(int tab, std::size_t row, int column) const;
  CString RangeCell(int tab, std::size_t row, int column);
  void ShowTab();
  void Refresh(int exchange, int range);

  void AddExchange();
  void EditExchange();
  void DeleteExchange();
  // A range from the dialog appended to the selected exchange, or put before its selected range.
  void AddRange(bool beforeSelected);
  void EditRange();
  void DeleteRange();
  void Changed(int exchange, int range);

  Consumers m_consumers;
  Producers m_producers;
  int m_tab = kConsumers;
};

}  // namespace nx::ge::egd::pages
