#include "drivers/weather_host_tools/drv_weather_feed/pages/service_id_page.h"

#include "common/contract/driver_page_entry.h"
#include "drivers/weather_host_tools/drv_weather_feed/channel_settings.h"
#include "drivers/weather_host_tools/drv_weather_feed/pages/page_ids.h"
#include "drivers/weather_host_tools/drv_weather_feed/strings.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"

namespace nx::weather::pages {

bool AssignChannelPage(CDriverPageEntry* entry) {
  if (entry == nullptr || entry->index != 0 || dynamic_cast<CWeatherChannelProp*>(entry->customProp) == nullptr) {
    return false;
  }
  new CServiceIdPage(entry);
  return true;
}

CServiceIdPage::CServiceIdPage(CDriverPageEntry* entry)
    : CDriverPropertyPage(entry, kServiceIdWizard, kServiceIdSheet, kServiceIdHelp),
      m_prop(*static_cast<CWeatherChannelProp*>(entry->customProp)),
      m_serviceId(m_prop.GetServiceId()) {
  HandleNotification(EN_CHANGE, kServiceIdEdit, [this] { OnControlChanged(); });
}

BOOL CServiceIdPage::OnInitDialog() {
  m_edit.SubclassDlgItem(static_cast<int>(kServiceIdEdit), this);
  m_edit.LimitText(kMaxIdLength);
  return CDriverPropertyPage::OnInitDialog();
}

BOOL CServiceIdPage::OnSetActive() {
  if (IsWizardPage()) EnableBackAndNext(*this);
  return CDriverPropertyPage::OnSetActive();
}

void CServiceIdPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, static_cast<int>(kServiceIdEdit), m_serviceId);
  if (!dx->m_bSaveAndValidate) return;
  if (m_validate && IsMissingOrTooLong(m_serviceId)) {
    Warn(this, strings::kInvalidServiceId, strings::kSettingsCaption);
    m_edit.SetFocus();
  }
  if (IsWizardPage()) Store();
}

void CServiceIdPage::Store() {
  m_prop.SetServiceId(m_serviceId);
  SetModifiedFlag(FALSE);
}

BOOL CServiceIdPage::OnApply() {
  Store();
  return CDriverPropertyPage::OnApply();
}

LRESULT CServiceIdPage::OnWizardBack() {
  m_validate = false;
  return static_cast<LRESULT>(Entry().previousTemplate);
}

LRESULT CServiceIdPage::OnWizardNext() {
  m_validate = true;
  return static_cast<LRESULT>(Entry().nextTemplate);
}

}  // namespace nx::weather::pages
