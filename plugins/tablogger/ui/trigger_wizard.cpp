#include "plugins/tablogger/ui/trigger_wizard.h"

#include <optional>
#include <utility>

#include "common/contract/plugin_host_callbacks.h"
#include "platform/resources/string_table.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_messages.h"
#include "plugins/tablogger/config/log_group_obj.h"
#include "plugins/tablogger/config/trigger_obj.h"
#include "plugins/tablogger/runtime/column_info.h"
#include "plugins/tablogger/runtime/host_connection.h"
#include "plugins/tablogger/runtime/messages.h"

namespace nx::tablogger {
namespace {

constexpr UINT kTextAlways = 52046;
constexpr UINT kTextExpressionType = 52047;
constexpr UINT kTextAbsoluteType = 52048;
constexpr UINT kTextPageGeneral = 52054;
constexpr UINT kTextPageSummary = 52058;
constexpr UINT kTextPageAbsolute = 52059;
constexpr UINT kTextPageExpression = 52060;
constexpr UINT kTextStart = 52085;
constexpr UINT kTextStop = 52086;
constexpr UINT kTextGeneralGroup = 52138;
constexpr UINT kTextConditionGroup = 52139;
constexpr UINT kTextTitle = 52166;
constexpr UINT kTextAdd = 52167;
constexpr UINT kTextModify = 52168;
constexpr UINT kTextNoItemId = 52170;
constexpr UINT kTextUnchangedData = 52171;
constexpr UINT kTextNoData = 52172;
constexpr UINT kTextNameInUse = 52179;
constexpr UINT kTextNoBehaviour = 52214;
constexpr UINT kTextNegativeDuration = 52215;
constexpr UINT kTextNoDay = 52216;
constexpr UINT kTextBadName = 52230;
constexpr UINT kTextBadTime = 52264;

constexpr nx::resources::StringEntry kStrings[] = {
    {kTextPageGeneral, u"General"},
    {kTextPageSummary, u"Summary"},
    {kTextPageAbsolute, u"Absolute"},
    {kTextPageExpression, u"Event Expression"},
    {kTextStart, u"Start"},
    {kTextStop, u"Stop"},
    {kTextGeneralGroup, u"%s General Parameters"},
    {kTextConditionGroup, u"%s Condition"},
    {kTextTitle, u"%s Trigger: %s"},
    {kTextNoItemId, u"Please enter a valid item ID. "},
    {kTextUnchangedData,
     u"The \"No item data changes for a given time period (ms.)\" trigger data must be set to at least twice the "
     u"update rate.  This is to help ensure that the server has enough reasonable time to send us data based on the "
     u"update rate.  Depending on you underlying driver, this time may need to be increased even more if the server "
     u"can not meet the requested update rate.\n\nThis change has been automatically updated."},
    {kTextNoData, u"Please enter data for this expression type. "},
    {kTextNameInUse, u"The trigger name %s is already in use."},
    {kTextNoBehaviour,
     u"Please select the triggered behavior for this trigger (log on static interval, data change, or both)."},
    {kTextNegativeDuration, u"Please set a positive time duration by adjusting your start and/or stop times."},
    {kTextNoDay, u"Please select at least one day of the week to activate this trigger."},
    {kTextBadName,
     u"Names must not be empty, must be no more than 256 characters in length, and must not contain periods, double "
     u"quotations, or start with an underscore."},
    {kTextBadTime, u"Please enter the time as hh:mm:ss followed by AM or PM."},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

constexpr UINT kLabel = 0xFFFF;
constexpr nx::ui::ControlTemplate kGeneralControls[] = {
    {WC_STATIC, kLabel, u"&Name:", 0, {10, 12, 100, 26}},
    {WC_EDIT, CTriggerGeneralPage::kName, u"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, {106, 10, 400, 28}},
    {WC_STATIC, kLabel, u"&Description:", 0, {10, 40, 100, 54}},
    {WC_EDIT, CTriggerGeneralPage::kDescription, u"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, {106, 38, 400, 56}},
    {WC_BUTTON,
     CTriggerGeneralPage::kStaticInterval,
     u"&Log on Static Interval:",
     BS_AUTOCHECKBOX | WS_TABSTOP,
     {10, 70, 170, 86}},
    {WC_EDIT, CTriggerGeneralPage::kInterval, u"", ES_NUMBER | WS_BORDER | WS_TABSTOP, {176, 68, 260, 86}},
    {UPDOWN_CLASS,
     CTriggerGeneralPage::kIntervalSpin,
     u"",
     UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
     {260, 68, 276, 86}},
    {WC_BUTTON,
     CTriggerGeneralPage::kLogOnChange,
     u"L&og on Data Change",
     BS_AUTOCHECKBOX | WS_TABSTOP,
     {10, 94, 200, 110}},
    {WC_BUTTON,
     CTriggerGeneralPage::kStartSnapshot,
     u"&Start Snapshot",
     BS_AUTOCHECKBOX | WS_TABSTOP,
     {10, 118, 200, 134}},
    {WC_BUTTON,
     CTriggerGeneralPage::kStopSnapshot,
     u"Sto&p Snapshot",
     BS_AUTOCHECKBOX | WS_TABSTOP,
     {10, 142, 200, 158}},
    {WC_STATIC, kLabel, u"&Type:", 0, {10, 170, 100, 184}},
    {WC_COMBOBOX, CTriggerGeneralPage::kType, u"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, {106, 168, 300, 260}},
};
constexpr nx::ui::ControlTemplate kAbsoluteControls[] = {
    {WC_STATIC, kLabel, u"S&tart time:", 0, {10, 12, 100, 26}},
    {WC_EDIT, CTriggerAbsolutePage::kStart, u"", WS_BORDER | WS_TABSTOP, {106, 10, 220, 28}},
    {WC_STATIC, kLabel, u"St&op time:", 0, {10, 40, 100, 54}},
    {WC_EDIT, CTriggerAbsolutePage::kStop, u"", WS_BORDER | WS_TABSTOP, {106, 38, 220, 56}},
    {WC_STATIC, CTriggerAbsolutePage::kDuration, u"", 0, {230, 24, 400, 40}},
    {WC_BUTTON, CTriggerAbsolutePage::kDays[0], u"&Sunday", BS_AUTOCHECKBOX | WS_TABSTOP, {10, 70, 120, 86}},
    {WC_BUTTON, CTriggerAbsolutePage::kDays[1], u"&Monday", BS_AUTOCHECKBOX | WS_TABSTOP, {10, 90, 120, 106}},
    {WC_BUTTON, CTriggerAbsolutePage::kDays[2], u"&Tuesday", BS_AUTOCHECKBOX | WS_TABSTOP, {10, 110, 120, 126}},
    {WC_BUTTON, CTriggerAbsolutePage::kDays[3], u"&Wednesday", BS_AUTOCHECKBOX | WS_TABSTOP, {10, 130, 120, 146}},
    {WC_BUTTON, CTriggerAbsolutePage::kDays[4], u"T&hursday", BS_AUTOCHECKBOX | WS_TABSTOP, {130, 70, 240, 86}},
    {WC_BUTTON, CTriggerAbsolutePage::kDays[5], u"&Friday", BS_AUTOCHECKBOX | WS_TABSTOP, {130, 90, 240, 106}},
    {WC_BUTTON, CTriggerAbsolutePage::kDays[6], u"S&aturday", BS_AUTOCHECKBOX | WS_TABSTOP, {130, 110, 240, 126}},
};
constexpr nx::ui::ControlTemplate kConditionControls[] = {
    {WC_BUTTON, CTriggerConditionPage::kGeneralGroup, u"", BS_GROUPBOX, {6, 4, 390, 110}},
    {WC_STATIC, kLabel, u"Access &Path:", 0, {14, 22, 100, 36}},
    {WC_EDIT, CTriggerConditionPage::kAccessPath, u"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, {106, 20, 380, 38}},
    {WC_STATIC, kLabel, u"&Item ID:", 0, {14, 46, 100, 60}},
    {WC_EDIT, CTriggerConditionPage::kItemId, u"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, {106, 44, 380, 62}},
    {WC_STATIC, kLabel, u"Data &Type:", 0, {14, 70, 100, 84}},
    {WC_COMBOBOX,
     CTriggerConditionPage::kDataType,
     u"",
     CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP,
     {106, 68, 220, 180}},
    {WC_STATIC, kLabel, u"&Update Rate (ms):", 0, {230, 70, 320, 84}},
    {WC_EDIT, CTriggerConditionPage::kUpdateRate, u"", ES_NUMBER | WS_BORDER | WS_TABSTOP, {322, 68, 366, 86}},
    {UPDOWN_CLASS,
     CTriggerConditionPage::kUpdateRateSpin,
     u"",
     UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_ARROWKEYS | UDS_NOTHOUSANDS,
     {366, 68, 382, 86}},
    {WC_BUTTON, CTriggerConditionPage::kConditionGroup, u"", BS_GROUPBOX, {6, 116, 390, 190}},
    {WC_COMBOBOX,
     CTriggerConditionPage::kCondition,
     u"",
     CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP,
     {14, 134, 380, 260}},
    {WC_STATIC, kLabel, u"&Data:", 0, {14, 162, 100, 176}},
    {WC_EDIT, CTriggerConditionPage::kData, u"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, {106, 160, 380, 178}},
};
constexpr nx::ui::ControlTemplate kNoControls[] = {{WC_STATIC, kLabel, u"", 0, {0, 0, 1, 1}}};
constexpr nx::ui::ControlTemplate kSummaryControls[] = {
    {WC_EDIT,
     CTriggerSummaryPage::kText,
     u"",
     ES_MULTILINE | ES_READONLY | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
     {10, 10, 400, 240}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {
    {CTriggerGeneralPage::kTemplate, u"General", {410, 250}, kGeneralControls},
    {CTriggerAbsolutePage::kTemplate, u"Absolute", {410, 250}, kAbsoluteControls},
    {CTriggerExpressionPage::kTemplate, u"Event Expression", {410, 250}, kNoControls},
    {CTriggerConditionPage::kTemplate, u"Condition", {396, 196}, kConditionControls},
    {CTriggerSummaryPage::kTemplate, u"Summary", {410, 250}, kSummaryControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

constexpr UINT kHelpGeneral = 1010;
constexpr UINT kHelpAbsolute = 1012;
constexpr UINT kHelpExpression = 1013;
constexpr UINT kHelpSummary = 1014;
constexpr uint32_t kNoInterval = 0xFFFFFFFFu;

constexpr int32_t kConditions[] = {kConditionBadQuality, kConditionEqual,     kConditionNotEqual, kConditionGreater,
                                   kConditionLess,       kConditionUnchanged, kConditionTrue,     kConditionFalse};

void Refuse(UINT text) { AfxMessageBox(PlugInText(text).c_str(), MB_OK | MB_ICONEXCLAMATION); }

void Enable(CWnd& page, UINT id, bool on) {
  if (CWnd* control = page.GetDlgItem(static_cast<int>(id))) control->EnableWindow(on ? TRUE : FALSE);
}

// "hh:mm:ss tt", as the schedule's times are shown.
CString TimeText(const CConfigTimeOfDay& time) {
  const unsigned hour = time.Hour % 12 == 0 ? 12 : time.Hour % 12;
  CString text;
  text.Format(u"%02u:%02u:%02u %s", hour, static_cast<unsigned>(time.Minute), static_cast<unsigned>(time.Second),
              time.Hour < 12 ? u"AM" : u"PM");
  return text;
}

std::optional<CConfigTimeOfDay> ParseTime(const CString& text) {
  const std::u16string value(static_cast<const WCHAR*>(text));
  unsigned parts[3] = {};
  size_t at = 0;
  for (int part = 0; part < 3; ++part) {
    const size_t start = at;
    while (at < value.size() && value[at] >= u'0' && value[at] <= u'9' && at - start < 2) {
      parts[part] = parts[part] * 10 + (value[at] - u'0');
      ++at;
    }
    if (at == start) return std::nullopt;
    if (part < 2 && (at >= value.size() || value[at++] != u':')) return std::nullopt;
  }
  while (at < value.size() && value[at] == u' ') ++at;
  const std::u16string suffix = value.substr(at);
  const bool pm = suffix == u"PM" || suffix == u"pm";
  if (!pm && suffix != u"AM" && suffix != u"am") return std::nullopt;
  if (parts[0] < 1 || parts[0] > 12 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
  CConfigTimeOfDay time;
  time.Hour = static_cast<uint16_t>(parts[0] % 12 + (pm ? 12 : 0));
  time.Minute = static_cast<uint16_t>(parts[1]);
  time.Second = static_cast<uint16_t>(parts[2]);
  return time;
}

void DDX_Time(CDataExchange* dx, UINT id, CConfigTimeOfDay& time) {
  if (!dx->m_bSaveAndValidate) {
    dx->m_pDlgWnd->SetDlgItemText(static_cast<int>(id), TimeText(time));
    return;
  }
  dx->PrepareEditCtrl(static_cast<int>(id));
  CString text;
  dx->m_pDlgWnd->GetDlgItemText(static_cast<int>(id), text);
  const std::optional<CConfigTimeOfDay> parsed = ParseTime(text);
  if (!parsed) {
    Refuse(kTextBadTime);
    dx->Fail();
  }
  time = *parsed;
}

// Sunday is bit 6 of a day mask, Monday to Saturday bits 0 to 5.
constexpr int DayBit(size_t sunday0) { return sunday0 == 0 ? 6 : static_cast<int>(sunday0) - 1; }

}  // namespace

// CTriggerPage

CTriggerSheet& CTriggerPage::Sheet() const {
  CWnd* parent = GetParent();
  return *static_cast<CTriggerSheet*>(parent);
}

void CTriggerPage::SetWizardTitle(const CString& title) {
  m_wizardTitle = title;
  m_psp.dwFlags |= PSP_USETITLE;
  m_psp.pszTitle = m_wizardTitle;
}

void CTriggerPage::OnHelpButton() {
  if (ILoggerHostCallback* host = AppletCallback()) host->ShowHelp(nullptr, 1, m_helpContext);
}

bool CTriggerPage::OnHelpRequest() {
  OnHelpButton();
  return true;
}

void CTriggerPage::AppendSummary(TriggerWizardValues&) const {}

LRESULT CTriggerPage::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_KEYDOWN && wParam == VK_F1 && OnHelpRequest()) return 0;
  if (message == WM_COMMAND && LOWORD(static_cast<DWORD>(wParam)) == IDHELP) {
    OnHelpButton();
    return 0;
  }
  return CPropertyPage::WindowProc(message, wParam, lParam);
}

// CTriggerGeneralPage

CTriggerGeneralPage::CTriggerGeneralPage(const CTriggerObj& trigger) : CTriggerPage(kTemplate, kHelpGeneral) {
  const CConfigTrigger value = trigger.Get();
  m_name = value.Name;
  m_initialName = value.Name;
  m_description = value.Description;
  m_logOnChange = value.LogOnEvent;
  m_logOnInterval = static_cast<uint32_t>(value.LogOnIntervalMS) != kNoInterval;
  m_interval = m_logOnInterval ? static_cast<UINT>(value.LogOnIntervalMS) : 5000;
  m_startSnapshot = value.StartSnapshot;
  m_stopSnapshot = value.StopSnapshot;
  m_type = trigger.GetTriggerType();
  HandleCommand(kStaticInterval, [this] { EnableInterval(); });
}

BOOL CTriggerGeneralPage::OnInitDialog() {
  SendDlgItemMessage(static_cast<int>(kName), EM_LIMITTEXT, 256);
  SendDlgItemMessage(static_cast<int>(kDescription), EM_LIMITTEXT, 4096);
  if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(kIntervalSpin))) {
    spin->SetRange32(static_cast<int>(kMinInterval), static_cast<int>(kMaxInterval));
    spin->SetBuddy(GetDlgItem(static_cast<int>(kInterval)));
    UDACCEL accel{5, 100};
    spin->SetAccel(1, &accel);
  }
  if (auto* types = GetDlgItemAs<CComboBox>(static_cast<int>(kType))) {
    for (UINT text : {kTextAlways, kTextAbsoluteType, kTextExpressionType}) types->AddString(PlugInText(text).c_str());
  }
  return CTriggerPage::OnInitDialog();
}

BOOL CTriggerGeneralPage::OnSetActive() {
  Sheet().SetWizardButtons(PSWIZB_NEXT);
  const BOOL shown = CTriggerPage::OnSetActive();
  EnableInterval();
  return shown;
}

void CTriggerGeneralPage::EnableInterval() {
  Enable(*this, kInterval, IsDlgButtonChecked(static_cast<int>(kStaticInterval)) != 0);
}

LRESULT CTriggerGeneralPage::OnWizardNext() {
  const auto* types = GetDlgItemAs<CComboBox>(static_cast<int>(kType));
  switch (types != nullptr ? types->GetCurSel() : kTriggerAlways) {
    case kTriggerAbsolute:
      return CTriggerAbsolutePage::kTemplate;
    case kTriggerExpression:
      return CTriggerExpressionPage::kTemplate;
    default:
      return CTriggerSummaryPage::kTemplate;
  }
}

bool CTriggerGeneralPage::CheckName(CDataExchange* dx) {
  const auto refuse = [&](const CString& text) {
    AfxMessageBox(static_cast<const WCHAR*>(text), MB_OK | MB_ICONEXCLAMATION);
    dx->PrepareEditCtrl(static_cast<int>(kName));
    return false;
  };
  if (m_name.IsEmpty()) return refuse(PlugInText(kTextBadName).c_str());
  if (m_name == m_initialName) return true;
  if (Sheet().Group().Triggers().FindKey(m_name) != nullptr) {
    CString text;
    text.Format(PlugInText(kTextNameInUse).c_str(), static_cast<const WCHAR*>(m_name));
    return refuse(text);
  }
  if (m_name.Find(u'.') >= 0 || m_name.Find(u'"') >= 0 || m_name[0] == u'_') {
    return refuse(PlugInText(kTextBadName).c_str());
  }
  return true;
}

void CTriggerGeneralPage::DoDataExchange(CDataExchange* dx) {
  CTriggerPage::DoDataExchange(dx);
  DDX_Text(dx, static_cast<int>(kName), m_name);
  DDV_MaxChars(dx, m_name, 256);
  DDX_Text(dx, static_cast<int>(kDescription), m_description);
  DDV_MaxChars(dx, m_description, 4096);
  DDX_Check(dx, static_cast<int>(kStaticInterval), m_logOnInterval);
  DDX_Text(dx, static_cast<int>(kInterval), m_interval);
  DDV_MinMaxUInt(dx, m_interval, kMinInterval, kMaxInterval);
  DDX_Check(dx, static_cast<int>(kLogOnChange), m_logOnChange);
  DDX_Check(dx, static_cast<int>(kStartSnapshot), m_startSnapshot);
  DDX_Check(dx, static_cast<int>(kStopSnapshot), m_stopSnapshot);
  int type = m_type;
  DDX_CBIndex(dx, static_cast<int>(kType), type);
  if (!dx->m_bSaveAndValidate) return;
  if (!m_logOnInterval && !m_logOnChange) {
    Refuse(kTextNoBehaviour);
    dx->Fail();
  }
  if (!CheckName(dx)) dx->Fail();
  if (type < kTriggerAlways || type > kTriggerExpression) type = kTriggerAlways;
  if (type != m_type) Sheet().ResetForTypeChange(m_type, type);
  m_type = type;
}

void CTriggerGeneralPage::AppendSummary(TriggerWizardValues& values) const {
  values.Name = m_name;
  values.Description = m_description;
  values.Type = m_type;
  values.LogOnInterval = m_logOnInterval;
  values.IntervalMS = m_interval;
  values.LogOnChange = m_logOnChange;
  values.StartSnapshot = m_startSnapshot;
  values.StopSnapshot = m_stopSnapshot;
}

// CTriggerAbsolutePage

CTriggerAbsolutePage::CTriggerAbsolutePage(const CTriggerObj& trigger) : CTriggerPage(kTemplate, kHelpAbsolute) {
  const CConfigTrigger value = trigger.Get();
  m_start = value.StartTime;
  m_stop = value.StopTime;
  for (size_t day = 0; day < m_days.size(); ++day) m_days[day] = (value.DaysOfWeek >> DayBit(day) & 1u) != 0;
  for (UINT id : {kStart, kStop}) {
    HandleNotification(EN_CHANGE, id, [this] { ShowDuration(); });
  }
}

uint32_t CTriggerAbsolutePage::DayMask() const {
  uint32_t mask = 0;
  for (size_t day = 0; day < m_days.size(); ++day) {
    if (m_days[day]) mask |= 1u << DayBit(day);
  }
  return mask;
}

void CTriggerAbsolutePage::ResetForTypeChange() {
  m_start = {8, 0, 0};
  m_stop = {17, 0, 0};
  m_days.fill(true);
  if (m_hWnd != nullptr) UpdateData(FALSE);
}

BOOL CTriggerAbsolutePage::OnInitDialog() {
  const BOOL result = CTriggerPage::OnInitDialog();
  ShowDuration();
  return result;
}

BOOL CTriggerAbsolutePage::OnSetActive() {
  Sheet().SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
  return CTriggerPage::OnSetActive();
}

void CTriggerAbsolutePage::ShowDuration() {
  // While a time is being typed the duration follows the texts that read as times.
  CString start;
  CString stop;
  GetDlgItemText(static_cast<int>(kStart), start);
  GetDlgItemText(static_cast<int>(kStop), stop);
  const std::optional<CConfigTimeOfDay> from = ParseTime(start);
  const std::optional<CConfigTimeOfDay> to = ParseTime(stop);
  m_duration = TriggerDurationSeconds(from.value_or(m_start), to.value_or(m_stop));
  SetDlgItemText(static_cast<int>(kDuration), TriggerDurationText(m_duration));
}

LRESULT CTriggerAbsolutePage::OnWizardNext() {
  if (!UpdateData(TRUE)) return -1;
  ShowDuration();
  if (m_duration < 0) {
    Refuse(kTextNegativeDuration);
    return -1;
  }
  return CTriggerSummaryPage::kTemplate;
}

LRESULT CTriggerAbsolutePage::OnWizardBack() { return CTriggerGeneralPage::kTemplate; }

void CTriggerAbsolutePage::DoDataExchange(CDataExchange* dx) {
  CTriggerPage::DoDataExchange(dx);
  DDX_Time(dx, kStart, m_start);
  DDX_Time(dx, kStop, m_stop);
  for (size_t day = 0; day < m_days.size(); ++day) DDX_Check(dx, static_cast<int>(kDays[day]), m_days[day]);
  if (dx->m_bSaveAndValidate && DayMask() == 0) {
    Refuse(kTextNoDay);
    dx->Fail();
  }
}

void CTriggerAbsolutePage::AppendSummary(TriggerWizardValues& values) const {
  values.StartTime = m_start;
  values.StopTime = m_stop;
  values.Days = m_days;
}

// CTriggerConditionPage

CTriggerConditionPage::CTriggerConditionPage(UINT captionId, bool stop)
    : CTriggerPage(kTemplate, kHelpExpression), m_stop(stop), m_caption(PlugInText(captionId).c_str()) {
  m_psp.dwFlags |= PSP_USETITLE;
  m_psp.pszTitle = m_caption;
  HandleNotification(CBN_SELCHANGE, kCondition, [this] { EnableData(); });
}

void CTriggerConditionPage::Reset() {
  m_part.AccessPath.Empty();
  m_part.ItemID.Empty();
  m_part.TriggerData.Empty();
  m_part.DataType = 0;
  m_part.UpdateRateMS = kMinRate;
  m_part.TriggerCondition = kConditionBadQuality;
  if (m_hWnd != nullptr) UpdateData(FALSE);
}

BOOL CTriggerConditionPage::OnInitDialog() {
  m_types.Attach(kDataType, this);
  m_conditions.SubclassDlgItem(kCondition, this);
  for (int32_t condition : kConditions) {
    const CString text = ConditionText(condition);
    const int row = m_conditions.AddString(text);
    if (row >= 0) m_conditions.SetItemData(row, static_cast<DWORD_PTR>(condition));
  }
  if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(kUpdateRateSpin))) {
    spin->SetRange32(kMinRate, kMaxRate);
    spin->SetPos32(kMinRate);
    spin->SetBuddy(GetDlgItem(static_cast<int>(kUpdateRate)));
    UDACCEL accel{0, 10};
    spin->SetAccel(1, &accel);
  }
  SendDlgItemMessage(static_cast<int>(kUpdateRate), EM_LIMITTEXT, 5);
  CString text;
  text.Format(PlugInText(kTextGeneralGroup).c_str(), static_cast<const WCHAR*>(m_caption));
  SetDlgItemText(static_cast<int>(kGeneralGroup), text);
  text.Format(PlugInText(kTextConditionGroup).c_str(), static_cast<const WCHAR*>(m_caption));
  SetDlgItemText(static_cast<int>(kConditionGroup), text);
  const BOOL result = CTriggerPage::OnInitDialog();
  EnableData();
  return result;
}

void CTriggerConditionPage::EnableData() {
  const int row = m_conditions.GetCurSel();
  const auto condition = static_cast<int32_t>(row < 0 ? m_part.TriggerCondition : m_conditions.GetItemData(row));
  Enable(*this, kData,
         condition != kConditionBadQuality && condition != kConditionTrue && condition != kConditionFalse);
}

void CTriggerConditionPage::DoDataExchange(CDataExchange* dx) {
  CTriggerPage::DoDataExchange(dx);
  DDX_Text(dx, static_cast<int>(kAccessPath), m_part.AccessPath);
  DDV_MaxChars(dx, m_part.AccessPath, kMaxText);
  DDX_Text(dx, static_cast<int>(kItemId), m_part.ItemID);
  DDV_MaxChars(dx, m_part.ItemID, kMaxText);
  DDX_Text(dx, static_cast<int>(kData), m_part.TriggerData);
  DDV_MaxChars(dx, m_part.TriggerData, kMaxText);
  int rate = m_part.UpdateRateMS;
  DDX_Text(dx, static_cast<int>(kUpdateRate), rate);
  DDV_MinMaxInt(dx, rate, kMinRate, kMaxRate);
  if (!dx->m_bSaveAndValidate) {
    m_types.SelectDataType(m_part.DataType);
    for (int row = 0; row < m_conditions.GetCount(); ++row) {
      if (static_cast<int32_t>(m_conditions.GetItemData(row)) == m_part.TriggerCondition) m_conditions.SetCurSel(row);
    }
    EnableData();
    return;
  }
  m_part.UpdateRateMS = rate;
  const int row = m_conditions.GetCurSel();
  const int32_t condition = row < 0 ? m_part.TriggerCondition : static_cast<int32_t>(m_conditions.GetItemData(row));
  if (m_part.ItemID.IsEmpty()) {
    if (m_stop) return;
    Refuse(kTextNoItemId);
    dx->PrepareEditCtrl(static_cast<int>(kItemId));
    dx->Fail();
  }
  if (condition >= kConditionEqual && condition <= kConditionLess && m_part.TriggerData.IsEmpty()) {
    Refuse(kTextNoData);
    dx->PrepareEditCtrl(static_cast<int>(kData));
    dx->Fail();
  }
  m_part.TriggerCondition = condition;
  if (FillUnchangedConditionData(m_part)) {
    AfxMessageBox(PlugInText(kTextUnchangedData).c_str(), MB_OK | MB_ICONINFORMATION);
    SetDlgItemText(static_cast<int>(kData), m_part.TriggerData);
  }
  m_part.DataType = m_types.SelectedDataType();
}

// CTriggerExpressionPage

CTriggerExpressionPage::CTriggerExpressionPage(const CTriggerObj& trigger)
    : CTriggerPage(kTemplate, kHelpExpression), m_startPage(kTextStart, false), m_stopPage(kTextStop, true) {
  const CConfigTrigger value = trigger.Get();
  if (!value.Expressions.empty()) {
    m_startPage.m_part = value.Expressions.front().Start;
    m_stopPage.m_part = value.Expressions.front().Stop;
  }
}

BOOL CTriggerExpressionPage::OnInitDialog() {
  const BOOL result = CTriggerPage::OnInitDialog();
  m_conditions.AddPage(&m_startPage);
  m_conditions.AddPage(&m_stopPage);
  if (m_conditions.Create(this, WS_CHILD | WS_VISIBLE | WS_TABSTOP, WS_EX_CONTROLPARENT)) {
    m_conditions.SetWindowPos(nullptr, -7, -7, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  return result;
}

LRESULT CTriggerExpressionPage::OnWizardNext() {
  for (CTriggerConditionPage* page : {&m_startPage, &m_stopPage}) {
    if (page->m_hWnd != nullptr && !page->UpdateData(TRUE)) return -1;
  }
  return CTriggerSummaryPage::kTemplate;
}

LRESULT CTriggerExpressionPage::OnWizardBack() { return CTriggerGeneralPage::kTemplate; }

void CTriggerExpressionPage::AppendSummary(TriggerWizardValues& values) const {
  values.Start = m_startPage.m_part;
  values.Stop = m_stopPage.m_part;
}

// CTriggerSummaryPage

CTriggerSummaryPage::CTriggerSummaryPage() : CTriggerPage(kTemplate, kHelpSummary) {}

BOOL CTriggerSummaryPage::OnSetActive() {
  Sheet().SetWizardButtons(PSWIZB_BACK | PSWIZB_FINISH);
  const BOOL shown = CTriggerPage::OnSetActive();
  SetDlgItemText(static_cast<int>(kText), Sheet().BuildSummary());
  return shown;
}

LRESULT CTriggerSummaryPage::OnWizardBack() {
  switch (Sheet().m_general.m_type) {
    case kTriggerAbsolute:
      return CTriggerAbsolutePage::kTemplate;
    case kTriggerExpression:
      return CTriggerExpressionPage::kTemplate;
    default:
      return CTriggerGeneralPage::kTemplate;
  }
}

// CTriggerSheet

CTriggerSheet::CTriggerSheet(CLogGroupObj& group, CTriggerObj& trigger, Mode mode, CWnd* parent)
    : CPropertySheet(static_cast<LPCWSTR>(nullptr), parent),
      m_general(trigger),
      m_absolute(trigger),
      m_expression(trigger),
      m_group(group),
      m_trigger(trigger),
      m_mode(mode) {
  const std::pair<CTriggerPage*, UINT> pages[] = {{&m_general, kTextPageGeneral},
                                                  {&m_absolute, kTextPageAbsolute},
                                                  {&m_expression, kTextPageExpression},
                                                  {&m_summary, kTextPageSummary}};
  for (const auto& [page, name] : pages) {
    // The title bar names the mode and the step: "Add Trigger: General".
    CString title;
    title.Format(PlugInText(kTextTitle).c_str(), PlugInText(mode == kModify ? kTextModify : kTextAdd).c_str(),
                 PlugInText(name).c_str());
    page->SetWizardTitle(title);
    AddPage(page);
  }
  SetWizardMode();
}

INT_PTR CTriggerSheet::DoModal() {
  const INT_PTR result = CPropertySheet::DoModal();
  if (result == ID_WIZFINISH) return m_trigger.Get().Name.IsEmpty() ? kFinishedUnnamed : kFinished;
  return result == -1 ? -1 : IDCANCEL;
}

TriggerWizardValues CTriggerSheet::Values() const {
  TriggerWizardValues values;
  for (const CTriggerPage* page :
       {static_cast<const CTriggerPage*>(&m_general), static_cast<const CTriggerPage*>(&m_absolute),
        static_cast<const CTriggerPage*>(&m_expression)}) {
    page->AppendSummary(values);
  }
  return values;
}

CString CTriggerSheet::BuildSummary() const { return BuildTriggerSummary(Values()); }

CConfigExpression CTriggerSheet::BuildExpression() const {
  CConfigExpression expression;
  expression.Start = m_expression.m_startPage.m_part;
  expression.Stop = m_expression.m_stopPage.m_part;
  return expression;
}

void CTriggerSheet::ResetForTypeChange(int32_t oldType, int32_t newType) {
  if (oldType == newType) return;
  m_expression.m_startPage.Reset();
  m_expression.m_stopPage.Reset();
  m_absolute.ResetForTypeChange();
}

void TakeWizardResult(const CTriggerSheet& sheet, CTriggerObj& trigger) {
  const TriggerWizardValues values = sheet.Values();
  CConfigTrigger settings = trigger.Get();
  settings.Expressions.clear();
  settings.Name = values.Name;
  settings.Description = values.Description;
  settings.LogOnIntervalMS = values.LogOnInterval ? static_cast<int32_t>(values.IntervalMS) : -1;
  settings.LogOnEvent = values.LogOnChange;
  settings.StartSnapshot = values.StartSnapshot;
  settings.StopSnapshot = values.StopSnapshot;
  const bool retyped = trigger.GetTriggerType() != values.Type;
  if (retyped) {
    // A new type starts from an empty schedule and no conditions.
    while (trigger.Expressions().GetCount() > 0) trigger.Expressions().Delete(trigger.Expressions().At(0));
    settings.StartTime = {8, 0, 0};
    settings.StopTime = {17, 0, 0};
    settings.DaysOfWeek = kEveryDay;
  }
  if (values.Type == kTriggerAbsolute) {
    settings.StartTime = values.StartTime;
    settings.StopTime = values.StopTime;
    settings.DaysOfWeek = sheet.m_absolute.DayMask();
  }
  CTriggerObj changed(settings);
  changed.SetTriggerType(values.Type);
  trigger.Assign(changed);
  if (retyped) trigger.SetModified(true);
  if (values.Type != kTriggerExpression) return;
  const CConfigExpression expression = sheet.BuildExpression();
  if (sheet.GetMode() == CTriggerSheet::kAdd || trigger.Expressions().GetCount() == 0) {
    trigger.Expressions().Add(new CExpressionObj(expression));
  } else {
    trigger.Expressions().At(0)->Assign(expression);
  }
}

}  // namespace nx::tablogger
