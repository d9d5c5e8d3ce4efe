/*
 * Checks an address against the limits of a device's model and works out how to read it: data
 * type, access, frame numbers, bit mask and read block. ValidatePcccAddress runs a Rules object on
 * copies of the caller's type and access; Run parses the text and lets the file letters choose a
 * handler. A handler calls Begin first, because the limit lookups use the column stored there,
 * then refuses parts its file cannot have, settles the type, checks ranges and fills the frame
 * fields. It returns at the first failure, so the order of the checks decides which code is
 * reported.
 */
#include "drivers/protocols/pccc/address_rules.h"

#include <cstdint>

#include "common/values/datatype.h"
#include "drivers/protocols/pccc/model_limits.h"
#include "drivers/protocols/pccc/structures.h"

namespace nx::pccc {
namespace {

// Array dimensions past every limit count as this many elements, not an overflow.
constexpr long long kCountCap = 1000000;

// Longest arrays: 16-bit values, 32-bit values, A-file characters; the longest A-file string.
constexpr int kMaxWordArray = 32;
// Half the word limit at twice the width: both kinds of array end at 64 bytes.
constexpr int kMaxLongArray = 16;
constexpr int kMaxCharacterArray = 80;
constexpr int kMaxAsciiString = 236;

// An array type is its scalar type plus kArrayDataTypeOffset, so one comparison tells them apart.
bool IsArrayType(int type) { return type >= kArrayDataTypeOffset; }

bool IsOneOf(int type, std::initializer_list<int> types) {
  for (int t : types) {
    if (t == type) return true;
  }
  return false;
}

// Just the PID and message files have a code that depends on the model; the 0 at the end is for a
// value outside the enumeration.
std::uint16_t FileTypeCode(FileColumn column, int model) {
  const bool plc5 = model == kModelPlc5;
  switch (column) {
    case FileColumn::Output:
      return 0x82;
    case FileColumn::Input:
      return 0x83;
    case FileColumn::Status:
      return 0x84;
    case FileColumn::Bit:
      return 0x85;
    case FileColumn::Timer:
      return 0x86;
    case FileColumn::Counter:
      return 0x87;
    case FileColumn::Control:
      return 0x88;
    case FileColumn::Integer:
      return 0x89;
    case FileColumn::Float:
      return 0x8A;
    case FileColumn::Bcd:
      return 0xD0;
    case FileColumn::BlockTransfer:
      return 0xD1;
    case FileColumn::Pid:
      return plc5 ? 0xD2 : 0x93;
    case FileColumn::Message:
      return plc5 ? 0xD3 : 0x92;
    case FileColumn::Ascii:
      return 0x8E;
    case FileColumn::String:
      return 0x8D;
    case FileColumn::Long:
      return 0x91;
    case FileColumn::HighSpeedCounter:
      return 0xE0;
    case FileColumn::RealTimeClock:
      return 0xE4;
    case FileColumn::CommsStatus:
      return 0x48;
    case FileColumn::IoStatus:
      return 0x6A;
  }
  return 0;
}

// Serves one validation. It writes straight into the address, type and access it was given, also
// when it fails later, so the caller must pass copies of what it wants to keep.
class Rules {
 public:
  Rules(const PcccRulesDevice& device, PcccAddress& a, int& dataType, int& writable)
      : m_d(device), m_a(a), m_type(dataType), m_writable(writable) {}

