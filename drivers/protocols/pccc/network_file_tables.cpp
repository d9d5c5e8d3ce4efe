#include "drivers/protocols/pccc/network_file_tables.h"

#include <array>

namespace nx::pccc {
namespace {

// A network device and a card in the computer reach the same files; only the network lets bits
// be addressed as arrays and keeps the block transfer's EN bit from tags.
enum class TableReach { Network, Card };

constexpr std::uint8_t kPlc5Level = 0x06;
constexpr std::uint8_t kPlc5StructureLevel = 0x0E;

struct Files {
  int defaultNumber;
  int low;
  int high;
  int limit;
};

// A file of single values (O, I, S, B, N, F, D, A, ST).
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
  e.defaultType = kind == FileKind::FloatMember ? DATATYPE_FLOAT : DATATYPE_WORD;
  e.kind = kind;
  e.elementSize = s.size;
  e.blocked = s.blocked;
  e.subElementOffset = offset;
  e.fileNumberRequired = true;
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

// A file whose bits a network device lets a tag address as arrays.
constexpr PcccFileEntry WithBitArrays(TableReach reach, PcccFileEntry e) {
  e.bitArrays = reach == TableReach::Network;
  return e;
}

// A member a network device lists for the controller's layout but no tag may address.
constexpr PcccFileEntry NoType(TableReach reach, PcccFileEntry e) {
  if (reach == TableReach::Network) e.kind = FileKind::NoType;
  return e;
}

// ---- SLC 500 ----

constexpr Structure kSlcTimer{"T", 0x8086, {4, 9, 999, 1000}, 6, true, false, 0, false};
constexpr Structure kSlcCounter{"C", 0x8087, {5, 9, 999, 1000}, 6, true, false, 0, false};
constexpr Structure kSlcControl{"R", 0x8088, {6, 9, 999, 1000}, 6, true, false, 0, false};

constexpr auto SlcTable(TableReach reach) {
  return std::to_array<PcccFileEntry>({
      WithBitArrays(reach, File("O", 0x82, {0, -1, -1, 192}, DATATYPE_WORD, FileKind::Io, false, true, 0, false)),
      WithBitArrays(reach, File("I", 0x83, {1, -1, -1, 192}, DATATYPE_WORD, FileKind::Io, false, true, 0, false)),
      WithBitArrays(reach, File("S", 0x84, {2, -1, -1, 1000}, DATATYPE_WORD, FileKind::Word, true, true, 0, false)),
      WithBitArrays(reach, File("B", 0x85, {3, 9, 999, 1000}, DATATYPE_WORD, FileKind::Word, true, true, 0)),
      WithBitArrays(reach, File("N", 0x89, {7, 9, 999, 1000}, DATATYPE_WORD, FileKind::Word, true, true, 0)),
      Word(kSlcTimer, "", 4),
      Word(kSlcTimer, "ACC", 4),
      Word(kSlcTimer, "PRE", 2),
      Bit(kSlcTimer, "DN", 0x2000),
      Bit(kSlcTimer, "TT", 0x4000),
      Bit(kSlcTimer, "EN", 0x8000),
      Word(kSlcCounter, "", 4),
      Word(kSlcCounter, "ACC", 4),
      Word(kSlcCounter, "PRE", 2),
      Bit(kSlcCounter, "UA", 0x0400),
      Bit(kSlcCounter, "UN", 0x0800),
      Bit(kSlcCounter, "OV", 0x1000),
      Bit(kSlcCounter, "DN", 0x2000),
      Bit(kSlcCounter, "CD", 0x4000),
      Bit(kSlcCounter, "CU", 0x8000),
      Word(kSlcControl, "POS", 4),
      Word(kSlcControl, "LEN", 2),
      Bit(kSlcControl, "FD", 0x0100),
      Bit(kSlcControl, "IN", 0x0200),
      Bit(kSlcControl, "UL", 0x0400),
      Bit(kSlcControl, "ER", 0x0800),
      Bit(kSlcControl, "EM", 0x1000),
      Bit(kSlcControl, "DN", 0x2000),
      Bit(kSlcControl, "EU", 0x4000),
      Bit(kSlcControl, "EN", 0x8000),
      File("F", 0x8A, {8, 9, 999, 1000}, DATATYPE_FLOAT, FileKind::Float, true, false, 0),
      File("A", 0x8E, {9, 9, 999, 2000}, DATATYPE_CHAR, FileKind::Ascii, true, false, 0),
      File("ST", 0x808D, {9, 9, 999, 1000}, DATATYPE_STRING, FileKind::String, false, false, 0),
  });
}

// ---- PLC-5 ----

constexpr Structure kPlc5Timer{"T", 0x8086, {4, 3, 999, 2000}, 6, true, true, kPlc5StructureLevel, false};
constexpr Structure kPlc5Counter{"C", 0x8087, {5, 3, 999, 2000}, 6, true, true, kPlc5StructureLevel, false};
constexpr Structure kPlc5Control{"R", 0x8088, {6, 3, 999, 2000}, 6, true, true, kPlc5StructureLevel, false};
constexpr Structure kPlc5BlockTransfer{"BT", 0x80D1, {9, 3, 999, 2000}, 10, true, true, kPlc5StructureLevel, true};
constexpr Structure kPlc5Message{"MG", 0x80D3, {9, 3, 999, 1000}, 8, true, true, kPlc5StructureLevel, true};
constexpr Structure kPlc5Pid{"PD", 0x80D2, {9, 3, 999, 1000}, 164, false, false, kPlc5StructureLevel, true};

constexpr auto Plc5Table(TableReach reach) {
  return std::to_array<PcccFileEntry>({
      WithBitArrays(reach,
                    File("O", 0x82, {0, -1, -1, 192}, DATATYPE_WORD, FileKind::Io, false, true, kPlc5Level, false)),
      WithBitArrays(reach,
                    File("I", 0x83, {1, -1, -1, 192}, DATATYPE_WORD, FileKind::Io, false, true, kPlc5Level, false)),
      WithBitArrays(reach,
                    File("S", 0x84, {2, -1, -1, 1000}, DATATYPE_WORD, FileKind::Word, true, true, kPlc5Level, false)),
      WithBitArrays(reach, File("B", 0x85, {3, 3, 999, 2000}, DATATYPE_WORD, FileKind::Word, true, true, kPlc5Level)),
      WithBitArrays(reach, File("N", 0x89, {7, 3, 999, 2000}, DATATYPE_WORD, FileKind::Word, true, true, kPlc5Level)),
      Word(kPlc5Timer, "ACC", 4),
      Word(kPlc5Timer, "PRE", 2),
      Bit(kPlc5Timer, "DN", 0x2000),
      Bit(kPlc5Timer, "TT", 0x4000),
      Bit(kPlc5Timer, "EN", 0x8000),
      Word(kPlc5Counter, "ACC", 4),
      Word(kPlc5Counter, "PRE", 2),
      Bit(kPlc5Counter, "UA", 0x0400),
      Bit(kPlc5Counter, "UN", 0x0800),
      Bit(kPlc5Counter, "OV", 0x1000),
      Bit(kPlc5Counter, "DN", 0x2000),
      Bit(kPlc5Counter, "CD", 0x4000),
      Bit(kPlc5Counter, "CU", 0x8000),
      Word(kPlc5Control, "POS", 4),
      Word(kPlc5Control, "LEN", 2),
      Bit(kPlc5Control, "FD", 0x0100),
      Bit(kPlc5Control, "IN", 0x0200),
      Bit(kPlc5Control, "UL", 0x0400),
      Bit(kPlc5Control, "ER", 0x0800),
      Bit(kPlc5Control, "EM", 0x1000),
      Bit(kPlc5Control, "DN", 0x2000),
      Bit(kPlc5Control, "EU", 0x4000),
      Bit(kPlc5Control, "EN", 0x8000),
      File("F", 0x8A, {8, 3, 999, 2000}, DATATYPE_FLOAT, FileKind::Float, true, false, kPlc5Level),
      File("D", 0xD0, {9, 3, 999, 2000}, DATATYPE_BCD, FileKind::Bcd, true, false, kPlc5Level),
      File("A", 0x8E, {9, 3, 999, 4000}, DATATYPE_CHAR, FileKind::Ascii, true, false, kPlc5Level),
      File("ST", 0x808D, {9, 3, 999, 1000}, DATATYPE_STRING, FileKind::String, false, false, kPlc5Level),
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
      NoType(reach, Bit(kPlc5BlockTransfer, "EN", 0x8000)),
      Word(kPlc5Message, "DLEN", 6),
      Word(kPlc5Message, "RLEN", 4),
      Word(kPlc5Message, "ERR", 2),
      Bit(kPlc5Message, "TO", 0x0001),
      Bit(kPlc5Message, "NR", 0x0002),
      Bit(kPlc5Message, "EW", 0x0004),
      Bit(kPlc5Message, "CO", 0x0008),
      Bit(kPlc5Message, "ER", 0x0010),
      Bit(kPlc5Message, "DN", 0x0020),
      Bit(kPlc5Message, "ST", 0x0040),
      Bit(kPlc5Message, "EN", 0x0080),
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
  });
}

constexpr auto kSlcNetworkTable = SlcTable(TableReach::Network);
constexpr auto kPlc5NetworkTable = Plc5Table(TableReach::Network);
constexpr auto kSlcCardTable = SlcTable(TableReach::Card);
constexpr auto kPlc5CardTable = Plc5Table(TableReach::Card);

}  // namespace

std::span<const PcccFileEntry> SlcNetworkFileTable() { return kSlcNetworkTable; }
std::span<const PcccFileEntry> Plc5NetworkFileTable() { return kPlc5NetworkTable; }
std::span<const PcccFileEntry> SlcCardFileTable() { return kSlcCardTable; }
std::span<const PcccFileEntry> Plc5CardFileTable() { return kPlc5CardTable; }

}  // namespace nx::pccc
