// Tags generated from the symbols a "TwinCAT PLC" controller uploads: the upload information,
// the symbol block and the data-type block, each in one read, make the symbol table; with data
// types every basic variable, structure member and array element that passes the OPC options
// becomes a tag, named and addressed in the case the controller gave. A controller that uploads
// no data types gives its basic symbols only, with structured and array symbols passing their
// OPC marking on to the symbols below them.
#pragma once

#include "drivers/twincat_optilogic/adsdrv/generation/generated_tags.h"
#include "drivers/twincat_optilogic/adsdrv/symbols/upload_table.h"
#include "drivers/twincat_optilogic/adsdrv/transport/ads_calls.h"

namespace nx::adsdrv {

// False with the error text when a read fails ("Device is not responding." or the code) or
// the blocks do not make a table.
bool UploadSymbols(AdsTarget& target, GeneratedTags& tags, CString& error);
// The tags of an uploaded table (UploadSymbols after the reads). A data type that contains
// itself, which no program can declare, is not expanded again below itself.
void GenerateFromUpload(const CAdsSymbolTable& table, bool withDataTypes, GeneratedTags& tags,
                        const LargeArrayQuestion& skipLarge = AskToSkipLargeArray);

}  // namespace nx::adsdrv
