#include "drivers/ti505/common/addressing/ethernet_memory_types.h"

#include <array>
#include <string>

#include "drivers/kit/text/text_cursor.h"

namespace nx::ti505 {
namespace {

using B = EthernetBitForm;

constexpr std::uint32_t kWide = 16777215;
constexpr std::uint32_t kNarrow = 65536;
constexpr DATATYPE W = DATATYPE_WORD;
constexpr DATATYPE D = DATATYPE_DWORD;
constexpr DATATYPE F = DATATYPE_FLOAT;
constexpr DATATYPE S = DATATYPE_STRING;
constexpr DATATYPE Bo = DATATYPE_BOOLEAN;

// Rows 0-14: the controller's memory; 15-91: loop and alarm variables; 92-97: force lists.
constexpr std::size_t kFirstLoopRow = 15;
constexpr std::size_t kFirstForceRow = 92;

constexpr std::array<EthernetMemoryType, 98> kTypes{{
    {u"V", 1, kWide, 1, W, false, B::Bit},           {u"K", 1, kWide, 2, W, false, B::Bit},
    {u"X", 1, kNarrow, 6, Bo, false, B::None},       {u"Y", 1, kNarrow, 7, Bo, false, B::None},
    {u"C", 1, kNarrow, 8, Bo, false, B::None},       {u"CR", 1, kNarrow, 8, Bo, false, B::None},
    {u"WX", 1, kNarrow, 9, W, false, B::Bit},        {u"WY", 1, kNarrow, 10, W, false, B::Bit},
    {u"TCP", 1, kNarrow, 14, W, false, B::None},     {u"TCC", 1, kNarrow, 15, W, false, B::None},
    {u"DSP", 1, kNarrow, 16, W, false, B::None},     {u"DSC", 1, kNarrow, 17, W, false, B::None},
    {u"DCP", 1, kNarrow, 18, W, false, B::DrumStep}, {u"STW", 1, kNarrow, 26, W, false, B::Bit},
    {u"DCC", 1, kNarrow, 27, D, true, B::None},      {u"LKC", 1, kNarrow, 32, F, false, B::None},
    {u"LTI", 1, kNarrow, 33, F, false, B::None},     {u"LTD", 1, kNarrow, 34, F, false, B::None},
    {u"LHA", 1, kNarrow, 35, F, false, B::None},     {u"LLA", 1, kNarrow, 36, F, false, B::None},
    {u"LPV", 1, kNarrow, 37, F, false, B::None},     {u"LPVH", 1, kNarrow, 38, F, false, B::None},
    {u"LPVL", 1, kNarrow, 39, F, false, B::None},    {u"LODA", 1, kNarrow, 40, F, false, B::None},
    {u"LYDA", 1, kNarrow, 41, F, false, B::None},    {u"LTS", 1, kNarrow, 42, F, false, B::None},
    {u"LSP", 1, kNarrow, 43, F, false, B::None},     {u"LMN", 1, kNarrow, 44, F, false, B::None},
    {u"LVF", 1, kNarrow, 45, W, false, B::Bit},      {u"LCF", 1, kNarrow, 46, D, false, B::Bit},
    {u"LRSF", 1, kNarrow, 47, W, false, B::Bit},     {u"LERR", 1, kNarrow, 48, F, true, B::None},
    {u"LMX", 1, kNarrow, 49, F, false, B::None},     {u"LHHA", 1, kNarrow, 50, F, false, B::None},
    {u"LLLA", 1, kNarrow, 51, F, false, B::None},    {u"LRCA", 1, kNarrow, 52, F, false, B::None},
    {u"LSPH", 1, kNarrow, 53, F, false, B::None},    {u"LSPL", 1, kNarrow, 54, F, false, B::None},
    {u"LADB", 1, kNarrow, 55, F, false, B::None},    {u"LHAR", 1, kNarrow, 56, W, false, B::None},
    {u"LLAR", 1, kNarrow, 57, W, false, B::None},    {u"LPVR", 1, kNarrow, 58, W, false, B::None},
    {u"LODAR", 1, kNarrow, 59, W, false, B::None},   {u"LYDAR", 1, kNarrow, 60, W, false, B::None},
    {u"LMNR", 1, kNarrow, 61, W, false, B::None},    {u"LSPR", 1, kNarrow, 62, W, false, B::None},
    {u"LERRR", 1, kNarrow, 63, W, true, B::None},    {u"LHHAR", 1, kNarrow, 64, W, false, B::None},
    {u"LLLAR", 1, kNarrow, 65, W, false, B::None},   {u"LADBR", 1, kNarrow, 66, W, false, B::None},
    {u"LMXR", 1, kNarrow, 72, W, false, B::None},    {u"LSPLR", 1, kNarrow, 73, W, false, B::None},
    {u"LSPHR", 1, kNarrow, 74, W, false, B::None},   {u"LCFH", 1, kNarrow, 75, W, false, B::None},
    {u"LCFL", 1, kNarrow, 76, W, false, B::None},    {u"LKD", 1, kNarrow, 77, F, false, B::None},
    {u"LRSN", 1, kNarrow, 78, W, false, B::None},    {u"LACK", 1, kNarrow, 79, W, true, B::None},
    {u"AHA", 1, kNarrow, 80, F, false, B::None},     {u"ALA", 1, kNarrow, 81, F, false, B::None},
    {u"APV", 1, kNarrow, 82, F, false, B::None},     {u"APVH", 1, kNarrow, 83, F, false, B::None},
    {u"APVL", 1, kNarrow, 84, F, false, B::None},    {u"AODA", 1, kNarrow, 85, F, false, B::None},
    {u"AYDA", 1, kNarrow, 86, F, false, B::None},    {u"ATS", 1, kNarrow, 87, F, false, B::None},
    {u"ASP", 1, kNarrow, 88, F, false, B::None},     {u"AVF", 1, kNarrow, 89, W, false, B::Bit},
    {u"ACF", 1, kNarrow, 90, D, false, B::Bit},      {u"AERR", 1, kNarrow, 91, F, true, B::None},
    {u"AHHA", 1, kNarrow, 92, F, false, B::None},    {u"ALLA", 1, kNarrow, 93, F, false, B::None},
    {u"ARCA", 1, kNarrow, 94, F, false, B::None},    {u"ASPH", 1, kNarrow, 95, F, false, B::None},
    {u"ASPL", 1, kNarrow, 96, F, false, B::None},    {u"AADB", 1, kNarrow, 97, F, false, B::None},
    {u"AHAR", 1, kNarrow, 98, W, false, B::None},    {u"ALAR", 1, kNarrow, 99, W, false, B::None},
    {u"APVR", 1, kNarrow, 100, W, false, B::None},   {u"AODAR", 1, kNarrow, 101, W, false, B::None},
    {u"AYDAR", 1, kNarrow, 102, W, false, B::None},  {u"ASPR", 1, kNarrow, 103, W, false, B::None},
    {u"ADBR", 1, kNarrow, 104, W, false, B::None},   {u"AERRR", 1, kNarrow, 105, W, true, B::None},
    {u"AHHAR", 1, kNarrow, 106, W, false, B::None},  {u"ALLAR", 1, kNarrow, 107, W, false, B::None},
    {u"ASPLR", 1, kNarrow, 111, W, false, B::None},  {u"APSHR", 1, kNarrow, 112, W, false, B::None},
    {u"ASPHR", 1, kNarrow, 112, W, false, B::None},  {u"ACFH", 1, kNarrow, 113, W, false, B::None},
    {u"ACFL", 1, kNarrow, 114, W, false, B::None},   {u"AACK", 1, kNarrow, 115, W, true, B::None},
    {u"FFC", 0, 0, 192, S, true, B::None},           {u"FFX", 0, 0, 193, S, true, B::None},
    {u"FFY", 0, 0, 194, S, true, B::None},           {u"FFWX", 0, 0, 195, S, true, B::None},
    {u"FFWY", 0, 0, 196, S, true, B::None},          {u"FFSTART", 0, 0, 197, D, false, B::None},
}};

std::size_t RowOf(const EthernetMemoryType& type) { return static_cast<std::size_t>(&type - kTypes.data()); }

}  // namespace

std::span<const EthernetMemoryType> EthernetMemoryTypes() { return kTypes; }

const EthernetMemoryType* FindEthernetMemoryType(std::u16string_view name) {
  const std::u16string upper = kit::UpperAscii(name);
  for (const EthernetMemoryType& type : kTypes) {
    if (type.name == upper) return &type;
  }
  return nullptr;
}

bool IsForceList(const EthernetMemoryType& type) { return RowOf(type) >= kFirstForceRow; }

bool IsDiscrete(const EthernetMemoryType& type) { return type.code >= 6 && type.code <= 8; }

bool IsLoopAlarmFlags(const EthernetMemoryType& type) { return IsLoopOrAlarm(type) && type.bit == B::Bit; }

bool IsLoopOrAlarm(const EthernetMemoryType& type) {
  const std::size_t row = RowOf(type);
  return row >= kFirstLoopRow && row < kFirstForceRow;
}

}  // namespace nx::ti505
