// The settings of the Modbus Ethernet driver's channels and devices as plain values, with
// their defaults per model and the clamps applied where settings come in.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "drivers/kit/settings/settings_schema.h"
#include "drivers/modbus/drv_modbus_tcp/models.h"
#include "drivers/protocols/modbus/words.h"
#include "platform/bytes/byte_reader.h"

namespace nx::modbus_tcp {

inline constexpr std::int32_t kMaxSocketsPerDevice = 10;

struct ChannelSettings {
  bool useMultipleSockets = true;    // off: one socket serves every device of the channel
  std::uint32_t legacyTimeoutS = 0;  // copied once into devices saved before they had their own
  std::int32_t maxSocketsPerDevice = 1;

  // At most kMaxSocketsPerDevice; 1 while one socket serves every device. A count below 1 is
  // left alone: the channel then has no request workers.
  void Normalise();
};

enum class ClientPrivileges : std::uint32_t {
  ReadOnly = 0,
  DeviceWrites = 1,
  MemoryMapWrites = 2,
};

// The names of the privileges, as the XML and the pages spell them.
inline constexpr std::array<kit::Spelling, 3> kPrivilegeSpellings{{
    {static_cast<std::int64_t>(ClientPrivileges::ReadOnly), {u"Read Only"}},
    {static_cast<std::int64_t>(ClientPrivileges::DeviceWrites), {u"Device Writes"}},
    {static_cast<std::int64_t>(ClientPrivileges::MemoryMapWrites), {u"Memory Map Writes"}},
}};

// "Read Only", "Device Writes" or "Memory Map Writes" in any case; anything else is ReadOnly.
ClientPrivileges PrivilegesFromText(std::u16string_view text);
std::u16string_view PrivilegesText(ClientPrivileges privileges);

inline constexpr std::uint32_t kMinCoilBlock = 8;
inline constexpr std::uint32_t kMaxCoilBlock = 2000;
inline constexpr std::uint32_t kMinRegisterBlock = 1;
inline constexpr std::uint32_t kMaxRegisterBlock = 120;
inline constexpr std::uint32_t kDefaultBlock = 32;
inline constexpr std::uint32_t kDefaultPort = 502;

// What every request to a device needs of its settings.
struct DeviceLink {
  std::uint32_t port = kDefaultPort;
  bool tcp = true;  // off: UDP
};

struct DeviceSettings {
  static constexpr std::uint32_t kDisplayDescriptions = 1;  // flags bit 0

  std::uint32_t port = kDefaultPort;
  bool tcp = true;  // off: UDP
  bool zeroBased = true;
  bool zeroBasedBits = true;
  bool maskWrites = true;
  bool function06 = true;
  bool function05 = true;
  ClientPrivileges privileges = ClientPrivileges::ReadOnly;
  bool firstWordLow = true;
  bool modbusByteOrder = true;
  bool firstDwordLow = true;
  bool modiconBits = false;
  std::uint32_t outputCoilBlock = kDefaultBlock;
  std::uint32_t inputCoilBlock = kDefaultBlock;
  std::uint32_t internalBlock = kDefaultBlock;
  std::uint32_t holdingBlock = kDefaultBlock;
  bool blockStrings = false;
  std::u16string importFile = u"*.txt";
  std::uint32_t flags = kDisplayDescriptions;  // imported tags keep their descriptions
  bool badUntilWrite = false;
  std::uint32_t communicationsTimeoutS = 0;  // a local slave's; 0: none
  bool deactivateOnIllegalAddress = true;
  // Set for a device saved before it had its own time-out: the first read takes the channel's
  // legacy time-out (kept in memory only).
  bool inheritLegacyTimeout = false;

  // The settings a model forces: the register map models address from 0 and speak TCP; Roxar
  // RFM and Fluenta FGM put the high word first; only the Modbus model reads strings in blocks
  // and only Mailbox has privileges.
  void ApplyModelRules(Model model);
  // The port and protocol with the model's rule applied: only the Modbus model speaks UDP.
  DeviceLink LinkFor(Model model) const { return {.port = port, .tcp = tcp || model != Model::Modbus}; }
  // Block sizes into their ranges; coil blocks rounded down to a multiple of 8.
  void ClampBlockSizes();
  // The legacy settings block of old device records: output, input, holding and internal block
  // sizes (32 bits each), zero-based addressing and first word low (8 bits each) and a
  // privileges word. Bit mask writes go off. Nothing changes when the block is short.
  void ApplySettingsRecord(bytes::ByteReader record);

  bool operator==(const DeviceSettings&) const = default;

  modbus::WordOrder Order() const { return modbus::WordOrderOf(modbusByteOrder, firstWordLow, firstDwordLow); }
};

// Whether a local slave time-out of `timeoutS` seconds (0: none) has passed from the tick
// `since` to the tick `now`, across the tick's wrap.
bool SlaveTimeoutElapsed(std::uint32_t timeoutS, std::uint32_t since, std::uint32_t now);

}  // namespace nx::modbus_tcp