  AddressCode Run(std::u16string_view text) {
    // Checked before the parse and the limit lookups, which both work with the model.
    if (m_d.model < 0 || m_d.model >= kPcccModelCount) return AddressCode::Model;
    if (!ParsePcccAddress(text, kSerialSyntax, m_a)) return AddressCode::Syntax;
    m_a.modelCopy = static_cast<std::uint16_t>(m_d.model);
    const char16_t l1 = m_a.fileLetter1;
    const char16_t l2 = m_a.fileLetter2;
    // Only the function files HSC, RTC and IOS carry a third letter, which says nothing.
    const bool threeLetters = (l1 == u'H' && l2 == u'S') || (l1 == u'R' && l2 == u'T') || (l1 == u'I' && l2 == u'O');
    if (m_a.fileLetter3 != 0 && !threeLetters) return AddressCode::Syntax;
    // A second letter that no case knows breaks out to the Syntax below, so NX7:0 is a syntax
    // error and not an unsupported file.
    switch (l1) {
      case u'A':
        if (l2 == 0) return Ascii();
        break;
      case u'B':
        if (l2 == u'T') return WholeStructure(FileColumn::BlockTransfer);
        if (l2 == 0) return WordFile(FileColumn::Bit);
        break;
      case u'C':
        if (l2 == u'S') return WordFile(FileColumn::CommsStatus);
        if (l2 == 0) return Structure(FileColumn::Counter);
        break;
      case u'D':
        if (l2 == 0) return BcdFile();
        break;
      case u'F':
        if (l2 == 0) return ThirtyTwoBit(FileColumn::Float);
        break;
      case u'H':
        if (l2 == u'S') return FunctionFile(FileColumn::HighSpeedCounter);
        break;
      case u'I':
        if (l2 == u'O') return WordFile(FileColumn::IoStatus);
        if (l2 == 0) return Io(FileColumn::Input);
        break;
      case u'L':
        if (l2 == 0) return ThirtyTwoBit(FileColumn::Long);
        break;
      case u'M':
        if (l2 == u'G') return WholeStructure(FileColumn::Message);
        break;
      case u'N':
        if (l2 == 0) return WordFile(FileColumn::Integer);
        break;
      case u'O':
        if (l2 == 0) return Io(FileColumn::Output);
        break;
      case u'P':
        if (l2 == u'D') return WholeStructure(FileColumn::Pid);
        break;
      case u'R':
        if (l2 == u'T') return FunctionFile(FileColumn::RealTimeClock);
        if (l2 == 0) return Structure(FileColumn::Control);
        break;
      case u'S':
        if (l2 == u'T') return String();
        if (l2 == 0) {
          // The status file may be typed without its number: S:1 means S2:1.
          if (m_a.fileNumber < 0) m_a.fileNumber = 2;
          return WordFile(FileColumn::Status);
        }
        break;
      case u'T':
        if (l2 == 0) return Structure(FileColumn::Timer);
        break;
      default:
        break;
    }
    return AddressCode::Syntax;
  }

 private:
  bool HasBit() const { return m_a.bit >= 0; }
  bool HasMember() const { return m_a.subElementName != 0; }

  // An address without an array counts as one value, which lets range checks use the same sum for
  // both. The product is formed in 64 bits because two dimensions of up to 1000000 each would
  // overflow an int.
  int Count() const {
    if (!m_a.HasArray()) return 1;
    const long long count = static_cast<long long>(m_a.arrayRows) * m_a.arrayColumns;
    return static_cast<int>(count > kCountCap ? kCountCap : count);
  }

  // Default becomes `fallback`; dimensions turn a scalar type into its array form. False when
  // the type is an array type but the address names no array.
  bool ResolveType(int fallback) {
    // The default must be replaced before the offset is added: a Word tag with [4] becomes a Word
    // array, and a type that is already an array is left as it is.
    if (m_type == DATATYPE_DEFAULT) m_type = fallback;
    if (m_a.HasArray() && !IsArrayType(m_type)) m_type += kArrayDataTypeOffset;
    return m_a.HasArray() == IsArrayType(m_type);
  }

  // The writable flag of a tag of a member that is read-only or not.
  AddressCode Writable(bool readOnly) {
    // An access of -1 means undecided and becomes the most the member allows. An explicit 0 is
    // accepted for writable members too; an explicit 1 on a read-only member is refused.
    if (m_writable == -1) m_writable = readOnly ? 0 : 1;
    return readOnly && m_writable == 1 ? AddressCode::ReadOnly : AddressCode::Valid;
  }

