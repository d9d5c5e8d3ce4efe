#include "drivers/omron_toyopuc_toshiba/om_fins_ser/pages/request_size_page.h"

#include <array>

#include "common/contract/driver_page_entry.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_ser/pages/page_ids.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::omron::fins_ser::pages {
namespace {

constexpr std::array<std::uint16_t, 5> kRequestSizes{32, 64, 128, 256, 512};

int RequestSizeIndex(std::uint16_t size) {
  for (std::size_t i = 0; i < kRequestSizes.size(); ++i) {
    if (kRequestSizes[i] == size) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

CRequestSizePage::CRequestSizePage(CDriverPageEntry* entry)
    : CSettingsObjectPage(entry, kRequestSizeWizard, kRequestSizeProperty, kDeviceHelp) {
  TrackChanges({}, {}, {kRequestSize});
}

BOOL CRequestSizePage::OnInitDialog() {
  if (auto* list = GetDlgItemAs<CComboBox>(kRequestSize)) {
    for (const std::uint16_t size : kRequestSizes) {
      CString text;
      text.Format(u"%d", static_cast<int>(size));
      list->AddString(text);
    }
  }
  return CSettingsObjectPage::OnInitDialog();
}

// A size the list does not hold shows no choice and stays as it is.
void CRequestSizePage::DoDataExchange(CDataExchange* dx) {
  int size = RequestSizeIndex(shown_.requestSize);
  DDX_CBIndex(dx, static_cast<int>(kRequestSize), size);
  if (dx->m_bSaveAndValidate && size >= 0 && size < static_cast<int>(kRequestSizes.size())) {
    shown_.requestSize = kRequestSizes[static_cast<std::size_t>(size)];
  }
}

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->index != 0 || dynamic_cast<CFinsSerDeviceProp*>(entry->customProp) == nullptr) {
    return 0;
  }
  new CRequestSizePage(entry);  // the page stores itself in the entry
  return 1;
}

}  // namespace nx::omron::fins_ser::pages
