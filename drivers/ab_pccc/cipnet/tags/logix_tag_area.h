// The driver's own fields in the scan tag record of a Logix tag. The record's area holds only
// plain values (block records copy it, and a record never set holds zero bytes): what the tag
// owns (its request path, program name and the companion length tag of a string) sits in the
// tag registry (tag_registry.h) under the handle kept here, and the tag's array block in its
// device's block table under the block handle.
#pragma once

#include <cstdint>

#include "drivers/ab_pccc/cipnet/tags/array_blocks.h"
#include "drivers/ab_pccc/cipnet/tags/handle_slots.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::cipnet {

// Bits of LogixTagArea::tagFlags.
enum LogixTagFlag : std::uint32_t {
  kTagBit = 0x1,              // the tag selects a bit
  kTagPackedBool = 0x2,       // a BOOL member packed in a host word: the bit mask picks it
  kTagValueKnown = 0x4,       // the value or type has been read once
  kTagReadBeforeWrite = 0x8,  // a write whose value is not known yet goes as a read first
  kTagSkippedWhileInError = 0x10,
  kTagBoolArray = 0x20,     // bits of a BOOL array, which the controller keeps in 32-bit words
  kTagProgramScope = 0x40,  // the address has a program name
  kTagErrorLogged = 0x80,   // the message of the current error episode was logged
  kTagBadMemory = 0x100,    // the value decode found no data for the tag
  kTagIllegalType = 0x200,  // the value decode refused the tag's data type
  kTagServedByArrayBlock = 0x400,
  kTagForceSymbolic = 0x800,     // the current request addresses the tag by its symbol
  kTagSymbolicRequest = 0x1000,  // this pass addresses the tag by its symbol
  kTagQueued = 0x2000,
  kTagStringMember = 0x4000,
};

struct LogixTagArea {
  SlotHandle owned;        // in the tag registry
  ArrayBlockHandle block;  // the array block the tag is read through; none: read on its own
  std::uint32_t tagFlags = 0;
  std::int32_t attemptsLeft = 0;  // -1 after parsing; the device's attempts once reported
  std::int32_t replyRoom = 0;     // bytes left for data in one request beside the request path
  std::uint16_t requestPathLength = 0;
  std::uint16_t stringLength = 0;  // n of "/n"
  std::uint16_t bitNumber = 0;
  std::uint8_t bitWidth = 0;  // 1, 2 or 4: bytes of the word that holds the bit
  std::uint8_t cipType = 0;   // of the tag's value, once a reply told it; a block keeps its own
  std::uint32_t statisticId = 0;

  bool Has(std::uint32_t flag) const { return (tagFlags & flag) != 0; }
  void Set(std::uint32_t flag, bool on) { tagFlags = on ? tagFlags | flag : tagFlags & ~flag; }
};

inline LogixTagArea& AreaOf(CScanTag& record) { return TagFields<LogixTagArea>(record); }
inline const LogixTagArea& AreaOf(const CScanTag& record) { return TagFields<LogixTagArea>(record); }

}  // namespace nx::cipnet
