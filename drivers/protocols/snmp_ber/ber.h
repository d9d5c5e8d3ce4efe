// The Basic Encoding Rules as SNMPv1 and v2c messages use them: definite lengths, INTEGER and
// the unsigned application types in their fewest octets, OBJECT IDENTIFIER sub-identifiers in
// base 128. Writing appends to a byte vector; reading goes through the platform's bounded
// reader, so that no length taken from a message reads past the message.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/bytes/byte_reader.h"

namespace nx::ber {

inline constexpr std::uint8_t kBoolean = 0x01;
inline constexpr std::uint8_t kInteger = 0x02;
inline constexpr std::uint8_t kOctetString = 0x04;
inline constexpr std::uint8_t kNull = 0x05;
inline constexpr std::uint8_t kObjectId = 0x06;
inline constexpr std::uint8_t kSequence = 0x30;
inline constexpr std::uint8_t kIpAddress = 0x40;
inline constexpr std::uint8_t kCounter32 = 0x41;
inline constexpr std::uint8_t kGauge32 = 0x42;
inline constexpr std::uint8_t kTimeTicks = 0x43;
inline constexpr std::uint8_t kCounter64 = 0x46;

// The longest content a length written here can give (0x82 and two octets).
inline constexpr std::size_t kLongestLength = 0xFFFF;

// A definite length: one octet below 128, else 0x81 and one octet below 256, else 0x82 and two
// octets, high first. Lengths above kLongestLength are not written (false).
bool AppendLength(std::vector<std::uint8_t>& out, std::size_t length);
// The octets AppendLength writes for `length`.
std::size_t LengthSize(std::size_t length);
// Tag, length and content.
bool AppendElement(std::vector<std::uint8_t>& out, std::uint8_t tag, std::span<const std::uint8_t> content);
// An unsigned number in the fewest octets, with a leading 0x00 when the first octet's top bit
// would be set (so that it does not read as negative): 128 is 0x00 0x80.
void AppendUnsigned(std::vector<std::uint8_t>& out, std::uint8_t tag, std::uint64_t value);
// A signed number in the fewest two's-complement octets: -1 is 0xFF, 128 is 0x00 0x80.
void AppendSigned(std::vector<std::uint8_t>& out, std::uint8_t tag, std::int64_t value);
// A 32-bit value in the fewest octets that keep the top bit clear, at most four: 40000 is
// 0x00 0x9C 0x40, and from 0x80000000 on its four octets as they are (which an agent reads as
// the Integer32 of the same bits).
void AppendUnsigned32Bits(std::vector<std::uint8_t>& out, std::uint8_t tag, std::uint32_t value);
// The content of an OBJECT IDENTIFIER: the first two arcs as 40 × first + second, every further
// arc in base 128, most significant group first, each group but the last with the top bit set.
// False (nothing written) for fewer than two arcs, a first arc above 2 or a second arc of 40 or
// more under a first arc of 0 or 1.
bool AppendObjectIdContent(std::vector<std::uint8_t>& out, std::span<const std::uint32_t> arcs);

// A definite length: the short form, or 0x81 to 0x84 and that many octets; false for the
// indefinite form (0x80), longer forms or too few octets.
bool ReadLength(bytes::ByteReader& in, std::size_t& length);
// Tag and length, without the content.
bool ReadHeader(bytes::ByteReader& in, std::uint8_t& tag, std::size_t& length);
// Tag and content as a reader of exactly its length; false when the content runs past `in`.
bool ReadElement(bytes::ByteReader& in, std::uint8_t& tag, bytes::ByteReader& content);
// The content octets accumulated big-endian (an empty content is 0); beyond 64 bits the
// earlier octets fall out.
std::uint64_t AccumulateUnsigned(bytes::ByteReader content);
// The content octets as a two's-complement number, sign-extended from its first octet (an
// empty content is 0): 0xFF is -1, 0x01 0x2C is 300; beyond 64 bits the earlier octets fall out.
std::int64_t AccumulateSigned(bytes::ByteReader content);
// Every octet of `content` as base-128 groups, one sub-identifier each (32 bits, the earlier
// bits falling out of a longer one), appended to `arcs`; false when the last group is not
// ended or `arcs` would hold more than `maxArcs`.
bool ReadArcs(bytes::ByteReader content, std::size_t maxArcs, std::vector<std::uint32_t>& arcs);

}  // namespace nx::ber
