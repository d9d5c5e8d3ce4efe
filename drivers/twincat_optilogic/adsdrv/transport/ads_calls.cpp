/*
 * Wraps the library's read, write and read-write in one shared retry loop that also feeds the
 * channel's diagnostics. The three calls hand Attempt their buffers and a lambda; Attempt records
 * the request, runs the lambda, records the outcome and lets RunAttempts decide on another try.
 * CallSum sits on top of CallReadWrite: it packs many sub-requests into one request and unpacks
 * the reply only after the tries have succeeded.
 */
#include "drivers/twincat_optilogic/adsdrv/transport/ads_calls.h"

#include "common/contract/channel.h"
#include "drivers/twincat_optilogic/adsdrv/tags/failure_codes.h"
#include "drivers/twincat_optilogic/adsdrv/transport/ads_library.h"
#include "platform/bytes/byte_writer.h"

namespace nx::adsdrv {
namespace {

// 'C' and the index group, then 'L', the length, 'D' and the data; or 'E' and the error.
std::vector<std::uint8_t> Record(ULONG group, std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> record;
  bytes::ByteWriter out(record);
  out.u8('C');
  out.u32le(group);
  // Without data the record stops after the group, five bytes long; that is what the sent side of
  // a read shows. Four data bytes make it 15.
  if (data.empty()) return record;
  out.u8('L');
  out.u32le(static_cast<std::uint32_t>(data.size()));
  out.u8('D');
  out.bytes(data.data(), data.size());
  return record;
}

std::vector<std::uint8_t> ErrorRecord(ULONG group, LONG code) {
  std::vector<std::uint8_t> record;
  bytes::ByteWriter out(record);
  out.u8('C');
  out.u32le(group);
  out.u8('E');
  out.u32le(static_cast<std::uint32_t>(code));
  return record;
}

void Show(CChannel* channel, bool sent, const std::vector<std::uint8_t>& record) {
  if (channel == nullptr) return;
  const auto length = static_cast<DWORD>(record.size());
  if (sent) {
    channel->OnTxFrame(record.data(), length);
  } else {
    channel->OnRxFrame(record.data(), length);
  }
}

// The library times each call out itself: the cycle's own reply time-out is not used.
constexpr std::uint32_t kLibraryTimesOut = 0;

// Runs `call` up to the attempts while the device does not respond, with its records.
template <typename Call>
LONG Attempt(AdsTarget& target, ULONG group, std::span<const std::uint8_t> sent, std::span<const std::uint8_t> reply,
             Call call) {
  using AttemptEnd = kit::BlockingRequest::AttemptEnd;
  // Stays the result when the stop keeps even the first try from running.
  LONG result = kCallStopped;
  RunAttempts(target, [&] {
    Show(target.diagnostics, true, Record(group, sent));
    result = call();
    // The reply is a view of the caller's buffer, which the call has just filled, so its record
    // can only be built afterwards. On an error the buffer is not shown.
    Show(target.diagnostics, false, result == 0 ? Record(group, reply) : ErrorRecord(group, result));
    // Any other error ends the tries at once, kNotLoaded (-8) among them: repeating the call would
    // not bind the library.
    return IsDeviceNotResponding(result) ? AttemptEnd::NoReply() : AttemptEnd::Finished();
  });
  return result;
}

}  // namespace

kit::BlockingRequest::Outcome RunAttempts(const AdsTarget& target, const kit::BlockingRequest::Attempt& attempt) {
  return kit::BlockingRequest(target.stop).Run(target.attempts, kLibraryTimesOut, attempt);
}

bool IsDeviceNotResponding(LONG code) {
  return (code >= 9000 && code <= 11999) || code == 33 || code == 1817 || code == 1861;
}

LONG CallRead(AdsTarget& target, ULONG group, ULONG offset, std::span<std::uint8_t> data) {
  return Attempt(target, group, {}, data, [&] {
    return target.library.Read(target.address.data(), group, offset, static_cast<ULONG>(data.size()), data.data());
  });
}

LONG CallWrite(AdsTarget& target, ULONG group, ULONG offset, std::span<const std::uint8_t> data) {
  return Attempt(target, group, data, {}, [&] {
    // The library takes a non-const pointer even for data it is to send.
    return target.library.Write(target.address.data(), group, offset, static_cast<ULONG>(data.size()),
                                const_cast<std::uint8_t*>(data.data()));
  });
}

LONG CallReadWrite(AdsTarget& target, ULONG group, ULONG offset, std::span<std::uint8_t> reply,
                   std::span<const std::uint8_t> data) {
  return Attempt(target, group, data, reply, [&] {
    return target.library.ReadWrite(target.address.data(), group, offset, static_cast<ULONG>(reply.size()),
                                    reply.data(), static_cast<ULONG>(data.size()),
                                    const_cast<std::uint8_t*>(data.data()));
  });
}

LONG CallSum(AdsTarget& target, std::uint32_t group, std::span<const nx::ads::SumSubRequest> subs,
             std::span<const std::uint8_t> data, std::vector<nx::ads::SumResult>& results) {
  const nx::ads::AmsBytes request = nx::ads::SumRequestData(group, subs, data);
  // Sized from the same sub-requests that the reply is parsed against below.
  std::vector<std::uint8_t> reply(nx::ads::SumReplyLength(group, subs));
  const auto count = static_cast<ULONG>(subs.size());
  // A sum command carries its number of sub-requests where other calls carry the offset.
  const LONG result = CallReadWrite(target, group, count, reply, request);
  if (result != 0) return result;
  auto parsed = nx::ads::ParseSumReply(group, subs, reply);
  // Found after the tries are over, so a malformed reply is not requested again.
  if (!parsed) return kMalformedReply;
  // Replaced only on success; after an error the caller still has its earlier contents. A return
  // of 0 covers the sum as a whole, while each sub-request's outcome stands in its own result.
  results = std::move(*parsed);
  return 0;
}

}  // namespace nx::adsdrv
