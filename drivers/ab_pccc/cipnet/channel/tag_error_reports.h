// What a tag's own CIP error in a Logix reply does: a write fails with its message (a string's
// ".LEN" write counts as done, the characters having been written); a read is invalidated, a
// block request rejected, with the message logged once per error episode (until a good read).
#pragma once

#include <cstdint>

class CScanTag;

namespace nx::cipnet {

class TagCompletion;

inline constexpr unsigned kMessageTagWriteCipError = 2506;   // address, device, status, extended
inline constexpr unsigned kMessageTagReadCipError = 2507;    // address, device, status, extended
inline constexpr unsigned kMessageBlockReadCipError = 2508;  // elements, first element, device, ...
inline constexpr unsigned kMessageTagWriteFraming = 2502;    // address, device
inline constexpr unsigned kMessageTagReadFraming = 2503;     // address, device
inline constexpr unsigned kMessageBlockReadFraming = 2504;   // elements, first element, device

void ReportTagCipError(CScanTag& tag, std::uint8_t status, std::uint16_t extended, TagCompletion& completion);
// A tag released for this pass without an answer: a write (also one that went as a read first)
// fails, with the generic write message when `writeMessage`; a block request fails; a read is
// invalidated.
void ReleaseForThisPass(CScanTag& tag, TagCompletion& completion, bool writeMessage);
// A tag whose attempts ran out on replies that could not be read: the framing-error message of
// its kind (a write, also one that went as a read first; a block request; a read), then the tag
// is released for this pass: a write fails, a block request fails, a read is invalidated.
void ReportTagOutOfAttempts(CScanTag& tag, TagCompletion& completion);

}  // namespace nx::cipnet