  // The typed file number and the element of a data file of this model.
  AddressCode FileAndElement() {
    // A negative limit marks a file type that the model does not have. The upper element limit is
    // left to the caller, because it depends on the array's count and on the width of its values.
    if (MaxElements(m_d.model, m_column) < 0) return AddressCode::NotSupported;
    if (m_a.fileNumber < 0) return AddressCode::Syntax;
    if (!FileNumberValid(m_d.model, m_column, m_a.fileNumber)) return AddressCode::Range;
    if (m_a.element < 0) return AddressCode::Range;
    m_a.frameFileNumber = static_cast<std::uint16_t>(m_a.fileNumber);
    return AddressCode::Valid;
  }

  // Must run before MaxElem and FileAndElement, which look up limits by the column set here.
  void Begin(FileColumn column) {
    m_column = column;
    m_a.fileTypeCode = FileTypeCode(column, m_d.model);
  }

  int MaxElem() const { return MaxElements(m_d.model, m_column); }
  bool Large() const { return m_d.requestSize == RequestSize::Large; }

  // The read block of `unit` (element or word), `perBlock` units of `unitBytes` bytes each.
  void PlaceInBlock(int unit, int perBlock, int unitBytes) {
    // Rounds down to a multiple of the block size, so that neighbouring tags get the same block
    // start and can share a read. Word 45 in blocks of 32 words gives start 32 and byte offset 26.
    const int start = unit - unit % perBlock;
    m_a.blockStart = static_cast<std::uint16_t>(start);
    m_a.blockOffset = static_cast<std::uint16_t>(unitBytes * (unit - start));
  }

  // A structure read whole from its element: its own read block.
  void OwnBlock(std::uint16_t size) {
    m_a.readSize = size;
    m_a.blockStart = static_cast<std::uint16_t>(m_a.element);
    m_a.blockOffset = 0;
  }

  void SetArray(int count, int bytesPerValue) {
    // A scalar passes a count of 1 and gets its read size here as well, but its element count
    // stays 0.
    m_a.readSize = static_cast<std::uint16_t>(count * bytesPerValue);
    if (m_a.HasArray()) m_a.elementCount = count;
  }

  AddressCode Io(FileColumn column) {
    Begin(column);
    if (HasMember() || m_a.HasArray()) return AddressCode::Syntax;
    // A typed bit makes an undecided tag a Boolean, and no bit makes it a Word.
    if (m_type == DATATYPE_DEFAULT) m_type = HasBit() ? DATATYPE_BOOLEAN : DATATYPE_WORD;
    if (HasBit() && m_type != DATATYPE_BOOLEAN) return AddressCode::Syntax;
    // A model has one fixed file number for each of O and I. It may be left out, but a different
    // typed number is out of range.
    const int fixed = FileNumberLimit(m_d.model, column);
    if (m_a.fileNumber >= 0 && m_a.fileNumber != fixed) return AddressCode::Range;
    m_a.frameFileNumber = static_cast<std::uint16_t>(fixed);
    if (m_a.element < 0) return AddressCode::Range;
    int word = m_a.element;
    int end = MaxElem();
    if (IsSlcModular(m_d.model)) {
      const int slot = m_a.element;
      // Slots count from 1, and the slot must also be within the configured list, which keeps the
      // index below valid.
      if (slot < 1 || slot > kSlcSlots || slot > static_cast<int>(m_d.slots.size())) return AddressCode::Range;
      const SlcSlot& s = m_d.slots[static_cast<std::size_t>(slot - 1)];
      if (s.Empty()) return AddressCode::Range;
      const bool input = column == FileColumn::Input;
      const int below = SumSlotWords(m_d.slots, input, slot);
      // The element typed was a slot; it now becomes a word of the image table. If the sum for the
      // slot is 3, I:4.1 is word 4, and a module of two words ends at 5, so .1 passes and .2 does
      // not.
      word = below + m_a.slotWord;
      // A module without words in this direction counts as 0, so the range check below refuses its
      // words.
      end = below + (s.Words(input) == kNoModule ? 0 : s.Words(input));
    }
    if (!IsOneOf(m_type, {DATATYPE_BOOLEAN, DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_BCD})) return AddressCode::DataType;
    if (m_type == DATATYPE_BOOLEAN && !HasBit()) return AddressCode::Syntax;
    // Since the parser has already moved bits past 15 into the slot word, this also stops a large
    // bit number from reaching into the next slot.
    if (word >= end) return AddressCode::Range;
    if (AddressCode code = Writable(false); code != AddressCode::Valid) return code;
    // Replaces the slot by the image word; the slot remains in elementAsTyped.
    m_a.element = word;
    m_a.frameElement = static_cast<std::uint16_t>(word);
    m_a.readSize = 2;
    // The bit is 0 to 15 by now, so bit 3 gives 0x0008; whole words use the full mask.
    m_a.bitMask = m_type == DATATYPE_BOOLEAN ? static_cast<std::uint16_t>(1u << m_a.bit) : std::uint16_t{0xFFFF};
    PlaceInBlock(word, Large() ? 64 : 32, 2);
    return AddressCode::Valid;
  }

