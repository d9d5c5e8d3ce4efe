// Why a frame or reply was refused. Every check of this library answers with one of these, so a
// caller can count and report each cause on its own.
#pragma once

#include <cstdint>
#include <string_view>

namespace nx::modbus {

enum class Cause : std::uint8_t {
  Ok,
  Short,             // the frame ends before a field that it or the request calls for
  TooLong,           // bytes beyond what the frame accounts for, or beyond the protocol's limit
  BadCrc,            // RTU checksum does not match
  BadLrc,            // ASCII checksum does not match
  BadText,           // ASCII: not ':' ... CR LF, an odd count, or a character other than 0-9, A-F
  BadProtocol,       // MBAP protocol identifier other than 0
  WrongTransaction,  // MBAP transaction identifier other than the request's
  WrongUnit,         // unit (slave) identifier other than the request's
  WrongFunction,     // function code other than the request's (or its exception form)
  BadCount,          // byte count other than the request calls for
  BadEcho,           // a write reply that does not repeat the request's fields
  Exception,         // an exception reply; the code travels beside the cause
};

// Causes index per-cause counters; Exception stays the last.
inline constexpr std::size_t kCauseCount = static_cast<std::size_t>(Cause::Exception) + 1;

std::string_view ToString(Cause cause);

}  // namespace nx::modbus
