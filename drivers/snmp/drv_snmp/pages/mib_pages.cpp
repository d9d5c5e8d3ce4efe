// The MIB module selection pages (5212, 5108 and 5213). A module list is the profile of the
// seven MIB groups ("1" or "0" each) and then its modules, every field followed by ";". A
// list box entry is a module name or a group's display name, which stands for its module.
#include "drivers/snmp/drv_snmp/pages/mib_pages.h"

#include <algorithm>
#include <array>

#include "drivers/kit/pages/page_controls.h"
#include "drivers/snmp/drv_snmp/mib_parser.h"
#include "drivers/snmp/drv_snmp/pages/mib_dialogs.h"
#include "drivers/snmp/drv_snmp/settings.h"
#include "drivers/snmp/drv_snmp/strings.h"
#include "drivers/snmp/drv_snmp/templates.h"
#include "drivers/vallib_3/services.h"
#include "platform/paths/paths.h"
#include "platform/resources/string_table.h"
#include "platform/text/compare.h"
#include "platform/text/format.h"
#include "platform/text/utf.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/message_box.h"
#include "platform/ui/property_sheet.h"

namespace nx::snmp::pages {
namespace {

constexpr UINT kDeviceWizardPrevious = 5107;
constexpr UINT kDeviceWizardNext = 5109;

constexpr int kAdd = 1023;
constexpr int kRemove = 1031;
constexpr int kCreateTags = 1032;
constexpr int kModuleList = 1035;
constexpr int kTemplate = 1051;
constexpr int kPorts = 1052;
constexpr int kCustomize = 1053;

constexpr int kTemplateCount = 5;
constexpr int kMaxPorts = 99;

using nx::kit::pages::kNumberEdit;
using nx::kit::pages::kPageSize;
using nx::ui::ControlTemplate;
using nx::ui::DialogTemplate;

constexpr DWORD kPush = BS_PUSHBUTTON | WS_TABSTOP;
constexpr DWORD kModuleListStyle = LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP;

constexpr ControlTemplate kSettingsControls[] = {
    {WC_STATIC, 0xFFFF, u"Device Template:", 0, {10, 12, 130, 30}},
    {WC_COMBOBOX, kTemplate, u"", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, {135, 10, 300, 120}},
    {WC_STATIC, 0xFFFF, u"Number of Ports:", 0, {10, 44, 130, 62}},
    {WC_EDIT, kPorts, u"", kNumberEdit, {135, 42, 195, 64}},
    {WC_BUTTON, kCustomize, u"Customize Template", kPush, {135, 74, 300, 98}},
};

constexpr ControlTemplate kModulesControls[] = {
    {WC_STATIC, 0xFFFF, u"MIB Modules:", 0, {10, 8, 200, 26}},
    {WC_LISTBOX, kModuleList, u"", kModuleListStyle, {10, 30, 240, 220}},
    {WC_BUTTON, kAdd, u"Add", kPush, {250, 30, 330, 54}},
    {WC_BUTTON, kRemove, u"Remove", kPush, {250, 60, 330, 84}},
};

constexpr ControlTemplate kImportsControls[] = {
    {WC_STATIC, 0xFFFF, u"Device Template:", 0, {10, 12, 110, 30}},
    {WC_COMBOBOX, kTemplate, u"", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL, {115, 10, 240, 120}},
    {WC_STATIC, 0xFFFF, u"Ports:", 0, {250, 12, 285, 30}},
    {WC_EDIT, kPorts, u"", kNumberEdit, {290, 10, 330, 32}},
    {WC_BUTTON, kCustomize, u"Customize Template", kPush, {115, 40, 240, 64}},
    {WC_LISTBOX, kModuleList, u"", kModuleListStyle, {10, 72, 240, 230}},
    {WC_BUTTON, kAdd, u"Add", kPush, {250, 72, 330, 96}},
    {WC_BUTTON, kRemove, u"Remove", kPush, {250, 102, 330, 126}},
    {WC_BUTTON, kCreateTags, u"Create Tags", kPush, {250, 132, 330, 156}},
};

constexpr DialogTemplate kTemplates[] = {
    {kModuleImportSettingsWizard, u"New Device - MIB Import Settings", kPageSize, kSettingsControls},
    {kModulesWizard, u"New Device - Additional MIB Modules", kPageSize, kModulesControls},
    {kModuleImportsProperty, u"MIB Module Imports", kPageSize, kImportsControls},
};
const nx::ui::DialogTemplateRegistrar kTemplateTable{kTemplates};

// The modules a list of the wizard leaves out for templates 3 and 4: the groups' modules.
constexpr const char16_t* kGroupModules[] = {u"RFC1213-MIB", u"IF-MIB", u"IP-MIB", u"TCP-MIB", u"UDP-MIB"};
// The modules the templates put into a module list.
constexpr const char16_t* kTemplateModuleNames[] = {u"RFC1213-MIB", u"MAU-MIB",  u"P-BRIDGE-MIB",
                                                    u"BRIDGE-MIB",  u"RMON-MIB", u"UPS-MIB"};

constexpr const char16_t* kDefaultModuleList = u"1000000;";

std::u16string Wide(const CString& text) { return std::u16string(static_cast<const WCHAR*>(text)); }

bool Same(std::u16string_view a, std::u16string_view b) { return nx::text::CompareNoCase(a, b) == 0; }

bool OneOf(std::u16string_view entry, std::span<const char16_t* const> names) {
  return std::any_of(names.begin(), names.end(), [&](const char16_t* name) { return Same(entry, name); });
}

bool IsGroupName(std::u16string_view entry) {
  for (int bit = 1; bit <= kMibGroupCount; ++bit) {
    if (Same(entry, MibGroupOf(bit)->displayName)) return true;
  }
  return false;
}

bool IsOtherOrNone(int index) { return index == kTemplateOtherDevice || index == kTemplateNone; }

// The profile: the characters before the first ";".
std::u16string_view ProfileOf(std::u16string_view list) { return list.substr(0, list.find(u';')); }

// The group of bit 1 to 7 is on; a profile too short for it leaves it off.
bool GroupOn(std::u16string_view list, int bit) {
  const std::u16string_view profile = ProfileOf(list);
  return static_cast<std::size_t>(bit) <= profile.size() && profile[static_cast<std::size_t>(bit) - 1] == u'1';
}

// The fields after the profile, empty ones passed over.
std::vector<std::u16string> FurtherFields(std::u16string_view list) {
  std::vector<std::u16string> fields;
  const std::size_t end = list.find(u';');
  if (end == std::u16string_view::npos) return fields;
  for (std::size_t at = end + 1; at < list.size();) {
    const std::size_t next = std::min(list.find(u';', at), list.size());
    if (next > at) fields.emplace_back(list.substr(at, next - at));
    at = next + 1;
  }
  return fields;
}

// The profile and its ";" followed by the fields, each with its ";".
CString JoinList(std::u16string_view profile, const std::vector<std::u16string>& fields) {
  std::u16string list(profile);
  list += u';';
  for (const std::u16string& field : fields) list += field + u';';
  return list.c_str();
}

std::u16string Text(UINT id) { return nx::resources::LoadStringOrPlaceholder(FwGetResourceHandle(), id); }

void ShowModuleErrors(const std::u16string& heading, const std::string& errors) {
  const std::u16string text =
      heading + u"\r\n" + nx::text::Utf8ToUtf16(errors) + u"\r\nThe module will not be included.";
  AfxMessageBox(text.c_str(), MB_OK | MB_ICONSTOP);
}

}  // namespace

// ---- shared ----

CMibPage::CMibPage(CDriverPageEntry* entry, CSnmpDeviceProp& settings, UINT templateId, DWORD helpContext)
    : CDriverPropertyPage(entry, templateId, templateId, helpContext), m_settings(settings) {}

CMibPage::~CMibPage() = default;

std::shared_ptr<CMibParser> CMibPage::NewParser() {
  auto parser = std::make_shared<CMibParser>();
  std::u16string folder = RepositoryFolder();
  folder.pop_back();
  parser->SetMibDirectory(folder);
  parser->InitMibTree();
  return parser;
}

std::string CMibPage::Read(CMibParser& parser, const std::u16string& module) {
  parser.ErrorText().clear();
  parser.ReadModule(nx::text::Utf16ToUtf8(module));
  return parser.ErrorText();
}

CListBox* CMibPage::Modules() { return GetDlgItemAs<CListBox>(kModuleList); }

bool CMibPage::Listed(const std::u16string& entry) {
  CListBox* list = Modules();
  return list != nullptr && list->FindStringExact(-1, entry.c_str()) >= 0;
}

void CMibPage::List(const std::u16string& entry) {
  if (CListBox* list = Modules()) list->AddString(entry.c_str());
}

std::vector<std::u16string> CMibPage::ListedEntries() {
  std::vector<std::u16string> entries;
  CListBox* list = Modules();
  for (int index = 0; list != nullptr && index < list->GetCount(); ++index) {
    CString text;
    list->GetText(index, text);
    entries.push_back(Wide(text));
  }
  return entries;
}

void CMibPage::EnableWizardButtons() {
  if (auto* sheet = dynamic_cast<CPropertySheet*>(GetParent())) sheet->SetWizardButtons(PSWIZB_BACK | PSWIZB_NEXT);
}

void CMibPage::ShowTemplate(int index, int ports) {
  SetDlgItemInt(kPorts, static_cast<UINT>(ports), TRUE);
  ShowTemplate(index);
}

int CMibPage::SelectedTemplate() {
  auto* templates = GetDlgItemAs<CComboBox>(kTemplate);
  return templates != nullptr ? templates->GetCurSel() : -1;
}

void CMibPage::ShowTemplate(int index) {
  if (auto* templates = GetDlgItemAs<CComboBox>(kTemplate)) {
    templates->ResetContent();
    for (int each = 0; each < kTemplateCount; ++each) {
      templates->AddString(Text(strings::kTemplateSwitch + static_cast<UINT>(each)).c_str());
    }
    templates->SetCurSel(index);
  }
  EnableForTemplate(index);
}

void CMibPage::EnableForTemplate(int index) {
  const bool ups = index == kTemplateSinglePhaseUps || index == kTemplateThreePhaseUps;
  if (CWnd* ports = GetDlgItem(kPorts)) ports->EnableWindow(ups ? FALSE : TRUE);
  if (CWnd* customize = GetDlgItem(kCustomize)) customize->EnableWindow(IsOtherOrNone(index) ? TRUE : FALSE);
}

bool CMibPage::Customize(CString& moduleList) {
  const std::u16string list = Wide(moduleList);
  std::array<int, kMibGroupCount> flags{};
  for (int bit = 1; bit <= kMibGroupCount; ++bit) flags[static_cast<std::size_t>(bit) - 1] = GroupOn(list, bit) ? 1 : 0;
  CMibGroupsDlg groups;
  groups.m_flags = flags.data();
  if (groups.DoModal() != IDOK) return false;
  std::u16string profile;
  for (int flag : flags) profile += flag != 0 ? u'1' : u'0';
  moduleList = JoinList(profile, FurtherFields(list));
  return true;
}

CMibPage::AddResult CMibPage::AddModules() {
  CMibImportDlg import;
  import.m_repositoryFolder = RepositoryFolder().c_str();
  import.m_parser = m_parser.get();
  if (import.DoModal() != IDOK) {
    if (!import.m_importFailed) return AddResult::kNothing;
    m_parser = NewParser();
    return AddResult::kParserReplaced;
  }
  const std::string errors = Read(*m_parser, Wide(import.m_selectedModule));
  if (!errors.empty()) {
    ShowModuleErrors(u"The selected MIB module has errors:", errors);
    m_parser = NewParser();
    return AddResult::kNothing;
  }
  m_lastModule = import.m_selectedModule;
  for (const std::u16string& module : import.m_modulesToAdd) {
    if (!Listed(module)) {
      List(module);
    } else {
      AfxMessageBox(nx::text::Format(u"Module %s is already selected", module.c_str()).c_str(),
                    MB_OK | MB_ICONEXCLAMATION);
    }
  }
  return AddResult::kAdded;
}

bool CMibPage::RemoveSelected() {
  CListBox* list = Modules();
  const int selected = list != nullptr ? list->GetCurSel() : -1;
  if (selected < 0) return false;
  list->DeleteString(static_cast<UINT>(selected));
  m_parser = NewParser();
  return true;
}

std::vector<std::u16string> CMibPage::ReadListedModules(bool asListed) {
  auto parser = NewParser();
  std::vector<std::u16string> kept;
  std::vector<std::u16string> modules;
  for (const std::u16string& entry : ListedEntries()) {
    const std::u16string module = ModuleOfListEntry(entry);
    const std::string errors = Read(*parser, module);
    if (errors.empty()) {
      kept.push_back(asListed ? entry : module);
      modules.push_back(module);
      continue;
    }
    ShowModuleErrors(nx::text::Format(u"The MIB module '%s' has errors:", module.c_str()), errors);
    // A new parser with the modules kept so far, without what the failed read left.
    parser = NewParser();
    for (const std::u16string& good : modules) Read(*parser, good);
  }
  m_settings.SetMibParser(parser);
  // The stored parser is the record's from now on; the page reads into a parser of its own.
  m_parser = NewParser();
  return kept;
}

bool CMibPage::ReadPorts(CDataExchange* dx, int& ports) {
  BOOL number = FALSE;
  const int typed = static_cast<int>(GetDlgItemInt(kPorts, &number, TRUE));
  if (!number || typed < 0 || typed > kMaxPorts) {
    AfxMessageBox(Text(strings::kPortsOutOfRange).c_str(), MB_OK);
    dx->PrepareEditCtrl(kPorts);
    dx->Fail();
    return false;
  }
  ports = typed;
  return true;
}

// ---- template and ports, wizard ----

CMibImportSettingsPage::CMibImportSettingsPage(CDriverPageEntry* entry, CSnmpDeviceProp& settings)
    : CMibPage(entry, settings, kModuleImportSettingsWizard, kModuleImportSettingsHelp) {
  HandleNotification(CBN_SELCHANGE, kTemplate, [this] { OnTemplateChange(); });
  HandleNotification(BN_CLICKED, kCustomize, [this] { OnCustomize(); });
  HandleNotification(EN_CHANGE, kPorts, [this] { OnControlChanged(); });
}

BOOL CMibImportSettingsPage::OnInitDialog() {
  const SnmpDeviceSettings stored = m_settings.Get();
  m_template = stored.snmpTemplate;
  m_ports = stored.snmpPortCount;
  CMibPage::OnInitDialog();
  ShowTemplate(m_template, m_ports);
  return TRUE;
}

BOOL CMibImportSettingsPage::OnSetActive() {
  EnableWizardButtons();
  return CMibPage::OnSetActive();
}

void CMibImportSettingsPage::DoDataExchange(CDataExchange* dx) {
  CMibPage::DoDataExchange(dx);
  if (!dx->m_bSaveAndValidate) return;
  m_template = SelectedTemplate();
  if (!ReadPorts(dx, m_ports)) return;
  SnmpDeviceSettings stored = m_settings.Get();
  stored.snmpTemplate = m_template;
  stored.snmpPortCount = m_ports;
  m_settings.Set(stored);
  SetModifiedFlag(FALSE);
}

void CMibImportSettingsPage::OnTemplateChange() {
  const int index = SelectedTemplate();
  if (index < 0) return;
  EnableForTemplate(index);
  SnmpDeviceSettings stored = m_settings.Get();
  if (index == kTemplateSinglePhaseUps || index == kTemplateThreePhaseUps) stored.networkAnalystEnabled = 0;
  stored.projectModuleList = kDefaultModuleList;
  m_settings.Set(stored);
  OnControlChanged();
}

void CMibImportSettingsPage::OnCustomize() {
  SnmpDeviceSettings stored = m_settings.Get();
  if (!Customize(stored.projectModuleList)) return;
  m_settings.Set(stored);
}

LRESULT CMibImportSettingsPage::OnWizardBack() { return static_cast<LRESULT>(kDeviceWizardPrevious); }
LRESULT CMibImportSettingsPage::OnWizardNext() { return static_cast<LRESULT>(kModulesWizard); }

// ---- module list, wizard ----

CMibModulesPage::CMibModulesPage(CDriverPageEntry* entry, CSnmpDeviceProp& settings)
    : CMibPage(entry, settings, kModulesWizard, kModulesHelp) {
  HandleNotification(BN_CLICKED, kAdd, [this] { OnAdd(); });
  HandleNotification(BN_CLICKED, kRemove, [this] { RemoveSelected(); });
}

BOOL CMibModulesPage::OnInitDialog() {
  CMibPage::OnInitDialog();
  m_parser = NewParser();
  BuildList(false);
  return TRUE;
}

BOOL CMibModulesPage::OnSetActive() {
  EnableWizardButtons();
  if (m_settings.Get().snmpTemplate != m_shownTemplate) {
    BuildList(false);
  } else if (m_applied) {
    BuildList(true);
  }
  const BOOL shown = CMibPage::OnSetActive();
  ShowModulesLeftOut();
  return shown;
}

void CMibModulesPage::BuildList(bool applied) {
  const SnmpDeviceSettings stored = m_settings.Get();
  m_shownTemplate = stored.snmpTemplate;
  if (CListBox* list = Modules()) list->ResetContent();
  const bool groups = IsOtherOrNone(stored.snmpTemplate);
  if (!applied && !groups) {
    for (const std::u16string& module : TemplateModules(stored.snmpTemplate)) ListIfInstalled(module);
    return;
  }
  const std::u16string moduleList = Wide(stored.projectModuleList);
  if (groups) {
    for (int bit = 1; bit <= kMibGroupCount; ++bit) {
      if (GroupOn(moduleList, bit)) ListIfInstalled(MibGroupOf(bit)->displayName);
    }
  }
  for (const std::u16string& field : FurtherFields(moduleList)) {
    Read(*m_parser, field);
    const bool hidden = OneOf(field, std::span(kGroupModules).subspan(groups ? 0 : 1));
    if (!hidden) ListIfInstalled(field);
  }
}

bool CMibModulesPage::Installed(const std::u16string& entry) const {
  return m_parser->ModuleFiles().contains(nx::text::Utf16ToUtf8(ModuleOfListEntry(entry)));
}

void CMibModulesPage::ListIfInstalled(const std::u16string& entry) {
  const std::u16string module = ModuleOfListEntry(entry);
  if (!Installed(entry)) {
    if (std::find(m_leftOut.begin(), m_leftOut.end(), module) == m_leftOut.end()) m_leftOut.push_back(module);
    return;
  }
  List(entry);
}

void CMibModulesPage::ShowModulesLeftOut() {
  if (m_leftOut.empty()) return;
  std::u16string names;
  for (const std::u16string& module : m_leftOut) names += (names.empty() ? u"" : u", ") + module;
  m_leftOut.clear();
  std::u16string folder = RepositoryFolder();
  folder.pop_back();
  const std::u16string format = Text(strings::kModulesNotInstalled);
  AfxMessageBox(nx::text::Format(format.c_str(), folder.c_str(), names.c_str()).c_str(), MB_OK | MB_ICONINFORMATION);
}

void CMibModulesPage::OnAdd() {
  if (AddModules() == AddResult::kParserReplaced) BuildList(false);
}

void CMibModulesPage::DoDataExchange(CDataExchange* dx) {
  CMibPage::DoDataExchange(dx);
  if (dx->m_bSaveAndValidate) OnOkAction();
}

void CMibModulesPage::OnOkAction() {
  const std::vector<std::u16string> modules = ReadListedModules(false);
  m_settings.SetModuleNames(modules);
  SnmpDeviceSettings stored = m_settings.Get();
  stored.projectModuleList = JoinList(ProfileOf(Wide(stored.projectModuleList)), modules);
  m_settings.Set(stored);
  if (!(IsOtherOrNone(stored.snmpTemplate) && ListedEntries().empty())) m_settings.SetTagsNeedRegeneration(true);
  m_applied = true;
  SetModifiedFlag(FALSE);
}

LRESULT CMibModulesPage::OnWizardBack() { return static_cast<LRESULT>(kModuleImportSettingsWizard); }
LRESULT CMibModulesPage::OnWizardNext() { return static_cast<LRESULT>(kDeviceWizardNext); }

// ---- template, ports and modules, sheet ----

CMibModuleImportsPage::CMibModuleImportsPage(CDriverPageEntry* entry, CSnmpDeviceProp& settings)
    : CMibPage(entry, settings, kModuleImportsProperty, kModuleImportSettingsHelp) {
  HandleNotification(CBN_SELCHANGE, kTemplate, [this] { OnTemplateChange(); });
  HandleNotification(BN_CLICKED, kCustomize, [this] { OnCustomize(); });
  HandleNotification(BN_CLICKED, kAdd, [this] {
    if (AddModules() == AddResult::kAdded) SetModifiedFlag(TRUE);
  });
  HandleNotification(BN_CLICKED, kRemove, [this] {
    if (RemoveSelected()) SetModifiedFlag(TRUE);
  });
  HandleNotification(BN_CLICKED, kCreateTags, [this] {
    m_settings.SetTagsNeedRegeneration(true);
    SetModifiedFlag(TRUE);
  });
  HandleNotification(EN_CHANGE, kPorts, [this] { OnControlChanged(); });
}

BOOL CMibModuleImportsPage::OnInitDialog() {
  const SnmpDeviceSettings stored = m_settings.Get();
  m_template = stored.snmpTemplate;
  m_ports = stored.snmpPortCount;
  m_moduleList = stored.projectModuleList;
  CMibPage::OnInitDialog();
  ShowTemplate(m_template, m_ports);
  m_parser = NewParser();
  for (const std::u16string& module : m_settings.ModuleNames()) Read(*m_parser, ModuleOfListEntry(module));
  Refresh();
  return TRUE;
}

void CMibModuleImportsPage::DoDataExchange(CDataExchange* dx) {
  CMibPage::DoDataExchange(dx);
  if (!dx->m_bSaveAndValidate) return;
  m_template = SelectedTemplate();
  ReadPorts(dx, m_ports);
}

BOOL CMibModuleImportsPage::OnApply() {
  const std::vector<std::u16string> entries = ReadListedModules(true);
  m_settings.SetModuleNames(entries);
  SnmpDeviceSettings stored = m_settings.Get();
  stored.snmpTemplate = m_template;
  stored.snmpPortCount = m_ports;
  stored.projectModuleList = JoinList(ProfileOf(Wide(m_moduleList)), entries);
  m_settings.Set(stored);
  m_moduleList = stored.projectModuleList;
  SetModifiedFlag(FALSE);
  return CMibPage::OnApply();
}

void CMibModuleImportsPage::ApplyTemplate(int index) {
  const std::u16string list = Wide(m_moduleList);
  std::vector<std::u16string> fields = FurtherFields(list);
  std::erase_if(fields,
                [](const std::u16string& field) { return OneOf(field, kTemplateModuleNames) || IsGroupName(field); });
  for (const std::u16string& module : TemplateModules(index)) fields.push_back(module);
  if (index == kTemplateSinglePhaseUps || index == kTemplateThreePhaseUps) {
    SnmpDeviceSettings stored = m_settings.Get();
    stored.networkAnalystEnabled = 0;
    m_settings.Set(stored);
  }
  EnableForTemplate(index);
  m_moduleList = JoinList(ProfileOf(list), fields);
  Refresh();
  SetModifiedFlag(TRUE);
}

void CMibModuleImportsPage::Refresh() {
  if (CListBox* list = Modules()) list->ResetContent();
  const std::u16string moduleList = Wide(m_moduleList);
  for (int bit = 1; bit <= kMibGroupCount; ++bit) {
    if (!GroupOn(moduleList, bit)) continue;
    List(MibGroupOf(bit)->displayName);
    Read(*m_parser, MibGroupOf(bit)->module);
  }
  const bool groups = IsOtherOrNone(m_template);
  for (const std::u16string& field : FurtherFields(moduleList)) {
    if (groups && (IsGroupName(field) || OneOf(field, kGroupModules))) continue;
    Read(*m_parser, ModuleOfListEntry(field));
    if (!Listed(field)) List(field);
  }
}

void CMibModuleImportsPage::OnTemplateChange() {
  const int index = SelectedTemplate();
  if (index >= 0) ApplyTemplate(index);
}

void CMibModuleImportsPage::OnCustomize() {
  if (!Customize(m_moduleList)) return;
  const int index = SelectedTemplate();
  ApplyTemplate(index >= 0 ? index : m_template);
}

}  // namespace nx::snmp::pages
