#include "drivers/twincat_optilogic/adsdrv/pages/device_pages.h"

#include <array>
#include <functional>
#include <string_view>
#include <utility>

#include "common/contract/device.h"
#include "common/contract/driver_page_entry.h"
#include "common/values/datatype.h"
#include "drivers/twincat_optilogic/adsdrv/pages/page_ids.h"
#include "drivers/twincat_optilogic/adsdrv/settings/device_settings.h"
#include "drivers/twincat_optilogic/adsdrv/settings/models.h"
#include "drivers/twincat_optilogic/adsdrv/strings.h"
#include "drivers/vallib_3/driver_module.h"
#include "drivers/vallib_3/pages/driver_settings_page.h"
#include "drivers/vallib_3/pages/file_field.h"
#include "platform/mfc/cstring_view.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/filter_edit.h"
#include "platform/ui/message_box.h"
#include "platform/ui/numeric_edit.h"

namespace nx::adsdrv::pages {
namespace {

constexpr UINT kWizardOrder[] = {kPortWizard, kOptionsWizard, kImportMethodWizard, kCompatibilityWizard};
constexpr std::u16string_view kSymbolFileMarks = u"_:\\.!#$%^()'&@}{~-";
// The default types offered, in the order the list shows them.
constexpr std::array<DATATYPE, 10> kOfferedTypes{DATATYPE_CHAR,   DATATYPE_BOOLEAN, DATATYPE_BYTE,  DATATYPE_SHORT,
                                                 DATATYPE_WORD,   DATATYPE_LONG,    DATATYPE_DWORD, DATATYPE_FLOAT,
                                                 DATATYPE_STRING, DATATYPE_DOUBLE};
constexpr FileFieldBrowse kSymbolFileBrowse{strings::kTpyBrowseTitle, strings::kTpyFileFilter, u"tpy",
                                            u"TwinCat Import"};

class CSymbolFileEdit final : public CFilterEdit {
 protected:
  bool IsValidChar(WCHAR ch) const override { return IsSymbolFileChar(ch); }
};

void EnableItem(CWnd& page, UINT id, bool on) {
  if (CWnd* control = page.GetDlgItem(static_cast<int>(id))) control->EnableWindow(on ? TRUE : FALSE);
}

CAdsDeviceSettings& SettingsOf(CDriverPageEntry* entry) { return *static_cast<CAdsDeviceSettings*>(entry->customProp); }

bool IsBcBxDevice(CDriverPageEntry& entry, CAdsDeviceSettings& settings) {
  const WCHAR* model = entry.device != nullptr ? entry.device->GetModel() : nullptr;
  return (model != nullptr ? ModelIndex(model) : settings.ModelIndex()) == kModelBcBx;
}

// A page of the device's settings, stepping through the wizard in its order. Its values are
// stored through the settings' own setters, whose rules (the watcher, the compatibility map)
// then hold.
class CAdsDevicePage : public CDriverSettingsPage {
 public:
  CAdsDevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT sheetTemplate, DWORD help)
      : CDriverSettingsPage(entry, wizardTemplate, sheetTemplate, help),
        m_settings(SettingsOf(entry)),
        m_bcBx(IsBcBxDevice(*entry, m_settings)) {}

  LRESULT OnWizardNext() override { return WizardStep(kWizardOrder, 1); }
  LRESULT OnWizardBack() override { return WizardStep(kWizardOrder, -1); }

 protected:
  // The compatibility options are locked otherwise, while the device's tags are in use; the
  // page itself never is.
  bool IsInUse() const override { return false; }
  bool TagsInUse() const { return Entry().device != nullptr && Entry().device->GetRefCount() != 0; }
  bool Checked(UINT id) const { return IsDlgButtonChecked(static_cast<int>(id)) == BST_CHECKED; }

  CAdsDeviceSettings& m_settings;
  const bool m_bcBx;
};

class CAdsPortPage final : public CAdsDevicePage {
 public:
  explicit CAdsPortPage(CDriverPageEntry* entry) : CAdsDevicePage(entry, kPortWizard, kPortSheet, kPortHelp) {
    TrackChanges({}, {kPortEdit});
    ReloadSettings();
  }

  BOOL OnInitDialog() override {
    m_edit.SubclassDlgItem(static_cast<int>(kPortEdit), this);
    m_edit.LimitText(kPortDigits);
    return CAdsDevicePage::OnInitDialog();
  }

