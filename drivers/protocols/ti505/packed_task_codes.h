// CAMP with packed task codes: one frame carries several reads and writes of one module. The
// request is "[02", "0", the sequence digit, "0001", "000000" and its sub-requests; each
// sub-request begins with its length in characters plus 2 (two hex digits), then its task code
// and its words, and ends with "????". The reply is "[03", status, sequence, "0001", "0000",
// "00" and one sub-reply per sub-request in the same shape: length, a two-digit task status,
// the payload and "????".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/protocols/ti505/camp_frames.h"
#include "drivers/protocols/ti505/packed_segments.h"

namespace nx::ti505 {

// Task codes of the sub-requests, echoed as the task status of their good sub-replies.
inline constexpr std::uint8_t kTaskRead = 0x7F;
inline constexpr std::uint8_t kTaskWrite = 0x5A;
inline constexpr std::uint8_t kTaskBitForceList = 0x10;   // FFC, FFX, FFY
inline constexpr std::uint8_t kTaskWordForceList = 0x17;  // FFWX, FFWY
// The task status of an error sub-reply, whose payload is the error code.
inline constexpr std::uint8_t kTaskError = 0x00;
// The task status of a force list with no forced point.
inline constexpr std::uint8_t kTaskNoneForced = 0x03;

// The most words one read sub-request asks for, and the limits of a batch.
inline constexpr std::uint8_t kMaxPackedReadWords = 14;
inline constexpr std::size_t kMaxPackedTags = 13;
inline constexpr std::size_t kMaxPackedSubRequests = 14;
// A block of more bytes than this is read plain.
inline constexpr std::size_t kMaxPackedBlockBytes = 72;

std::string PackedReadSubRequest(PackedLocation location, std::uint8_t words);
// A write of a 16-bit value, or a 32-bit one when `wide`.
std::string PackedWriteSubRequest(PackedLocation location, std::uint32_t value, bool wide);
// The force list of `row` (FFC, FFX, FFY, or with `words` FFWX, FFWY) from `startAddress`
// (1 to 65536); empty when the start lies beyond the list's pages.
std::string PackedForceListSubRequest(const Ti505PackedSegment& row, bool words, std::uint32_t startAddress);

std::string PackedRequest(std::span<const std::string> subRequests, std::uint32_t sequence);

// What each sub-request of a frame awaits: its task code and, for a read, its word count.
struct PackedExpectation {
  std::uint8_t task = kTaskRead;
  std::uint8_t words = 0;
};

struct PackedSubReply {
  enum class Kind : std::uint8_t { Good, TaskError, NoneForced };
  Kind kind = Kind::Good;
  std::uint8_t taskError = 0;
  std::vector<std::uint16_t> words;  // a read's words or a force list's point words
};

struct PackedReply {
  CampReply::Kind kind = CampReply::Kind::Bad;
  std::uint16_t errorCode = 0;  // of an error reply
  std::uint16_t extendedCode = 0;
  std::vector<PackedSubReply> subReplies;  // one per expectation when good
};

// Judges a reply to a packed request: the envelope, then each sub-reply, whose length is
// checked against the characters left before it is taken. Any sub-reply of the wrong length,
// status or payload makes the whole reply bad.
PackedReply JudgePackedReply(std::string_view frame, std::span<const PackedExpectation> expected,
                             std::uint32_t sequence);

}  // namespace nx::ti505
