/*
 * Builds, at compile time, one constant address table for each controller group and hands out a
 * view of the one asked for. The rows for structure members and plain files are written here or
 * come from the helpers in rows, and Join puts them together. The MG and PD rows are shared by the
 * SLC and MicroLogix tables, while the PLC-5 table takes its own. The larger MicroLogix table is
 * the MicroLogix 1100 table plus one part, so a change to the smaller one reaches both.
 */
#include "drivers/protocols/pccc/gateway_file_tables.h"

#include "drivers/protocols/pccc/file_rows.h"

namespace nx::pccc {
namespace {

using namespace rows;

// The type code also classifies the file: 0x8092 has bit 15 set and bit 14 clear, so
// IsStructuredFileType holds and IsFunctionFileType does not. HSC and RTC below have both bits
// set.
constexpr Structure kMessage{"MG", 0x8092, {9, 9, 255, 255}, 48, false, false, 0, true};
constexpr Structure kPid{"PD", 0x8093, {9, 9, 255, 255}, 46, false, false, 0, true};

// The array size must follow the number of rows: a row too many does not compile, but a row too
// few leaves a default entry with empty letters at the end. BK and RN share mask 0x0001 and differ
// only by their word, 32 or 34.
constexpr std::array<PcccFileEntry, 21> kMessageMembers{
    Word(kMessage, "IA", 8),         Word(kMessage, "RBL", 10),       Word(kMessage, "LBN", 12),
    Word(kMessage, "RBN", 14),       Word(kMessage, "CHN", 16),       Word(kMessage, "NOD", 18),
    Word(kMessage, "MTO", 20),       Word(kMessage, "NB", 22),        Word(kMessage, "TFT", 24),
    Word(kMessage, "TFN", 26),       Word(kMessage, "ELE", 28),       Word(kMessage, "SEL", 30),
    Bit(kMessage, "BK", 0x0001, 32), Bit(kMessage, "TO", 0x0100, 32), Bit(kMessage, "CO", 0x0800, 32),
    Bit(kMessage, "EN", 0x8000, 32), Bit(kMessage, "RN", 0x0001, 34), Bit(kMessage, "EW", 0x0400, 34),
    Bit(kMessage, "ER", 0x1000, 34), Bit(kMessage, "DN", 0x2000, 34), Bit(kMessage, "ST", 0x4000, 34),
};

// The flags name no offset and lie in the first word, ahead of the word members that start at 4.
constexpr std::array<PcccFileEntry, 27> kPidMembers{
    Word(kPid, "SPS", 4),    Word(kPid, "KC", 6),     Word(kPid, "TI", 8),     Word(kPid, "TD", 10),
    Word(kPid, "MAXS", 14),  Word(kPid, "MINS", 16),  Word(kPid, "ZCD", 18),   Word(kPid, "CVH", 22),
    Word(kPid, "CVL", 24),   Word(kPid, "LUT", 26),   Word(kPid, "SPV", 28),   Word(kPid, "CVP", 32),
    Bit(kPid, "TM", 0x0001), Bit(kPid, "AM", 0x0002), Bit(kPid, "CM", 0x0004), Bit(kPid, "OL", 0x0008),
    Bit(kPid, "RG", 0x0010), Bit(kPid, "SC", 0x0020), Bit(kPid, "TF", 0x0040), Bit(kPid, "DA", 0x0080),
    Bit(kPid, "DB", 0x0100), Bit(kPid, "UL", 0x0200), Bit(kPid, "LL", 0x0400), Bit(kPid, "SP", 0x0800),
    Bit(kPid, "PV", 0x1000), Bit(kPid, "DN", 0x2000), Bit(kPid, "EN", 0x8000),
};

// ---- MicroLogix function files ----

constexpr Structure kHsc{"HSC", 0xC0E0, {224, -1, -1, 255}, 36, false, false, 0, true, false};
// The 16 spans the words at 0 to 14 listed in kRealTimeClock; 228 is 0xE4, the low byte of the
// type code.
constexpr Structure kRtc{"RTC", 0xC0E4, {228, -1, -1, 255}, 16, false, false, 0, true, false};

// Offsets are in bytes, and a DWordMember takes four of them, so ACC at 10 is followed by HIP at
// 14. The last word, at 34, ends at the 36 given in kHsc.
constexpr std::array<PcccFileEntry, 37> kHighSpeedCounter{
    ReadOnly(Word(kHsc, "", 0)),
    ReadOnly(Word(kHsc, "PFN", 0)),
    ReadOnly(Word(kHsc, "ER", 2)),
    ReadOnly(Bit(kHsc, "UIX", 0x0001, 4)),
    Bit(kHsc, "UIE", 0x0002, 4),
    Bit(kHsc, "UIL", 0x0004, 4),
    ReadOnly(Bit(kHsc, "UIP", 0x0008, 4)),
    Bit(kHsc, "FE", 0x0010, 4),
    ReadOnly(Bit(kHsc, "AS", 0x0020, 4)),
    ReadOnly(Bit(kHsc, "ED", 0x0040, 4)),
    Bit(kHsc, "CE", 0x0800, 4),
    ReadOnly(Bit(kHsc, "SP", 0x8000, 4)),
    Bit(kHsc, "LPM", 0x0001, 6),
    Bit(kHsc, "HPM", 0x0002, 6),
    Bit(kHsc, "UFM", 0x0004, 6),
    Bit(kHsc, "OFM", 0x0008, 6),
    Bit(kHsc, "LPI", 0x0010, 6),
    Bit(kHsc, "HPI", 0x0020, 6),
    Bit(kHsc, "UFI", 0x0040, 6),
    Bit(kHsc, "OFI", 0x0080, 6),
    ReadOnly(Bit(kHsc, "LPR", 0x0100, 6)),
    ReadOnly(Bit(kHsc, "HPR", 0x0200, 6)),
    ReadOnly(Bit(kHsc, "DIR", 0x0400, 6)),
    Bit(kHsc, "UF", 0x0800, 6),
    Bit(kHsc, "OF", 0x1000, 6),
    Bit(kHsc, "MD", 0x2000, 6),
    ReadOnly(Bit(kHsc, "CD", 0x4000, 6)),
    ReadOnly(Bit(kHsc, "CU", 0x8000, 6)),
    ReadOnly(Word(kHsc, "MOD", 8)),
    ReadOnly(Word(kHsc, "ACC", 10, FileKind::DWordMember)),
    Word(kHsc, "HIP", 14, FileKind::DWordMember),
    Word(kHsc, "LOP", 18, FileKind::DWordMember),
    Word(kHsc, "OVF", 22, FileKind::DWordMember),
    Word(kHsc, "UNF", 26, FileKind::DWordMember),
    ReadOnly(Word(kHsc, "OMB", 30)),
    Word(kHsc, "HPO", 32),
    Word(kHsc, "LPO", 34),
};

// "_SET" is a Boolean over the whole first word: writing it sets the clock from the written members.
constexpr std::array<PcccFileEntry, 11> kRealTimeClock{
    ReadOnly(Word(kRtc, "", 0)),
    Word(kRtc, "YR", 0),
    Word(kRtc, "MON", 2),
    Word(kRtc, "DAY", 4),
    Word(kRtc, "HR", 6),
    Word(kRtc, "MIN", 8),
    Word(kRtc, "SEC", 10),
    Word(kRtc, "DOW", 12),
    ReadOnly(Bit(kRtc, "DS", 0x0001, 14)),
    ReadOnly(Bit(kRtc, "BL", 0x0004, 14)),
    Bit(kRtc, "_SET", 0xFFFF),
};

// Works on a copy, so a row from File gains its number rule inside a constant expression.
constexpr PcccFileEntry Numbered(PcccFileEntry e, FunctionNumber number) {
  e.functionNumber = number;
  return e;
}

constexpr std::array<PcccFileEntry, 2> kStatusFunctionFiles{
    Numbered(File("CS", 0x4048, {72, -1, -1, 255}, DATATYPE_WORD, FileKind::Word, false, true, 0, false),
             FunctionNumber::Instance),
    Numbered(File("IOS", 0x406A, {106, -1, -1, 255}, DATATYPE_WORD, FileKind::Word, false, true, 0, false),
             FunctionNumber::Ignored),
};

constexpr std::array<PcccFileEntry, 1> kLongFile{
    File("L", 0x91, {9, 9, 999, 1000}, DATATYPE_DWORD, FileKind::Long, true, true, 0)};

constexpr auto kPlc5 = Join(Plc5Files(), Plc5BlockTransferMembers(true), Plc5MessageMembers(), Plc5PidMembers());
constexpr auto kSlcModular = Join(SlcWordFiles({192, 1000, 999, 1000}), SlcFloatFile(), SlcAsciiFile(2000),
                                  SlcStringFile(), kMessageMembers, kPidMembers);
constexpr auto kSlcFixed = Join(SlcWordFiles({2, 97, 255, 256}), kMessageMembers, kPidMembers);
constexpr auto kMicroLogix1100 =
    Join(SlcWordFiles({2048, 1000, 999, 1000}), SlcFloatFile(), kLongFile, SlcStringFile(), kMessageMembers,
         kPidMembers, kHighSpeedCounter, kRealTimeClock, kStatusFunctionFiles);
constexpr auto kMicroLogix = Join(kMicroLogix1100, SlcAsciiFile(512));

}  // namespace

// The view stays valid for the whole run because the tables have static storage. A value outside
// the enumeration gets an empty span, which PcccTableDevice reads as a model that is not served.
std::span<const PcccFileEntry> GatewayFileTable(GatewayFileGroup group) {
  switch (group) {
    case GatewayFileGroup::Plc5:
      return kPlc5;
    case GatewayFileGroup::SlcModular:
      return kSlcModular;
    case GatewayFileGroup::SlcFixed:
      return kSlcFixed;
    case GatewayFileGroup::MicroLogix:
      return kMicroLogix;
    case GatewayFileGroup::MicroLogix1100:
      return kMicroLogix1100;
  }
  return {};
}

}  // namespace nx::pccc
