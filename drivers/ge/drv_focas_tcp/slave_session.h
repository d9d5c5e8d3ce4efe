// The parts of a slave device's unsolicited session that need no thread: the parameter block
// that registers this computer with the CNC, this computer's address as the CNC should reach
// it, the connect and disconnect sequences over the library, the message each connect failure
// is logged with, and the copy of the last message's data areas the device's tags read from.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/contract/focas_api.h"
#include "drivers/ge/drv_focas_tcp/device_prop.h"
#include "drivers/ge/drv_focas_tcp/focas_library.h"
#include "platform/win/types.h"

namespace nx::focas_tcp {

using ParameterBlock = std::array<std::uint8_t, focas::kUnsolicitedParameterBytes>;

// The block for `host` (dotted text) and the device's transfer control and data areas.
ParameterBlock MakeParameterBlock(const std::string& host, const DeviceSettings& settings);

// The address the CNC sends to: the channel's adapter address (network byte order) when one
// is set, else the first non-loopback IPv4 interface address; none when there is neither.
std::optional<std::string> SlaveHostAddress(DWORD adapter);

// Where a connect stopped: the step of the sequence and the library's result.
enum class ConnectStep { Host = 0, Handle = 1, Timeout = 2, Parameters = 3, Start = 4, Done = 5 };

struct SlaveTarget {
  std::string cncAddress;
  USHORT port = 8193;
  LONG connectTimeoutSeconds = 3;
  LONG requestTimeoutSeconds = 1;
  std::optional<std::string> host;  // SlaveHostAddress
};

struct ConnectOutcome {
  ConnectStep step = ConnectStep::Done;
  SHORT code = 0;
  SHORT detail = 0;    // the library's detail error after a refused parameter block (code 5)
  USHORT handle = 0;   // open only when step is Done
  SHORT message = -1;  // the session's message number when step is Done
};

// Registers and starts the session; a call answering -1 (busy) is retried at most 5 more
// times, the parameter block after stopping the half-made session. On a failure after the
// handle was opened, the session is stopped and the handle freed.
ConnectOutcome ConnectSlave(const CFocasLibrary& library, const SlaveTarget& target, const DeviceSettings& settings,
                            HWND window, int slot);
void DisconnectSlave(const CFocasLibrary& library, USHORT handle);

// The message id a connect failure is logged with (its texts take the device's name and,
// where they have one, the code or detail).
UINT ConnectErrorMessage(const ConnectOutcome& outcome);

// The copy of the last message's data areas. It starts invalid: the device's tags read bad
// until the first message whose areas match.
class SlaveData {
 public:
  explicit SlaveData(const DeviceSettings& settings);

  // Copies the areas from `descriptor` when its count and every size match; else the data
  // becomes invalid and the call fails.
  bool StoreMessage(const focas::UnsolicitedMessage& descriptor);
  bool Valid() const { return m_valid; }
  // The byte `number` of area `index` (0-based), or null when the index is out of range or
  // the number lies outside the area.
  const BYTE* GetDataPointer(int index, int number) const;
  int AreaCount() const { return m_count; }

 private:
  int m_count = 0;
  std::array<DataArea, kMaxDataAreas> m_areas{};
  std::array<std::vector<BYTE>, kMaxDataAreas> m_buffers;
  bool m_valid = false;
};

}  // namespace nx::focas_tcp
