// The Logix database page: where a generated tag database comes from (the controller or an
// import file), with the naming options and the array filter in two dialogs of their own.
#include "common/contract/driver_page_entry.h"
#include "drivers/ab_pccc/cipnet/pages/device_pages.h"
#include "drivers/ab_pccc/cipnet/pages/page_ids.h"
#include "drivers/ab_pccc/cipnet/pages/page_lists.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/cipnet/strings.h"
#include "drivers/vallib_3/pages/file_field.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_module.h"

namespace nx::cipnet::pages {
namespace {

constexpr int kMaxFileName = 1024;
constexpr UINT kMaxElementLimit = 65536;

// A dialog that notes whether the user changed anything in it.
class CChangeNotingDialog : public CDialog {
 public:
  using CDialog::CDialog;
  bool changed = false;

 protected:
  BOOL OnInitDialog() override {
    changed = false;
    return CDialog::OnInitDialog();
  }
};

class CDatabaseOptionsDlg final : public CChangeNotingDialog {
 public:
  CDatabaseOptionsDlg(CWnd* parent, bool limit, int tagHierarchy)
      : CChangeNotingDialog(kDatabaseOptionsDialog, parent), limitNames(limit), hierarchy(tagHierarchy) {
    HandleNotification(BN_CLICKED, kLimitNames, [this] { changed = true; });
    HandleNotification(CBN_SELCHANGE, kHierarchy, [this] { changed = true; });
  }
  bool limitNames;
  int hierarchy;

 protected:
  BOOL OnInitDialog() override {
    FillList(*this, kHierarchy, kHierarchyNames);
    return CChangeNotingDialog::OnInitDialog();
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Check(dx, kLimitNames, limitNames);
    CString text = kHierarchyNames[hierarchy == kCondensed ? 0 : 1];
    DDX_CBStringExact(dx, kHierarchy, text);
    if (dx->m_bSaveAndValidate) hierarchy = HierarchyOf(text);
  }
};

class CDatabaseFilteringDlg final : public CChangeNotingDialog {
 public:
  CDatabaseFilteringDlg(CWnd* parent, bool impose, UINT limit)
      : CChangeNotingDialog(kDatabaseFilteringDialog, parent), imposed(impose), elementLimit(limit) {
    HandleNotification(BN_CLICKED, kImposeLimit, [this] {
      changed = true;
      ShowLimit();
    });
    HandleNotification(EN_CHANGE, kElementLimit, [this] { changed = true; });
  }
  bool imposed;
  UINT elementLimit;

 protected:
  BOOL OnInitDialog() override {
    const BOOL result = CChangeNotingDialog::OnInitDialog();
    ShowLimit();
    return result;
  }
  void DoDataExchange(CDataExchange* dx) override {
    DDX_Check(dx, kImposeLimit, imposed);
    if (!dx->m_bSaveAndValidate || imposed) {
      DDX_Text(dx, kElementLimit, elementLimit);
      if (imposed) DDV_MinMaxUInt(dx, elementLimit, 1, kMaxElementLimit);
    }
  }

