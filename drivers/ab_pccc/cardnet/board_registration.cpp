/*
 * Registers interface cards with the DriverX kit and records which PCI instances hold a PKTX card.
 * Each operation first fetches the entry points that Kit binds once, and does nothing when one it
 * needs is null. Registration fills a device record and hands it to the kit under a family or
 * board name; detection opens a board, asks for its channel count and stores the answer in
 * process-wide tables. The free functions read those tables without needing a DriverXBoards
 * object.
 */
#include "drivers/ab_pccc/cardnet/board_registration.h"

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>
#include <string>

#include "drivers/ab_pccc/cardnet/card_kit.h"
#include "drivers/kit/transport/blocking_request.h"

namespace nx::cardnet {
namespace {

// Shared by all DriverXBoards objects of the process. DetectPktxCard never sets an entry back to
// 0, so a card once found stays listed until the process ends.
std::array<std::atomic<int>, kPciInstances> g_pktxPresent{};
std::array<std::atomic<int>, kPciInstances> g_pktxdPresent{};

struct PciFamily {
  const char* name;
  std::uint32_t vendorId;
  std::uint32_t deviceId;
};

constexpr PciFamily kPciFamilies[] = {
    {"PKTX", 0x12A0, 0x8},
    {"SSTPCI", 0x10B5, 0x9050},
    {"PKTXD", 0x12A0, 0xA},
    {"PCMK", 0x12A0, 0xFA16},
};

constexpr int kServiceStartTries = 4;
constexpr DWORD kServicePauseMs = 100;
// A command's start awaits no reply.
constexpr std::uint32_t kNoReplyAwaited = 0;

// Guards each index into the detection tables: instance 8 or -1 reads as 0, the same as nothing
// detected.
bool InRange(int instance) { return instance >= 0 && instance < kPciInstances; }

}  // namespace

int PktxPresent(int instance) { return InRange(instance) ? g_pktxPresent[instance].load() : 0; }
int PktxdPresent(int instance) { return InRange(instance) ? g_pktxdPresent[instance].load() : 0; }

int PktxChannelsOffered(int instance) {
  if (PktxdPresent(instance) == 2) return 2;
  return 1;
}

driverx::DeviceConfig IsaBoardConfig(const CardChannelSettings& s) {
  driverx::DeviceConfig config;
  config.recordSize = driverx::kIsaRecordSize;
  config.interfaceType = driverx::kBusIsa;
  config.dynamicFlag = 1;
  config.memoryFlag = 1;
  config.ignoreConflicts = 1;
  const auto memory = static_cast<std::uint32_t>(s.memoryAddress);
  switch (s.cardType) {
    case kCardKt:
      // The KT window starts 0x3000 above the configured address: memory 0xD0000 claims 0xD3000 to
      // 0xD3FFF. The SST ISA card claims 0x4000 bytes from the address itself, 0xD0000 to 0xD3FFF.
      config.memoryBase = memory + 0x3000;
      config.memoryCount = 0x1000;
      break;
    case kCardSstIsa:
      config.memoryBase = memory;
      config.memoryCount = 0x4000;
      break;
    default:
      config.memoryBase = memory;
      config.memoryCount = 0x1000;
      break;
  }
  config.interruptLevel = static_cast<std::uint32_t>(s.interrupt);
  config.interruptFlag = s.interrupt != kNoInterrupt ? 1 : 0;
  // kNoInterrupt is a marker rather than a level, so the value cast from it above is replaced by 0
  // to go with the cleared flag.
  if (s.interrupt == kNoInterrupt) config.interruptLevel = 0;
  if (s.cardType == kCardSstIsa) {
    config.portFlag = 1;
    config.portBase = static_cast<std::uint32_t>(s.ioPort);
    // An I/O port of 0x340 claims 0x340 to 0x347.
    config.portCount = 8;
  }
  return config;
}

DriverXBoards::DriverXBoards(LogFn log) : m_log(log) {}

const DriverXBoards::Entries& DriverXBoards::Kit() {
  // Bound once for the life of the driver; the library stays loaded with it.
  static const Entries entries = [] {
    Entries e;
    HMODULE module = LoadLibrary(driverx::kLibraryName);
    // The empty result is kept like a full one: after a failed load the library is not tried again
    // in this process, and every caller sees null entries.
    if (module == nullptr) return e;
    e.configure = KitEntry<driverx::ConfigureDeviceFn>(module, "DrvX_ConfigureDevice");
    e.createHandle = KitEntry<driverx::CreateHandleFn>(module, "DrvX_CreateHandle");
    e.closeHandle = KitEntry<driverx::CloseHandleFn>(module, "DrvX_CloseHandle");
    e.openBoard = KitEntry<driverx::OpenBoardFn>(module, "DrvX_OpenBoard");
    e.queryDeviceInfo = KitEntry<driverx::QueryDeviceInfoFn>(module, "DrvX_QueryDeviceInfo");
    e.startCommand = KitEntry<driverx::StartCommandFn>(module, "DrvX_StartCommand");
    e.systemVersion = KitEntry<driverx::SystemVersionFn>(module, "DrvX_SystemVersion");
    return e;
  }();
  return entries;
}

bool DriverXBoards::IsLegacySystem() {
  const Entries& kit = Kit();
  // Without the version entry the system counts as not legacy.
  if (kit.systemVersion == nullptr) return false;
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  kit.systemVersion(&major, &minor);
  return (major == 4 && minor == 0) || (major == 3 && minor == 51);
}

void DriverXBoards::Log(UINT id, const WCHAR* argument) {
  if (m_log != nullptr) m_log(id, argument);
}

// Does not test IsLegacySystem itself; that decision is the caller's.
void DriverXBoards::RegisterPciBoards() {
  const Entries& kit = Kit();
  if (kit.configure != nullptr) {
    for (const PciFamily& family : kPciFamilies) {
      // A fresh record for each family: only the bus and the two ids differ from the defaults.
      driverx::DeviceConfig config;
      config.interfaceType = driverx::kBusPci;
      config.vendorId = family.vendorId;
      config.deviceId = family.deviceId;
      kit.configure(family.name, &config);
    }
  }
  if (kit.startCommand == nullptr) return;
  // The kit's service takes the new entries when it restarts; nothing waits for either
  // command to finish. A start the system refuses is tried again after a pause.
  using AttemptEnd = kit::BlockingRequest::AttemptEnd;
  kit::BlockingRequest restart(nullptr);
  kit.startCommand("net stop driverx");
  // The stop command returns before the service has stopped, so the pause gives it 100 ms before
  // the first start.
  restart.Pause(kServicePauseMs);
  restart.Run(kit::RequestAttempts(kServiceStartTries), kNoReplyAwaited, [&] {
    // Zero from startCommand means the command was not launched, and only that leads to another
    // try; whether the service then comes up is not seen here.
    return kit.startCommand("net start driverx") != 0 ? AttemptEnd::Finished() : AttemptEnd::NoReply(kServicePauseMs);
  });
}

void DriverXBoards::RegisterIsaBoard(const CardChannelSettings& settings, const std::u16string& boardName) {
  const Entries& kit = Kit();
  if (kit.configure == nullptr) return;
  const driverx::DeviceConfig config = IsaBoardConfig(settings);
  // The narrowed name is a temporary that lives until the end of this statement, so the kit gets a
  // valid pointer during the call only.
  kit.configure(NarrowBoardName(boardName).c_str(), &config);
}

void DriverXBoards::DetectPktxCard(int instance, const std::u16string& boardName, bool channelInUse) {
  // A single-channel card already recorded is not opened again while its channel is in use.
  if (InRange(instance) && g_pktxPresent[instance] != 0 && channelInUse) return;
  const Entries& kit = Kit();
  if (kit.createHandle == nullptr || kit.openBoard == nullptr || kit.queryDeviceInfo == nullptr ||
      kit.closeHandle == nullptr) {
    return;
  }
  void* handle = kit.createHandle();
  if (handle == nullptr) return;
  if (kit.openBoard(handle, NarrowBoardName(boardName).c_str()) != 0) {
    alignas(4) std::array<std::uint8_t, driverx::kDeviceInfoSize> block{};
    const std::uint32_t size = driverx::kDeviceInfoSize;
    // The block's first four bytes carry its size and must be filled in before the query.
    std::memcpy(block.data(), &size, sizeof size);
    if (kit.queryDeviceInfo(handle, block.data()) != 0 && InRange(instance)) {
      std::uint32_t channels = 0;
      std::memcpy(&channels, block.data() + driverx::kPktxChannelsOffset, sizeof channels);
      // Any other channel count leaves both tables as they were.
      if (channels == 2) g_pktxdPresent[instance] = 2;
      if (channels == 1) g_pktxPresent[instance] = 1;
    }
  }
  // The handle exists from createHandle on, so it is closed even when the board did not open or
  // the query failed.
  kit.closeHandle(handle);
}

}  // namespace nx::cardnet
