// Name Resolution: the device's alias table as a list ("No.", "Alias", "IP Address"). Add
// opens the alias dialog and appends the entry (refused with a message once the table holds
// 1024), Remove deletes the selected entry without asking, a double click edits it.
#pragma once

#include <vector>

#include "drivers/ge/drv_ge_egd/pages/device_page.h"

namespace nx::ge::egd::pages {

class CNameResolutionPage final : public CEgdDevicePage {
 public:
  explicit CNameResolutionPage(CDriverPageEntry* entry);
  BOOL OnInitDialog() override;

 protected:
  void ReloadSettings() override;
  void StoreSettings() override;
  void ApplyControlRules() override;

 private:
  void Add();
  void Edit();
  void Remove();
  void Changed(int select);

  std::vector<CEgdAlias> m_aliases;
};

}  // namespace nx::ge::egd::pages