 protected:
  // The wizard proposes the model's port each time the page is shown.
  void ReloadSettings() override {
    m_port = IsWizardPage() ? (m_bcBx ? kDefaultBcBxPort : kDefaultAdsPort) : m_settings.GetPort();
  }
  void StoreSettings() override { m_settings.SetPort(static_cast<WORD>(m_port)); }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, static_cast<int>(kPortEdit), m_port);
    DDV_MinMaxInt(dx, m_port, 0, 0xFFFF);
  }

 private:
  CNumericEdit m_edit{CNumericEdit::kUnsigned};
  int m_port = 0;
};

class CAdsOptionsPage final : public CAdsDevicePage {
 public:
  explicit CAdsOptionsPage(CDriverPageEntry* entry)
      : CAdsDevicePage(entry, kOptionsWizard, kOptionsSheet, kOptionsHelp) {
    TrackChanges({}, {}, {kDefaultTypeList});
    ReloadSettings();
  }

  BOOL OnInitDialog() override {
    if (auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(kDefaultTypeList))) {
      for (const DATATYPE type : kOfferedTypes) list->AddString(GetDataTypeName(type));
    }
    return CAdsDevicePage::OnInitDialog();
  }

 protected:
  void ReloadSettings() override { m_type = m_settings.GetDefaultType(); }
  void StoreSettings() override { m_settings.SetDefaultType(m_type); }
  void DoDataExchange(CDataExchange* dx) override {
    CString name = GetDataTypeName(m_type);
    DDX_CBString(dx, static_cast<int>(kDefaultTypeList), name);
    // A type the list does not offer (a project's BCD) stays as it is until another is chosen.
    if (dx->m_bSaveAndValidate && !name.IsEmpty()) m_type = ParseDataTypeName(name);
  }

 private:
  DATATYPE m_type = DATATYPE_WORD;
};

// Called when the user changes a control of a part (the sheet's page marks itself modified).
using ChangeHandler = std::function<void()>;

// The import method, the symbol file and auto-sync, on the wizard's page and the sheet's
// Symbolic Settings.
class ImportMethodPart {
 public:
  ImportMethodPart(CAdsDevicePage& page, CAdsDeviceSettings& settings, bool bcBx, ChangeHandler changed = {})
      : m_page(page), m_settings(settings), m_bcBx(bcBx), m_changed(std::move(changed)) {
    page.HandleNotification(BN_CLICKED, kFromFileRadio, [this] {
      Changed();
      ShowMethod(true);
    });
    page.HandleNotification(BN_CLICKED, kFromDeviceRadio, [this] {
      Changed();
      ShowMethod(false);
    });
    page.HandleNotification(BN_CLICKED, kAutoSyncCheck, [this] {
      Changed();
      ConfirmAutoSync();
    });
    page.HandleNotification(BN_CLICKED, kBrowseButton,
                            [this] { BrowseIntoField(m_page, static_cast<int>(kSymbolFileEdit), kSymbolFileBrowse); });
  }

  void Init() {
    m_edit.SubclassDlgItem(static_cast<int>(kSymbolFileEdit), &m_page);
    m_edit.LimitText(kTextCharacters);
  }

  void Reload() {
    m_fromFile = m_bcBx || m_settings.GetImportMethod() == kImportOffline;
    m_file = m_settings.GetSymbolFile();
    m_autoSync = m_bcBx && m_settings.GetAutoSync();
  }

  void Exchange(CDataExchange* dx) {
    int method = m_fromFile ? 1 : 0;
    DDX_Radio(dx, static_cast<int>(kFromDeviceRadio), method);
    DDX_Text(dx, static_cast<int>(kSymbolFileEdit), m_file);
    DDX_Check(dx, static_cast<int>(kAutoSyncCheck), m_autoSync);
    if (!dx->m_bSaveAndValidate) return;
    m_fromFile = method == 1;
    if (!m_bcBx) m_autoSync = false;
  }

  // A BC/BX controller reads a file and may follow it; another model may not.
  void ApplyRules() {
    if (m_bcBx && m_page.IsDlgButtonChecked(static_cast<int>(kFromDeviceRadio)) == BST_CHECKED) {
      m_page.CheckRadioButton(static_cast<int>(kFromDeviceRadio), static_cast<int>(kFromFileRadio),
                              static_cast<int>(kFromFileRadio));
    }
    if (!m_bcBx) m_page.CheckDlgButton(static_cast<int>(kAutoSyncCheck), BST_UNCHECKED);
    Enable(kFromDeviceRadio, !m_bcBx);
    Enable(kAutoSyncCheck, m_bcBx);
    ShowMethod(m_page.IsDlgButtonChecked(static_cast<int>(kFromFileRadio)) == BST_CHECKED);
  }