  AddressCode WordFile(FileColumn column) {
    Begin(column);
    if (HasMember()) return AddressCode::Syntax;
    if (m_type == DATATYPE_DEFAULT) m_type = HasBit() ? DATATYPE_BOOLEAN : DATATYPE_WORD;
    // Compares the scalar type, so that a Boolean array gets past this check and is judged further
    // down.
    if (HasBit() && ScalarType(m_type) != DATATYPE_BOOLEAN) return AddressCode::DataType;
    if (MaxElem() < 0) return AddressCode::NotSupported;
    const bool functionFile = column == FileColumn::CommsStatus || column == FileColumn::IoStatus;
    if (column == FileColumn::CommsStatus) {
      // CS0 and CS1: the number after the letters is the instance.
      if (m_a.fileNumber != 0 && m_a.fileNumber != 1) return AddressCode::Range;
      m_a.functionFileInstance = static_cast<std::uint16_t>(m_a.fileNumber);
    }
    if (functionFile) {
      // Puts the model's own number in place of the typed one, so that FileAndElement accepts it.
      // This has to come after the instance of a CS file has been taken from the same field.
      m_a.fileNumber = FileNumberLimit(m_d.model, column);
      m_a.isFunctionFile = 1;
      if (m_a.HasArray()) return AddressCode::Syntax;
    }
    if (AddressCode code = FileAndElement(); code != AddressCode::Valid) return code;
    // The default was settled above, so the type is its own fallback and this call just matches
    // type and array.
    if (!ResolveType(m_type)) return AddressCode::DataType;
    const int scalar = ScalarType(m_type);
    const int count = Count();
    if (scalar == DATATYPE_BOOLEAN) {
      // Reached by an address such as N7:0[4] asked for as a Boolean, which has its own code
      // because the rest of the address is well formed.
      if (m_a.HasArray()) return AddressCode::NoArrays;
      if (m_a.element >= MaxElem()) return AddressCode::Range;
      if (!HasBit()) return AddressCode::Syntax;
      m_a.readSize = 2;
      m_a.bitMask = static_cast<std::uint16_t>(1u << m_a.bit);
    } else if (IsOneOf(scalar, {DATATYPE_SHORT, DATATYPE_WORD, DATATYPE_BCD})) {
      if (m_a.HasArray() && count > kMaxWordArray) return AddressCode::ArraySize;
      // The sum is the first element past the array: with a limit of 256, N7:250[6] passes and
      // N7:250[7] does not.
      if (m_a.element + count > MaxElem()) return AddressCode::Range;
      SetArray(count, 2);
      m_a.bitMask = 0xFFFF;
    } else if (IsOneOf(scalar, {DATATYPE_LONG, DATATYPE_DWORD, DATATYPE_LBCD}) ||
               (m_type == DATATYPE_FLOAT && column == FileColumn::Integer && m_d.model != kModelPlc5)) {
      // Values here take two words, so the count is doubled in the range check. A Float passes in
      // an integer file as a scalar only, since the condition looks at the type with its array
      // offset, and not on the PLC-5.
      if (m_a.HasArray() && count > kMaxLongArray) return AddressCode::ArraySize;
      if (m_a.element + 2 * count > MaxElem()) return AddressCode::Range;
      SetArray(count, 4);
      m_a.bitMask = 0xFFFF;
    } else {
      return AddressCode::DataType;
    }
    if (AddressCode code = Writable(false); code != AddressCode::Valid) return code;
    m_a.frameElement = static_cast<std::uint16_t>(m_a.element);
    // Function files keep blocks of 40 words whatever the request size; data files use 80 or 32.
    PlaceInBlock(m_a.element, functionFile ? 40 : (Large() ? 80 : 32), 2);
    return AddressCode::Valid;
  }

