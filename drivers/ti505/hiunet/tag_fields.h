// The TIWAY driver's fields of a scan tag record: the tag's memory type (or system tag), number
// and bit mask, its macro, where it sits in its read block, and the last error codes reported
// for it. Ordinary tags share a block per device, memory type and run of the type's block
// elements; a system tag of the adapter's queries shares one block per query; a macro tag one
// per macro.
#pragma once

#include <cstdint>

#include "drivers/ti505/hiunet/addresses.h"

class CScanTag;

namespace nx::ti505 {

inline constexpr std::uint8_t kTiwaySystemMemoryType = 255;
inline constexpr std::int32_t kNoErrorReported = -1;

// The classes of error whose last code is kept per tag.
enum class TiwayCodeClass : std::uint8_t { Adapter, Secondary, Task, Mrsw };
inline constexpr int kTiwayCodeClasses = 4;

// How a memory type's elements are read and held.
enum class TiwayElementKind : std::uint8_t {
  Word,      // 16-bit elements, held as native words
  Wide,      // 32-bit elements: two words, the more significant first
  Byte,      // DSC, DSP: one byte an element, held in frame order
  Discrete,  // X, Y, C: points packed in words, the first point the word's top bit
};

struct TiwayTagFields {
  std::uint32_t number = 0;
  std::uint32_t blockFirst = 0;  // the first element of the tag's block
  std::uint32_t mask = 0;
  std::uint32_t dataOffset = 0;   // a macro tag's byte offset in its macro's data; a drum step's
                                  // in its drum's presets; a system tag's
  std::uint32_t indexOffset = 0;  // a system tag's bytes for its index
  std::int32_t lastCodes[kTiwayCodeClasses] = {};
  std::uint16_t macro = 0;
  std::uint8_t memoryType = 0;  // row of TiwayMemoryTypes(), or kTiwaySystemMemoryType
  std::uint8_t systemGroup = 0;
  std::uint8_t systemRow = 0;
  std::uint8_t systemItem = 0;
  bool macroTag = false;

  bool IsSystem() const { return memoryType == kTiwaySystemMemoryType; }
  std::int32_t& LastCode(TiwayCodeClass c) { return lastCodes[static_cast<int>(c)]; }
  void ResetCodes() {
    for (std::int32_t& code : lastCodes) code = kNoErrorReported;
  }
};

// The system tag groups.
inline constexpr std::uint8_t kTiwayDriverGroup = 1;   // _AdapterError, _InitializingMacros
inline constexpr std::uint8_t kTiwayMacroGroup = 2;    // _EnableStatus#, _BufferNum#, _MRSW#
inline constexpr std::uint8_t kTiwayQueryGroup = 3;    // answered by the 0x06 and 0x18 queries
inline constexpr std::uint8_t kTiwayResetGroup = 6;    // _SoftReset, _HardReset
inline constexpr std::uint8_t kTiwayEnableGroup = 10;  // _Enable#

// The largest block: 64 words, 32 wide elements or 256 points; an array of as much.
inline constexpr int kTiwayBlockBytes = 128;
// A drum's presets: one word a step, read and written together from the drum's number.
inline constexpr std::uint32_t kTiwayDrumSteps = 16;
inline constexpr std::uint32_t kTiwayDrumBytes = 2 * kTiwayDrumSteps;

TiwayElementKind ElementKindOf(const TiwayMemoryType& type);
// Bytes of one element in a block (a discrete: the word that holds it).
std::uint32_t ElementBytesOf(TiwayElementKind kind);
// The byte offset of the element `elementOffset` elements after the first of a block or of a
// macro's range (a discrete: of the word that holds it).
std::uint32_t ElementByteOffset(const TiwayMemoryType& type, std::uint32_t elementOffset);
// Whether the row is read and written through the loop and alarm task (one value at a time).
bool IsTaskForm(const TiwayMemoryType& type);

// Fills the record's driver area, bit mask, size, array and block fields.
void PlaceTiwayTag(CScanTag& record, const _tagTIWAYADDRESS& address, int driverNumber);

TiwayTagFields& FieldsOf(CScanTag& record);
const TiwayTagFields& FieldsOf(const CScanTag& record);
const TiwayMemoryType& MemoryTypeOf(const TiwayTagFields& fields);
const TiwaySystemTag& SystemTagOf(const TiwayTagFields& fields);

}  // namespace nx::ti505
