#include "drivers/bacnet/drv_bacnet_ip/pages/tag_import_page.h"

#include "drivers/bacnet/drv_bacnet_ip/pages/page_ids.h"
#include "drivers/bacnet/drv_bacnet_ip/strings.h"
#include "drivers/kit/pages/page_controls.h"
#include "drivers/vallib_3/pages/file_field.h"
#include "drivers/vallib_3/services.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resource_module.h"

namespace nx::bacnet::pages {

using kit::pages::FillList;
using kit::pages::LimitEdit;

namespace {

constexpr FileFieldBrowse kImportBrowse{strings::kImportFileTitle, strings::kImportFileFilter, u"csv", u"Tag Import"};
constexpr UINT kShowHelp = 1;

// "Tag Import Objects": a check box per object type over the page's copy of the import object
// types; OK writes bits 0 to 22 and keeps the others.
class CTagImportObjectsDlg final : public CDialog {
 public:
  CTagImportObjectsDlg(CWnd* parent, std::uint32_t& types) : CDialog(kObjectsDialog, parent), m_types(types) {
    HandleCommand(kSelectAll, [this] { CheckAll(BST_CHECKED); });
    HandleCommand(kClearAll, [this] { CheckAll(BST_UNCHECKED); });
    HandleCommand(kObjectsHelp, [] { FwShowHelp(kShowHelp, kImportHelp); });
  }

  BOOL OnInitDialog() override {
    const BOOL result = CDialog::OnInitDialog();
    for (const ObjectTypeBox& box : kObjectTypeBoxes) {
      CheckDlgButton(static_cast<int>(box.id), (m_types >> box.bit) & 1U ? BST_CHECKED : BST_UNCHECKED);
    }
    return result;
  }

  void OnOK() override {
    for (const ObjectTypeBox& box : kObjectTypeBoxes) {
      const std::uint32_t bit = 1U << box.bit;
      m_types = IsDlgButtonChecked(static_cast<int>(box.id)) == BST_CHECKED ? m_types | bit : m_types & ~bit;
    }
    CDialog::OnOK();
  }

 private:
  void CheckAll(UINT state) {
    for (const ObjectTypeBox& box : kObjectTypeBoxes) CheckDlgButton(static_cast<int>(box.id), state);
  }

  std::uint32_t& m_types;
};

void DDX_Option(CDataExchange* dx, UINT id, std::uint32_t& options, std::uint32_t bit) {
  bool set = (options & bit) != 0;
  DDX_Check(dx, static_cast<int>(id), set);
  options = set ? options | bit : options & ~bit;
}

}  // namespace

CTagImportPage::CTagImportPage(CDriverPageEntry* entry)
    : CBacnetDevicePage(entry, kImportWizard, kImportProperty, kImportHelp) {
  HandleNotification(CBN_SELCHANGE, kImportMethod, [this] {
    OnControlChanged();
    const auto index = static_cast<int>(SendDlgItemMessage(static_cast<int>(kImportMethod), CB_GETCURSEL));
    if (index >= 0) shown_.importMethod = static_cast<ImportMethod>(index);
    m_methodChanged = true;
    ApplyControlRules();
  });
  HandleCommand(kBrowse, [this] { Browse(); });
  HandleCommand(kSelectObjects, [this] { SelectObjects(); });
  TrackChanges({kRequiredOnly, kReadWrite, kObjectNames}, {kImportFile});
}

BOOL CTagImportPage::OnInitDialog() {
  FillList(*this, kImportMethod, strings::kImportMethodFirst, 2);
  LimitEdit(*this, kImportFile, static_cast<int>(CBacnetDeviceProp::kMaxImportFileLength));
  return CBacnetDevicePage::OnInitDialog();
}

void CTagImportPage::DoDataExchange(CDataExchange* dx) {
  int method = static_cast<int>(shown_.importMethod);
  DDX_CBIndex(dx, static_cast<int>(kImportMethod), method);
  if (method >= 0) shown_.importMethod = static_cast<ImportMethod>(method);
  CString file = shown_.importFile.c_str();
  DDX_Text(dx, static_cast<int>(kImportFile), file);
  shown_.importFile = std::u16string(std::u16string_view(file));
  DDX_Option(dx, kRequiredOnly, shown_.generationOptions, kRequiredPropertiesOnly);
  DDX_Option(dx, kReadWrite, shown_.generationOptions, kReadWriteWhereAllowed);
  DDX_Option(dx, kObjectNames, shown_.generationOptions, kObjectNamesAsGroups);
}

void CTagImportPage::CopyFields(BacnetDeviceSettings& stored) const {
  stored.importMethod = shown_.importMethod;
  stored.importFile = shown_.importFile;
  stored.importObjectTypes = shown_.importObjectTypes;
  stored.generationOptions = shown_.generationOptions;
}

void CTagImportPage::ApplyControlRules() {
  if (IsWizardPage() && !m_methodChanged) return;
  const bool editable = !IsInUse();
  const bool fromFile = shown_.importMethod == ImportMethod::CsvFile;
  for (const UINT id : {kImportFile, kBrowse}) EnableControl(id, editable && fromFile);
  for (const UINT id : {kReadWrite, kObjectNames}) EnableControl(id, editable && !fromFile);
}

void CTagImportPage::Browse() { BrowseIntoField(*this, static_cast<int>(kImportFile), kImportBrowse); }

void CTagImportPage::SelectObjects() {
  // The dialog takes its template from the driver module.
  const nx::ui::ScopedResourceModule driverResources{FwGetResourceHandle()};
  CTagImportObjectsDlg dialog(this, shown_.importObjectTypes);
  if (dialog.DoModal() == IDOK) OnControlChanged();
}

}  // namespace nx::bacnet::pages
