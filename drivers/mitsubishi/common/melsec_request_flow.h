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
#include "platform/win/types.h"

class CScanTag;

namespace nx::mitsubishi {

// Takes a framework request of a device whose settings give `firstWordLow`: a read of a block
// member whose block holds its data (or has none yet) is served from the block; `route` fills
// in the request's way to the device, false when its device ID is no address: the request then
// fails (a text read told once per tag with `textFailed`); a value that cannot be written fails
// its write. Otherwise the request's device request, a read or a write.
std::optional<MelsecRequest> TakeRequest(CScanTag& record, bool firstWordLow, const std::function<bool()>& route,
                                         UINT textFailed);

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

// A text that could not be read (or not taken): `message` with the tag's address and device
// name once per tag, and the tag invalidated.
void FailTextRead(CScanTag& record, UINT message);

}  // namespace nx::mitsubishi
