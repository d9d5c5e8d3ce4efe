/*
 * Edits the import file path and the description flag through the working copy shown_. The browse
 * button fills the same edit field the user types in, so both ways of choosing a file pass through
 * one exchange and one length check.
 */
#include "drivers/modbus/drv_modbus_rtu/pages/import_page.h"

#include "drivers/modbus/drv_modbus_rtu/pages/page_ids.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"

namespace modbus_rtu::pages {
namespace {

constexpr int kMaxImportPath = 260;
constexpr FileFieldBrowse kImportBrowser{kImportTitle, kImportFilter, u"txt", u"Tag Import"};

}  // namespace

CImportPage::CImportPage(CDriverPageEntry* entry) : CModbusDevicePage(entry, kImportWizard, kImportProperty, kImportHelp) {
  TrackChanges({kIncludeDescriptions}, {kImportFile});
  HandleCommand(kImportBrowse, [this] { BrowseIntoField(*this, kImportFile, kImportBrowser); });
}

BOOL CImportPage::OnInitDialog() {
  fileEdit_.SubclassDlgItem(kImportFile, this);
  fileEdit_.LimitText(kMaxImportPath);
  return CModbusDevicePage::OnInitDialog();
}

void CImportPage::DoDataExchange(CDataExchange* dx) {
  DDX_Text(dx, kImportFile, shown_.importFile);
  DDV_MaxChars(dx, shown_.importFile, kMaxImportPath);
  // The check box stands for one bit of flags. It is lifted into a bool for the exchange and then
  // set or cleared alone, which keeps the other bits.
  bool descriptions = (shown_.flags & ModbusDeviceSettings::kDisplayDescriptions) != 0;
  DDX_Check(dx, kIncludeDescriptions, descriptions);
  shown_.flags = descriptions ? shown_.flags | ModbusDeviceSettings::kDisplayDescriptions
                              : shown_.flags & ~ModbusDeviceSettings::kDisplayDescriptions;
}

void CImportPage::CopyFields(ModbusDeviceSettings& stored) const {
  stored.importFile = shown_.importFile;
  stored.flags = shown_.flags;
}

}  // namespace modbus_rtu::pages
