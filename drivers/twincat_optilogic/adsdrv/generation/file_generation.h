// Tags generated from the device's offline symbol model (its symbol file): one per basic
// variable, structure member (at any depth) and array element; POINTER variables and types the
// server cannot hold are logged and skipped. With the OPC options on, unmarked variables are
// skipped and the OPC access property makes tags read only.
#pragma once

#include "drivers/twincat_optilogic/adsdrv/generation/generated_tags.h"
#include "drivers/twincat_optilogic/adsdrv/symbols/symbol_model.h"

namespace nx::adsdrv {

void GenerateFromSymbolFile(const OfflineSymbolModel& model, GeneratedTags& tags);

}  // namespace nx::adsdrv
