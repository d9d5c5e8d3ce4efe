// How the FINS serial drivers take a scan tag's request: a block member whose block data is
// valid is served from it; a device whose ID is no unit.network.node, or a value that cannot
// be written, fails at once; anything else becomes the FINS request for its device, sent with
// its device's and channel's settings. And what a passing response does to the request in
// progress.
#pragma once

#include <optional>
#include <span>

#include "drivers/kit/transport/serial_master.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_requests.h"
#include "drivers/omron_toyopuc_toshiba/common/fins_serial/serial_device_id.h"

class CChannel;
class CScanTag;

namespace nx::omron {

struct SerialRequest {
  FinsRequest request;
  FinsSerialId id;
};

// Nothing when the record was served or failed here.
std::optional<SerialRequest> TakeSerialRequest(CScanTag& record, const FinsOptions& options);

// The transaction of a request on `channel`: the channel's RTS timing when its flow control is
// manual RTS (the device's time-out and attempts are the kit's serial channel's to add).
kit::SerialTransaction SerialTransactionOf(CChannel* channel);

// A passing response's data for the request in progress: true when the request is done (the
// read or write reported), false when its next step is set in `request` (the write of a bit's
// word after its read).
bool CompletePassing(CScanTag& record, FinsRequest& request, std::span<const std::uint8_t> data,
                     const FinsOptions& options);

}  // namespace nx::omron
