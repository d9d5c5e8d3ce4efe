// The work of one tag generation run, for the kit's generation job: offline from the
// configuration tool's databases, online from what the device's initialisation read and the
// driver's parameter list. A run that fails hands over the message of its result code.
#pragma once

#include "drivers/honeywell_roc/common/roc/addresses.h"
#include "drivers/honeywell_roc/common/roc/generation/database_reader.h"
#include "drivers/honeywell_roc/common/roc/generation/generation_rules.h"
#include "drivers/kit/jobs/generation_job.h"

namespace nx::roc {

struct GenerationSetup {
  const GenerationRules* rules = nullptr;
  AddressRules address;  // with the device's model
  bool descriptions = true;
  kit::ImportLog log;
};

// The message ID of a reading's result code (none for kReadDone).
UINT MessageOfResult(int code);

kit::GenerationWork OfflineWork(GenerationSetup setup, DatabaseFiles files, DatabaseLogin login);

// Online: a row makes tags only while no row before it with the same point type and parameter
// made any (the bits of a byte already made are left out).
kit::GenerationWork OnlineWork(GenerationSetup setup, DevicePoints points);

}  // namespace nx::roc
