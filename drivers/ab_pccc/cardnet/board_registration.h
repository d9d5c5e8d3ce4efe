// The card kit's board entries: the four PCI board families and the service restart on the
// old systems that need them, the entry of an ISA card under its board name, and the PKTX
// detection that says how many channels a PKTX card at a PCI card instance has. The kit's
// library is bound by name on first use; when it cannot be loaded nothing is registered and
// the detection tables keep their values.
#pragma once

#include <cstdint>
#include <string>

#include "drivers/ab_pccc/cardnet/channel_prop.h"
#include "drivers/ab_pccc/cardnet/driverx_api.h"

namespace nx::cardnet {

// The PKTX detection tables, process-wide, by PCI card instance 0-7: 1 where a single-channel
// PKTX card answered, 2 where a dual-channel one did. They only ever grow.
inline constexpr int kPciInstances = 8;
int PktxPresent(int instance);
int PktxdPresent(int instance);
// The number of PKTX channels the pages offer for an instance (1 when nothing was detected).
int PktxChannelsOffered(int instance);

// The record of an ISA card's entry.
driverx::DeviceConfig IsaBoardConfig(const CardChannelSettings& settings);

class DriverXBoards final : public CardHost {
 public:
  using LogFn = void (*)(UINT id, const WCHAR* argument);

  explicit DriverXBoards(LogFn log);

  bool IsLegacySystem() override;
  void Log(UINT id, const WCHAR* argument) override;
  void RegisterPciBoards() override;
  void RegisterIsaBoard(const CardChannelSettings& settings, const std::u16string& boardName) override;
  void DetectPktxCard(int instance, const std::u16string& boardName, bool channelInUse) override;

 private:
  struct Entries {
    driverx::ConfigureDeviceFn configure = nullptr;
    driverx::CreateHandleFn createHandle = nullptr;
    driverx::CloseHandleFn closeHandle = nullptr;
    driverx::OpenBoardFn openBoard = nullptr;
    driverx::QueryDeviceInfoFn queryDeviceInfo = nullptr;
    driverx::StartCommandFn startCommand = nullptr;
    driverx::SystemVersionFn systemVersion = nullptr;
  };
  // The library's entries; all null when it cannot be loaded.
  const Entries& Kit();

  LogFn m_log;
};

}  // namespace nx::cardnet
