#include "plugins/tablogger/ui/general_tab_page.h"

#include <type_traits>
#include <vector>

#include "platform/resources/string_table.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "plugins/tablogger/config/cfg_archive.h"
#include "plugins/tablogger/config/data_source_kinds.h"
#include "plugins/tablogger/config/log_group_obj.h"
#include "plugins/tablogger/runtime/messages.h"
#include "plugins/tablogger/ui/data_source_dialog.h"
#include "plugins/tablogger/ui/plug_in_resources.h"
#include "plugins/tablogger/ui/tablogger_applet.h"

namespace nx::tablogger {
namespace {

constexpr UINT kHelpContext = 1000;
constexpr UINT kTextNameInUse = 52177;
constexpr UINT kTextBadName = 52178;
constexpr UINT kTextResetDataMap = 52202;
constexpr UINT kTextLongDescription = 52231;
constexpr UINT kTextBadUpdateRate = 52232;
constexpr UINT kTextLongUser = 52233;
constexpr UINT kTextLongPassword = 52234;
constexpr UINT kTextBadLoginTimeout = 52235;

constexpr nx::resources::StringEntry kStrings[] = {
    {52012, u"General"},
    {kTextNameInUse, u"The log group name %s is already in use.\n\nRevert to last valid name?"},
    {kTextBadName,
     u"Names must not be empty, must be no more than 256 characters in length, and must not contain periods, double "
     u"quotations, or start with an underscore.\n\nRevert to last valid name?"},
    {kTextResetDataMap,
     u"The DSN selection has changed, or the DSN name\npersisted to the configuration file is not present on\nthis "
     u"host.\n\nChanging the DSN can affect the link between any\nselected process items and the columns that\nthese "
     u"items are mapped to.\n\nReset this mapping (recommended)?"},
    {kTextLongDescription, u"Descriptions must be no more than %d characters.\n\nRevert to last valid description?"},
    {kTextBadUpdateRate, u"Update rate must fall between %d and %d ms.\n\nRevert to last valid update rate?"},
    {kTextLongUser, u"Data source user names must be no more than %d characters. \n\nRevert to last valid user name?"},
    {kTextLongPassword, u"Data source passwords must be no more than %d characters.\n\nRevert to last valid password?"},
    {kTextBadLoginTimeout,
     u"The data source login timeout must fall between %d and %d S.\n\nRevert to last valid login timeout?"},
};
const nx::resources::StringTableRegistrar kStringTable{kStrings};

constexpr UINT kLabel = 0xFFFF;
constexpr nx::ui::ControlTemplate kControls[] = {
    {WC_BUTTON, kLabel, u"General Properties", BS_GROUPBOX, {6, 4, 420, 150}},
    {WC_STATIC, kLabel, u"&Name:", 0, {14, 22, 110, 38}},
    {WC_EDIT, CGeneralTabPage::kName, u"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, {114, 20, 410, 40}},
    {WC_STATIC, kLabel, u"&Description:", 0, {14, 50, 110, 66}},
    {WC_EDIT, CGeneralTabPage::kDescription, u"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, {114, 48, 410, 68}},
    {WC_STATIC, kLabel, u"&Update rate:", 0, {14, 78, 110, 94}},
    {WC_EDIT, CGeneralTabPage::kUpdateRate, u"", ES_NUMBER | WS_BORDER | WS_TABSTOP, {114, 76, 200, 96}},
    {UPDOWN_CLASS,
     CGeneralTabPage::kUpdateRateSpin,
     u"",
     UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS,
     {200, 76, 216, 96}},
    {WC_STATIC, kLabel, u"(milliseconds)", 0, {222, 78, 320, 94}},
    {WC_BUTTON, CGeneralTabPage::kEnabled, u"&Enabled", BS_AUTOCHECKBOX | WS_TABSTOP, {114, 108, 300, 126}},
    {WC_BUTTON, kLabel, u"Data Source Properties", BS_GROUPBOX, {6, 156, 420, 300}},
    {WC_STATIC, kLabel, u"D&SN:", 0, {14, 174, 110, 190}},
    {WC_COMBOBOX, CGeneralTabPage::kDataSource, u"", CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP, {114, 172, 300, 300}},
    {WC_BUTTON, CGeneralTabPage::kConfigureDataSource, u"&Configure DSN", WS_TABSTOP, {306, 172, 410, 194}},
    {WC_STATIC, kLabel, u"Us&er Name:", 0, {14, 204, 110, 220}},
    {WC_EDIT, CGeneralTabPage::kUser, u"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, {114, 202, 300, 222}},
    {WC_STATIC, kLabel, u"&Password:", 0, {14, 232, 110, 248}},
    {WC_EDIT,
     CGeneralTabPage::kPassword,
     u"",
     ES_PASSWORD | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP,
     {114, 230, 300, 250}},
    {WC_STATIC, kLabel, u"&Login Timeout:", 0, {14, 260, 110, 276}},
    {WC_EDIT, CGeneralTabPage::kLoginTimeout, u"", ES_NUMBER | WS_BORDER | WS_TABSTOP, {114, 258, 200, 278}},
    {UPDOWN_CLASS,
     CGeneralTabPage::kLoginTimeoutSpin,
     u"",
     UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS,
     {200, 258, 216, 278}},
    {WC_STATIC, kLabel, u"(seconds)", 0, {222, 260, 320, 276}},
    {WC_BUTTON, kLabel, u"Timestamp Properties", BS_GROUPBOX, {6, 306, 420, 350}},
    {WC_BUTTON,
     CGeneralTabPage::kLocalTimestamps,
     u"&Use local time for timestamp inserts (uncheck for UTC)",
     BS_AUTOCHECKBOX | WS_TABSTOP,
     {14, 324, 410, 342}},
};
constexpr nx::ui::DialogTemplate kTemplates[] = {{CGeneralTabPage::kTemplate, u"General", {430, 360}, kControls}};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

const WCHAR* Text(const CString& text) { return static_cast<const WCHAR*>(text); }

CString Formatted(UINT id, int first, int second = 0) {
  CString text;
  text.Format(PlugInText(id).c_str(), first, second);
  return text;
}

bool IsValidName(const CString& name) {
  return !name.IsEmpty() && name.GetLength() <= CGeneralTabPage::kMaxNameLength && name.Find(u'.') < 0 &&
         name.Find(u'"') < 0 && name[0] != u'_';
}

CString Decimal(int value) {
  CString text;
  text.Format(u"%d", value);
  return text;
}

}  // namespace

CGeneralTabPage::CGeneralTabPage(CTabloggerApplet& applet) : CTabPage(kTemplate, kHelpContext), m_applet(applet) {
  for (UINT id : {kName, kDescription, kUpdateRate, kUser, kPassword, kLoginTimeout}) {
    HandleNotification(EN_CHANGE, id, [this] { MarkModified(); });
  }
  HandleNotification(CBN_SELCHANGE, kDataSource, [this] { MarkModified(); });
  HandleNotification(CBN_EDITCHANGE, kDataSource, [this] { MarkModified(); });
  // The check boxes take effect at once, so that the tree shows the change before a save.
  HandleNotification(BN_CLICKED, kEnabled, [this] {
    MarkModified();
    if (m_group == nullptr || !m_initialised) return;
    CConfigLogGroup value = m_group->Get();
    value.EnabledAtRuntime = IsDlgButtonChecked(static_cast<int>(kEnabled)) != 0;
    m_group->Assign(value);
  });
  HandleNotification(BN_CLICKED, kLocalTimestamps, [this] { MarkModified(); });
  HandleNotification(BN_CLICKED, kConfigureDataSource, [this] { ConfigureDataSource(); });
}

void CGeneralTabPage::ConfigureDataSource() {
  CString shown;
  if (CWnd* combo = GetDlgItem(static_cast<int>(kDataSource))) combo->GetWindowText(shown);
  CDataSourceDlg dialog = WithPlugInResources(
      [&] { return CDataSourceDlg(static_cast<const WCHAR*>(shown), PasswordKeyBeside(m_applet.ConfigPath()), this); });
  if (dialog.DoModal() != IDOK) return;
  // The list offers the data source, chosen.
  m_dataSource = dialog.Name().c_str();
  FillDataSources();
  MarkModified();
}

void CGeneralTabPage::MarkModified() {
  if (m_initialised && m_group != nullptr) m_group->SetModified(true);
}

void CGeneralTabPage::FillDataSources() {
  auto* combo = GetDlgItemAs<CComboBox>(static_cast<int>(kDataSource));
  if (combo == nullptr) return;
  combo->ResetContent();
  std::vector<CString> names;
  EnumDataSourceNames(names);
  for (const CString& name : names) combo->AddString(Text(name));
  const int index = m_dataSource.IsEmpty() ? -1 : combo->FindStringExact(-1, Text(m_dataSource));
  combo->SetCurSel(index >= 0 ? index : 0);
}

void CGeneralTabPage::OnInitialUpdate() {
  if (!m_initialised) {
    FillDataSources();
    if (CWnd* spin = GetDlgItem(static_cast<int>(kUpdateRateSpin))) {
      spin->SendMessage(UDM_SETRANGE32, kLeastUpdateRate, kMostUpdateRate);
      UDACCEL steps[] = {{0, 1}, {5, 100}};
      spin->SendMessage(UDM_SETACCEL, std::size(steps), reinterpret_cast<LPARAM>(steps));
    }
    if (CWnd* spin = GetDlgItem(static_cast<int>(kLoginTimeoutSpin))) {
      spin->SendMessage(UDM_SETRANGE32, kLeastLoginTimeout, kMostLoginTimeout);
      UDACCEL steps[] = {{0, 1}};
      spin->SendMessage(UDM_SETACCEL, std::size(steps), reinterpret_cast<LPARAM>(steps));
    }
  }
  CTabPage::OnInitialUpdate();
  m_initialised = true;
}

void CGeneralTabPage::SetLogGroup(CLogGroupObj* group) {
  m_group = group;
  if (group == nullptr) return;
  const CConfigLogGroup value = group->Get();
  m_name = value.Name;
  m_description = value.Description;
  m_updateRate = value.UpdateRateMS;
  m_enabled = value.EnabledAtRuntime;
  m_localTimestamps = value.LocalTimestamps;
  m_dataSource = value.DataSource;
  m_user = value.User;
  m_password = value.Password;
  m_loginTimeout = value.ConnectTimeoutS;
  if (auto* combo = GetDlgItemAs<CComboBox>(static_cast<int>(kDataSource)); combo != nullptr && combo->GetCount() > 0) {
    if (combo->FindStringExact(-1, Text(m_dataSource)) < 0) {
      combo->GetLBText(0, m_dataSource);
      if (m_dataSource != value.DataSource) {
        CConfigLogGroup changed = value;
        changed.DataSource = m_dataSource;
        group->Assign(changed);
      }
    }
  }
  if (m_hWnd != nullptr) UpdateData(FALSE);
}

bool CGeneralTabPage::RevertOrFail(CDataExchange* dx, const CString& question) {
  if (AfxMessageBox(Text(question), MB_YESNO) != IDYES) dx->Fail();
  return true;
}

void CGeneralTabPage::SaveName(CDataExchange* dx) {
  dx->PrepareEditCtrl(static_cast<int>(kName));
  CConfigLogGroup value = m_group->Get();
  if (m_name == value.Name) return;
  CString question;
  bool taken = false;
  CLogGroupTable& groups = m_applet.LogGroups();
  for (int i = 0; i < groups.GetCount() && !taken; ++i) {
    taken = groups.At(i) != m_group && groups.At(i)->Get().Name.CompareNoCase(Text(m_name)) == 0;
  }
  if (taken) {
    question.Format(PlugInText(kTextNameInUse).c_str(), Text(m_name));
  } else if (!IsValidName(m_name)) {
    question = PlugInText(kTextBadName).c_str();
  }
  const bool revert = !question.IsEmpty() && RevertOrFail(dx, question);
  CString chosenSource;
  if (auto* combo = GetDlgItemAs<CComboBox>(static_cast<int>(kDataSource))) combo->GetWindowText(chosenSource);
  if (chosenSource != value.DataSource && m_group->IsDataMapComplete()) {
    const int answer = AfxMessageBox(PlugInText(kTextResetDataMap).c_str(), MB_YESNO);
    if (answer != IDYES && answer != IDNO) dx->Fail();
    if (answer == IDYES) {
      m_group->SetTableFormat(m_group->IsNarrow() ? TableFormat::Narrow : TableFormat::Wide, GetDbmsKind(chosenSource));
      value = m_group->Get();
    }
  }
  if (revert) {
    m_name = value.Name;
    SetDlgItemText(static_cast<int>(kName), Text(m_name));
    return;
  }
  value.Name = m_name;
  m_group->Assign(value);
}

void CGeneralTabPage::DoDataExchange(CDataExchange* dx) {
  CTabPage::DoDataExchange(dx);
  DDX_Text(dx, static_cast<int>(kName), m_name);
  DDX_Text(dx, static_cast<int>(kDescription), m_description);
  DDX_Text(dx, static_cast<int>(kUpdateRate), m_updateRate);
  DDX_Check(dx, static_cast<int>(kEnabled), m_enabled);
  DDX_CBString(dx, static_cast<int>(kDataSource), m_dataSource);
  DDX_Text(dx, static_cast<int>(kUser), m_user);
  DDX_Text(dx, static_cast<int>(kPassword), m_password);
  DDX_Text(dx, static_cast<int>(kLoginTimeout), m_loginTimeout);
  DDX_Check(dx, static_cast<int>(kLocalTimestamps), m_localTimestamps);
  if (!dx->m_bSaveAndValidate) {
    if (m_dataSource.IsEmpty()) {
      if (auto* combo = GetDlgItemAs<CComboBox>(static_cast<int>(kDataSource))) combo->SetCurSel(0);
    }
    return;
  }
  if (!m_initialised || m_group == nullptr) return;
  SaveName(dx);
  // Each accepted value goes into the group at once, so that a later refusal keeps it.
  const CConfigLogGroup value = m_group->Get();
  const auto store = [this](auto change) {
    CConfigLogGroup changed = m_group->Get();
    change(changed);
    m_group->Assign(changed);
  };
  const auto check = [&](UINT id, bool within, const CString& question, auto& field, const auto& current) {
    dx->PrepareEditCtrl(static_cast<int>(id));
    if (within) return true;
    RevertOrFail(dx, question);
    field = current;
    if constexpr (std::is_same_v<std::decay_t<decltype(current)>, CString>) {
      SetDlgItemText(static_cast<int>(id), Text(current));
    } else {
      SetDlgItemText(static_cast<int>(id), Text(Decimal(current)));
    }
    return false;
  };
  if (check(kDescription, m_description.GetLength() <= kMaxDescriptionLength,
            Formatted(kTextLongDescription, kMaxDescriptionLength), m_description, value.Description)) {
    store([&](CConfigLogGroup& changed) { changed.Description = m_description; });
  }
  if (check(kUpdateRate, m_updateRate >= kLeastUpdateRate && m_updateRate <= kMostUpdateRate,
            Formatted(kTextBadUpdateRate, kLeastUpdateRate, kMostUpdateRate), m_updateRate, value.UpdateRateMS)) {
    store([&](CConfigLogGroup& changed) { changed.UpdateRateMS = m_updateRate; });
  }
  if (m_user != value.User && check(kUser, m_user.GetLength() <= kMaxLoginLength,
                                    Formatted(kTextLongUser, kMaxLoginLength), m_user, value.User)) {
    store([&](CConfigLogGroup& changed) { changed.User = m_user; });
  }
  if (m_password != value.Password &&
      check(kPassword, m_password.GetLength() <= kMaxLoginLength, Formatted(kTextLongPassword, kMaxLoginLength),
            m_password, value.Password)) {
    store([&](CConfigLogGroup& changed) { changed.Password = m_password; });
  }
  if (check(kLoginTimeout, m_loginTimeout >= kLeastLoginTimeout && m_loginTimeout <= kMostLoginTimeout,
            Formatted(kTextBadLoginTimeout, kLeastLoginTimeout, kMostLoginTimeout), m_loginTimeout,
            value.ConnectTimeoutS)) {
    store([&](CConfigLogGroup& changed) { changed.ConnectTimeoutS = m_loginTimeout; });
  }
  store([&](CConfigLogGroup& changed) {
    changed.EnabledAtRuntime = m_enabled;
    changed.DataSource = m_dataSource;
    changed.LocalTimestamps = m_localTimestamps;
  });
}

}  // namespace nx::tablogger
