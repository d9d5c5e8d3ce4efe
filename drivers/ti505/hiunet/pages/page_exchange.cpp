#include "drivers/ti505/hiunet/pages/page_exchange.h"

#include "drivers/kit/pages/page_controls.h"
#include "drivers/ti505/hiunet/channel_config.h"
#include "drivers/ti505/hiunet/strings.h"

namespace nx::ti505::tiway_pages {

namespace strings = tiway_strings;
using kit::pages::FillList;
using kit::pages::LimitEdit;

void FillChannelControls(CWnd& page) {
  FillList(page, kAdapterType, strings::kAdapterTypes, 2);
  if (auto* host = page.GetDlgItemAs<CComboBox>(Id(kHostConfiguration))) {
    host->ResetContent();
    for (const UINT text : {strings::kHostMhiu, strings::kHostHiu, strings::kHostMhiuEha, strings::kHostHiuEha}) {
      CString loaded;
      loaded.LoadString(text);
      host->AddString(loaded);
    }
  }
  FillList(page, kMacroStorage, strings::kMacroStorages, 4);
  FillList(page, kModemOperation, strings::kModemOperations, 2);
  FillList(page, kDuplexing, strings::kDuplexings, 2);
  FillList(page, kEncoding, strings::kEncodings, 2);
  FillList(page, kBaudRate, strings::kBaudRates, static_cast<int>(kBaudRateCount));
  if (auto* buffers = page.GetDlgItemAs<CComboBox>(Id(kHiuBuffers))) {
    buffers->ResetContent();
    CString text;
    text.LoadString(strings::kMacroStorages);  // "Default"
    buffers->AddString(text);
    for (int i = 1; i <= 15; ++i) {
      text.Format(u"%d", i);
      buffers->AddString(text);
    }
  }
  if (auto* retries = page.GetDlgItemAs<CComboBox>(Id(kChannelRetries))) {
    retries->ResetContent();
    for (int i = 0; i <= 16; ++i) {
      CString text;
      text.Format(u"%d", i);
      retries->AddString(text);
    }
  }
  for (const UINT address : {kMaximumSecondaryAddress, kNetworkAddress}) LimitEdit(page, address, 3);
  for (const UINT delay : {kPollDelay, kPollPeriod, kCtsWait, kTransmitDelay, kRtsCtsDelay, kSecondaryTurnAround}) {
    LimitEdit(page, delay, 4);
  }
  LimitEdit(page, kMaximumPollTime, 5);
}

}  // namespace nx::ti505::tiway_pages
