// The read block sizes of a Modbus device: coils and registers, each an edit with a spin
// button that steps by 8, refused by the dialog outside the driver's ranges, on the kit's block
// size page.
#pragma once

#include "drivers/kit/pages/block_sizes_page.h"
#include "drivers/modbus/common/pages/control_ids.h"
#include "drivers/modbus/common/settings_io.h"

namespace nx::modbus_pages {

struct BlockSizeLimits {
  DWORD minCoils;
  DWORD maxCoils;
  DWORD minRegisters;
  DWORD maxRegisters;
};

// The kit's block size page with the four Modbus rows, from the driver's control IDs, its
// settings members and its ranges.
template <class DevicePage, class Settings>
class CBlockSizesPage : public kit::pages::CBlockSizesPage<DevicePage, Settings, 4> {
 protected:
  using Base = kit::pages::CBlockSizesPage<DevicePage, Settings, 4>;

  CBlockSizesPage(CDriverPageEntry* entry, const PageTemplateIds& templates, const BlockSizeIds& ids,
                  const modbus_settings::BlockSizeFields<Settings>& fields, const BlockSizeLimits& limits,
                  kit::pages::OutOfRange outOfRange = kit::pages::OutOfRange::Refuse)
      : Base(entry, templates,
             {{{ids.outputCoilsEdit, ids.outputCoilsSpin, fields.outputCoils, limits.minCoils, limits.maxCoils},
               {ids.inputCoilsEdit, ids.inputCoilsSpin, fields.inputCoils, limits.minCoils, limits.maxCoils},
               {ids.internalRegistersEdit, ids.internalRegistersSpin, fields.internalRegisters, limits.minRegisters,
                limits.maxRegisters},
               {ids.holdingRegistersEdit, ids.holdingRegistersSpin, fields.holdingRegisters, limits.minRegisters,
                limits.maxRegisters}}},
             8, outOfRange) {}
};

}  // namespace nx::modbus_pages
