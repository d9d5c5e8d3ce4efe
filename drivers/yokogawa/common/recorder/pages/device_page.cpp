#include "drivers/yokogawa/common/recorder/pages/device_page.h"

#include <array>

#include "common/contract/driver_page_entry.h"
#include "drivers/kit/pages/page_controls.h"
#include "drivers/kit/pages/spin_range.h"
#include "drivers/vallib_3/services.h"
#include "drivers/yokogawa/common/recorder/pages/page_ids.h"
#include "platform/text/compare.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::yokogawa::recorder::pages {
namespace {

constexpr std::array<UINT, 1> kWizardOrder{kDeviceWizard};
constexpr int kPollingCharacters = 5;
constexpr UDACCEL kPollingSteps[] = {{0, 10}};

constexpr std::array<UINT, 1> kPortTexts{strings::kEthernet};
constexpr std::array<UINT, 3> kHandlingTexts{strings::kHandlingNone, strings::kHandlingPlusInf,
                                             strings::kHandlingMinusInf};
constexpr std::array<UINT, 2> kOriginTexts{strings::kDeviceTime, strings::kSystemTime};
constexpr std::array<UINT, 3> kDateFormatTexts{strings::kMonthDayYear, strings::kYearMonthDay, strings::kDayMonthYear};

// A list's selection as a setting: a list without a selection keeps the setting.
void ExchangeChoice(CDataExchange* dx, UINT id, std::int32_t& value) {
  int index = value;
  DDX_CBIndex(dx, static_cast<int>(id), index);
  if (dx->m_bSaveAndValidate && index >= 0) value = index;
}

void ExchangeFlag(CDataExchange* dx, UINT id, std::int32_t& value) {
  bool on = value != 0;
  DDX_Check(dx, static_cast<int>(id), on);
  if (dx->m_bSaveAndValidate) value = on ? 1 : 0;
}

}  // namespace

CRecorderDevicePage::CRecorderDevicePage(CDriverPageEntry* entry, const RecorderPageForm& form)
    : CSettingsObjectPage(entry, kDeviceWizard, kDeviceSheet, kDeviceHelp), m_form(form) {
  const bool login = !form.functionTexts.empty();
  TrackChanges({kStartMathCheck, kSetClockCheck}, {kUserNameEdit, kPasswordEdit},
               {kPortList, kDataHandlingList, kDateTimeList, kDateFormatList, kNamingList});
  if (form.startActions) {
    TrackChanges({kStartMeasuringCheck, kStartRecordingCheck}, {}, {});
  } else {
    TrackChanges({}, {kPollingEdit}, {});
  }
  if (login) TrackChanges({}, {kUserIdEdit}, {kUserFunctionList});
  if (!form.scalingTexts.empty()) TrackChanges({}, {}, {kScalingList});
}

BOOL CRecorderDevicePage::OnInitDialog() {
  kit::pages::FillList(*this, kPortList, kPortTexts);
  kit::pages::FillList(*this, kDataHandlingList, kHandlingTexts);
  kit::pages::FillList(*this, kDateTimeList, kOriginTexts);
  kit::pages::FillList(*this, kDateFormatList, kDateFormatTexts);
  kit::pages::FillList(*this, kNamingList, m_form.namingTexts);
  if (!m_form.scalingTexts.empty()) kit::pages::FillList(*this, kScalingList, m_form.scalingTexts);
  if (!m_form.functionTexts.empty()) kit::pages::FillList(*this, kUserFunctionList, m_form.functionTexts);
  if (!m_form.startActions) {
    kit::pages::LimitEdit(*this, kPollingEdit, kPollingCharacters);
    kit::pages::SetSpinRange(*this, kPollingSpin, kMinPollingInterval, kMaxPollingInterval, kPollingSteps);
  }
  if (m_form.userCharacters > 0) kit::pages::LimitEdit(*this, kUserNameEdit, m_form.userCharacters);
  if (m_form.passwordCharacters > 0) kit::pages::LimitEdit(*this, kPasswordEdit, m_form.passwordCharacters);
  return CSettingsObjectPage::OnInitDialog();
}

LRESULT CRecorderDevicePage::OnWizardBack() { return WizardStep(kWizardOrder, -1); }

LRESULT CRecorderDevicePage::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  return WizardStep(kWizardOrder, 1);
}

void CRecorderDevicePage::DoDataExchange(CDataExchange* dx) {
  ExchangeChoice(dx, kPortList, shown_.port);
  int interval = shown_.pollingInterval;
  if (!m_form.startActions) {
    DDX_Text(dx, static_cast<int>(kPollingEdit), interval);
    DDV_MinMaxInt(dx, interval, kMinPollingInterval, kMaxPollingInterval);
  }
  ExchangeChoice(dx, kDataHandlingList, shown_.dataHandling);
  ExchangeFlag(dx, kStartMathCheck, shown_.startMathWhenStart);
  if (m_form.startActions) {
    ExchangeFlag(dx, kStartMeasuringCheck, shown_.startMeasuringWhenStart);
    ExchangeFlag(dx, kStartRecordingCheck, shown_.startRecording);
  }
  ExchangeChoice(dx, kDateTimeList, shown_.dateTimeOrigin);
  ExchangeChoice(dx, kDateFormatList, shown_.dateFormat);
  ExchangeFlag(dx, kSetClockCheck, shown_.setClockWhenStart);
  ExchangeChoice(dx, kNamingList, shown_.generateTagDbUsing);
  ExchangeUserName(dx);
  DDX_Text(dx, static_cast<int>(kPasswordEdit), shown_.password);
  if (!m_form.functionTexts.empty()) {
    DDX_Text(dx, static_cast<int>(kUserIdEdit), shown_.userId);
    ExchangeChoice(dx, kUserFunctionList, shown_.userFunction);
  }
  if (!m_form.scalingTexts.empty()) ExchangeChoice(dx, kScalingList, shown_.scalingMethod);
  if (dx->m_bSaveAndValidate) shown_.pollingInterval = interval;
}

void CRecorderDevicePage::ExchangeUserName(CDataExchange* dx) {
  CString user = shown_.userName;
  DDX_Text(dx, static_cast<int>(kUserNameEdit), user);
  if (!dx->m_bSaveAndValidate) return;
  if (m_form.adminRefused != 0) {
    user.Trim();
    if (nx::text::CompareNoCase(static_cast<const WCHAR*>(user), u"admin") == 0) {
      FwMessageBox(m_form.adminRefused);
      dx->Fail();
    }
  }
  shown_.userName = user;
}

bool AssignRecorderDevicePage(CDriverPageEntry* entry, const RecorderPageForm& form) {
  if (entry == nullptr || entry->index != 0 || dynamic_cast<CRecorderSettings*>(entry->customProp) == nullptr) {
    return false;
  }
  new CRecorderDevicePage(entry, form);  // the page stores itself in the entry
  return true;
}

}  // namespace nx::yokogawa::recorder::pages
