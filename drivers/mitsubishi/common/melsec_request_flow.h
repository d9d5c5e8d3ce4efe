// The shape the MELSEC Ethernet engines share around their frames: which framework requests
// go to the device and as what, the read before a bit write, the completion of a good reply,
// the outcome of a failed request and the messages told once per tag. Each engine adds its
// frames, its link and its own outcomes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "drivers/mitsubishi/common/melsec_requests.h"

class CScanTag;

namespace nx::mitsubishi {

// A read of a block member whose block holds its data (or has none yet): served from the block
// (decoded and reported, or invalidated); true when it was.
bool ServedFromBlock(CScanTag& record, bool firstWordLow);

// The device request of a block, array or text read or of a write; nothing when the value
// cannot be written.
std::optional<MelsecRequest> DeviceRequestOf(CScanTag& record, bool firstWordLow);

enum class ReplyStep : std::uint8_t {
  SendWrite,    // the word of a bit write was read: the request is now its write, to be sent
  Done,         // the request is complete
  TextRefused,  // a text read too long to take: the engine tells it and invalidates the tag
};

// A good reply's data for the request: a bit write's word, a write done, a read's values. A
// good read clears the tag's failure told.
ReplyStep CompleteReply(CScanTag& record, MelsecRequest& request, std::span<const std::uint8_t> data,
                        bool firstWordLow);

// The request failed: a read with the device's error state or not, a write reported failed
// (the framework's message with it when `withMessage`).
void FailRequest(CScanTag& record, bool deviceError, bool withMessage = true);

// Runs `tell` once per tag until its next good read.
void TellOncePerTag(CScanTag& record, const std::function<void()>& tell);

}  // namespace nx::mitsubishi
