#include "drivers/modbus/drv_modbus_tcp/pages/import_page.h"

#include "drivers/modbus/drv_modbus_tcp/pages/page_ids.h"
#include "platform/ui/data_exchange.h"

namespace nx::modbus_tcp::pages {
namespace {

constexpr int kMaxImportPath = 260;
constexpr std::uint32_t kKeepDescriptions = 1;  // bit 0 of the import flags
constexpr FileFieldBrowse kImportBrowser{kImportTitle, kImportFilter, u"txt", u"Tag Import"};

}  // namespace

CImportPage::CImportPage(CDriverPageEntry* entry) : CEthernetDevicePage(entry, kImportWizard, kImportProperty, kImportHelp) {
  TrackChanges({kIncludeDescriptions}, {kImportFile});
  HandleCommand(kImportBrowse, [this] { BrowseIntoField(*this, kImportFile, kImportBrowser); });
}

BOOL CImportPage::OnInitDialog() {
  fileEdit_.SubclassDlgItem(kImportFile, this);
  fileEdit_.LimitText(kMaxImportPath);
  return CEthernetDevicePage::OnInitDialog();
}

void CImportPage::DoDataExchange(CDataExchange* dx) {
  CString file(shown_.importFile.c_str());
  DDX_Text(dx, kImportFile, file);
  DDV_MaxChars(dx, file, kMaxImportPath);
  shown_.importFile = static_cast<const WCHAR*>(file);
  bool descriptions = (shown_.importFlags & kKeepDescriptions) != 0;
  DDX_Check(dx, kIncludeDescriptions, descriptions);
  shown_.importFlags = descriptions ? shown_.importFlags | kKeepDescriptions : shown_.importFlags & ~kKeepDescriptions;
}

void CImportPage::CopyFields(DeviceSettings& stored) const {
  stored.importFile = shown_.importFile;
  stored.importFlags = shown_.importFlags;
}

}  // namespace nx::modbus_tcp::pages