  void Store() {
    m_settings.SetImportMethod(m_fromFile ? kImportOffline : kImportOnline);
    m_settings.SetSymbolFile(m_file);
    m_settings.SetAutoSync(m_autoSync);
  }

  bool FromFile() const { return m_fromFile; }
  bool AutoSync() const { return m_autoSync; }
  const CString& File() const { return m_file; }

 private:
  void Changed() {
    if (m_changed) m_changed();
  }
  void Enable(UINT id, bool on) { EnableItem(m_page, id, on); }
  void ShowMethod(bool fromFile) {
    Enable(kSymbolFileEdit, fromFile);
    Enable(kBrowseButton, fromFile);
  }
  // Checking auto-sync is confirmed against the disclaimer; any answer but Yes takes it back.
  void ConfirmAutoSync() {
    if (m_page.IsDlgButtonChecked(static_cast<int>(kAutoSyncCheck)) != BST_CHECKED) return;
    CString text;
    text.LoadString(strings::kAutoSyncDisclaimer);
    const CDriverModule* module = GetDriverModule();
    const int answer = module != nullptr ? module->MessageBox(text, nullptr, MB_YESNO | MB_ICONSTOP)
                                         : MessageBoxW(nullptr, text, nullptr, MB_YESNO | MB_ICONSTOP);
    if (answer != IDYES) m_page.CheckDlgButton(static_cast<int>(kAutoSyncCheck), BST_UNCHECKED);
  }

  CAdsDevicePage& m_page;
  CAdsDeviceSettings& m_settings;
  const bool m_bcBx;
  ChangeHandler m_changed;
  CSymbolFileEdit m_edit;
  bool m_fromFile = false;
  CString m_file;
  bool m_autoSync = false;
};

// The OPC compatibility options and the filter string.
class CompatibilityPart {
 public:
  CompatibilityPart(CAdsDevicePage& page, CAdsDeviceSettings& settings, ChangeHandler changed = {})
      : m_page(page), m_settings(settings), m_changed(std::move(changed)) {
    page.HandleNotification(BN_CLICKED, kOnlyOpcCheck, [this] {
      if (m_changed) m_changed();
      FollowOnlyOpc(m_locked);
    });
  }

  void Init() {
    if (auto* edit = m_page.GetDlgItemAs<CEdit>(static_cast<int>(kFilterEdit))) edit->LimitText(kTextCharacters);
  }

  void Reload() {
    m_respect = m_settings.GetRespectOpcProperties();
    m_only = m_settings.GetOnlyOpcVariables();
    m_filter = m_settings.GetFilterString();
  }

  // While `locked`, the stored values are shown and kept whatever the controls hold.
  void Exchange(CDataExchange* dx, bool locked) {
    m_locked = locked;
    if (locked) Reload();
    if (locked && dx->m_bSaveAndValidate) return;
    DDX_Check(dx, static_cast<int>(kRespectPropertiesCheck), m_respect);
    DDX_Check(dx, static_cast<int>(kOnlyOpcCheck), m_only);
    DDX_Text(dx, static_cast<int>(kFilterEdit), m_filter);
  }

  void ApplyRules(bool locked) {
    m_locked = locked;
    Enable(kRespectPropertiesCheck, !locked);
    Enable(kOnlyOpcCheck, !locked);
    FollowOnlyOpc(locked);
  }

  void Store() {
    m_settings.SetRespectOpcProperties(m_respect);
    m_settings.SetOnlyOpcVariables(m_only);
    m_settings.SetFilterString(m_filter);
  }

  bool Respect() const { return m_respect; }
  bool Only() const { return m_only; }
  const CString& Filter() const { return m_filter; }

 private:
  void Enable(UINT id, bool on) { EnableItem(m_page, id, on); }
  void FollowOnlyOpc(bool locked) {
    Enable(kFilterEdit, !locked && m_page.IsDlgButtonChecked(static_cast<int>(kOnlyOpcCheck)) == BST_CHECKED);
  }

  CAdsDevicePage& m_page;
  CAdsDeviceSettings& m_settings;
  ChangeHandler m_changed;
  bool m_locked = false;
  bool m_respect = false;
  bool m_only = false;
  CString m_filter;
};

