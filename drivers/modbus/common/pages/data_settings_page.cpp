#include "drivers/modbus/common/pages/data_settings_page.h"

#include "drivers/vallib_3/services.h"
#include "platform/text/format.h"
#include "platform/ui/window.h"

namespace nx::modbus_pages {

void ShowModiconCaption(CWnd& page, const DataSettingsIds& ids, bool zeroBasedBits) {
  CString format;
  format.LoadString(FwGetResourceHandle(), ids.modiconCaption);
  page.SetDlgItemText(static_cast<int>(ids.modiconBits), nx::text::Format(format, zeroBasedBits ? 0 : 1).c_str());
}

}  // namespace nx::modbus_pages