  AddressCode ThirtyTwoBit(FileColumn column) {
    Begin(column);
    const bool isLong = column == FileColumn::Long;
    if (HasMember()) return AddressCode::Syntax;
    // A bit is refused in both files; the code tells a Boolean bit of a Long file, a type problem,
    // from other bits, a syntax problem.
    if (HasBit()) return isLong && ScalarType(m_type) == DATATYPE_BOOLEAN ? AddressCode::DataType : AddressCode::Syntax;
    if (AddressCode code = FileAndElement(); code != AddressCode::Valid) return code;
    if (!ResolveType(isLong ? DATATYPE_DWORD : DATATYPE_FLOAT)) return AddressCode::DataType;
    const int scalar = ScalarType(m_type);
    const bool allowed =
        isLong ? IsOneOf(scalar, {DATATYPE_LONG, DATATYPE_DWORD, DATATYPE_LBCD}) : scalar == DATATYPE_FLOAT;
    if (!allowed) return AddressCode::DataType;
    const int count = Count();
    if (m_a.HasArray() && count > kMaxLongArray) return AddressCode::ArraySize;
    // An element of these files is itself 32 bits wide, so the count is not doubled as it is in
    // word files.
    if (m_a.element + count > MaxElem()) return AddressCode::Range;
    if (AddressCode code = Writable(false); code != AddressCode::Valid) return code;
    SetArray(count, 4);
    m_a.bitMask = 0xFFFF;
    m_a.frameElement = static_cast<std::uint16_t>(m_a.element);
    // Counted in four-byte elements: 32 or 16 of them make blocks of 128 or 64 bytes.
    PlaceInBlock(m_a.element, Large() ? 32 : 16, 4);
    return AddressCode::Valid;
  }

  // Elements are words: a BCD value takes one and an LBCD value two, which is why the second
  // branch doubles the count and allows arrays half as long. There is no Boolean form, so a bit is
  // a syntax error whatever the type.
  AddressCode BcdFile() {
    Begin(FileColumn::Bcd);
    if (HasMember() || HasBit()) return AddressCode::Syntax;
    if (AddressCode code = FileAndElement(); code != AddressCode::Valid) return code;
    if (!ResolveType(DATATYPE_BCD)) return AddressCode::DataType;
    const int scalar = ScalarType(m_type);
    const int count = Count();
    if (scalar == DATATYPE_BCD) {
      if (m_a.HasArray() && count > kMaxWordArray) return AddressCode::ArraySize;
      if (m_a.element + count > MaxElem()) return AddressCode::Range;
      SetArray(count, 2);
    } else if (scalar == DATATYPE_LBCD) {
      if (m_a.HasArray() && count > kMaxLongArray) return AddressCode::ArraySize;
      if (m_a.element + 2 * count > MaxElem()) return AddressCode::Range;
      SetArray(count, 4);
    } else {
      return AddressCode::DataType;
    }
    if (AddressCode code = Writable(false); code != AddressCode::Valid) return code;
    m_a.bitMask = 0xFFFF;
    m_a.frameElement = static_cast<std::uint16_t>(m_a.element);
    PlaceInBlock(m_a.element, Large() ? 64 : 32, 2);
    return AddressCode::Valid;
  }

