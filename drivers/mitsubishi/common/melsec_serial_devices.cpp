/*
 * Holds the serial devices in one constant table and answers questions about them by row index.
 * The kSer constants are compared with those indexes, some of them as ranges, so the order of the
 * rows and the constants must change together. A name is first turned into an index by
 * FindMelsecSerialDevice, and the other functions take that index without checking it.
 */
#include "drivers/mitsubishi/common/melsec_serial_devices.h"

namespace nx::mitsubishi {
namespace {

// Fills the number columns of a row where a series lacks the device, which keeps the rows below
// short.
constexpr std::int32_t N = kSerialNoDevice;
constexpr DATATYPE kBool = DATATYPE_BOOLEAN;
constexpr DATATYPE kShort = DATATYPE_SHORT;
constexpr DATATYPE kText = DATATYPE_STRING;

// The rows DSH to WSL repeat the numbers and codes of D, R and W and differ in name and in their
// String type, so a change to one of those three belongs in its text rows as well.
constexpr MelsecSerialDeviceRow kRows[kMelsecSerialDeviceCount] = {
    {"X", true, 2047, 8191, 16383, "X", 0x9C, kBool},
    {"Y", true, 2047, 8191, 16383, "Y", 0x9D, kBool},
    {"M", false, 2047, 8191, 16383, "M", 0x90, kBool},
    {"L", false, 2047, 8191, 16383, "L", 0x92, kBool},
    {"S", false, 2047, 8191, 16383, "S", 0x98, kBool},
    {"B", true, 1023, 8191, 16383, "B", 0xA0, kBool},
    {"F", false, 255, 2047, 2047, "F", 0x93, kBool},
    {"TS", false, 255, 2047, 2047, "TS", 0xC1, kBool},
    {"TC", false, 255, 2047, 2047, "TC", 0xC0, kBool},
    {"CS", false, 255, 1023, 1023, "CS", 0xC4, kBool},
    {"CC", false, 255, 1023, 1023, "CC", 0xC3, kBool},
    {"TN", false, 255, 2047, 2047, "TN", 0xC2, kShort},
    {"CN", false, 255, 1023, 1023, "CN", 0xC5, DATATYPE_WORD},
    {"D", false, 1023, 8191, 12287, "D", 0xA8, kShort},
    {"W", true, 1023, 8191, 16383, "W", 0xB4, kShort},
    {"R", false, 8191, 8191, 32767, "R", 0xAF, kShort},
    {"DSH", false, 1023, 8191, 12287, "D", 0xA8, kText},
    {"DSL", false, 1023, 8191, 12287, "D", 0xA8, kText},
    {"RSH", false, 8191, 8191, 32767, "R", 0xAF, kText},
    {"RSL", false, 8191, 8191, 32767, "R", 0xAF, kText},
    {"WSH", true, 1023, 8191, 16383, "W", 0xB4, kText},
    {"WSL", true, 1023, 8191, 16383, "W", 0xB4, kText},
    {"SM", false, N, N, 2047, "SM", 0x91, kBool},
    {"SD", false, N, N, 2047, "SD", 0xA9, kShort},
    {"V", false, N, N, 2047, "V", 0x94, kBool},
    {"SS", false, N, N, 2047, "SS", 0xC7, kBool},
    {"SC", false, N, N, 2047, "SC", 0xC6, kBool},
    {"SN", false, N, N, 2047, "SN", 0xC8, kShort},
    {"SB", true, N, N, 2047, "SB", 0xA1, kBool},
    {"SW", true, N, N, 2047, "SW", 0xB5, kShort},
    {"DX", true, N, N, 16383, "DX", 0xA2, kBool},
    {"DY", true, N, N, 16383, "DY", 0xA3, kBool},
    {"Z", false, N, N, 15, "Z", 0xCC, kShort},
};

bool SameName(std::u16string_view name, const char* row) {
  std::size_t i = 0;
  for (; row[i] != '\0'; ++i) {
    // The match is exact and case-sensitive. "T" fails against "TS" here because the name runs
    // out, and "TSX" fails at the final length test.
    if (i >= name.size() || name[i] != static_cast<char16_t>(row[i])) return false;
  }
  return i == name.size();
}

}  // namespace

const MelsecSerialDeviceRow& MelsecSerialDeviceAt(int index) { return kRows[index]; }

std::int32_t SerialHighestOf(int index, bool aSeries) {
  return aSeries ? kRows[index].highestA : kRows[index].highestQ;
}

std::optional<int> FindMelsecSerialDevice(std::u16string_view name, bool aSeries) {
  // The A series searches only the leading rows, so a device it lacks has to stay behind them in
  // the table.
  const int count = aSeries ? kMelsecSerialADevices : kMelsecSerialDeviceCount;
  for (int i = 0; i < count; ++i) {
    if (SameName(name, kRows[i].name)) return i;
  }
  return std::nullopt;
}

// Contacts and coils of timers and counters default to Boolean too, so this is also true wherever
// IsSerialContact is.
bool IsSerialBitDevice(int index) { return kRows[index].defaultType == kBool; }

bool IsSerialContact(int index) { return index >= kSerTS && index <= kSerCC; }

bool IsSerialWordDevice(int index) {
  return index == kSerD || index == kSerW || index == kSerR || index == kSerSD || index == kSerSW || index == kSerZ;
}

bool IsSerialValueDevice(int index) { return index == kSerTN || index == kSerCN || index == kSerSN; }

// Relies on the six text rows standing together, from DSH to WSL.
bool IsSerialStringDevice(int index) { return index >= kSerDSH && index <= kSerWSL; }

bool IsSerialHighKind(int index) { return index == kSerDSH || index == kSerRSH || index == kSerWSH; }

}  // namespace nx::mitsubishi
