// The shape the MELSEC Ethernet engines share around their frames: which framework requests
// go to the device and as what, the read before a bit write, the completion of a good reply,
// the outcome of a failed request and the messages told once per tag. Each engine adds its
// frames, its link and its own outcomes.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <utility>

#include "drivers/mitsubishi/common/melsec_requests.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;

namespace nx::mitsubishi {

// Takes a framework request of a device whose settings give `firstWordLow`: a read of a block
// member whose block holds its data (or has none yet) is served from the block; `route` fills
// in the request's way to the device, false when its device ID is no address: the request then
// fails (a text read told once per tag with `textFailed`); a value that cannot be written fails
// its write. Otherwise the request's device request, a read or a write.
std::optional<MelsecRequest> TakeRequest(CScanTag& record, bool firstWordLow, const std::function<bool()>& route,
                                         UINT textFailed);

// The request's device; none: the request is given back to the framework.
CDevice* DeviceOrRelease(CScanTag& record);

// Takes a framework request as an engine's exchange, its `record` and `request` filled: of a
// device whose settings give `firstWordLow(device)`, `route(exchange, device)` filling in the
// exchange's way to it, as TakeRequest does. Nothing when the request ended here (one without a
// device is given back).
template <typename Exchange, typename FirstWordLow, typename Route>
std::optional<Exchange> TakeExchange(CScanTag& record, const FirstWordLow& firstWordLow, const Route& route,
                                     UINT textFailed) {
  CDevice* device = DeviceOrRelease(record);
  if (device == nullptr) return std::nullopt;
  Exchange exchange;
  exchange.record = &record;
  auto request = TakeRequest(
      record, firstWordLow(device), [&] { return route(exchange, *device); }, textFailed);
  if (!request) return std::nullopt;
  exchange.request = std::move(*request);
  return exchange;
}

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