  // The A file: the number after '/' is a string length, not a bit.
  AddressCode Ascii() {
    Begin(FileColumn::Ascii);
    // The parser has treated the length as a bit and carried it into the element: A9:0/20 arrives
    // as element 1, bit 4. The values as typed bring back element 0 and length 20.
    m_length = m_a.bitAsTyped;
    m_a.bit = -1;
    m_a.element = m_a.elementAsTyped;
    // Must come before the choice below, so that a typed length alone makes the tag a string.
    if (m_length >= 0 && m_type == DATATYPE_DEFAULT) m_type = DATATYPE_STRING;
    return ScalarType(m_type) == DATATYPE_STRING ? AsciiString() : AsciiCharacters();
  }

  // The element counts characters here, two to a word, and is turned into a word number at the
  // end.
  AddressCode AsciiCharacters() {
    if (HasMember() || m_length >= 0) return AddressCode::Syntax;
    if (AddressCode code = FileAndElement(); code != AddressCode::Valid) return code;
    if (!ResolveType(DATATYPE_CHAR)) return AddressCode::DataType;
    if (!IsOneOf(ScalarType(m_type), {DATATYPE_CHAR, DATATYPE_BYTE})) return AddressCode::DataType;
    if (m_a.element >= MaxElem()) return AddressCode::Range;
    const bool plc5 = m_d.model == kModelPlc5;
    int start = m_a.element;
    if (!m_a.HasArray()) {
      // One character: the word's first or second byte.
      const bool second = start % 2 != 0;
      // Outside the PLC-5, A9:4 uses the mask 0xFF00 and A9:5 the mask 0x00FF; on the PLC-5 the
      // two are exchanged.
      m_a.bitMask = second == plc5 ? std::uint16_t{0xFF00} : std::uint16_t{0x00FF};
      m_a.subElementOffset = second ? 0 : 1;
      // Both characters of a pair lead to the same word: 4 and 5 start at 4, which is word 2.
      start -= start % 2;
      m_a.readSize = 2;
      if (AddressCode code = Writable(false); code != AddressCode::Valid) return code;
    } else {
      const int count = Count();
      if (count > kMaxCharacterArray) return AddressCode::ArraySize;
      if (start % 2 != 0) {
        // Read from the word's first character on: a write could not leave it alone.
        if (AddressCode code = Writable(true); code != AddressCode::Valid) return code;
        // Getting here means that the tag is read-only: an undecided access has just become 0, and
        // an explicit 1 has returned.
        --start;
        m_a.subElementOffset = 1;
      } else if (AddressCode code = Writable(false); code != AddressCode::Valid) {
        return code;
      }
      // An odd count reserves one more character, so that the range check covers whole words: 5
      // characters from 0 need a limit of at least 6.
      m_a.oddLength = static_cast<std::uint16_t>(count % 2);
      if (start + count + m_a.oddLength > MaxElem()) return AddressCode::Range;
      m_a.readSize = static_cast<std::uint16_t>(count);
      m_a.elementCount = count;
      m_a.bitMask = 0xFFFF;
    }
    m_a.element = start;
    const int word = start / 2;
    m_a.frameElement = static_cast<std::uint16_t>(word);
    PlaceInBlock(word, 40, 2);
    return AddressCode::Valid;
  }

