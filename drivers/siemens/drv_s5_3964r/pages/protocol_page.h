// The device page "Protocol Options" (the wizard's "New Device - Protocol Options"): the block
// check (3964R), the CPU number (1 to 4) and the handshaking flag byte (0 to 255) and bit (0 to
// 3) in the request header, each number editable only while its check box is set, and the byte
// order. The numbers are checked whether their boxes are set or not (5001 to 5003).
#pragma once

#include "drivers/siemens/drv_s5_3964r/pages/s5_device_page.h"

namespace nx::s5_3964r::pages {

inline constexpr UINT kCpuNumberCheck = 1002;
inline constexpr UINT kCpuNumberEdit = 1003;
inline constexpr UINT kHandshakeCheck = 1004;
inline constexpr UINT kHandshakeByteEdit = 1005;
inline constexpr UINT kHandshakeBitEdit = 1006;
inline constexpr UINT kBccCheck = 1009;
inline constexpr UINT kReverseCheck = 1010;

class CProtocolOptionsPage final : public CS5DevicePage {
 public:
  explicit CProtocolOptionsPage(CDriverPageEntry* entry);

  BOOL OnInitDialog() override;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  void ReloadSettings() override;
  void StoreSettings() override;
  void ApplyControlRules() override;

 private:
  void OnBoxClicked();

  S5DeviceSettings m_shown;
};

}  // namespace nx::s5_3964r::pages
