// Address checks driven by a driver's file tables: one entry per file letters and
// sub-element gives the file type code, file numbers, element limit, data types, sizes, masks
// and flags, and one check walks any such table. The card driver's SLC and PLC-5 tables are
// data handed to it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "common/values/datatype.h"
#include "drivers/protocols/pccc/address.h"
#include "drivers/protocols/pccc/slc_modules.h"

namespace nx::pccc {

// Which data types a file takes.
enum class FileKind : std::uint8_t {
  Io,           // O, I: Boolean, Short, Word, BCD; SLC slot addresses on slot models
  Word,         // S, B, N: Boolean, Short, Word, BCD, Long, DWord, LBCD
  Float,        // F
  Bcd,          // D: BCD, LBCD
  Ascii,        // A: Char or Byte, String with a length after '/'
  String,       // ST
  BitMember,    // a bit of a structure (T4:0.DN): Boolean
  WordMember,   // a word of a structure (T4:0.ACC): Short, Word
  FloatMember,  // a float of a structure (PD10:0.SP): Float
  NoType        // a member the controller lists that no data type reads (BT9:0.EN)
};

struct PcccFileEntry {
  std::string_view letters;
  std::uint32_t subElement = 0;  // PackSubElement, 0 for none
  std::uint16_t fileTypeCode = 0;
  int defaultFileNumber = -1;
  int lowFileNumber = -1;  // the typed range other than the default
  int highFileNumber = -1;
  int elementLimit = 0;  // elements are below it
  DATATYPE defaultType = DATATYPE_WORD;
  FileKind kind = FileKind::Word;
  std::uint16_t elementSize = 0;  // structures; 0 for a file of single values
  bool blocked = true;            // false: one element per read block
  std::uint16_t subElementOffset = 0;
  std::uint16_t bitMask = 0xFFFF;
  bool arrays = false;
  bool bits = false;
  bool writable = true;
  bool fileNumberRequired = false;
  bool readModifyWrite = false;
  std::uint8_t levelMask = 0;
  bool bitArrays = false;  // arrays of bits (B3:0/4[16]), read and written as whole words
};

// What a check needs of the device.
struct PcccTableDevice {
  int model = 0;
  int highestModel = 0;  // a model index above it is not served
  PcccSyntax syntax;
  std::span<const PcccFileEntry> table;
  std::span<const SlcSlot> slots;  // read on slot models
  int requestSize = 230;           // bytes per request
};

// A checked address with what the read blocks need.
struct PcccTableAddress {
  PcccAddress address;
  const PcccFileEntry* entry = nullptr;
  int elementSize = 0;  // bytes
  int blockSize = 0;    // bytes
  int blockNumber = 0;
  bool readModifyWrite = false;
  std::uint8_t levelMask = 0;
};

// The entry with these letters and sub-element, or null.
const PcccFileEntry* FindFileEntry(std::span<const PcccFileEntry> table, char16_t letter1, char16_t letter2,
                                   std::uint32_t subElement);

// Checks `text` (upper or lower case). `dataType` comes as the tag's type (an array type
// counts as its scalar) or -1 and leaves as the type the tag gets; `writable` likewise (-1:
// the entry decides; 1 asks for a read/write tag). `out` is meaningful for Valid only.
AddressCode ValidateTableAddress(std::u16string_view text, const PcccTableDevice& device, int& dataType, int& writable,
                                 PcccTableAddress& out);

}  // namespace nx::pccc
