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
  Word,         // S, B, N, CS, IOS: Boolean, Short, Word, BCD, Long, DWord, LBCD
  Long,         // L: Long, DWord, LBCD, one element each
  Float,        // F
  Bcd,          // D: BCD, LBCD
  Ascii,        // A: Char or Byte, String with a length after '/'
  String,       // ST
  BitMember,    // a bit of a structure (T4:0.DN): Boolean
  WordMember,   // a word of a structure (T4:0.ACC): Short, Word
  FloatMember,  // a float of a structure (PD10:0.SP): Float
  DWordMember,  // a double word of a structure (HSC:0.ACC): Long, DWord
  NoType        // a member the controller lists that no data type reads (BT9:0.EN)
};

// How a function file (file type code bit 14) takes the number written after its letters.
enum class FunctionNumber : std::uint8_t {
  Fixed,     // as any fixed file: its own number or none
  Instance,  // CS0, CS1: the instance of the file, which keeps its own number
  Ignored,   // IOS7: any number or none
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
  FunctionNumber functionNumber = FunctionNumber::Fixed;
};

constexpr bool IsStructuredFileType(std::uint16_t code) { return (code & 0x8000u) != 0; }
constexpr bool IsFunctionFileType(std::uint16_t code) { return (code & 0x4000u) != 0; }

// What a check needs of the device.
struct PcccTableDevice {
  int model = 0;
  int highestModel = 0;  // a model index above it is not served
  PcccSyntax syntax;
  std::span<const PcccFileEntry> table;           // empty: the model is not served
  std::span<const SlcSlot> slots;                 // read on slot models
  int requestSize = 230;                          // bytes per request
  AddressCode unknownFile = AddressCode::Syntax;  // letters and member that no entry has
  int functionFileDivisor = 1;                    // a blocked function file's read block is the request size over it
};

// The layout of a numbered block's key below its device: the file number (0 to 1023) above the
// 12-bit block number.
inline constexpr std::uint32_t kFilesPerDevice = 1024;
inline constexpr unsigned kFileWindowBits = 12;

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

// The entry with the address's file letters and sub-element, or null.
const PcccFileEntry* FindFileEntry(std::span<const PcccFileEntry> table, const PcccAddress& address);

// Checks `text` (upper or lower case). `dataType` comes as the tag's type (an array type
// counts as its scalar) or -1 and leaves as the type the tag gets; `writable` likewise (-1:
// the entry decides; 1 asks for a read/write tag). `out` is meaningful for Valid only.
AddressCode ValidateTableAddress(std::u16string_view text, const PcccTableDevice& device, int& dataType, int& writable,
                                 PcccTableAddress& out);

}  // namespace nx::pccc
