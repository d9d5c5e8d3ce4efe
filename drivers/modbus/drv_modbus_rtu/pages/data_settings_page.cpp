#include "drivers/modbus/drv_modbus_rtu/pages/data_settings_page.h"

#include "drivers/modbus/drv_modbus_rtu/pages/page_ids.h"
#include "drivers/vallib_3/services.h"
#include "platform/text/format.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/data_exchange.h"

namespace modbus_rtu::pages {

CDriverPropertyPage* CDataSettingsPage::MakeAccess(CDriverPageEntry* entry) {
  return new CDataSettingsPage(entry, kDataAccessWizard, kAccess);
}

CDriverPropertyPage* CDataSettingsPage::MakeEncoding(CDriverPageEntry* entry) {
  return new CDataSettingsPage(entry, kEncodingWizard, kEncoding);
}

CDataSettingsPage::CDataSettingsPage(CDriverPageEntry* entry, UINT wizardTemplateId, unsigned wizardParts)
    : CModbusDevicePage(entry, wizardTemplateId, kSettingsProperty, kSettingsHelp),
      parts_(entry->wizard ? wizardParts : kBoth) {
  if (Has(kAccess)) {
    TrackChanges({kZeroBased, kMaskWrites, kFunction06, kFunction05});
    HandleNotification(BN_CLICKED, kZeroBasedBits, [this] {
      OnControlChanged();
      if (Has(kEncoding)) ShowModiconCaption(IsDlgButtonChecked(kZeroBasedBits) == BST_CHECKED);
    });
  }
  if (Has(kEncoding)) TrackChanges({kModbusByteOrder, kFirstWordLow, kFirstDwordLow, kModiconBits});
}

void CDataSettingsPage::DoDataExchange(CDataExchange* dx) {
  if (Has(kAccess)) {
    DDX_Check(dx, kZeroBased, shown_.zeroBased);
    DDX_Check(dx, kZeroBasedBits, shown_.zeroBasedBits);
    DDX_Check(dx, kMaskWrites, shown_.maskWrites);
    DDX_Check(dx, kFunction06, shown_.function06);
    DDX_Check(dx, kFunction05, shown_.function05);
  }
  if (Has(kEncoding)) {
    DDX_Check(dx, kModbusByteOrder, shown_.modbusByteOrder);
    DDX_Check(dx, kFirstWordLow, shown_.firstWordLow);
    DDX_Check(dx, kFirstDwordLow, shown_.firstDwordLow);
    DDX_Check(dx, kModiconBits, shown_.modiconBits);
  }
}

void CDataSettingsPage::CopyFields(ModbusDeviceSettings& stored) const {
  if (Has(kAccess)) {
    stored.zeroBased = shown_.zeroBased;
    stored.zeroBasedBits = shown_.zeroBasedBits;
    stored.maskWrites = shown_.maskWrites;
    stored.function06 = shown_.function06;
    stored.function05 = shown_.function05;
  }
  if (Has(kEncoding)) {
    stored.modbusByteOrder = shown_.modbusByteOrder;
    stored.firstWordLow = shown_.firstWordLow;
    stored.firstDwordLow = shown_.firstDwordLow;
    stored.modiconBits = shown_.modiconBits;
  }
}

// The models that fix a value show it (the settings object applies their rules) in a
// disabled box.
void CDataSettingsPage::ApplyControlRules() {
  const Model model = DeviceModel();
  const bool omni = model == Model::Omni;
  if (Has(kAccess)) {
    EnableControl(kZeroBased, !omni && model != Model::DanielS500 && model != Model::DynamicFluidMeter);
  }
  if (Has(kEncoding)) {
    EnableControl(kFirstWordLow, !omni);
    EnableControl(kModbusByteOrder, !omni);
    EnableControl(kFirstDwordLow, model != Model::DanielS500);
    ShowModiconCaption(shown_.zeroBasedBits);
  }
}

void CDataSettingsPage::ShowModiconCaption(bool zeroBasedBits) {
  CString format;
  format.LoadString(FwGetResourceHandle(), kModiconCaption);
  SetDlgItemText(kModiconBits, nx::text::Format(format, zeroBasedBits ? 0 : 1).c_str());
}

}  // namespace modbus_rtu::pages
