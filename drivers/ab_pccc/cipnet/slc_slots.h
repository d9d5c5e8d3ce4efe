// The SLC slot table as the driver shows and stores it: the module texts of the slot list (the
// catalogue's names in this driver's wording, the generic module with its word counts, an
// empty slot) and the "SLCModuleList" of the device's XML, which names each configured slot's
// module so that a catalogue module takes the catalogue's word counts when read back.
#pragma once

#include <string>
#include <string_view>

#include "drivers/protocols/pccc/slc_modules.h"
#include "platform/win/types.h"

class CXmlFile;

namespace nx::cipnet {

// The name of catalogue module `index` (text 5500 + index).
std::u16string ModuleName(int index);
std::u16string GenericModuleText(int inputWords, int outputWords);
// What the slot list shows for a slot.
std::u16string SlotText(const pccc::SlcSlot& slot);
// The catalogue index whose name equals the text in any case; the generic module when none does.
int FindSlcModuleByName(std::u16string_view name);

// Every slot empty, then the modules of the list below `element` (none when it is absent).
// False when a module has no slot number or one outside 1 to 30.
bool ReadSlcModuleList(CXmlFile* xml, void* element, const WCHAR* prefix, pccc::SlcSlotTable& slots);
// The configured slots in slot order; false when an element could not be written.
bool WriteSlcModuleList(CXmlFile* xml, void* element, const WCHAR* prefix, const pccc::SlcSlotTable& slots);

}  // namespace nx::cipnet
