/*
 * Builds request packets, reads them back on the simulator's side, and judges a response against
 * the request it should answer. The driver goes from Encode to CheckResponse, with ResponseBytes
 * giving the length of a successful reply; the simulator goes from RequestBytes and ReadRequest to
 * ReadResponse or WriteResponse. Nothing is kept between calls, so the caller holds the request
 * and moves its label on. Parsed data are spans into the caller's buffer, which must outlive them.
 */
#include "drivers/protocols/optommp/packets.h"

#include "drivers/protocols/optommp/memory_map.h"
#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"

namespace nx::protocols::optommp {
namespace {

constexpr std::uint8_t kWriteQuadletCode = 0x0;
constexpr std::uint8_t kWriteBlockCode = 0x1;
constexpr std::uint8_t kWriteResponseCode = 0x2;
constexpr std::uint8_t kReadBlockCode = 0x5;
constexpr std::uint8_t kReadResponseCode = 0x7;
constexpr std::uint16_t kHighAddress = 0xFFFF;

// Writes the first 12 bytes. The label sits in the upper six bits of its byte (label 3 gives 12)
// and the transaction code in the upper four (5 gives 0x50), so a label above 63 would lose bits.
void Header(bytes::ByteWriter& out, std::uint8_t label, std::uint8_t tcode, std::uint32_t address) {
  out.u16be(0);
  out.u8(static_cast<std::uint8_t>(label << 2));
  out.u8(static_cast<std::uint8_t>(tcode << 4));
  out.u16be(0);
  out.u16be(kHighAddress);
  out.u32be(address);
}

}  // namespace

std::uint8_t NextLabel(std::uint8_t label) { return label >= kLastLabel ? 1 : static_cast<std::uint8_t>(label + 1); }

Bytes Encode(const Request& request) {
  Bytes packet;
  bytes::ByteWriter out(packet);
  switch (request.kind) {
    case Transaction::ReadBlock:
      Header(out, request.label, kReadBlockCode, request.address);
      out.u16be(request.length);
      out.u16be(0);
      break;
    case Transaction::WriteBlock:
      Header(out, request.label, kWriteBlockCode, request.address);
      // The length field has 16 bits, so a block's data must stay below 65536 bytes.
      out.u16be(static_cast<std::uint16_t>(request.data.size()));
      out.u16be(0);
      out.bytes(request.data.data(), request.data.size());
      break;
    case Transaction::WriteQuadlet:
      Header(out, request.label, kWriteQuadletCode, request.address);
      // Sends exactly four bytes: short data is filled with zeros at the end, and bytes past the
      // fourth are dropped.
      for (std::size_t i = 0; i < 4; ++i) out.u8(i < request.data.size() ? request.data[i] : 0);
      break;
  }
  return packet;
}

Request PowerUpClear(std::uint8_t label) {
  return {.kind = Transaction::WriteQuadlet, .label = label, .address = kPowerUpClearAddress, .data = {0, 0, 0, 1}};
}

// Holds for success only: a read of 4 bytes expects 20, but a refused one is answered by the
// 16-byte header alone.
std::size_t ResponseBytes(const Request& request) {
  return request.kind == Transaction::ReadBlock ? kHeaderBytes + request.length : kWriteResponseBytes;
}

Response CheckResponse(const Request& request, std::span<const std::uint8_t> frame) {
  Response response;
  // A bare return reports Short, the cause a Response starts with; a read's frame of 12 to 15
  // bytes ends the same way below.
  if (frame.size() < kWriteResponseBytes) return response;
  if (frame[2] >> 2 != request.label || (frame[6] & 0xF0) == 0x80) {
    response.cause = ResponseCause::Foreign;
    return response;
  }
  // Stored before the transaction code is judged, so WrongCode and BadLength carry it too.
  response.code = static_cast<std::uint8_t>(frame[6] >> 4);
  const std::uint8_t tcode = frame[3] >> 4;
  if (request.kind != Transaction::ReadBlock) {
    response.cause = tcode == kWriteResponseCode ? ResponseCause::Ok : ResponseCause::WrongCode;
    return response;
  }
  if (tcode != kReadResponseCode) {
    response.cause = ResponseCause::WrongCode;
    return response;
  }
  // Ok here means that the answer belongs to the request, not that the read succeeded; callers
  // must still look at the code.
  if (response.code != 0) {
    response.cause = ResponseCause::Ok;
    return response;
  }
  bytes::ByteReader reader(frame.subspan(12));
  std::uint16_t length = 0;
  if (!reader.u16be(length) || !reader.skip(2)) return response;
  // The announced length and the bytes present must both match, so the frame has to be cut to one
  // response.
  if (length != request.length || reader.remaining() != length) {
    response.cause = ResponseCause::BadLength;
    return response;
  }
  response.data = frame.subspan(kHeaderBytes, length);
  response.cause = ResponseCause::Ok;
  return response;
}

std::size_t RequestBytes(std::span<const std::uint8_t> input) {
  if (input.size() < kHeaderBytes) return 0;
  // A quadlet's four data bytes take the place of the length word, so it is 16 bytes in total,
  // like a read.
  if (input[3] >> 4 != kWriteBlockCode) return kHeaderBytes;
  return kHeaderBytes + (static_cast<std::size_t>(input[12]) << 8 | input[13]);
}

// Fields are filled as they are read, so a false return may leave the request partly changed.
bool ReadRequest(std::span<const std::uint8_t> input, IncomingRequest& request) {
  bytes::ByteReader reader(input);
  std::uint16_t skip16 = 0;
  std::uint8_t labelByte = 0;
  std::uint8_t tcode = 0;
  if (!reader.u16be(skip16) || !reader.u8(labelByte) || !reader.u8(tcode) || !reader.skip(4) ||
      !reader.u32be(request.address)) {
    return false;
  }
  request.label = labelByte >> 2;
  switch (tcode >> 4) {
    case kReadBlockCode:
      request.kind = Transaction::ReadBlock;
      return reader.u16be(request.length);
    case kWriteBlockCode:
      request.kind = Transaction::WriteBlock;
      if (!reader.u16be(request.length) || !reader.skip(2) || reader.remaining() < request.length) return false;
      request.data = input.subspan(kHeaderBytes, request.length);
      return true;
    case kWriteQuadletCode:
      request.kind = Transaction::WriteQuadlet;
      if (reader.remaining() < 4) return false;
      request.data = input.subspan(12, 4);
      return true;
    default:
      return false;
  }
}

Bytes ReadResponse(std::uint8_t label, std::uint8_t code, std::span<const std::uint8_t> data) {
  Bytes packet;
  bytes::ByteWriter out(packet);
  out.u16be(0);
  out.u8(static_cast<std::uint8_t>(label << 2));
  out.u8(kReadResponseCode << 4);
  out.u16be(0);
  out.u8(static_cast<std::uint8_t>(code << 4));
  out.u8(0);
  out.u32be(0);
  // A refused read carries no data, its length 0.
  const std::span<const std::uint8_t> carried = code == 0 ? data : std::span<const std::uint8_t>{};
  out.u16be(static_cast<std::uint16_t>(carried.size()));
  out.u16be(0);
  out.bytes(carried.data(), carried.size());
  return packet;
}

Bytes WriteResponse(std::uint8_t label, std::uint8_t code) {
  Bytes packet;
  bytes::ByteWriter out(packet);
  out.u16be(0);
  out.u8(static_cast<std::uint8_t>(label << 2));
  out.u8(kWriteResponseCode << 4);
  out.u16be(0);
  out.u8(static_cast<std::uint8_t>(code << 4));
  out.u8(0);
  out.u32be(0);
  return packet;
}

}  // namespace nx::protocols::optommp
