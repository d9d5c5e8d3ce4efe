// The device page "String Options" (the wizard's "New Device - String Options"): strings
// passed to clients at their full length, and the character (two hexadecimal digits) that
// replaces their zero bytes, editable only while full length is chosen.
#pragma once

#include "drivers/siemens/drv_s5_3964r/pages/s5_device_page.h"

namespace nx::s5_3964r::pages {

inline constexpr UINT kFullLengthCheck = 1012;
inline constexpr UINT kReplacementEdit = 1014;

class CStringOptionsPage final : public CS5DevicePage {
 public:
  explicit CStringOptionsPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ReloadSettings() override;
  void StoreSettings() override;
  void ApplyControlRules() override;

 private:
  void OnFullLengthClicked();

  bool m_fullLength = false;
  std::uint8_t m_replacement = 0x20;
};

}  // namespace nx::s5_3964r::pages
