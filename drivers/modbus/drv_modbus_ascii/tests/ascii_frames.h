// The slave's side of an ASCII frame for the tests' slaves: a request's text checked and taken
// apart, a reply PDU put into text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "drivers/protocols/modbus/ascii_framing.h"

namespace modbus_ascii::testing {

struct AsciiRequest {
  std::array<std::uint8_t, nx::modbus::kAsciiMaxBinaryLength> binary{};
  nx::modbus::AduHeader header;
  std::size_t pduAt = 0;
  std::size_t pduLength = 0;

  std::span<const std::uint8_t> Pdu() const { return {binary.data() + pduAt, pduLength}; }
};

// The request in `text` (':' to LF), or nothing when its text or LRC is bad.
inline std::optional<AsciiRequest> ReadAsciiRequest(std::span<const std::uint8_t> text) {
  AsciiRequest request;
  std::size_t length = 0;
  if (nx::modbus::FromAsciiText(text, request.binary, length) != nx::modbus::Cause::Ok) return std::nullopt;
  std::span<const std::uint8_t> pdu;
  if (nx::modbus::kAsciiFraming.check({request.binary.data(), length}, request.header, pdu) != nx::modbus::Cause::Ok) {
    return std::nullopt;
  }
  request.pduAt = static_cast<std::size_t>(pdu.data() - request.binary.data());
  request.pduLength = pdu.size();
  return request;
}

// The reply PDU of `unit` as the line carries it.
inline std::vector<std::uint8_t> AsciiReplyText(const nx::modbus::AduHeader& header,
                                                std::span<const std::uint8_t> pdu) {
  std::array<std::uint8_t, nx::modbus::kAsciiMaxBinaryLength> adu{};
  const std::size_t aduLength = nx::modbus::kAsciiFraming.wrap(header, pdu, adu);
  std::vector<std::uint8_t> text(nx::modbus::kAsciiMaxTextLength);
  text.resize(nx::modbus::ToAsciiText({adu.data(), aduLength}, text));
  return text;
}

}  // namespace modbus_ascii::testing
