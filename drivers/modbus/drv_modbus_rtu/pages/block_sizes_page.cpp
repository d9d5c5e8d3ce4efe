#include "drivers/modbus/drv_modbus_rtu/pages/block_sizes_page.h"

#include "drivers/modbus/drv_modbus_rtu/pages/page_ids.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace modbus_rtu::pages {
namespace {

constexpr UINT kSpinStep = 8;

struct BlockField {
  UINT edit;
  UINT spin;
  DWORD ModbusDeviceSettings::*size;
  bool coils;
};

constexpr BlockField kFields[] = {
    {kOutputCoilsEdit, kOutputCoilsSpin, &ModbusDeviceSettings::outputCoilBlock, true},
    {kInputCoilsEdit, kInputCoilsSpin, &ModbusDeviceSettings::inputCoilBlock, true},
    {kInternalRegistersEdit, kInternalRegistersSpin, &ModbusDeviceSettings::internalBlock, false},
    {kHoldingRegistersEdit, kHoldingRegistersSpin, &ModbusDeviceSettings::holdingBlock, false},
};

DWORD MinimumOf(const BlockField& field) {
  return field.coils ? ModbusDeviceSettings::kMinCoilBlock : ModbusDeviceSettings::kMinRegisterBlock;
}

DWORD MaximumOf(const BlockField& field) {
  return field.coils ? ModbusDeviceSettings::kMaxCoilBlock : ModbusDeviceSettings::kMaxRegisterBlock;
}

}  // namespace

CBlockSizesPage::CBlockSizesPage(CDriverPageEntry* entry)
    : CModbusDevicePage(entry, kBlockSizesWizard, kBlockSizesProperty, kBlockSizesHelp) {
  TrackChanges({}, {kOutputCoilsEdit, kInputCoilsEdit, kInternalRegistersEdit, kHoldingRegistersEdit});
}

BOOL CBlockSizesPage::OnInitDialog() {
  for (const BlockField& field : kFields) {
    if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(field.spin))) {
      spin->SetRange32(static_cast<int>(MinimumOf(field)), static_cast<int>(MaximumOf(field)));
      UDACCEL step{0, kSpinStep};
      spin->SetAccel(1, &step);
    }
  }
  return CModbusDevicePage::OnInitDialog();
}

void CBlockSizesPage::DoDataExchange(CDataExchange* dx) {
  for (const BlockField& field : kFields) {
    UINT size = shown_.*field.size;
    DDX_Text(dx, static_cast<int>(field.edit), size);
    DDV_MinMaxUInt(dx, size, MinimumOf(field), MaximumOf(field));
    shown_.*field.size = size;
  }
}

void CBlockSizesPage::CopyFields(ModbusDeviceSettings& stored) const {
  for (const BlockField& field : kFields) {
    const DWORD size = shown_.*field.size;
    stored.*field.size = field.coils ? ClampCoilBlock(size) : ClampRegisterBlock(size);
  }
}

}  // namespace modbus_rtu::pages
