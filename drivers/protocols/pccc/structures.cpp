#include "drivers/protocols/pccc/structures.h"

#include <string_view>

#include "drivers/protocols/pccc/address.h"

namespace nx::pccc {
namespace {

constexpr std::uint32_t Name(std::string_view name) { return PackSubElement(name); }

// Timers', counters' and controls' bits are read-only, as are the marked members of the function
// files; the other members are written.
constexpr StructureMember kTimer[] = {
    {Name("EN"), MemberKind::Bit, 0, 0x8000, true},   {Name("TT"), MemberKind::Bit, 0, 0x4000, true},
    {Name("DN"), MemberKind::Bit, 0, 0x2000, true},   {Name("PRE"), MemberKind::Word, 2, 0xFFFF, false},
    {Name("PR"), MemberKind::Word, 2, 0xFFFF, false}, {Name("ACC"), MemberKind::Word, 4, 0xFFFF, false},
    {Name("AC"), MemberKind::Word, 4, 0xFFFF, false},
};

constexpr StructureMember kCounter[] = {
    {Name("CU"), MemberKind::Bit, 0, 0x8000, true},    {Name("CD"), MemberKind::Bit, 0, 0x4000, true},
    {Name("DN"), MemberKind::Bit, 0, 0x2000, true},    {Name("OV"), MemberKind::Bit, 0, 0x1000, true},
    {Name("UN"), MemberKind::Bit, 0, 0x0800, true},    {Name("UA"), MemberKind::Bit, 0, 0x0400, true},
    {Name("PRE"), MemberKind::Word, 2, 0xFFFF, false}, {Name("PR"), MemberKind::Word, 2, 0xFFFF, false},
    {Name("ACC"), MemberKind::Word, 4, 0xFFFF, false}, {Name("AC"), MemberKind::Word, 4, 0xFFFF, false},
};

constexpr StructureMember kControl[] = {
    {Name("EN"), MemberKind::Bit, 0, 0x8000, true},    {Name("EU"), MemberKind::Bit, 0, 0x4000, true},
    {Name("DN"), MemberKind::Bit, 0, 0x2000, true},    {Name("EM"), MemberKind::Bit, 0, 0x1000, true},
    {Name("ER"), MemberKind::Bit, 0, 0x0800, true},    {Name("UL"), MemberKind::Bit, 0, 0x0400, true},
    {Name("IN"), MemberKind::Bit, 0, 0x0200, true},    {Name("FD"), MemberKind::Bit, 0, 0x0100, true},
    {Name("LEN"), MemberKind::Word, 2, 0xFFFF, false}, {Name("LN"), MemberKind::Word, 2, 0xFFFF, false},
    {Name("POS"), MemberKind::Word, 4, 0xFFFF, false}, {Name("PO"), MemberKind::Word, 4, 0xFFFF, false},
};

constexpr StructureMember kBlockTransfer[] = {
    {Name("EN"), MemberKind::Bit, 0, 0x8000, false},    {Name("ST"), MemberKind::Bit, 0, 0x4000, false},
    {Name("DN"), MemberKind::Bit, 0, 0x2000, false},    {Name("ER"), MemberKind::Bit, 0, 0x1000, false},
    {Name("CO"), MemberKind::Bit, 0, 0x0800, false},    {Name("EW"), MemberKind::Bit, 0, 0x0400, false},
    {Name("NR"), MemberKind::Bit, 0, 0x0200, false},    {Name("TO"), MemberKind::Bit, 0, 0x0100, false},
    {Name("RW"), MemberKind::Bit, 0, 0x0080, false},    {Name("RLEN"), MemberKind::Word, 2, 0xFFFF, false},
    {Name("DLEN"), MemberKind::Word, 4, 0xFFFF, false}, {Name("FILE"), MemberKind::Word, 6, 0xFFFF, false},
    {Name("ELEM"), MemberKind::Word, 8, 0xFFFF, false},
};

constexpr StructureMember kPlc5Message[] = {
    {Name("EN"), MemberKind::Bit, 0, 0x0080, false},    {Name("ST"), MemberKind::Bit, 0, 0x0040, false},
    {Name("DN"), MemberKind::Bit, 0, 0x0020, false},    {Name("ER"), MemberKind::Bit, 0, 0x0010, false},
    {Name("CO"), MemberKind::Bit, 0, 0x0008, false},    {Name("EW"), MemberKind::Bit, 0, 0x0004, false},
    {Name("NR"), MemberKind::Bit, 0, 0x0002, false},    {Name("TO"), MemberKind::Bit, 0, 0x0001, false},
    {Name("ERR"), MemberKind::Word, 2, 0xFFFF, false},  {Name("RLEN"), MemberKind::Word, 4, 0xFFFF, false},
    {Name("DLEN"), MemberKind::Word, 6, 0xFFFF, false},
};

constexpr StructureMember kSlcMessage[] = {
    {Name("EN"), MemberKind::Bit, 32, 0x8000, false},   {Name("CO"), MemberKind::Bit, 32, 0x0800, false},
    {Name("TO"), MemberKind::Bit, 32, 0x0100, false},   {Name("BK"), MemberKind::Bit, 32, 0x0001, false},
    {Name("ST"), MemberKind::Bit, 34, 0x4000, false},   {Name("DN"), MemberKind::Bit, 34, 0x2000, false},
    {Name("ER"), MemberKind::Bit, 34, 0x1000, false},   {Name("EW"), MemberKind::Bit, 34, 0x0400, false},
    {Name("RN"), MemberKind::Bit, 34, 0x0001, false},   {Name("IA"), MemberKind::Word, 8, 0xFFFF, false},
    {Name("RBL"), MemberKind::Word, 10, 0xFFFF, false}, {Name("LBN"), MemberKind::Word, 12, 0xFFFF, false},
    {Name("RBN"), MemberKind::Word, 14, 0xFFFF, false}, {Name("CHN"), MemberKind::Word, 16, 0xFFFF, false},
    {Name("NOD"), MemberKind::Word, 18, 0xFFFF, false}, {Name("MTO"), MemberKind::Word, 20, 0xFFFF, false},
    {Name("NB"), MemberKind::Word, 22, 0xFFFF, false},  {Name("TFT"), MemberKind::Word, 24, 0xFFFF, false},
    {Name("TFN"), MemberKind::Word, 26, 0xFFFF, false}, {Name("ELE"), MemberKind::Word, 28, 0xFFFF, false},
    {Name("SEL"), MemberKind::Word, 30, 0xFFFF, false},
};

constexpr StructureMember kSlcPid[] = {
    {Name("EN"), MemberKind::Bit, 0, 0x8000, false},     {Name("DN"), MemberKind::Bit, 0, 0x2000, false},
    {Name("PV"), MemberKind::Bit, 0, 0x1000, false},     {Name("SP"), MemberKind::Bit, 0, 0x0800, false},
    {Name("LL"), MemberKind::Bit, 0, 0x0400, false},     {Name("UL"), MemberKind::Bit, 0, 0x0200, false},
    {Name("DB"), MemberKind::Bit, 0, 0x0100, false},     {Name("DA"), MemberKind::Bit, 0, 0x0080, false},
    {Name("TF"), MemberKind::Bit, 0, 0x0040, false},     {Name("SC"), MemberKind::Bit, 0, 0x0020, false},
    {Name("RG"), MemberKind::Bit, 0, 0x0010, false},     {Name("OL"), MemberKind::Bit, 0, 0x0008, false},
    {Name("CM"), MemberKind::Bit, 0, 0x0004, false},     {Name("AM"), MemberKind::Bit, 0, 0x0002, false},
    {Name("TM"), MemberKind::Bit, 0, 0x0001, false},     {Name("SPS"), MemberKind::Word, 4, 0xFFFF, false},
    {Name("KC"), MemberKind::Word, 6, 0xFFFF, false},    {Name("TI"), MemberKind::Word, 8, 0xFFFF, false},
    {Name("TD"), MemberKind::Word, 10, 0xFFFF, false},   {Name("MAXS"), MemberKind::Word, 14, 0xFFFF, false},
    {Name("MINS"), MemberKind::Word, 16, 0xFFFF, false}, {Name("ZCD"), MemberKind::Word, 18, 0xFFFF, false},
    {Name("CVH"), MemberKind::Word, 22, 0xFFFF, false},  {Name("CVL"), MemberKind::Word, 24, 0xFFFF, false},
    {Name("LUT"), MemberKind::Word, 26, 0xFFFF, false},  {Name("SPV"), MemberKind::Word, 28, 0xFFFF, false},
    {Name("CVP"), MemberKind::Word, 32, 0xFFFF, false},
};

constexpr StructureMember kPlc5Pid[] = {
    {Name("EN"), MemberKind::Bit, 0, 0x8000, false},      {Name("CT"), MemberKind::Bit, 0, 0x0200, false},
    {Name("CL"), MemberKind::Bit, 0, 0x0100, false},      {Name("PVT"), MemberKind::Bit, 0, 0x0080, false},
    {Name("DO"), MemberKind::Bit, 0, 0x0040, false},      {Name("SWM"), MemberKind::Bit, 0, 0x0010, false},
    {Name("CA"), MemberKind::Bit, 0, 0x0004, false},      {Name("MO"), MemberKind::Bit, 0, 0x0002, false},
    {Name("PE"), MemberKind::Bit, 0, 0x0001, false},      {Name("INI"), MemberKind::Bit, 2, 0x1000, false},
    {Name("SPOR"), MemberKind::Bit, 2, 0x0800, false},    {Name("OLL"), MemberKind::Bit, 2, 0x0400, false},
    {Name("OLH"), MemberKind::Bit, 2, 0x0200, false},     {Name("EWD"), MemberKind::Bit, 2, 0x0100, false},
    {Name("DVNA"), MemberKind::Bit, 2, 0x0008, false},    {Name("DVHA"), MemberKind::Bit, 2, 0x0004, false},
    {Name("PVLA"), MemberKind::Bit, 2, 0x0002, false},    {Name("PVHA"), MemberKind::Bit, 2, 0x0001, false},
    {Name("FILE"), MemberKind::Word, 102, 0xFFFF, false}, {Name("ELEM"), MemberKind::Word, 104, 0xFFFF, false},
    {Name("SP"), MemberKind::Float, 4, 0xFFFF, false},    {Name("KP"), MemberKind::Float, 8, 0xFFFF, false},
    {Name("KI"), MemberKind::Float, 12, 0xFFFF, false},   {Name("KD"), MemberKind::Float, 16, 0xFFFF, false},
    {Name("BIAS"), MemberKind::Float, 20, 0xFFFF, false}, {Name("MAXS"), MemberKind::Float, 24, 0xFFFF, false},
    {Name("MINS"), MemberKind::Float, 28, 0xFFFF, false}, {Name("DB"), MemberKind::Float, 32, 0xFFFF, false},
    {Name("SO"), MemberKind::Float, 36, 0xFFFF, false},   {Name("MAXO"), MemberKind::Float, 40, 0xFFFF, false},
    {Name("MINO"), MemberKind::Float, 44, 0xFFFF, false}, {Name("UPD"), MemberKind::Float, 48, 0xFFFF, false},
    {Name("PV"), MemberKind::Float, 52, 0xFFFF, false},   {Name("ERR"), MemberKind::Float, 56, 0xFFFF, false},
    {Name("OUT"), MemberKind::Float, 60, 0xFFFF, false},  {Name("PVH"), MemberKind::Float, 64, 0xFFFF, false},
    {Name("PVL"), MemberKind::Float, 68, 0xFFFF, false},  {Name("DVP"), MemberKind::Float, 72, 0xFFFF, false},
    {Name("DVN"), MemberKind::Float, 76, 0xFFFF, false},  {Name("PVDB"), MemberKind::Float, 80, 0xFFFF, false},
    {Name("DVDB"), MemberKind::Float, 84, 0xFFFF, false}, {Name("MAXI"), MemberKind::Float, 88, 0xFFFF, false},
    {Name("MINI"), MemberKind::Float, 92, 0xFFFF, false}, {Name("TIE"), MemberKind::Float, 96, 0xFFFF, false},
};

constexpr StructureMember kHighSpeedCounter[] = {
    {Name("PFN"), MemberKind::Word, 0, 0xFFFF, true},   {Name("ER"), MemberKind::Word, 2, 0xFFFF, true},
    {Name("MOD"), MemberKind::Word, 8, 0xFFFF, true},   {Name("OMB"), MemberKind::Word, 30, 0xFFFF, true},
    {Name("HPO"), MemberKind::Word, 32, 0xFFFF, false}, {Name("LPO"), MemberKind::Word, 34, 0xFFFF, false},
    {Name("ACC"), MemberKind::Long, 10, 0xFFFF, true},  {Name("HIP"), MemberKind::Long, 14, 0xFFFF, false},
    {Name("LOP"), MemberKind::Long, 18, 0xFFFF, false}, {Name("OVF"), MemberKind::Long, 22, 0xFFFF, false},
    {Name("UNF"), MemberKind::Long, 26, 0xFFFF, false}, {Name("SP"), MemberKind::Bit, 4, 0x8000, true},
    {Name("CE"), MemberKind::Bit, 4, 0x0800, false},    {Name("ED"), MemberKind::Bit, 4, 0x0040, true},
    {Name("AS"), MemberKind::Bit, 4, 0x0020, true},     {Name("FE"), MemberKind::Bit, 4, 0x0010, false},
    {Name("UIP"), MemberKind::Bit, 4, 0x0008, true},    {Name("UIL"), MemberKind::Bit, 4, 0x0004, false},
    {Name("UIE"), MemberKind::Bit, 4, 0x0002, false},   {Name("UIX"), MemberKind::Bit, 4, 0x0001, true},
    {Name("CU"), MemberKind::Bit, 6, 0x8000, true},     {Name("CD"), MemberKind::Bit, 6, 0x4000, true},
    {Name("MD"), MemberKind::Bit, 6, 0x2000, false},    {Name("OF"), MemberKind::Bit, 6, 0x1000, false},
    {Name("UF"), MemberKind::Bit, 6, 0x0800, false},    {Name("DIR"), MemberKind::Bit, 6, 0x0400, true},
    {Name("HPR"), MemberKind::Bit, 6, 0x0200, true},    {Name("LPR"), MemberKind::Bit, 6, 0x0100, true},
    {Name("OFI"), MemberKind::Bit, 6, 0x0080, false},   {Name("UFI"), MemberKind::Bit, 6, 0x0040, false},
    {Name("HPI"), MemberKind::Bit, 6, 0x0020, false},   {Name("LPI"), MemberKind::Bit, 6, 0x0010, false},
    {Name("OFM"), MemberKind::Bit, 6, 0x0008, false},   {Name("UFM"), MemberKind::Bit, 6, 0x0004, false},
    {Name("HPM"), MemberKind::Bit, 6, 0x0002, false},   {Name("LPM"), MemberKind::Bit, 6, 0x0001, false},
};

constexpr StructureMember kRealTimeClock[] = {
    {Name("YR"), MemberKind::Word, 0, 0xFFFF, false},   {Name("MON"), MemberKind::Word, 2, 0xFFFF, false},
    {Name("DAY"), MemberKind::Word, 4, 0xFFFF, false},  {Name("HR"), MemberKind::Word, 6, 0xFFFF, false},
    {Name("MIN"), MemberKind::Word, 8, 0xFFFF, false},  {Name("SEC"), MemberKind::Word, 10, 0xFFFF, false},
    {Name("DOW"), MemberKind::Word, 12, 0xFFFF, false}, {Name("BL"), MemberKind::Bit, 14, 0x0004, true},
    {Name("DS"), MemberKind::Bit, 14, 0x0001, true},    {Name("_SET"), MemberKind::AnyType, 0, 0xFFFF, false},
};

constexpr StructureLayout kTimerLayout{kTimer, 6, Name("ACC")};
constexpr StructureLayout kCounterLayout{kCounter, 6, Name("ACC")};
constexpr StructureLayout kControlLayout{kControl, 6, 0};
constexpr StructureLayout kBlockTransferLayout{kBlockTransfer, 10, 0};
constexpr StructureLayout kPlc5MessageLayout{kPlc5Message, 112, 0};
constexpr StructureLayout kSlcMessageLayout{kSlcMessage, 48, 0};
constexpr StructureLayout kSlcPidLayout{kSlcPid, 46, 0};
constexpr StructureLayout kPlc5PidLayout{kPlc5Pid, 164, 0};
constexpr StructureLayout kHighSpeedCounterLayout{kHighSpeedCounter, 36, Name("PFN")};
constexpr StructureLayout kRealTimeClockLayout{kRealTimeClock, 16, Name("YR")};

}  // namespace

const StructureLayout* LayoutOf(FileColumn column, int model) {
  const bool plc5 = model == kModelPlc5;
  switch (column) {
    case FileColumn::Timer:
      return &kTimerLayout;
    case FileColumn::Counter:
      return &kCounterLayout;
    case FileColumn::Control:
      return &kControlLayout;
    case FileColumn::BlockTransfer:
      return &kBlockTransferLayout;
    case FileColumn::Message:
      return plc5 ? &kPlc5MessageLayout : &kSlcMessageLayout;
    case FileColumn::Pid:
      return plc5 ? &kPlc5PidLayout : &kSlcPidLayout;
    case FileColumn::HighSpeedCounter:
      return &kHighSpeedCounterLayout;
    case FileColumn::RealTimeClock:
      return &kRealTimeClockLayout;
    default:
      return nullptr;
  }
}

const StructureMember* FindMember(const StructureLayout& layout, std::uint32_t name) {
  for (const StructureMember& member : layout.members) {
    if (member.name == name) return &member;
  }
  return nullptr;
}

}  // namespace nx::pccc
