// The device table of the serial MELSEC driver: the 33 devices of the A and Q series in the
// order whose index is the device index of its scan tags and block keys, each with its number
// base, the highest address the A series' basic computer-link commands reach (above it the
// extended commands go), its highest address per series (none where the series lacks it), its
// ASCII code in computer-link frames, its binary code in 4C frames and its default data type.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/values/datatype.h"

namespace nx::mitsubishi {

enum MelsecSerialDevice : int {
  kSerX = 0,
  kSerY,
  kSerM,
  kSerL,
  kSerS,
  kSerB,
  kSerF,
  kSerTS,
  kSerTC,
  kSerCS,
  kSerCC,
  kSerTN,
  kSerCN,
  kSerD,
  kSerW,
  kSerR,
  kSerDSH,
  kSerDSL,
  kSerRSH,
  kSerRSL,
  kSerWSH,
  kSerWSL,
  kSerSM,
  kSerSD,
  kSerV,
  kSerSS,
  kSerSC,
  kSerSN,
  kSerSB,
  kSerSW,
  kSerDX,
  kSerDY,
  kSerZ,
  kMelsecSerialDeviceCount,
};

// The A series knows the devices up to WSL.
inline constexpr int kMelsecSerialADevices = kSerWSL + 1;
inline constexpr std::int32_t kSerialNoDevice = -1;

struct MelsecSerialDeviceRow {
  const char* name;
  bool hex;
  std::int32_t basicLimit;  // kSerialNoDevice on the Q-only devices
  std::int32_t highestA;    // kSerialNoDevice where the A series lacks it
  std::int32_t highestQ;
  const char* asciiCode;
  std::uint8_t binaryCode;
  DATATYPE defaultType;
};

const MelsecSerialDeviceRow& MelsecSerialDeviceAt(int index);

// The highest address of `index` on the A series (`aSeries`) or the Q series, or kSerialNoDevice.
std::int32_t SerialHighestOf(int index, bool aSeries);

// The device named `name` (upper case) among the devices of the series.
std::optional<int> FindMelsecSerialDevice(std::u16string_view name, bool aSeries);

// Rows 0-10, SM, V, SS, SC, SB, DX, DY: addressed by bit.
bool IsSerialBitDevice(int index);
// TS, TC, CS, CC: the timer and counter contacts and coils.
bool IsSerialContact(int index);
// D, W, R, SD, SW, Z: registers that take a bit number.
bool IsSerialWordDevice(int index);
// TN, CN, SN: current values.
bool IsSerialValueDevice(int index);
bool IsSerialStringDevice(int index);
// DSH, RSH, WSH: the first character of a register is its low byte.
bool IsSerialHighKind(int index);

}  // namespace nx::mitsubishi
