// The templates, controls and texts of the pages that the Modbus drivers' device pages share:
// the data access and data encoding check boxes with the string that captions the Modicon bit
// ordering box, the block size page and the variable import page. Each driver gives its own
// IDs; the pages and their dialog templates are built from them.
#pragma once

#include "drivers/kit/pages/block_sizes_page.h"
#include "platform/win/types.h"

namespace nx::modbus_pages {

struct DataSettingsIds {
  // Data access.
  UINT zeroBased;
  UINT zeroBasedBits;
  UINT maskWrites;
  UINT function06;
  UINT function05;
  // Data encoding.
  UINT modbusByteOrder;
  UINT firstWordLow;
  UINT firstDwordLow;
  UINT modiconBits;
  // "Use Modicon bit &ordering ( bit %d is MSB )".
  UINT modiconCaption;
};

// Output coils, input coils, internal registers and holding registers.
struct BlockSizeIds {
  UINT outputCoilsEdit;
  UINT outputCoilsSpin;
  UINT inputCoilsEdit;
  UINT inputCoilsSpin;
  UINT internalRegistersEdit;
  UINT internalRegistersSpin;
  UINT holdingRegistersEdit;
  UINT holdingRegistersSpin;
};

// A page's templates (wizard form, property form) and help context.
using PageTemplateIds = nx::kit::pages::PageTemplateIds;

struct ImportPageIds : PageTemplateIds {
  UINT file;
  UINT browse;
  UINT descriptions;
  // Texts of the browse dialog.
  UINT browseTitle;
  UINT browseFilter;
};

}  // namespace nx::modbus_pages
