// The read block sizes of a Modbus device: coils and registers, each an edit with a spin
// button that steps by 8, refused by the dialog outside the driver's ranges. `DevicePage` is
// the driver's base of its device pages over `Settings`; the settings object clamps what is
// stored.
#pragma once

#include <array>

#include "common/contract/driver_page_entry.h"
#include "drivers/modbus/common/pages/control_ids.h"
#include "drivers/modbus/common/settings_io.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace nx::modbus_pages {

struct BlockSizeLimits {
  DWORD minCoils;
  DWORD maxCoils;
  DWORD minRegisters;
  DWORD maxRegisters;
};

template <class DevicePage, class Settings>
class CBlockSizesPage : public DevicePage {
 public:
  BOOL OnInitDialog() override {
    for (const Row& row : Rows()) {
      if (auto* spin = this->template GetDlgItemAs<CSpinButtonCtrl>(static_cast<int>(row.spin))) {
        spin->SetRange32(static_cast<int>(row.minimum), static_cast<int>(row.maximum));
        UDACCEL step{0, kSpinStep};
        spin->SetAccel(1, &step);
      }
    }
    return DevicePage::OnInitDialog();
  }

 protected:
  CBlockSizesPage(CDriverPageEntry* entry, const PageTemplateIds& templates, const BlockSizeIds& ids,
                  const modbus_settings::BlockSizeFields<Settings>& fields, const BlockSizeLimits& limits)
      : DevicePage(entry, templates.wizardTemplate, templates.propertyTemplate, templates.help),
        m_ids(ids),
        m_fields(fields),
        m_limits(limits) {
    this->TrackChanges({},
                       {ids.outputCoilsEdit, ids.inputCoilsEdit, ids.internalRegistersEdit, ids.holdingRegistersEdit});
  }

  void DoDataExchange(CDataExchange* dx) override {
    for (const Row& row : Rows()) {
      DDX_Text(dx, static_cast<int>(row.edit), this->shown_.*row.size);
      DDV_MinMaxUInt(dx, this->shown_.*row.size, row.minimum, row.maximum);
    }
  }

  void CopyFields(Settings& stored) const override {
    for (const Row& row : Rows()) stored.*row.size = this->shown_.*row.size;
  }

 private:
  static constexpr UINT kSpinStep = 8;

  struct Row {
    UINT edit;
    UINT spin;
    DWORD Settings::*size;
    DWORD minimum;
    DWORD maximum;
  };

  std::array<Row, 4> Rows() const {
    return {{{m_ids.outputCoilsEdit, m_ids.outputCoilsSpin, m_fields.outputCoils, m_limits.minCoils, m_limits.maxCoils},
             {m_ids.inputCoilsEdit, m_ids.inputCoilsSpin, m_fields.inputCoils, m_limits.minCoils, m_limits.maxCoils},
             {m_ids.internalRegistersEdit, m_ids.internalRegistersSpin, m_fields.internalRegisters,
              m_limits.minRegisters, m_limits.maxRegisters},
             {m_ids.holdingRegistersEdit, m_ids.holdingRegistersSpin, m_fields.holdingRegisters, m_limits.minRegisters,
              m_limits.maxRegisters}}};
  }

  BlockSizeIds m_ids;
  modbus_settings::BlockSizeFields<Settings> m_fields;
  BlockSizeLimits m_limits;
};

}  // namespace nx::modbus_pages
