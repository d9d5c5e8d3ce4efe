#include "drivers/ge/drv_ge_srtp/pages/device_pages.h"

#include <algorithm>
#include <array>

#include "common/contract/device.h"
#include "common/contract/driver_page_entry.h"
#include "drivers/ge/drv_ge_srtp/device_prop.h"
#include "drivers/ge/drv_ge_srtp/pages/page_ids.h"
#include "drivers/vallib_3/pages/driver_settings_page.h"
#include "drivers/vallib_3/pages/file_field.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/filter_edit.h"
#include "platform/ui/property_sheet.h"

namespace nx::ge::srtp::pages {
namespace {

constexpr std::array<UINT, 3> kWizardOrder{kCommWizard, kImportWizard, kPlcWizard};
constexpr std::array<int, 7> kBlockSizes{32, 64, 128, 256, 512, 1024, 2048};
constexpr UINT kMaxPort = 65535;
constexpr int kMaxFileChars = 1024;
constexpr int kMaxProgramChars = 7;
constexpr FileFieldBrowse kImportBrowse{kImportTitle, kImportFilter, u"snf", u"Variable Import"};

// What the three pages share: the device's settings object, whether its tags are in use, and
// the wizard's order.
class CGeDevicePage : public CDriverSettingsPage {
 public:
  CGeDevicePage(CDriverPageEntry* entry, UINT wizardTemplate, UINT propertyTemplate, DWORD help)
      : CDriverSettingsPage(entry, wizardTemplate, propertyTemplate, help),
        m_prop(*static_cast<CGeDeviceProp*>(entry->customProp)) {}

  BOOL OnSetActive() override {
    if (IsWizardPage()) {
      if (CWnd* sheet = GetParent()) sheet->PostMessage(PSM_SETWIZBUTTONS, 0, PSWIZB_BACK | PSWIZB_NEXT);
    }
    return CDriverSettingsPage::OnSetActive();
  }
  LRESULT OnWizardBack() override { return WizardStep(kWizardOrder, -1); }
  LRESULT OnWizardNext() override {
    if (!UpdateData(TRUE)) return -1;
    return WizardStep(kWizardOrder, 1);
  }

 protected:
  bool TagsInUse() const { return Entry().device != nullptr && Entry().device->GetRefCount() != 0; }

  CGeDeviceProp& m_prop;
};

class CGeCommPage final : public CGeDevicePage {
 public:
  explicit CGeCommPage(CDriverPageEntry* entry) : CGeDevicePage(entry, kCommWizard, kCommProperty, kCommHelp) {
    ReloadSettings();
    TrackChanges({}, {kPort}, {kBlockSize});
  }

  BOOL OnInitDialog() override {
    if (auto* list = GetDlgItemAs<CComboBox>(static_cast<int>(kBlockSize))) {
      for (const int size : kBlockSizes) {
        CString text;
        text.Format(u"%d", size);
        list->AddString(text);
      }
    }
    return CGeDevicePage::OnInitDialog();
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, static_cast<int>(kPort), m_port);
    DDV_MinMaxUInt(dx, m_port, 0, kMaxPort);
    int index = static_cast<int>(std::find(kBlockSizes.begin(), kBlockSizes.end(), m_blockSize) - kBlockSizes.begin());
    DDX_CBIndex(dx, static_cast<int>(kBlockSize), index);
    if (index >= 0 && index < static_cast<int>(kBlockSizes.size())) m_blockSize = kBlockSizes[index];
  }
  // The port may change while the tags are in use; the block size list is disabled then.
  bool IsInUse() const override { return false; }
  void ApplyControlRules() override { EnableControl(kBlockSize, !TagsInUse()); }
  void ReloadSettings() override {
    m_port = static_cast<UINT>(m_prop.GetPort());
    m_blockSize = m_prop.GetMaxBytesPerRequest();
  }
  void StoreSettings() override {
    m_prop.SetPort(static_cast<int>(m_port));
    m_prop.SetMaxBytesPerRequest(m_blockSize);
    m_blockSize = m_prop.GetMaxBytesPerRequest();
  }

 private:
  UINT m_port = 0;
  int m_blockSize = 0;
};

class CGeImportPage final : public CGeDevicePage {
 public:
  explicit CGeImportPage(CDriverPageEntry* entry)
      : CGeDevicePage(entry, kImportWizard, kImportProperty, kImportHelp), m_fileEdit(IsFileFieldChar) {
    ReloadSettings();
    TrackChanges({kDescriptions}, {kImportFile});
    HandleCommand(kBrowse, [this] {
      if (BrowseIntoField(*this, static_cast<int>(kImportFile), kImportBrowse)) SetModifiedFlag(TRUE);
    });
  }

  BOOL OnInitDialog() override {
    m_fileEdit.SubclassDlgItem(static_cast<int>(kImportFile), this);
    m_fileEdit.LimitText(kMaxFileChars);
    return CGeDevicePage::OnInitDialog();
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Text(dx, static_cast<int>(kImportFile), m_file);
    DDX_Check(dx, static_cast<int>(kDescriptions), m_descriptions);
  }
  bool IsInUse() const override { return false; }
  void ReloadSettings() override {
    m_file = m_prop.GetVariableImportFile();
    m_descriptions = m_prop.GetDisplayDescriptions();
  }
  void StoreSettings() override {
    m_prop.SetVariableImportFile(m_file);
    m_prop.SetVariableImportFileType(static_cast<int>(ImportFileTypeOf(m_file)));
    m_prop.SetDisplayDescriptions(m_descriptions);
  }

 private:
  CCharSetEdit m_fileEdit;
  CString m_file;
  bool m_descriptions = true;
};

class CGePlcPage final : public CGeDevicePage {
 public:
  explicit CGePlcPage(CDriverPageEntry* entry) : CGeDevicePage(entry, kPlcWizard, kPlcProperty, kPlcHelp) {
    ReloadSettings();
    TrackChanges({}, {kProgramName});
  }

  BOOL OnInitDialog() override {
    const BOOL result = CGeDevicePage::OnInitDialog();
    if (auto* edit = GetDlgItemAs<CEdit>(static_cast<int>(kProgramName))) edit->LimitText(kMaxProgramChars);
    return result;
  }

 protected:
  void DoDataExchange(CDataExchange* dx) override { DDX_Text(dx, static_cast<int>(kProgramName), m_name); }
  bool IsInUse() const override { return TagsInUse(); }
  void ReloadSettings() override { m_name = m_prop.GetProgramName(); }
  void StoreSettings() override {
    m_name.MakeUpper();
    m_prop.SetProgramName(m_name);
  }

 private:
  CString m_name;
};

}  // namespace

int AssignDevicePage(CDriverPageEntry* entry) {
  if (entry == nullptr || dynamic_cast<CGeDeviceProp*>(entry->customProp) == nullptr) return 0;
  switch (entry->index) {
    case 0:
      new CGeCommPage(entry);
      return 1;
    case 1:
      new CGeImportPage(entry);
      return 1;
    case 2:
      new CGePlcPage(entry);
      return 1;
    default:
      return 0;
  }
}

}  // namespace nx::ge::srtp::pages