  // The element counts words while the file's limit counts characters, so the element is doubled
  // in the range check: A9:10/30 covers characters 20 to 49 and needs a limit of 50. A missing or
  // zero length is a syntax error.
  AddressCode AsciiString() {
    if (HasMember() || m_a.HasArray() || IsArrayType(m_type) || m_length <= 0) return AddressCode::Syntax;
    if (m_length > kMaxAsciiString) return AddressCode::ArraySize;
    if (AddressCode code = FileAndElement(); code != AddressCode::Valid) return code;
    // The element here is a word: the string starts at its first character.
    if (2 * m_a.element + m_length > MaxElem()) return AddressCode::Range;
    if (AddressCode code = Writable(false); code != AddressCode::Valid) return code;
    m_a.readSize = static_cast<std::uint16_t>(m_length);
    m_a.elementCount = m_length;
    m_a.bitMask = 0xFFFF;
    // No halving as for single characters, because the element already is a word.
    m_a.frameElement = static_cast<std::uint16_t>(m_a.element);
    PlaceInBlock(m_a.element, 40, 2);
    return AddressCode::Valid;
  }

  // A string is read and addressed as one whole element, so a bit, a member or an array is refused
  // before limits are looked at.
  AddressCode String() {
    Begin(FileColumn::String);
    if (m_a.HasArray() || HasBit() || HasMember()) return AddressCode::Syntax;
    if (AddressCode code = FileAndElement(); code != AddressCode::Valid) return code;
    if (m_type == DATATYPE_DEFAULT) m_type = DATATYPE_STRING;
    if (m_type != DATATYPE_STRING) return AddressCode::DataType;
    if (m_a.element >= MaxElem()) return AddressCode::Range;
    if (AddressCode code = Writable(false); code != AddressCode::Valid) return code;
    m_a.bitMask = 0xFFFF;
    m_a.frameElement = static_cast<std::uint16_t>(m_a.element);
    OwnBlock(84);  // the length word and 82 characters
    return AddressCode::Valid;
  }

  // The member an address names, or the layout's default one when it names none.
  bool FindNamedMember(const StructureLayout& layout) {
    // T4:1 without a name takes the layout's default member; a default of 0 means that the layout
    // has none, and the address then fails.
    const std::uint32_t name = HasMember() ? m_a.subElementName : layout.defaultMember;
    m_member = name != 0 ? FindMember(layout, name) : nullptr;
    return m_member != nullptr;
  }

  // The data type and access of a tag of the member found.
  AddressCode MemberType() {
    switch (m_member->kind) {
      case MemberKind::Bit:
        if (m_type == DATATYPE_DEFAULT) m_type = DATATYPE_BOOLEAN;
        if (m_type != DATATYPE_BOOLEAN) return AddressCode::DataType;
        break;
      case MemberKind::Word:
        if (m_type == DATATYPE_DEFAULT) m_type = DATATYPE_WORD;
        if (m_type != DATATYPE_SHORT && m_type != DATATYPE_WORD) return AddressCode::DataType;
        break;
      case MemberKind::Long:
        if (m_type == DATATYPE_DEFAULT) m_type = DATATYPE_DWORD;
        if (m_type != DATATYPE_LONG && m_type != DATATYPE_DWORD) return AddressCode::DataType;
        break;
      case MemberKind::Float:
        if (m_type == DATATYPE_DEFAULT) m_type = DATATYPE_FLOAT;
        if (m_type != DATATYPE_FLOAT) return AddressCode::DataType;
        break;
      case MemberKind::AnyType:
        // Such a member can be read as any scalar type and is a Boolean when none was chosen.
        if (m_type == DATATYPE_DEFAULT) m_type = DATATYPE_BOOLEAN;
        if (IsArrayType(m_type)) return AddressCode::DataType;
        break;
    }
    if (AddressCode code = Writable(m_member->readOnly); code != AddressCode::Valid) return code;
    m_a.subElementOffset = m_member->offset;
    m_a.bitMask = m_member->mask;
    return AddressCode::Valid;
  }

