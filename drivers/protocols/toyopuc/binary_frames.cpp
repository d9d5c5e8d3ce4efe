#include "drivers/protocols/toyopuc/binary_frames.h"

#include <algorithm>

namespace nx::toyopuc {
namespace {

constexpr std::size_t kLengthAt = 2;
constexpr std::size_t kCommandAt = 4;
// A hop's part of a request: its length, the relay command, link byte, station and 0x05.
constexpr std::size_t kHopRequestBytes = 7;

void Put16(Bytes& frame, std::size_t value) {
  frame.push_back(static_cast<std::uint8_t>(value & 0xFF));
  frame.push_back(static_cast<std::uint8_t>(value >> 8 & 0xFF));
}

std::uint16_t Get16(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// FT, RC and the length of what the body holds, then the body.
Bytes Framed(const Bytes& body) {
  Bytes frame{kRequestType, 0x00};
  Put16(frame, body.size());
  frame.insert(frame.end(), body.begin(), body.end());
  return frame;
}

bool IsWrite(std::uint8_t code) {
  switch (code) {
    case command::kWrite:
    case command::kBitWrite:
    case command::kByteByByteWrite:
    case command::kExtendedWrite:
    case command::kExtendedBitWrite:
    case command::kBankWrite:
      return true;
    default:
      return false;
  }
}

// The data bytes a read command at `at` (its length field) asks for; nothing for another
// command or one too short.
std::optional<std::size_t> ReadBytesOf(std::span<const std::uint8_t> request, std::size_t at) {
  const std::size_t code = at + 2;
  const auto has = [&](std::size_t bytes) { return request.size() >= code + 1 + bytes; };
  switch (request[code]) {
    case command::kRead:  // address, count
      if (!has(4)) return std::nullopt;
      return Get16(request, code + 3);
    case command::kExtendedRead:  // ex, address, count
      if (!has(5)) return std::nullopt;
      return Get16(request, code + 4);
    case command::kBankRead:  // address, bank, count
      if (!has(6)) return std::nullopt;
      return Get16(request, code + 5);
    case command::kMultiPointRead: {  // a word address a point
      const std::size_t length = Get16(request, at);
      if (length < 1) return std::nullopt;
      return 2 * ((length - 1) / 2);
    }
    case command::kExtendedMultiPointRead:  // two zero bytes, the count, three bytes a point
      if (!has(3)) return std::nullopt;
      return 2 * std::size_t{request[code + 3]};
    default:
      return std::nullopt;
  }
}

bool EchoesRead(std::uint8_t echo, std::uint8_t requested) {
  switch (echo) {
    case command::kRead:
    case command::kMultiPointRead:
    case command::kExtendedRead:
    case command::kExtendedMultiPointRead:
      return true;
    default:
      return echo == command::kBankRead && requested == command::kBankRead;
  }
}

}  // namespace

std::uint8_t ExNumber(std::uint8_t program) {
  switch (program) {
    case 4:
      return 0x00;
    case 5:
      return 0x08;
    case 6:
      return 0x07;
    default:
      return program;
  }
}

Bytes ReadFrame(const MemorySpot& spot, std::uint16_t count) {
  Bytes body;
  if (spot.bank != 0) {
    body.push_back(command::kBankRead);
    Put16(body, spot.byteAddress);
    Put16(body, spot.bank);
  } else if (spot.program != 0) {
    body.push_back(command::kExtendedRead);
    body.push_back(ExNumber(spot.program));
    Put16(body, spot.byteAddress);
  } else {
    body.push_back(command::kRead);
    Put16(body, spot.byteAddress);
  }
  Put16(body, count);
  return Framed(body);
}

Bytes WriteFrame(const MemorySpot& spot, std::span<const std::uint8_t> data) {
  Bytes body;
  if (spot.bank != 0) {
    body.push_back(command::kBankWrite);
    Put16(body, spot.byteAddress);
    Put16(body, spot.bank);
  } else if (spot.program != 0) {
    body.push_back(command::kExtendedWrite);
    body.push_back(ExNumber(spot.program));
    Put16(body, spot.byteAddress);
  } else {
    body.push_back(command::kWrite);
    Put16(body, spot.byteAddress);
  }
  body.insert(body.end(), data.begin(), data.end());
  return Framed(body);
}

Bytes ByteByByteWriteFrame(std::uint16_t byteAddress, std::span<const std::uint8_t> data) {
  Bytes body{command::kByteByByteWrite};
  for (std::size_t i = 0; i < data.size(); ++i) {
    Put16(body, static_cast<std::uint16_t>(byteAddress + i));
    body.push_back(data[i]);
  }
  return Framed(body);
}

Bytes BitWriteFrame(std::uint16_t bitAddress, bool on) {
  Bytes body{command::kBitWrite};
  Put16(body, bitAddress);
  body.push_back(on ? 1 : 0);
  return Framed(body);
}

Bytes ExtendedBitWriteFrame(std::uint8_t program, std::uint16_t byteAddress, unsigned bit, bool on) {
  Bytes body{command::kExtendedBitWrite, 0x01, 0x00, 0x00};
  body.push_back(static_cast<std::uint8_t>((bit & 0x07) << 4 | (ExNumber(program) & 0x0F)));
  Put16(body, byteAddress);
  body.push_back(on ? 1 : 0);
  return Framed(body);
}

Bytes MultiPointReadFrame(std::span<const std::uint16_t> wordAddresses) {
  Bytes body{command::kMultiPointRead};
  for (const std::uint16_t address : wordAddresses.first(std::min(wordAddresses.size(), kMaxPoints))) {
    Put16(body, address);
  }
  return Framed(body);
}

Bytes ExtendedMultiPointReadFrame(std::span<const ProgramPoint> points) {
  const auto sent = points.first(std::min(points.size(), kMaxExtendedPoints));
  Bytes body{command::kExtendedMultiPointRead, 0x00, 0x00, static_cast<std::uint8_t>(sent.size())};
  for (const ProgramPoint& point : sent) {
    body.push_back(ExNumber(point.program));
    Put16(body, point.byteAddress);
  }
  return Framed(body);
}

Bytes WrapInRelays(Bytes frame, std::span<const RelayHop> hops) {
  for (auto hop = hops.rbegin(); hop != hops.rend(); ++hop) {
    if (frame.size() < kCommandAt) return frame;
    Bytes wrapped(frame.begin(), frame.begin() + kLengthAt);
    Put16(wrapped, frame.size() + 4);
    wrapped.push_back(command::kRelay);
    wrapped.push_back(static_cast<std::uint8_t>((hop->program & 0x0F) << 4 | (hop->link & 0x0F)));
    Put16(wrapped, hop->station);
    wrapped.push_back(kRelayRequestMark);
    wrapped.insert(wrapped.end(), frame.begin() + kLengthAt, frame.end());
    wrapped.push_back(0x00);
    frame = std::move(wrapped);
  }
  return frame;
}

std::optional<ResponseShape> ShapeOf(std::span<const std::uint8_t> request) {
  ResponseShape shape;
  std::size_t at = kLengthAt;  // the length field of the frame looked at
  for (;;) {
    if (request.size() < at + 3) return std::nullopt;
    if (request[at + 2] != command::kRelay) break;
    if (shape.hops == kMaxRelayHops || request.size() < at + kHopRequestBytes + 3 ||
        request[at + 6] != kRelayRequestMark) {
      return std::nullopt;
    }
    std::copy_n(request.begin() + static_cast<std::ptrdiff_t>(at + 2), 4, shape.hopEcho[shape.hops].begin());
    ++shape.hops;
    at += kHopRequestBytes;
  }
  shape.command = request[at + 2];
  if (IsWrite(shape.command)) {
    shape.write = true;
    return shape;
  }
  const auto bytes = ReadBytesOf(request, at);
  if (!bytes || *bytes > kMaxReadBytes) return std::nullopt;
  shape.dataBytes = *bytes;
  return shape;
}

Response ReadResponse(std::span<const std::uint8_t> bytes, const ResponseShape& shape) {
  Response response;
  const auto rejected = [&](ResponseCause cause) {
    response.status = Response::Status::Rejected;
    response.cause = cause;
    return response;
  };
  const auto whole = [&](ResponseCause cause, std::size_t length) {
    response.status = Response::Status::Whole;
    response.cause = cause;
    response.length = length;
    return response;
  };
  if (bytes.empty()) return response;
  if (bytes[0] != kResponseType) return rejected(ResponseCause::NotResponse);
  if (bytes.size() < 2) return response;
  if (bytes[1] != 0x00) {
    // LL LH, then the device's error code.
    if (bytes.size() < kResponseHead) return response;
    response.errorCode = bytes[kResponseHead - 1];
    return whole(ResponseCause::DeviceError, kResponseHead);
  }
  std::size_t at = kLengthAt;  // the length field of the part looked at
  for (std::size_t hop = 0; hop < shape.hops; ++hop) {
    const auto& echo = shape.hopEcho[hop];
    for (std::size_t i = 0; i < echo.size(); ++i) {
      if (bytes.size() <= at + 2 + i) return response;
      if (bytes[at + 2 + i] != echo[i]) return rejected(ResponseCause::RelayEcho);
    }
    if (bytes.size() <= at + 6) return response;
    if (bytes[at + 6] != kRelayPassed) return rejected(ResponseCause::RelayStatus);
    at += kHopRequestBytes;
  }
  const std::size_t echoAt = at + 2;
  if (bytes.size() <= echoAt) return response;
  const std::uint8_t echo = bytes[echoAt];
  if (shape.write)
    return whole(echo == shape.command ? ResponseCause::Written : ResponseCause::WrongWriteEcho, echoAt + 1);
  if (!EchoesRead(echo, shape.command)) return rejected(ResponseCause::WrongEcho);
  if (Get16(bytes, at) != shape.dataBytes + 1) return rejected(ResponseCause::WrongLength);
  const std::size_t end = echoAt + 1 + shape.dataBytes;
  if (bytes.size() < end) return response;
  response.data = bytes.subspan(echoAt + 1, shape.dataBytes);
  return whole(ResponseCause::Data, end);
}

}  // namespace nx::toyopuc
