#include "drivers/modbus/drv_modbus_tcp/pages/data_settings_page.h"

#include "drivers/modbus/drv_modbus_tcp/pages/page_ids.h"
#include "drivers/vallib_3/services.h"
#include "platform/text/format.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::modbus_tcp::pages {

CDriverPropertyPage* CDataSettingsPage::MakeAccess(CDriverPageEntry* entry) {
  return new CDataSettingsPage(entry, kDataAccessWizard, kAccess);
}

CDriverPropertyPage* CDataSettingsPage::MakeEncoding(CDriverPageEntry* entry) {
  return new CDataSettingsPage(entry, kEncodingWizard, kEncoding);
}

CDataSettingsPage::CDataSettingsPage(CDriverPageEntry* entry, UINT wizardTemplateId, unsigned wizardParts)
    : CEthernetDevicePage(entry, wizardTemplateId, kSettingsProperty, kSettingsHelp),
      parts_(entry->wizard ? wizardParts : kBoth) {
  if (Has(kAccess)) {
    TrackChanges({kZeroBased, kMaskWrites, kFunction06, kFunction05}, {}, {kPrivileges});
    HandleNotification(BN_CLICKED, kZeroBasedBits, [this] {
      OnControlChanged();
      if (Has(kEncoding)) ShowModiconCaption(IsDlgButtonChecked(kZeroBasedBits) == BST_CHECKED);
    });
  }
  if (Has(kEncoding)) TrackChanges({kModbusByteOrder, kFirstWordLow, kFirstDwordLow, kModiconBits});
}

BOOL CDataSettingsPage::OnInitDialog() {
  if (auto* list = GetDlgItemAs<CComboBox>(kPrivileges)) {
    for (auto privileges : {ClientPrivileges::ReadOnly, ClientPrivileges::DeviceWrites, ClientPrivileges::MemoryMapWrites}) {
      list->AddString(std::u16string(PrivilegesText(privileges)).c_str());
    }
  }
  return CEthernetDevicePage::OnInitDialog();
}

void CDataSettingsPage::DoDataExchange(CDataExchange* dx) {
  if (Has(kAccess)) {
    DDX_Check(dx, kZeroBased, shown_.zeroBasedAddressing);
    DDX_Check(dx, kZeroBasedBits, shown_.zeroBasedBits);
    DDX_Check(dx, kMaskWrites, shown_.holdingBitMaskWrites);
    DDX_Check(dx, kFunction06, shown_.function06);
    DDX_Check(dx, kFunction05, shown_.function05);
    int privileges = static_cast<int>(shown_.privileges);
    DDX_CBIndex(dx, kPrivileges, privileges);
    shown_.privileges = static_cast<ClientPrivileges>(privileges < 0 ? 0 : privileges);
  }
  if (Has(kEncoding)) {
    DDX_Check(dx, kModbusByteOrder, shown_.modbusByteOrder);
    DDX_Check(dx, kFirstWordLow, shown_.firstWordLow);
    DDX_Check(dx, kFirstDwordLow, shown_.firstDwordLow);
    DDX_Check(dx, kModiconBits, shown_.modiconBitOrdering);
  }
}

void CDataSettingsPage::CopyFields(DeviceSettings& stored) const {
  if (Has(kAccess)) {
    stored.zeroBasedAddressing = shown_.zeroBasedAddressing;
    stored.zeroBasedBits = shown_.zeroBasedBits;
    stored.holdingBitMaskWrites = shown_.holdingBitMaskWrites;
    stored.function06 = shown_.function06;
    stored.function05 = shown_.function05;
    stored.privileges = shown_.privileges;
  }
  if (Has(kEncoding)) {
    stored.modbusByteOrder = shown_.modbusByteOrder;
    stored.firstWordLow = shown_.firstWordLow;
    stored.firstDwordLow = shown_.firstDwordLow;
    stored.modiconBitOrdering = shown_.modiconBitOrdering;
  }
}

// The models that fix a value show it (the settings object applies their rules) in a
// disabled control.
void CDataSettingsPage::ApplyControlRules() {
  const Model model = DeviceModel();
  if (Has(kAccess)) {
    EnableControl(kZeroBased, !IsRegisterMapModel(model));
    EnableControl(kPrivileges, model == Model::Mailbox);
  }
  if (Has(kEncoding)) {
    EnableControl(kModbusByteOrder, model == Model::Modbus);
    EnableControl(kFirstWordLow, model != Model::RoxarRfm && model != Model::FluentaFgm);
    ShowModiconCaption(shown_.zeroBasedBits);
  }
}

void CDataSettingsPage::ShowModiconCaption(bool zeroBasedBits) {
  CString format;
  format.LoadString(FwGetResourceHandle(), kModiconCaption);
  SetDlgItemText(kModiconBits, nx::text::Format(format, zeroBasedBits ? 0 : 1).c_str());
}

}  // namespace nx::modbus_tcp::pages
