/*
 * Edits a device's wait time, which can be changed only when its channel is in unsolicited mode.
 * ReloadSettings reads the value into m_waitTime, DoDataExchange moves it to and from the edit and
 * checks the range, and StoreSettings writes it back.
 */
#include "drivers/usercfg/txndrv/pages/wait_time_page.h"

#include "common/contract/channel.h"
#include "drivers/kit/pages/spin_range.h"
#include "drivers/usercfg/txndrv/channel_settings.h"
#include "drivers/usercfg/txndrv/pages/page_ids.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::txndrv::pages {
namespace {

constexpr UINT kMinWaitTime = 1000;
constexpr UINT kMaxWaitTime = 60000;
// Five digits fit 60000 but also 99999, so the range check in DoDataExchange is still needed.
constexpr int kWaitTimeDigits = 5;
constexpr UDACCEL kWaitSteps[] = {{0, 1000}};

}  // namespace

CWaitTimePage::CWaitTimePage(CDriverPageEntry* entry)
    : CDriverSettingsPage(entry, kWaitTimeWizard, kWaitTimeSheet, kWaitTimeHelp),
      m_prop(*static_cast<CTxnDeviceProp*>(entry->customProp)) {
  // m_waitTime has to hold the device's value before a data exchange shows it.
  ReloadSettings();
  TrackChanges({}, {kWaitTimeEdit});
}

BOOL CWaitTimePage::OnInitDialog() {
  nx::kit::pages::SetSpinRange(*this, kWaitTimeSpin, kMinWaitTime, kMaxWaitTime, kWaitSteps);
  if (auto* edit = GetDlgItemAs<CEdit>(kWaitTimeEdit)) edit->LimitText(kWaitTimeDigits);
  return CDriverSettingsPage::OnInitDialog();
}

void CWaitTimePage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, static_cast<int>(kWaitTimeEdit), m_waitTime);
  DDV_MinMaxUInt(dx, m_waitTime, kMinWaitTime, kMaxWaitTime);
}

void CWaitTimePage::ReloadSettings() { m_waitTime = m_prop.GetWaitTime(); }

void CWaitTimePage::StoreSettings() {
  // While the device is in use the stored time stays as it is.
  if (!IsInUse()) m_prop.SetWaitTime(m_waitTime);
}

void CWaitTimePage::ApplyControlRules() {
  const bool unsolicited = ChannelIsUnsolicited();
  EnableControl(kWaitTimeEdit, unsolicited);
  EnableControl(kWaitTimeSpin, unsolicited);
}

bool CWaitTimePage::ChannelIsUnsolicited() const {
  CChannel* channel = Entry().channel;
  // A missing channel, or one with other custom settings, counts as not unsolicited and leaves the
  // controls disabled.
  auto* prop = channel != nullptr ? dynamic_cast<CTxnChannelProp*>(channel->GetCustomProp()) : nullptr;
  return prop != nullptr && prop->Get().unsolicited;
}

}  // namespace nx::txndrv::pages
