// A device's tag database from its uploaded project: the symbols of the controller, then of
// each program, with their types resolved in the upload's dictionary (an unresolved type code
// takes the device's default type), expanded and named as generated tags (tag_naming.h).
// System symbols ("__" names) give none; each symbol is generated once.
#pragma once

#include <cstdint>

#include "drivers/ab_pccc/cipnet/generation/tag_naming.h"
#include "drivers/ab_pccc/cipnet/settings/driver_services.h"
#include "drivers/ab_pccc/cipnet/upload/upload_records.h"
#include "drivers/kit/jobs/tag_builder.h"

namespace nx::cipnet {

// Logs the upload's counts and the generation's progress (6065, 6066, 6043) around it.
void GenerateProjectTags(UploadState& upload, const TagGenerationSettings& settings, int defaultDataType,
                         kit::TagBuilder& builder, std::uint32_t& renameSequence, const DriverServices& services);

}  // namespace nx::cipnet