 private:
  void ShowLimit() {
    if (CWnd* edit = GetDlgItem(kElementLimit)) edit->EnableWindow(IsDlgButtonChecked(kImposeLimit) == BST_CHECKED);
  }
};

}  // namespace

CLogixDatabasePage::CLogixDatabasePage(CDriverPageEntry* entry)
    : CLogixDevicePage(entry, kLogixDatabaseWizard, kLogixDatabaseProperty, kLogixDatabaseHelp) {
  Load(false);
  for (const UINT radio : {kFromDevice, kFromFile}) {
    HandleNotification(BN_CLICKED, radio, [this] {
      UpdateData(TRUE);
      ShowMethod();
      OnControlChanged();
    });
  }
  HandleNotification(EN_CHANGE, kImportFile, [this] { OnControlChanged(); });
  HandleNotification(BN_CLICKED, kDisplayDescriptions, [this] { OnControlChanged(); });
  HandleCommand(kBrowse, [this] { BrowseIntoField(*this, kImportFile, kImportBrowse); });
  HandleCommand(kDatabaseOptions, [this] { OnOptions(); });
  HandleCommand(kDatabaseFiltering, [this] { OnFiltering(); });
}

const FileFieldBrowse CLogixDatabasePage::kImportBrowse{strings::kImportFileTitle, strings::kImportFileFilter, u"l5k",
                                                        u"L5K Import"};

BOOL CLogixDatabasePage::OnInitDialog() {
  m_fileEdit.SubclassDlgItem(kImportFile, this);
  m_fileEdit.LimitText(kMaxFileName);
  return CLogixDevicePage::OnInitDialog();
}

void CLogixDatabasePage::DoDataExchange(CDataExchange* dx) {
  int method = m_method == kImportFromFile ? 1 : 0;
  DDX_Radio(dx, kFromDevice, method);
  m_method = method;
  DDX_Text(dx, kImportFile, m_file);
  DDX_Check(dx, kDisplayDescriptions, m_descriptions);
}

BOOL CLogixDatabasePage::OnSetActive() {
  const BOOL result = CLogixDevicePage::OnSetActive();
  ShowMethod();
  return result;
}

// The file, its descriptions and the browse button serve the import from a file only; the
// import from the device shows the stored file again.
void CLogixDatabasePage::ShowMethod() {
  const bool fromFile = m_method == kImportFromFile && IsLogixModel(Model());
  for (const UINT id : {kImportFile, kDisplayDescriptions, kBrowse}) EnableControl(id, fromFile);
  if (m_method == kImportFromFile) return;
  m_file = Prop().GetImportFileName();
  m_descriptions = Prop().GetDisplayDescriptions();
  UpdateData(FALSE);
  SetModifiedFlag(FALSE);
}

void CLogixDatabasePage::OnOptions() {
  const nx::ui::ScopedResourceModule driverResources{FwGetResourceHandle()};
  CDatabaseOptionsDlg dialog(this, m_limitNames, m_hierarchy);
  if (dialog.DoModal() != IDOK) return;
  m_limitNames = dialog.limitNames;
  m_hierarchy = dialog.hierarchy;
  if (dialog.changed) OnControlChanged();
}

void CLogixDatabasePage::OnFiltering() {
  const nx::ui::ScopedResourceModule driverResources{FwGetResourceHandle()};
  CDatabaseFilteringDlg dialog(this, m_limitImposed, m_elementLimit);
  if (dialog.DoModal() != IDOK) return;
  m_limitImposed = dialog.imposed;
  m_elementLimit = dialog.elementLimit;
  if (dialog.changed) OnControlChanged();
}

void CLogixDatabasePage::Load(bool lockedOnly) {
  if (lockedOnly) return;  // nothing on this page keeps its value in use
  m_method = Prop().GetImportMethod();
  m_file = Prop().GetImportFileName();
  m_descriptions = Prop().GetDisplayDescriptions();
  m_limitNames = Prop().GetLimitNameLength();
  m_hierarchy = Prop().GetTagHierarchy();
  m_limitImposed = Prop().IsArrayLimitImposed();
  m_elementLimit = static_cast<UINT>(Prop().GetArrayElementCountLimit());
}

void CLogixDatabasePage::Store() {
  Prop().SetImportMethod(m_method);
  Prop().SetArrayElementCountLimit(static_cast<int>(m_elementLimit));
  Prop().SetImportFileName(m_file);
  Prop().SetArrayLimitImposed(m_limitImposed);
  Prop().SetDisplayDescriptions(m_descriptions);
  Prop().SetLimitNameLength(m_limitNames);
  if (m_hierarchy != Prop().GetTagHierarchy()) Prop().SetTagHierarchy(m_hierarchy);
}

LRESULT CLogixDatabasePage::OnWizardBack() { return kLogixOptionsWizard; }
LRESULT CLogixDatabasePage::OnWizardNext() { return static_cast<LRESULT>(Entry().nextTemplate); }

}  // namespace nx::cipnet::pages
