// The ADS calls of one device in a cycle: each is tried up to the device's attempts on the
// kit's blocking request cycle while its result says the device does not respond (the library
// times every call out itself), and each try is shown to the channel's diagnostics as a sent
// record (the request data) and a received record (the reply data or the error). The stop of
// the calling thread ends a call's tries early.
// Sum commands are built and taken apart with the layouts of drivers/protocols/ads; a reply
// whose counts or lengths disagree with its request is refused as kMalformedReply.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "drivers/kit/transport/blocking_request.h"
#include "drivers/kit/transport/request_attempts.h"
#include "drivers/protocols/ads/ads_layouts.h"
#include "drivers/twincat_optilogic/adsdrv/transport/ams_address.h"
#include "platform/win/types.h"

class CChannel;

namespace nx::adsdrv {

class CAdsLibrary;

// A reply of the controller that does not fit its request (ADS "invalid data").
inline constexpr LONG kMalformedReply = 0x706;

// The device does not respond: transport errors (9000-11999), 33, 1817 and 1861.
bool IsDeviceNotResponding(LONG code);

struct AdsTarget {
  const CAdsLibrary& library;
  AmsAddressBytes address;
  kit::RequestAttempts attempts;
  CChannel* diagnostics = nullptr;  // null: no records
  // The calling thread's stop, which ends a call's tries (a call it keeps from being made fails
  // with kCallStopped); null: the calls run all their tries.
  std::shared_ptr<nx::sync::WaitableObject> stop = nullptr;
};

// Runs `attempt` up to the target's attempts on the kit's blocking request cycle, each
// NoReply's pause and the tries ended by the target's stop.
kit::BlockingRequest::Outcome RunAttempts(const AdsTarget& target, const kit::BlockingRequest::Attempt& attempt);

LONG CallRead(AdsTarget& target, ULONG group, ULONG offset, std::span<std::uint8_t> data);
LONG CallWrite(AdsTarget& target, ULONG group, ULONG offset, std::span<const std::uint8_t> data);
LONG CallReadWrite(AdsTarget& target, ULONG group, ULONG offset, std::span<std::uint8_t> reply,
                   std::span<const std::uint8_t> data);

// A sum command of `group` (sum read, write or read-write) with the sub-requests and their
// write data; on 0 `results` holds one result per sub-request.
LONG CallSum(AdsTarget& target, std::uint32_t group, std::span<const nx::ads::SumSubRequest> subs,
             std::span<const std::uint8_t> data, std::vector<nx::ads::SumResult>& results);

}  // namespace nx::adsdrv
