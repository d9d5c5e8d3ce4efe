// The reader of TwinCAT symbol files (".tpy", an XML document written by TwinCAT PLC Control):
// "PlcProjectInfo" with its "DataTypes" (structured types with their "SubItem"s, array types
// with their "ArrayInfo"s) and its "Symbols", each symbol with its index group and offset,
// size, OPC markings and the type it resolves to. Symbols in the bit groups of the process
// image and memory (0xF021, 0xF031, 0x4021) are addressed by bit: their offset becomes a byte
// offset and a bit number.
#pragma once

#include <string_view>

#include "drivers/twincat_optilogic/adsdrv/symbols/symbol_model.h"
#include "platform/mfc/cstring.h"

class IXmlFile;

namespace nx::adsdrv {

// Reads the open document into the empty `model` and closes it. False with the error text
// (4508 naming a missing element) when the file lacks what it must hold; what was read until
// then stays in the model, the records not reached with their defaults. `filter` is the
// device's filter string for the symbols' OPC mark.
bool ReadSymbolFile(IXmlFile& xml, std::u16string_view filter, OfflineSymbolModel& model, CString& error);

}  // namespace nx::adsdrv
