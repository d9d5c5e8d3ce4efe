// The "SLCModuleList" of a modular SLC in a device's XML: each configured slot with its word
// counts and its module's name, so that a catalogue module takes the catalogue's word counts
// when read back and any other name stands for the generic module with the stored counts.
#pragma once

#include "drivers/ab_pccc/common/slc_texts.h"
#include "drivers/protocols/pccc/slc_modules.h"
#include "platform/win/types.h"

class CXmlFile;

namespace nx::ab_pccc {

// Every slot empty, then the modules of the list below `element` (none when it is absent).
// False when a module has no slot number or one outside 1 to 30.
bool ReadSlcModuleList(CXmlFile* xml, void* element, const WCHAR* prefix, const SlcTexts& texts,
                       pccc::SlcSlotTable& slots);
// The configured slots in slot order; false when an element could not be written.
bool WriteSlcModuleList(CXmlFile* xml, void* element, const WCHAR* prefix, const SlcTexts& texts,
                        const pccc::SlcSlotTable& slots);

}  // namespace nx::ab_pccc
