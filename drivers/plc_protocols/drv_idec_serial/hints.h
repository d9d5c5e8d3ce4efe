// The address hints of the Idec driver's models, as the model record lists them: an operand's
// range and data type ("DW0 - DW399 Word"), the bits of L's words ("L100.0...L100.15 -
// L127.0...L127.15 Boolean") and DS's texts ("DS0.1...DS0.128 - DS99.1...DS99.128 String").
#pragma once

#include "drivers/plc_protocols/drv_idec_serial/models.h"

class CModelInfo;

namespace nx::idec {

void AddModelHints(Model model, CModelInfo& info);

}  // namespace nx::idec
