/*
 * Narrows the MELSEC address rules to the devices and ranges of the CNC. CheckCncAddress lets the
 * Q series check parse the text, then refuses devices outside the table and forms the CNC does not
 * take, and last applies the table's lower maxima to the final bit or register touched.
 */
#include "drivers/mitsubishi/mel_cnc_eth/cnc_address.h"

namespace nx::mitsubishi::mel_cnc_eth {
namespace {

// A row's position is the device's CNC index, which CncDeviceAt and CncIndexOf share, so
// reordering rows changes the indexes.
constexpr CncDevice kDevices[kCncDeviceCount] = {
    {kDevX, 0xAFF},  {kDevY, 0xE7F},    {kDevM, 8191},     {kDevL, 255},    {kDevF, 127},    {kDevSB, 0x1FF},
    {kDevB, 0x1FFF}, {kDevSM, 127},     {kDevV, 255},      {kDevSW, 0x1FF}, {kDevSD, 127},   {kDevTC, 255},
    {kDevTS, 255},   {kDevTN, 255},     {kDevCC, 127},     {kDevCS, 127},   {kDevCN, 127},   {kDevD, 8191},
    {kDevR, 8191},   {kDevW, 0x1FFF},   {kDevZ, 13},       {kDevDSH, 8191}, {kDevDSL, 8191}, {kDevRSH, 8191},
    {kDevRSL, 8191}, {kDevWSH, 0x1FFF}, {kDevWSL, 0x1FFF},
};

constexpr std::int32_t kBitsPerWord = 16;
constexpr std::int32_t kBitArrayWords = 125;

bool IsFourBytes(DATATYPE type) { return type == DATATYPE_LONG || type == DATATYPE_DWORD || type == DATATYPE_FLOAT; }

// The words a value or array takes.
std::int32_t WordsOf(const MelsecAddress& address) {
  if (address.IsArray()) return static_cast<std::int32_t>(address.arrayBytes / 2);
  return IsFourBytes(address.type) ? 2 : 1;
}

// The CNC's maximum over an address the MELSEC rules passed with the larger Q series maxima.
int CheckCncRange(const MelsecAddress& address, std::int32_t highest) {
  const int d = address.device;
  if (d == kDevV) return kMelsecOutOfRange;
  std::int32_t last = address.number;
  if (IsTextDevice(d)) {
    last += address.bitOrLength / 2;
  } else if (IsBitDevice(d)) {
    if (address.IsArray() && WordsOf(address) > kBitArrayWords) return kMelsecOutOfRange;
    if (address.type != DATATYPE_BOOLEAN) last += kBitsPerWord * WordsOf(address) - 1;
  } else {
    last += WordsOf(address) - 1;
  }
  return last > highest ? kMelsecOutOfRange : kMelsecValid;
}

}  // namespace

// The index is not checked; it must lie from 0 to kCncDeviceCount - 1.
const CncDevice& CncDeviceAt(int index) { return kDevices[index]; }

std::optional<int> CncIndexOf(int melsecDevice) {
  for (int i = 0; i < kCncDeviceCount; ++i) {
    if (kDevices[i].melsec == melsecDevice) return i;
  }
  return std::nullopt;
}

// On failure dataType and access keep the caller's values, but address may already be changed.
int CheckCncAddress(std::u16string_view text, int& dataType, int& access, MelsecAddress& address) {
  if (dataType == DATATYPE_DATE) return kMelsecSyntax;
  if (dataType == DATATYPE_BCD || dataType == DATATYPE_LBCD) return kMelsecTypeNotValid;
  int type = dataType;
  int chosenAccess = access;
  const int code = CheckMelsecAddress(MelsecSeries::Q, MelsecOptions{}, text, type, chosenAccess, address);
  if (code == kMelsecSyntax) return code;
  // The device is looked up before other error codes are returned, so one the CNC lacks gives a
  // syntax error even where the Q check found a range or type error.
  const auto index = CncIndexOf(address.device);
  if (!index || address.colon || address.longFlag) return kMelsecSyntax;
  if (code != kMelsecValid) return code;
  if (const int range = CheckCncRange(address, kDevices[*index].highest); range != kMelsecValid) return range;
  dataType = type;
  access = chosenAccess;
  return kMelsecValid;
}

}  // namespace nx::mitsubishi::mel_cnc_eth
