#include "drivers/kit/pages/ipv4_field.h"

#include "drivers/kit/text/device_id.h"
#include "platform/ui/control_messages.h"

namespace nx::kit::pages {

void DDX_Ipv4Text(CDataExchange* dx, int id, std::u16string& dotted) {
  HWND control = dx->PrepareCtrl(id);
  if (dx->m_bSaveAndValidate) {
    DWORD address = 0;
    const LRESULT filled = SendMessageW(control, IPM_GETADDRESS, 0, reinterpret_cast<LPARAM>(&address));
    dotted = filled == 0 ? std::u16string() : FormatIpv4(address);
    return;
  }
  TextCursor cursor(dotted);
  const std::optional<std::uint32_t> address = ReadIpv4(cursor);
  if (address && cursor.AtEnd()) {
    SendMessageW(control, IPM_SETADDRESS, 0, static_cast<LPARAM>(*address));
  } else {
    SendMessageW(control, IPM_CLEARADDRESS, 0, 0);
  }
}

}  // namespace nx::kit::pages
