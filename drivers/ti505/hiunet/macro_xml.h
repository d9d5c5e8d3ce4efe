// The XML form of a channel's macro lists under the adapter element: "ReadMacroList" with a
// "ReadMacro" per read macro, then "LinkMacroList" with a "LinkMacro" per link macro. A link
// keeps only its trigger, number, secondary, start and one flag; the load derives the rest
// from its trigger. Nothing is written without a read macro.
#pragma once

#include <cstdint>
#include <vector>

#include "drivers/ti505/hiunet/macros.h"
#include "platform/win/types.h"

class IXmlFile;

namespace nx::ti505 {

// False when an element could not be written.
bool SaveTiwayMacroListsXml(IXmlFile* xml, void* adapter, const WCHAR* prefix, const TiwayMacroLists& lists);

// The lists under the adapter element (none: empty lists). False, the lists as they were, on
// a macro whose range ends before it starts or more than 254 macros. A link whose trigger is
// no read macro is left out, its number in `leftOut`, and the rest loads.
bool LoadTiwayMacroListsXml(IXmlFile* xml, void* adapter, const WCHAR* prefix, TiwayMacroLists& lists,
                            std::vector<std::uint32_t>& leftOut);

}  // namespace nx::ti505