class CAdsImportMethodPage final : public CAdsDevicePage {
 public:
  explicit CAdsImportMethodPage(CDriverPageEntry* entry)
      : CAdsDevicePage(entry, kImportMethodWizard, 0, kImportMethodHelp), m_import(*this, m_settings, m_bcBx) {
    ReloadSettings();
  }

  BOOL OnInitDialog() override {
    m_import.Init();
    return CAdsDevicePage::OnInitDialog();
  }

 protected:
  void ReloadSettings() override { m_import.Reload(); }
  void StoreSettings() override { m_import.Store(); }
  void ApplyControlRules() override { m_import.ApplyRules(); }
  void DoDataExchange(CDataExchange* dx) override { m_import.Exchange(dx); }

 private:
  ImportMethodPart m_import;
};

class CAdsCompatibilityPage final : public CAdsDevicePage {
 public:
  explicit CAdsCompatibilityPage(CDriverPageEntry* entry)
      : CAdsDevicePage(entry, kCompatibilityWizard, 0, kCompatibilityHelp), m_compatibility(*this, m_settings) {
    ReloadSettings();
  }

  BOOL OnInitDialog() override {
    m_compatibility.Init();
    return CAdsDevicePage::OnInitDialog();
  }

 protected:
  void ReloadSettings() override { m_compatibility.Reload(); }
  void StoreSettings() override { m_compatibility.Store(); }
  void ApplyControlRules() override { m_compatibility.ApplyRules(false); }
  void DoDataExchange(CDataExchange* dx) override { m_compatibility.Exchange(dx, false); }

 private:
  CompatibilityPart m_compatibility;
};

class CAdsSymbolicPage final : public CAdsDevicePage {
 public:
  explicit CAdsSymbolicPage(CDriverPageEntry* entry)
      : CAdsDevicePage(entry, 0, kSymbolicSheet, kImportMethodHelp),
        m_import(*this, m_settings, m_bcBx, [this] { OnControlChanged(); }),
        m_compatibility(*this, m_settings, [this] { OnControlChanged(); }) {
    TrackChanges({kRespectPropertiesCheck}, {kSymbolFileEdit, kFilterEdit});
    ReloadSettings();
  }

  BOOL OnInitDialog() override {
    m_import.Init();
    m_compatibility.Init();
    return CAdsDevicePage::OnInitDialog();
  }

 protected:
  void ReloadSettings() override {
    m_import.Reload();
    m_compatibility.Reload();
  }
  // Applying always clears the offline model, so that the device thread reads the symbol file
  // again and reports a failure to read it again.
  void StoreSettings() override {
    if (GetSafeHwnd() != nullptr) {
      m_import.ApplyRules();
      UpdateData(TRUE);
    }
    m_settings.SetImportMethod(m_import.FromFile() ? kImportOffline : kImportOnline);
    m_settings.SetRespectOpcProperties(m_compatibility.Respect());
    m_settings.SetOnlyOpcVariables(m_compatibility.Only());
    m_settings.SetAutoSync(m_import.AutoSync());
    m_settings.SetSymbolFile(m_import.File());
    m_settings.SetFilterString(m_compatibility.Filter());
    m_settings.ClearSymbols();
    m_settings.SetRuntimeErrorReported(false);
  }
  void ApplyControlRules() override {
    m_import.ApplyRules();
    m_compatibility.ApplyRules(TagsInUse());
  }
  void DoDataExchange(CDataExchange* dx) override {
    m_import.Exchange(dx);
    m_compatibility.Exchange(dx, TagsInUse());
  }

 private:
  ImportMethodPart m_import;
  CompatibilityPart m_compatibility;
};

}  // namespace

bool IsSymbolFileChar(WCHAR ch) {
  const bool letterOrDigit = (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9');
  return letterOrDigit || kSymbolFileMarks.find(ch) != std::u16string_view::npos;
}

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CAdsDeviceSettings*>(entry->customProp) == nullptr) return 0;
  const bool wizard = entry->wizard != 0;
  // Each page stores itself in the entry.
  switch (entry->index) {
    case 0:
      new CAdsPortPage(entry);
      return 1;
    case 1:
      new CAdsOptionsPage(entry);
      return 1;
    case 2:
      if (wizard) {
        new CAdsImportMethodPage(entry);
      } else {
        new CAdsSymbolicPage(entry);
      }
      return 1;
    case 3:
      if (wizard) {
        new CAdsCompatibilityPage(entry);
      } else {
        entry->page = nullptr;
      }
      return 1;
    default:
      return 0;
  }
}

}  // namespace nx::adsdrv::pages
