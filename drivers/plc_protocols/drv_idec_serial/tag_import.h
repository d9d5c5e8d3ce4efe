// The Idec driver's tag import: a WindLDR tag information file (a text export, a record a line,
// the first empty line ending it; fields separated by tabs, a double quote switching quoting on
// and off) becomes the device's tags. Each record's name, WindLDR address and description are
// checked, the name mended where it has characters no tag name takes, and the address turned
// into the driver's for the device's model (D0100 is DW0100 where the model has data
// registers); counters and timers also get their preset and output tags. Messages go to the
// import's log.
#pragma once

#include <string>
#include <string_view>

#include "drivers/kit/jobs/generation_job.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/kit/jobs/tag_names.h"
#include "drivers/plc_protocols/drv_idec_serial/models.h"

namespace nx::idec {

// The records of `contents` for a device of `model`; false when reading failed (2504 logged).
bool ImportTagRecords(std::string_view contents, Model model, kit::TagBuilder& tags, const kit::ImportLog& log);

// The file at `path` read and imported; false when it could not be read.
bool ImportTagFile(const std::u16string& path, Model model, kit::TagBuilder& tags, const kit::ImportLog& log);

// The generation of a device's tags from its tag information file.
kit::GenerationWork TagImportWork(std::u16string path, Model model, bool descriptions, kit::ImportLog log);

}  // namespace nx::idec