  // Timers, counters and controls: three words an element, read in blocks.
  AddressCode Structure(FileColumn column) {
    Begin(column);
    if (m_a.HasArray() || HasBit()) return AddressCode::Syntax;
    // Dereferenced at once, so LayoutOf must have a layout for the column on any valid model.
    const StructureLayout& layout = *LayoutOf(column, m_d.model);
    if (!FindNamedMember(layout)) return AddressCode::Syntax;
    if (AddressCode code = FileAndElement(); code != AddressCode::Valid) return code;
    if (m_a.element >= MaxElem()) return AddressCode::Range;
    if (AddressCode code = MemberType(); code != AddressCode::Valid) return code;
    m_a.readSize = layout.size;
    m_a.frameElement = static_cast<std::uint16_t>(m_a.element);
    // Blocks hold 32 or 8 elements. With 6 bytes an element, T4:10 is in the block that starts at
    // 8, at offset 12.
    PlaceInBlock(m_a.element, Large() ? 32 : 8, layout.size);
    return AddressCode::Valid;
  }

  // Block transfers, messages and PID blocks: each tag reads its whole element.
  AddressCode WholeStructure(FileColumn column) {
    Begin(column);
    if (m_a.HasArray() || HasBit()) return AddressCode::Syntax;
    const StructureLayout& layout = *LayoutOf(column, m_d.model);
    // The member must be named here: the layout's default is not used, unlike for timers and
    // counters.
    if (!HasMember() || !FindNamedMember(layout)) return AddressCode::Syntax;
    if (AddressCode code = FileAndElement(); code != AddressCode::Valid) return code;
    if (m_a.element >= MaxElem()) return AddressCode::Range;
    if (AddressCode code = MemberType(); code != AddressCode::Valid) return code;
    m_a.frameElement = static_cast<std::uint16_t>(m_a.element);
    // Reads the element number again for the block's start, so the element must have its final
    // value by now.
    OwnBlock(layout.size);
    return AddressCode::Valid;
  }

  // The MicroLogix high-speed counter and real-time clock.
  AddressCode FunctionFile(FileColumn column) {
    Begin(column);
    // A typed file number is refused, since the model gives it. FileAndElement would demand one,
    // so the support and range checks are made here instead.
    if (m_a.HasArray() || HasBit() || m_a.fileNumber >= 0) return AddressCode::Syntax;
    if (MaxElem() < 0) return AddressCode::NotSupported;
    if (m_a.element < 0 || m_a.element >= MaxElem()) return AddressCode::Range;
    const StructureLayout& layout = *LayoutOf(column, m_d.model);
    if (!FindNamedMember(layout)) return AddressCode::Syntax;
    if (AddressCode code = MemberType(); code != AddressCode::Valid) return code;
    m_a.isFunctionFile = 1;
    m_a.frameFileNumber = static_cast<std::uint16_t>(FileNumberLimit(m_d.model, column));
    m_a.frameElement = static_cast<std::uint16_t>(m_a.element);
    // Tags on different members of the same element end up with the same block start and size.
    OwnBlock(layout.size);
    return AddressCode::Valid;
  }

  const PcccRulesDevice& m_d;
  PcccAddress& m_a;
  int& m_type;
  int& m_writable;
  // A placeholder until Begin sets the real column.
  FileColumn m_column = FileColumn::Integer;
  // Null until FindNamedMember succeeds, so MemberType must not run before it.
  const StructureMember* m_member = nullptr;
  int m_length = -1;  // A file: the string length typed after '/'
};

}  // namespace

AddressCode ValidatePcccAddress(std::u16string_view text, const PcccRulesDevice& device, int& dataType, int& writable,
                                PcccAddress& out) {
  // The result is reset even when the check then fails, and may be partly filled in that case; it
  // has meaning only with a Valid code.
  out = PcccAddress{};
  out.model = device.model;
  // Rules changes type and access while it is still checking. Working on copies leaves the
  // caller's values as they were after a failure, so the same tag can be checked again with its
  // default type.
  int type = dataType;
  int access = writable;
  const AddressCode code = Rules(device, out, type, access).Run(text);
  if (code == AddressCode::Valid) {
    dataType = type;
    writable = access;
  }
  return code;
}

}  // namespace nx::pccc
