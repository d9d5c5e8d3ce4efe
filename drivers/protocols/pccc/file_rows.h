// Building blocks of the drivers' file tables: entries of files of single values and of
// structure members, the member lists of the structures several tables share, and the joining of
// row lists into one table. Constant data only.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

#include "drivers/protocols/pccc/file_table.h"

namespace nx::pccc::rows {

inline constexpr std::uint8_t kPlc5Level = 0x06;
inline constexpr std::uint8_t kPlc5StructureLevel = 0x0E;

struct Files {
  int defaultNumber;
  int low;
  int high;
  int limit;
};

// A file of single values (O, I, S, B, N, F, D, A, L, ST, CS, IOS).
constexpr PcccFileEntry File(std::string_view letters, std::uint16_t code, Files files, DATATYPE type, FileKind kind,
                             bool arrays, bool bits, std::uint8_t level, bool required = true) {
  PcccFileEntry e;
  e.letters = letters;
  e.fileTypeCode = code;
  e.defaultFileNumber = files.defaultNumber;
  e.lowFileNumber = files.low;
  e.highFileNumber = files.high;
  e.elementLimit = files.limit;
  e.defaultType = type;
  e.kind = kind;
  e.arrays = arrays;
  e.bits = bits;
  e.fileNumberRequired = required;
  e.levelMask = level;
  if (kind == FileKind::String) {
    e.elementSize = 84;
    e.blocked = false;
  }
  return e;
}

struct Structure {
  std::string_view letters;
  std::uint16_t code;
  Files files;
  std::uint16_t size;
  bool blocked;
  bool readModifyWrite;
  std::uint8_t level;
  bool bitsWritable;
  bool required = true;  // false: a fixed file (the function files)
};

constexpr PcccFileEntry Word(const Structure& s, std::string_view name, std::uint16_t offset,
                             FileKind kind = FileKind::WordMember) {
  PcccFileEntry e;
  e.letters = s.letters;
  e.subElement = PackSubElement(name);
  e.fileTypeCode = s.code;
  e.defaultFileNumber = s.files.defaultNumber;
  e.lowFileNumber = s.files.low;
  e.highFileNumber = s.files.high;
  e.elementLimit = s.files.limit;
  e.defaultType = kind == FileKind::FloatMember   ? DATATYPE_FLOAT
                  : kind == FileKind::DWordMember ? DATATYPE_DWORD
                                                  : DATATYPE_WORD;
  e.kind = kind;
  e.elementSize = s.size;
  e.blocked = s.blocked;
  e.subElementOffset = offset;
  e.fileNumberRequired = s.required;
  e.readModifyWrite = s.readModifyWrite;
  e.levelMask = s.level;
  return e;
}

constexpr PcccFileEntry Bit(const Structure& s, std::string_view name, std::uint16_t mask, std::uint16_t offset = 0) {
  PcccFileEntry e = Word(s, name, offset, FileKind::BitMember);
  e.defaultType = DATATYPE_BOOLEAN;
  e.bitMask = mask;
  e.writable = s.bitsWritable;
  return e;
}

constexpr PcccFileEntry ReadOnly(PcccFileEntry e) {
  e.writable = false;
  return e;
}

// A file whose bits may be addressed as arrays.
constexpr PcccFileEntry WithBitArrays(PcccFileEntry e) {
  e.bitArrays = true;
  return e;
}

// A member listed for the controller's layout that no tag may address.
constexpr PcccFileEntry NoType(PcccFileEntry e) {
  e.kind = FileKind::NoType;
  return e;
}

// One table of the rows of every part, in order.
template <std::size_t... N>
constexpr std::array<PcccFileEntry, (N + ...)> Join(const std::array<PcccFileEntry, N>&... parts) {
  std::array<PcccFileEntry, (N + ...)> out{};
  auto next = out.begin();
  ((next = std::copy(parts.begin(), parts.end(), next)), ...);
  return out;
}

// The members of a timer, a counter and a control element (T, C, R).
constexpr std::array<PcccFileEntry, 5> TimerMembers(const Structure& s) {
  return {Word(s, "ACC", 4), Word(s, "PRE", 2), Bit(s, "DN", 0x2000), Bit(s, "TT", 0x4000), Bit(s, "EN", 0x8000)};
}
constexpr std::array<PcccFileEntry, 8> CounterMembers(const Structure& s) {
  return {Word(s, "ACC", 4),    Word(s, "PRE", 2),    Bit(s, "UA", 0x0400), Bit(s, "UN", 0x0800),
          Bit(s, "OV", 0x1000), Bit(s, "DN", 0x2000), Bit(s, "CD", 0x4000), Bit(s, "CU", 0x8000)};
}
constexpr std::array<PcccFileEntry, 10> ControlMembers(const Structure& s) {
  return {Word(s, "POS", 4),    Word(s, "LEN", 2),    Bit(s, "FD", 0x0100), Bit(s, "IN", 0x0200), Bit(s, "UL", 0x0400),
          Bit(s, "ER", 0x0800), Bit(s, "EM", 0x1000), Bit(s, "DN", 0x2000), Bit(s, "EU", 0x4000), Bit(s, "EN", 0x8000)};
}

// The SLC 500 and MicroLogix image, status, bit, integer, timer, counter and control files:
// their O and I elements, S elements, highest file number and elements per file.
struct SlcLimits {
  int io;
  int status;
  int high;
  int limit;
};

constexpr std::array<PcccFileEntry, 1> One(PcccFileEntry e) { return {e}; }

constexpr auto SlcWordFiles(SlcLimits l) {
  const Structure timer{"T", 0x8086, {4, 9, l.high, l.limit}, 6, true, false, 0, false};
  const Structure counter{"C", 0x8087, {5, 9, l.high, l.limit}, 6, true, false, 0, false};
  const Structure control{"R", 0x8088, {6, 9, l.high, l.limit}, 6, true, false, 0, false};
  const std::array<PcccFileEntry, 5> words{
      WithBitArrays(File("O", 0x82, {0, -1, -1, l.io}, DATATYPE_WORD, FileKind::Io, false, true, 0, false)),
      WithBitArrays(File("I", 0x83, {1, -1, -1, l.io}, DATATYPE_WORD, FileKind::Io, false, true, 0, false)),
      WithBitArrays(File("S", 0x84, {2, -1, -1, l.status}, DATATYPE_WORD, FileKind::Word, true, true, 0, false)),
      WithBitArrays(File("B", 0x85, {3, 9, l.high, l.limit}, DATATYPE_WORD, FileKind::Word, true, true, 0)),
      WithBitArrays(File("N", 0x89, {7, 9, l.high, l.limit}, DATATYPE_WORD, FileKind::Word, true, true, 0)),
  };
  return Join(words, One(Word(timer, "", 4)), TimerMembers(timer), One(Word(counter, "", 4)), CounterMembers(counter),
              ControlMembers(control));
}

// The float, ASCII and string files of the SLC 500 and MicroLogix (`asciiLimit`: characters).
constexpr std::array<PcccFileEntry, 1> SlcFloatFile() {
  return {File("F", 0x8A, {8, 9, 999, 1000}, DATATYPE_FLOAT, FileKind::Float, true, false, 0)};
}
constexpr std::array<PcccFileEntry, 1> SlcAsciiFile(int asciiLimit) {
  return {File("A", 0x8E, {9, 9, 999, asciiLimit}, DATATYPE_CHAR, FileKind::Ascii, true, false, 0)};
}
constexpr std::array<PcccFileEntry, 1> SlcStringFile() {
  return {File("ST", 0x808D, {9, 9, 999, 1000}, DATATYPE_STRING, FileKind::String, false, false, 0)};
}

// ---- PLC-5 ----

inline constexpr Structure kPlc5Timer{"T", 0x8086, {4, 3, 999, 2000}, 6, true, true, kPlc5StructureLevel, false};
inline constexpr Structure kPlc5Counter{"C", 0x8087, {5, 3, 999, 2000}, 6, true, true, kPlc5StructureLevel, false};
inline constexpr Structure kPlc5Control{"R", 0x8088, {6, 3, 999, 2000}, 6, true, true, kPlc5StructureLevel, false};
inline constexpr Structure kPlc5BlockTransfer{"BT", 0x80D1, {9, 3, 999, 2000},   10,
                                              true, true,   kPlc5StructureLevel, true};
inline constexpr Structure kPlc5Message{"MG", 0x80D3, {9, 3, 999, 1000}, 8, true, true, kPlc5StructureLevel, true};
inline constexpr Structure kPlc5Pid{"PD", 0x80D2, {9, 3, 999, 1000}, 164, false, false, kPlc5StructureLevel, true};

// O to N, T, C, R, F, D, A and ST of the PLC-5.
constexpr auto Plc5Files() {
  const std::array<PcccFileEntry, 5> words{
      WithBitArrays(File("O", 0x82, {0, -1, -1, 192}, DATATYPE_WORD, FileKind::Io, false, true, kPlc5Level, false)),
      WithBitArrays(File("I", 0x83, {1, -1, -1, 192}, DATATYPE_WORD, FileKind::Io, false, true, kPlc5Level, false)),
      WithBitArrays(File("S", 0x84, {2, -1, -1, 1000}, DATATYPE_WORD, FileKind::Word, true, true, kPlc5Level, false)),
      WithBitArrays(File("B", 0x85, {3, 3, 999, 2000}, DATATYPE_WORD, FileKind::Word, true, true, kPlc5Level)),
      WithBitArrays(File("N", 0x89, {7, 3, 999, 2000}, DATATYPE_WORD, FileKind::Word, true, true, kPlc5Level)),
  };
  const std::array<PcccFileEntry, 4> values{
      File("F", 0x8A, {8, 3, 999, 2000}, DATATYPE_FLOAT, FileKind::Float, true, false, kPlc5Level),
      File("D", 0xD0, {9, 3, 999, 2000}, DATATYPE_BCD, FileKind::Bcd, true, false, kPlc5Level),
      File("A", 0x8E, {9, 3, 999, 4000}, DATATYPE_CHAR, FileKind::Ascii, true, false, kPlc5Level),
      File("ST", 0x808D, {9, 3, 999, 1000}, DATATYPE_STRING, FileKind::String, false, false, kPlc5Level),
  };
  return Join(words, TimerMembers(kPlc5Timer), CounterMembers(kPlc5Counter), ControlMembers(kPlc5Control), values);
}

// `enableTyped` false: the EN bit is listed but no data type reads it.
constexpr std::array<PcccFileEntry, 13> Plc5BlockTransferMembers(bool enableTyped) {
  return {
      Word(kPlc5BlockTransfer, "ELEM", 8),
      Word(kPlc5BlockTransfer, "FILE", 6),
      Word(kPlc5BlockTransfer, "DLEN", 4),
      Word(kPlc5BlockTransfer, "RLEN", 2),
      Bit(kPlc5BlockTransfer, "RW", 0x0080),
      Bit(kPlc5BlockTransfer, "TO", 0x0100),
      Bit(kPlc5BlockTransfer, "NR", 0x0200),
      Bit(kPlc5BlockTransfer, "EW", 0x0400),
      Bit(kPlc5BlockTransfer, "CO", 0x0800),
      Bit(kPlc5BlockTransfer, "ER", 0x1000),
      Bit(kPlc5BlockTransfer, "DN", 0x2000),
      Bit(kPlc5BlockTransfer, "ST", 0x4000),
      enableTyped ? Bit(kPlc5BlockTransfer, "EN", 0x8000) : NoType(Bit(kPlc5BlockTransfer, "EN", 0x8000)),
  };
}

constexpr std::array<PcccFileEntry, 11> Plc5MessageMembers() {
  return {
      Word(kPlc5Message, "DLEN", 6),   Word(kPlc5Message, "RLEN", 4),   Word(kPlc5Message, "ERR", 2),
      Bit(kPlc5Message, "TO", 0x0001), Bit(kPlc5Message, "NR", 0x0002), Bit(kPlc5Message, "EW", 0x0004),
      Bit(kPlc5Message, "CO", 0x0008), Bit(kPlc5Message, "ER", 0x0010), Bit(kPlc5Message, "DN", 0x0020),
      Bit(kPlc5Message, "ST", 0x0040), Bit(kPlc5Message, "EN", 0x0080),
  };
}

constexpr std::array<PcccFileEntry, 44> Plc5PidMembers() {
  return {
      Word(kPlc5Pid, "SP", 4, FileKind::FloatMember),
      Word(kPlc5Pid, "KP", 8, FileKind::FloatMember),
      Word(kPlc5Pid, "KI", 12, FileKind::FloatMember),
      Word(kPlc5Pid, "KD", 16, FileKind::FloatMember),
      Word(kPlc5Pid, "BIAS", 20, FileKind::FloatMember),
      Word(kPlc5Pid, "MAXS", 24, FileKind::FloatMember),
      Word(kPlc5Pid, "MINS", 28, FileKind::FloatMember),
      Word(kPlc5Pid, "DB", 32, FileKind::FloatMember),
      Word(kPlc5Pid, "SO", 36, FileKind::FloatMember),
      Word(kPlc5Pid, "MAXO", 40, FileKind::FloatMember),
      Word(kPlc5Pid, "MINO", 44, FileKind::FloatMember),
      Word(kPlc5Pid, "UPD", 48, FileKind::FloatMember),
      Word(kPlc5Pid, "PV", 52, FileKind::FloatMember),
      Word(kPlc5Pid, "ERR", 56, FileKind::FloatMember),
      Word(kPlc5Pid, "OUT", 60, FileKind::FloatMember),
      Word(kPlc5Pid, "PVH", 64, FileKind::FloatMember),
      Word(kPlc5Pid, "PVL", 68, FileKind::FloatMember),
      Word(kPlc5Pid, "DVP", 72, FileKind::FloatMember),
      Word(kPlc5Pid, "DVN", 76, FileKind::FloatMember),
      Word(kPlc5Pid, "PVDB", 80, FileKind::FloatMember),
      Word(kPlc5Pid, "DVDB", 84, FileKind::FloatMember),
      Word(kPlc5Pid, "MAXI", 88, FileKind::FloatMember),
      Word(kPlc5Pid, "MINI", 92, FileKind::FloatMember),
      Word(kPlc5Pid, "TIE", 96, FileKind::FloatMember),
      Word(kPlc5Pid, "FILE", 102),
      Word(kPlc5Pid, "ELEM", 104),
      Bit(kPlc5Pid, "PE", 0x0001),
      Bit(kPlc5Pid, "MO", 0x0002),
      Bit(kPlc5Pid, "CA", 0x0004),
      Bit(kPlc5Pid, "SWM", 0x0010),
      Bit(kPlc5Pid, "DO", 0x0040),
      Bit(kPlc5Pid, "PVT", 0x0080),
      Bit(kPlc5Pid, "CL", 0x0100),
      Bit(kPlc5Pid, "CT", 0x0200),
      Bit(kPlc5Pid, "EN", 0x8000),
      Bit(kPlc5Pid, "PVHA", 0x0001, 2),
      Bit(kPlc5Pid, "PVLA", 0x0002, 2),
      Bit(kPlc5Pid, "DVHA", 0x0004, 2),
      Bit(kPlc5Pid, "DVNA", 0x0008, 2),
      Bit(kPlc5Pid, "EWD", 0x0100, 2),
      Bit(kPlc5Pid, "OLH", 0x0200, 2),
      Bit(kPlc5Pid, "OLL", 0x0400, 2),
      Bit(kPlc5Pid, "SPOR", 0x0800, 2),
      Bit(kPlc5Pid, "INI", 0x1000, 2),
  };
}

}  // namespace nx::pccc::rows
