// Open Protocol messages as tightening controllers exchange them over TCP: ASCII, a 20-character
// header (length, MID, revision, nine more characters), the data, and one NUL that belongs to
// the message. The length field counts header and data, not the NUL.
//
// Pure code over byte views: the driver's link, the controller simulator and the fuzz targets
// share it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace nx::open_protocol {

inline constexpr std::size_t kHeaderLength = 20;
// Where the length field sits and how many digits it has: a stream is cut by it.
inline constexpr std::size_t kLengthOffset = 0;
inline constexpr std::size_t kLengthDigits = 4;
inline constexpr std::size_t kMidOffset = 4;
inline constexpr std::size_t kMidDigits = 4;
inline constexpr std::size_t kRevisionOffset = 8;
inline constexpr std::size_t kRevisionDigits = 3;
inline constexpr std::uint8_t kTrailer = 0;
// The shortest message (a header and its NUL) and the longest a four-digit length allows.
inline constexpr std::size_t kMinMessage = kHeaderLength + 1;
inline constexpr std::size_t kMaxMessage = 9999 + 1;

// Writes `value` as exactly `digits` ASCII digits: zeros on the left when shorter, only the
// last `digits` when longer.
std::string FormatDigits(std::uint64_t value, std::size_t digits);

// Reads a number from a field of digits: blanks are skipped, any other non-digit fails; an empty
// field reads 0. More digits than a 64-bit number holds fail too.
std::optional<std::uint64_t> ParseDecimalField(std::span<const std::uint8_t> field);
std::optional<std::uint64_t> ParseDecimalField(std::string_view field);

struct Header {
  std::uint32_t length = 0;  // the length field: header and data
  std::uint32_t mid = 0;
};

// The length and MID of a message; none when it is shorter than a header and its NUL or either
// field does not read. It does not compare the length field with the bytes.
std::optional<Header> ReadHeader(std::span<const std::uint8_t> message);

// The data of a message: the bytes between its header and its NUL (empty for a bare header).
std::span<const std::uint8_t> DataOf(std::span<const std::uint8_t> message);

// A message with `mid`, the revision field written as three digits when `revision` is not 0
// (else blanks), the nine other header characters blank, `data`, and the NUL. None when the
// data does not fit a four-digit length.
std::optional<std::vector<std::uint8_t>> BuildMessage(std::uint32_t mid, std::uint32_t revision,
                                                      std::span<const std::uint8_t> data);
std::optional<std::vector<std::uint8_t>> BuildMessage(std::uint32_t mid, std::uint32_t revision = 0,
                                                      std::string_view data = {});

// The fixed messages, each a bare header and its NUL (21 bytes).
std::vector<std::uint8_t> BareMessage(std::uint32_t mid);
std::vector<std::uint8_t> KeepAliveMessage();
std::vector<std::uint8_t> CommunicationStartMessage();
std::vector<std::uint8_t> CommunicationStopMessage();
std::vector<std::uint8_t> DisableToolMessage();
// The acknowledgement of a push message: its MID plus one.
std::vector<std::uint8_t> AcknowledgementOf(std::uint32_t pushMid);

}  // namespace nx::open_protocol
