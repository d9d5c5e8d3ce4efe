/*
 * Builds the request frames and checks the responses to them. Each request is made in three steps:
 * a 21-byte head with an empty length, a body, then the length filled in once the size is known.
 * Every request comes with the expectation that its response is later checked against, so the two
 * must be kept together. Nothing is stored between calls.
 */
#include "drivers/protocols/melsec/cnc_frames.h"

#include "platform/bytes/byte_writer.h"

namespace nx::melsec {
namespace {

constexpr std::uint8_t kRequestMark = 0x51;
constexpr std::uint8_t kResponseMark = 0xD1;
constexpr std::uint8_t kVersion = 0x01;
// Commands are written low byte first, so 0x0104 goes out as 04 01, the order in which the
// protocol names it.
constexpr std::uint16_t kBatchRead = 0x0104;
constexpr std::uint16_t kBatchWrite = 0x0114;
constexpr std::uint16_t kBitWrite = 0x0214;
// The body starts at 21 with a two-byte command, which puts the transaction ID at 23 in requests
// and responses alike.
constexpr std::size_t kTransactionAt = 23;
constexpr std::size_t kErrorCodeAt = 25;
// A response travels the other way: where the request had its destination (offset 9) the response
// has the requester, and where the request had its source (offset 13) it has the station that
// answers.
constexpr std::size_t kResponseSourceAt = 9;
constexpr std::size_t kResponseDestinationAt = 13;

// The head up to the length field, which `Finish` fills in.
CncBytes Start(const CncRoute& route, std::uint8_t transaction) {
  // Nine fixed bytes, then 2 + 2 + 2 + 4 of addressing and 2 of length make the 21 of kCncHead. A
  // field added or dropped here would move the length away from kCncLengthAt.
  CncBytes out{kRequestMark, kVersion, transaction, 0x00, 0x00, 0x11, 0x11, 0x07, 0x00};
  bytes::ByteWriter writer(out);
  writer.u8(route.destinationNetwork);
  writer.u8(route.destinationStation);
  writer.u16le(0x03FF);
  writer.u8(route.sourceNetwork);
  writer.u8(route.sourceStation);
  writer.u32le(0x000000FE);
  writer.u16le(0);  // length
  return out;
}

// The command, transaction ID and batch head shared by reads and word writes.
void Batch(CncBytes& out, std::uint16_t command, std::uint8_t transaction, std::uint8_t deviceCode, std::uint16_t head,
           std::uint16_t points) {
  bytes::ByteWriter writer(out);
  writer.u16le(command);
  writer.u8(transaction);
  writer.u8(0);
  writer.u16le(0);
  writer.u8(deviceCode);
  writer.u8(0);
  writer.u16le(head);
  writer.u16le(0);
  writer.u16le(points);
}

CncRequest Finish(CncBytes bytes, const CncRoute& route, std::uint8_t transaction, std::size_t dataBytes) {
  // The length leaves out the head: a read of 35 bytes carries 14.
  const auto length = static_cast<std::uint16_t>(bytes.size() - kCncHead);
  bytes[kCncLengthAt] = static_cast<std::uint8_t>(length);
  bytes[kCncLengthAt + 1] = static_cast<std::uint8_t>(length >> 8);
  // The expected length is that of the whole response. A read of 10 words with 20 data bytes waits
  // for 29 + 20 = 49 bytes; a write waits for exactly 29.
  return {std::move(bytes), {route, transaction, kCncResponseHead + dataBytes}};
}

std::uint16_t U16At(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

}  // namespace

CncRequest CncRead(const CncRoute& route, std::uint8_t transaction, std::uint8_t deviceCode, std::uint16_t head,
                   std::uint16_t points, std::size_t dataBytes) {
  CncBytes bytes = Start(route, transaction);
  Batch(bytes, kBatchRead, transaction, deviceCode, head, points);
  return Finish(std::move(bytes), route, transaction, dataBytes);
}

// `points` and `data` go out as given, without being compared, so the caller keeps them in step.
CncRequest CncWordWrite(const CncRoute& route, std::uint8_t transaction, std::uint8_t deviceCode, std::uint16_t head,
                        std::uint16_t points, std::span<const std::uint8_t> data) {
  CncBytes bytes = Start(route, transaction);
  Batch(bytes, kBatchWrite, transaction, deviceCode, head, points);
  bytes.insert(bytes.end(), data.begin(), data.end());
  return Finish(std::move(bytes), route, transaction, 0);
}

CncRequest CncBitWrite(const CncRoute& route, std::uint8_t transaction, std::uint8_t deviceCode, std::uint16_t number,
                       bool on) {
  CncBytes bytes = Start(route, transaction);
  bytes::ByteWriter writer(bytes);
  // This body has its own layout: the point count comes before the device code, and the value
  // follows the number after six zero bytes. Its 22 bytes bring the frame to 43,
  // kCncBitWriteBytes.
  writer.u16le(kBitWrite);
  writer.u8(transaction);
  writer.u32le(0);
  writer.u8(1);  // one point
  writer.u16le(0);
  writer.u8(deviceCode);
  writer.u8(0);
  writer.u16le(number);
  for (int i = 0; i < 6; ++i) writer.u8(0);
  writer.u8(on ? 1 : 0);
  writer.u8(0);
  return Finish(std::move(bytes), route, transaction, 0);
}

CncResponse CheckCncResponse(const CncExpectation& expect, std::span<const std::uint8_t> frame) {
  CncResponse out;
  // Every fixed offset read below lies under 29, so this one test keeps them all inside the frame.
  // The result starts as Framing, which is what the early returns report.
  if (frame.size() < kCncResponseHead) return out;
  const CncRoute& route = expect.route;
  if (frame[0] != kResponseMark || frame[1] != kVersion || frame[kResponseSourceAt] != route.sourceNetwork ||
      frame[kResponseSourceAt + 1] != route.sourceStation ||
      frame[kResponseDestinationAt] != route.destinationNetwork ||
      frame[kResponseDestinationAt + 1] != route.destinationStation) {
    return out;
  }
  // Tested before the error code, so an error that belongs to another request is not reported as
  // this one's.
  if (frame[kTransactionAt] != expect.transaction) {
    out.cause = CncCause::WrongTransaction;
    return out;
  }
  out.errorCode = U16At(frame, kErrorCodeAt);
  // Comes before the length test because an error answer need not carry the data asked for; the
  // other way round, a device's error would show as Framing.
  if (out.errorCode != 0) {
    out.cause = CncCause::DeviceError;
    return out;
  }
  if (frame.size() != expect.length) return out;
  out.cause = CncCause::Ok;
  // A view into `frame`, valid only as long as the caller's buffer.
  out.data = frame.subspan(kCncResponseHead);
  return out;
}

}  // namespace nx::melsec
