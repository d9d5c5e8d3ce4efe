/*
 * Builds FINS commands as byte vectors and checks the responses to them. The parameter builders
 * produce what follows the command code, and FinsCommand puts the header and code before it. That
 * whole command is also the request that CheckFinsResponse compares with the answer: first whether
 * the two belong together, then what the end codes and length say, with the first failure deciding
 * the cause. Nothing is kept between calls. A result's data is a view into the response, so the
 * response buffer must outlive it.
 */
#include "drivers/protocols/omron/fins_frames.h"

namespace nx::omron {
namespace {

constexpr std::uint8_t kCommandIcf = 0x80;
constexpr std::uint8_t kResponseIcf = 0xC0;
constexpr std::uint8_t kGatewayCount = 0x02;
constexpr std::size_t kCommandAt = 10;
constexpr std::uint16_t kForceOff = 0x8000;
constexpr std::uint16_t kForceOn = 0x8001;
constexpr std::uint8_t kMonitorMode = 0x02;

void Put16(FinsBytes& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
  bytes.push_back(static_cast<std::uint8_t>(value));
}

void PutAddress(FinsBytes& bytes, std::uint8_t area, std::uint16_t element, std::uint8_t bit) {
  bytes.push_back(area);
  Put16(bytes, element);
  bytes.push_back(bit);
}

}  // namespace

FinsBytes FinsCommand(const FinsRoute& route, std::uint8_t serviceId, std::uint16_t command,
                      std::span<const std::uint8_t> parameters) {
  // The order here is the wire order that MatchFinsResponse indexes: destination at bytes 3 to 5,
  // source at 6 to 8, service ID at 9.
  FinsBytes frame{kCommandIcf,           0x00,
                  kGatewayCount,         route.destinationNetwork,
                  route.destinationNode, route.destinationUnit,
                  route.sourceNetwork,   route.sourceNode,
                  route.sourceUnit,      serviceId};
  Put16(frame, command);
  frame.insert(frame.end(), parameters.begin(), parameters.end());
  return frame;
}

FinsBytes MemoryAreaReadParameters(std::uint8_t area, std::uint16_t element, std::uint8_t bit, std::uint16_t count) {
  FinsBytes bytes;
  PutAddress(bytes, area, element, bit);
  Put16(bytes, count);
  return bytes;
}

FinsBytes SingleItemReadParameters(std::uint8_t area, std::uint16_t element) {
  FinsBytes bytes;
  PutAddress(bytes, area, element, 0);
  return bytes;
}

FinsBytes MemoryAreaWriteParameters(std::uint8_t area, std::uint16_t element, std::uint8_t bit, std::uint16_t count,
                                    std::span<const std::uint8_t> data) {
  // `count` is not compared with the size of `data`; the caller must keep the two in agreement.
  FinsBytes bytes = MemoryAreaReadParameters(area, element, bit, count);
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

FinsBytes ForcedSetResetParameters(bool on, std::uint8_t bitArea, std::uint16_t element) {
  FinsBytes bytes;
  // One item, then the on or off code, then the address. The bit byte stays 0, so only the area
  // and element choose the target: switching on gives 00 01 80 01, area, element, 00.
  Put16(bytes, 1);
  Put16(bytes, on ? kForceOn : kForceOff);
  PutAddress(bytes, bitArea, element, 0);
  return bytes;
}

FinsBytes MonitorModeParameters(std::uint16_t program) {
  FinsBytes bytes;
  Put16(bytes, program);
  bytes.push_back(kMonitorMode);
  return bytes;
}

std::uint16_t CommandOf(std::span<const std::uint8_t> frame) {
  // A frame too short to hold a command code gives 0.
  if (frame.size() < kCommandAt + 2) return 0;
  return static_cast<std::uint16_t>(frame[kCommandAt] << 8 | frame[kCommandAt + 1]);
}

FinsCause MatchFinsResponse(std::span<const std::uint8_t> request, std::span<const std::uint8_t> response) {
  if (request.size() < kCommandAt + 2 || response.size() < kFinsResponseHead) return FinsCause::Short;
  if (response[0] != kResponseIcf) return FinsCause::NotResponse;
  // The response's destination is the request's source and the other way round.
  for (std::size_t i = 0; i < 3; ++i) {
    // Each pass compares one address part both ways: a request from node 5 to node 10 needs an
    // answer from node 10 to node 5.
    if (response[3 + i] != request[6 + i] || response[6 + i] != request[3 + i]) return FinsCause::WrongRoute;
  }
  if (response[kServiceIdAt] != request[kServiceIdAt]) return FinsCause::WrongServiceId;
  if (CommandOf(response) != CommandOf(request)) return FinsCause::WrongCommand;
  return FinsCause::Ok;
}

FinsResponse ReadFinsResponse(std::span<const std::uint8_t> response, std::size_t expectedLength) {
  FinsResponse result;
  if (response.size() < kFinsResponseHead) return result;
  // The top bit is dropped before the test, so 0xA2 reads as 0x22 and 0x80 counts as success.
  result.main = response[kMainEndCodeAt] & 0x7F;
  result.sub = response[kMainEndCodeAt + 1] & 0x3F;
  // Tested before the length, so a refusal without data is reported with its end code and not as a
  // wrong length. A non-zero sub code alone does not fail; it stays readable in `sub`.
  if (result.main != 0) {
    result.cause = FinsCause::EndCode;
    return result;
  }
  if (response.size() != expectedLength) {
    result.cause = FinsCause::WrongLength;
    return result;
  }
  // `expectedLength` must include the echoed area byte: one word read as a single item is 14 + 1 +
  // 2 = 17 bytes, of which `data` shows the last two.
  const std::size_t dataAt = kFinsResponseHead + (CommandOf(response) == kMultipleMemoryAreaRead ? 1 : 0);
  result.data = response.size() > dataAt ? response.subspan(dataAt) : std::span<const std::uint8_t>{};
  result.cause = FinsCause::Ok;
  return result;
}

FinsResponse CheckFinsResponse(std::span<const std::uint8_t> request, std::span<const std::uint8_t> response,
                               std::size_t expectedLength) {
  FinsResponse mismatch;
  mismatch.cause = MatchFinsResponse(request, response);
  if (mismatch.cause != FinsCause::Ok) return mismatch;
  return ReadFinsResponse(response, expectedLength);
}

}  // namespace nx::omron
