// Pieces of the dialog templates that the Modbus drivers' device pages share: control styles,
// the page size, the data access and data encoding check boxes and the block size edits with
// their spin buttons, each made from the driver's own control IDs.
#pragma once

#include <array>

#include "drivers/kit/pages/page_controls.h"
#include "drivers/modbus/common/pages/control_ids.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_template.h"

namespace nx::modbus_pages {

using nx::kit::pages::ControlTemplate;

using nx::kit::pages::kCheckBox;
using nx::kit::pages::kNumberEdit;
using nx::kit::pages::kPageSize;
using nx::kit::pages::kSpin;

// A check box across the page, its top at `top`.
constexpr ControlTemplate CheckBoxRow(UINT id, const WCHAR* text, LONG top) {
  return {WC_BUTTON, id, text, kCheckBox, {10, top, 330, top + 18}};
}

// The data access check boxes from the top of the page.
constexpr std::array<ControlTemplate, 5> DataAccessControls(const DataSettingsIds& ids) {
  return {CheckBoxRow(ids.zeroBased, u"Use &zero based addressing", 10),
          CheckBoxRow(ids.zeroBasedBits, u"Use &zero based bit addressing within registers", 34),
          CheckBoxRow(ids.maskWrites, u"Use &holding register bit mask writes", 58),
          CheckBoxRow(ids.function06, u"Use Modbus function &06 for single register writes", 82),
          CheckBoxRow(ids.function05, u"Use Modbus function 0&5 for single coil writes", 106)};
}

// The data encoding check boxes, the first at `top`, each `step` below the one before.
constexpr std::array<ControlTemplate, 4> DataEncodingControls(const DataSettingsIds& ids, LONG top, LONG step = 24) {
  return {CheckBoxRow(ids.modbusByteOrder, u"Use default Modbus &byte order", top),
          CheckBoxRow(ids.firstWordLow, u"First &word low in 32 bit data types", top + step),
          CheckBoxRow(ids.firstDwordLow, u"First &DWord low in 64 bit data types", top + 2 * step),
          CheckBoxRow(ids.modiconBits, u"Use Modicon bit &ordering ( bit 0 is MSB )", top + 3 * step)};
}

using nx::kit::pages::EditWithSpin;
using nx::kit::pages::Join;

// The four block size rows, 30 pixels apart from the top of the page.
constexpr std::array<ControlTemplate, 8> BlockSizeControls(const BlockSizeIds& ids) {
  return nx::kit::pages::BlockSizeControls<4>({{{ids.outputCoilsEdit, ids.outputCoilsSpin},
                                                {ids.inputCoilsEdit, ids.inputCoilsSpin},
                                                {ids.internalRegistersEdit, ids.internalRegistersSpin},
                                                {ids.holdingRegistersEdit, ids.holdingRegistersSpin}}});
}

// The labels of the four block size rows.
inline constexpr std::array<ControlTemplate, 4> kBlockSizeLabels = {{
    {WC_STATIC, 0xFFFF, u"Output coils:", 0, {10, 12, 150, 30}},
    {WC_STATIC, 0xFFFF, u"Input coils:", 0, {10, 42, 150, 60}},
    {WC_STATIC, 0xFFFF, u"Internal registers:", 0, {10, 72, 150, 90}},
    {WC_STATIC, 0xFFFF, u"Holding registers:", 0, {10, 102, 150, 120}},
}};

// The variable import page: the file with its browse button, and the descriptions box.
constexpr std::array<ControlTemplate, 4> ImportControls(const ImportPageIds& ids) {
  return {{{WC_STATIC, 0xFFFF, u"Variable import file:", 0, {10, 12, 300, 30}},
           {WC_EDIT, ids.file, u"", ES_AUTOHSCROLL | WS_TABSTOP | WS_BORDER, {10, 34, 290, 56}},
           {WC_BUTTON, ids.browse, u"...", BS_PUSHBUTTON | WS_TABSTOP, {296, 34, 330, 56}},
           {WC_BUTTON, ids.descriptions, u"Include &descriptions", kCheckBox, {10, 66, 330, 84}}}};
}

}  // namespace nx::modbus_pages
