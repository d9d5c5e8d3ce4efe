// What a failed read does to a scalar tag or to a table column's block: the message, logged
// once until a good read, and the framework's outcome by the exchange's error code (the
// agent's error status, or the driver's own codes of ups_codec.h).
#pragma once

#include <cstdint>

class CScanTag;

namespace nx::upsnet {

// `postNoSuchName`: the device logs the objects it does not have.
void ReportTagFailure(CScanTag& record, std::uint32_t code, bool postNoSuchName);
void ReportBlockFailure(CScanTag& block, std::uint32_t code, bool postNoSuchName);

}  // namespace nx::upsnet
