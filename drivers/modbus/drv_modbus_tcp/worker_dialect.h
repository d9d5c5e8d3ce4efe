// The dialect of the driver's request workers on the kit's Modbus TCP channel object: the
// requests it serves itself (the "PORT" tag, local slave and mailbox devices, write-only reads)
// and the output coil requests it hands to workers 0 and 1, where a device's requests go (its
// ID's host, resolved, and unit; the port and protocol of the model its tag was added with; a
// socket per device or one for all), the reads and writes of the driver's address forms and
// models, and the driver's messages and outcomes of refused requests.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drivers/kit/modbus_tcp/modbus_tcp_dialect.h"
#include "drivers/modbus/drv_modbus_tcp/device_target.h"
#include "drivers/vallib_3/requests/request_ring.h"
#include "platform/win/types.h"

class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::modbus_tcp {

// Driver-wide options read when the driver starts.
struct DriverOptions {
  bool enableErrorRetry = false;  // exceptions 2 and 3 never deactivate tags
};

// Requests passed between workers (output coil requests of workers 2 and up go to 0 and 1).
using RequestRing = CRequestRing<CScanTag*>;

// The dialect of one worker. Its state (the targets it knows) is touched only under its
// channel object's lock.
class WorkerDialect final : public modbus::ModbusTcpDialect {
 public:
  // With `multipleSockets`, each device has a socket of its own; otherwise one serves all.
  WorkerDialect(int index, bool multipleSockets, RequestRing& ring, const DriverOptions& options)
      : m_index(index), m_multipleSockets(multipleSockets), m_ring(ring), m_options(options) {}

  bool TakeGenerationRequest(CDevice*) const override { return false; }
  bool GenerateTags(CTagDatabaseContainer& container) const override;
  bool DecodeValue(CScanTag& record, std::span<const std::uint8_t> data, unsigned coilBit) const override;
  std::u16string Text(UINT id) const override;
  modbus::TcpMessages Messages() const override;
  CScanTag* NextRequest(CChannelContext* context) const override;
  std::optional<modbus::TcpTarget> TargetOf(CScanTag& record) const override;
  std::optional<modbus::Request> BuildRead(CScanTag& record) const override;
  std::optional<modbus::Request> BuildWrite(CScanTag& record, std::uint16_t currentRegister) const override;
  modbus::ReadRefusal RefusalOf(const CScanTag& record, const modbus::Verdict& verdict,
                                std::span<const std::uint8_t> pdu) const override;
  modbus::WriteRefusal WriteRefusalOf(const CScanTag& record, const modbus::Verdict& verdict) const override;
  void Written(CScanTag& record) const override;

 private:
  // The target of a numeric device ID, kept with the ID text it was parsed from: an ID changes
  // only by hand, so it is parsed again only when its text differs. The text is kept in place,
  // so that checking it costs no look-up elsewhere in memory.
  struct KnownTarget {
    static constexpr std::size_t kIdCapacity = 24;  // "<255.255.255.255>.255" has 21 characters
    std::array<char16_t, kIdCapacity> id{};
    std::size_t idLength = 0;  // 0: none kept
    DeviceTarget target;

    // Whether the kept ID is the text (which ends with a null).
    bool Holds(const WCHAR* text) const;
  };
  // The target kept for the device, by its driver number; null for numbers out of range.
  KnownTarget* KnownTargetOf(CDevice* device) const;
  // The device's target; 1512 once while it does not resolve.
  std::optional<DeviceTarget> ResolveTarget(CScanTag& record) const;

  const int m_index;
  const bool m_multipleSockets;
  RequestRing& m_ring;
  const DriverOptions m_options;
  mutable bool m_resolveReported = false;             // 1512 was logged; cleared when the device resolves again
  mutable std::vector<KnownTarget> m_numericTargets;  // by driver number
};

}  // namespace nx::modbus_tcp
