#include "drivers/modbus/drv_modbus_tcp/pages/data_settings_page.h"

#include "drivers/modbus/drv_modbus_tcp/pages/page_ids.h"
#include "platform/ui/controls.h"

namespace nx::modbus_tcp::pages {
CDriverPropertyPage* CDataSettingsPage::MakeAccess(CDriverPageEntry* entry) {
  return new CDataSettingsPage(entry, kDataAccessWizard, kAccess);
}

CDriverPropertyPage* CDataSettingsPage::MakeEncoding(CDriverPageEntry* entry) {
  return new CDataSettingsPage(entry, kEncodingWizard, kEncoding);
}

CDataSettingsPage::CDataSettingsPage(CDriverPageEntry* entry, UINT wizardTemplateId, unsigned wizardParts)
    : Shared(entry, wizardTemplateId, wizardParts, kSettingsProperty, kSettingsHelp, kDataSettingsIds,
             kDataOptionFields) {
  if (Has(kAccess)) TrackChanges({}, {}, {kPrivileges});
}

BOOL CDataSettingsPage::OnInitDialog() {
  if (auto* list = GetDlgItemAs<CComboBox>(kPrivileges)) {
    for (auto privileges :
         {ClientPrivileges::ReadOnly, ClientPrivileges::DeviceWrites, ClientPrivileges::MemoryMapWrites}) {
      list->AddString(std::u16string(PrivilegesText(privileges)).c_str());
    }
  }
  return Shared::OnInitDialog();
}

void CDataSettingsPage::DoDataExchange(CDataExchange* dx) {
  Shared::DoDataExchange(dx);
  if (Has(kAccess)) {
    int privileges = static_cast<int>(shown_.privileges);
    DDX_CBIndex(dx, kPrivileges, privileges);
    shown_.privileges = static_cast<ClientPrivileges>(privileges < 0 ? 0 : privileges);
  }
}

void CDataSettingsPage::CopyFields(DeviceSettings& stored) const {
  Shared::CopyFields(stored);
  if (Has(kAccess)) stored.privileges = shown_.privileges;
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
  }
  Shared::ApplyControlRules();
}

}  // namespace nx::modbus_tcp::pages
