#include "drivers/modbus/drv_modbus_tcp/pages/block_sizes_page.h"

#include "drivers/modbus/drv_modbus_tcp/pages/page_ids.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::modbus_tcp::pages {
namespace {

constexpr UINT kSpinStep = 8;

struct BlockField {
  UINT edit;
  UINT spin;
  std::uint32_t DeviceSettings::*size;
  std::uint32_t minimum;
  std::uint32_t maximum;
};

constexpr BlockField kFields[] = {
    {kOutputCoilsEdit, kOutputCoilsSpin, &DeviceSettings::outputBlock, kMinCoilBlock, kMaxCoilBlock},
    {kInputCoilsEdit, kInputCoilsSpin, &DeviceSettings::inputBlock, kMinCoilBlock, kMaxCoilBlock},
    {kInternalRegistersEdit, kInternalRegistersSpin, &DeviceSettings::internalBlock, kMinRegisterBlock, kMaxRegisterBlock},
    {kHoldingRegistersEdit, kHoldingRegistersSpin, &DeviceSettings::holdingBlock, kMinRegisterBlock, kMaxRegisterBlock},
};

}  // namespace

CBlockSizesPage::CBlockSizesPage(CDriverPageEntry* entry) : CEthernetDevicePage(entry, kBlocksWizard, kBlocksProperty, kBlocksHelp) {
  TrackChanges({kBlockStringReads}, {kOutputCoilsEdit, kInputCoilsEdit, kInternalRegistersEdit, kHoldingRegistersEdit});
}

BOOL CBlockSizesPage::OnInitDialog() {
  for (const BlockField& field : kFields) {
    if (auto* spin = GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(field.spin))) {
      spin->SetRange32(static_cast<int>(field.minimum), static_cast<int>(field.maximum));
      UDACCEL step{0, kSpinStep};
      spin->SetAccel(1, &step);
    }
  }
  return CEthernetDevicePage::OnInitDialog();
}

void CBlockSizesPage::DoDataExchange(CDataExchange* dx) {
  for (const BlockField& field : kFields) {
    DDX_Text(dx, static_cast<int>(field.edit), shown_.*field.size);
    DDV_MinMaxUInt(dx, shown_.*field.size, field.minimum, field.maximum);
  }
  DDX_Check(dx, kBlockStringReads, shown_.blockStringReads);
}

void CBlockSizesPage::CopyFields(DeviceSettings& stored) const {
  for (const BlockField& field : kFields) stored.*field.size = shown_.*field.size;
  stored.blockStringReads = shown_.blockStringReads;
  stored.ClampBlockSizes();
}

void CBlockSizesPage::ApplyControlRules() { EnableControl(kBlockStringReads, DeviceModel() == Model::Modbus); }

}  // namespace nx::modbus_tcp::pages
