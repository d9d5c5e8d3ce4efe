/*
 * Serves one request PDU from a unit's map. The function code decides which area is touched and
 * whether it is written, and that area's guard is held while the shared Modbus decoder checks the
 * request, moves the data and builds the reply. The decoder reaches the map only through a small
 * view, which sends writes to the areas named in the write targets. Diagnostics touch no area and
 * run without a guard; other functions without an area get an illegal function exception.
 */
#include "drivers/modbus/drv_modbus_tcp/slave/unit_map_serve.h"

#include <optional>

namespace nx::modbus_slave {
namespace {

// A read of 126 registers or a write of 125 is thus answered with exception 2, illegal data
// address, and not with 3.
constexpr modbus::ServerLimits kMapLimits{
    .maxReadBits = 2000,
    .maxReadRegisters = 125,
    .maxWriteBits = 2000,
    .maxWriteRegisters = 124,
    .countException = modbus::exception::kIllegalDataAddress,
    .acceptEmptyReads = true,
    .coilValueByBytes = true,
};

// One unit's map as the request decoder sees it. The caller holds the guard of the area.
class UnitMapView final : public modbus::DataMap {
 public:
  // Keeps references only, so the map and the targets must outlive the view. It is built on the
  // stack for one request.
  UnitMapView(UnitMap& map, const WriteTargets& targets) : m_map(map), m_targets(targets) {}

  // The sum is formed in 32 bits and cannot wrap for 16-bit requests: 0xFFFF + 2 stays 0x10001. A
  // range that ends exactly at kAreaSize is still inside.
  bool Contains(Table, std::uint32_t start, std::uint32_t count) const override { return start + count <= kAreaSize; }

  std::uint8_t ReadBits(Table table, std::uint16_t start, std::span<std::uint8_t> bits) override {
    // One byte per bit; packing them into the reply is left to the decoder. Returning 0 means no
    // exception.
    for (std::size_t i = 0; i < bits.size(); ++i) bits[i] = m_map.Bit(table, static_cast<std::uint32_t>(start + i));
    return 0;
  }

  std::uint8_t ReadRegisters(Table table, std::uint16_t start, std::span<std::uint16_t> registers) override {
    for (std::size_t i = 0; i < registers.size(); ++i) {
      registers[i] = m_map.Register(table, static_cast<std::uint32_t>(start + i));
    }
    return 0;
  }

  std::uint8_t WriteCoils(std::uint16_t start, std::span<const std::uint8_t> bits) override {
    for (std::size_t i = 0; i < bits.size(); ++i) {
      m_map.SetBit(m_targets.bits, static_cast<std::uint32_t>(start + i), bits[i] != 0);
    }
    // Marks the range after its values are stored. Both happen under the caller's write lock, so a
    // reader that holds the guard never sees one without the other.
    m_map.MarkWritten(m_targets.bits, start, static_cast<std::uint32_t>(bits.size()));
    return 0;
  }

  std::uint8_t WriteHoldingRegisters(std::uint16_t start, std::span<const std::uint16_t> registers) override {
    for (std::size_t i = 0; i < registers.size(); ++i) {
      m_map.SetRegister(m_targets.registers, static_cast<std::uint32_t>(start + i), registers[i]);
    }
    m_map.MarkWritten(m_targets.registers, start, static_cast<std::uint32_t>(registers.size()));
    return 0;
  }

 private:
  UnitMap& m_map;
  const WriteTargets& m_targets;
};

struct AreaAccess {
  Table table;
  bool write;
};

// The area a function touches; nothing for diagnostics (no area) and for the functions the
// map does not serve.
std::optional<AreaAccess> AccessOf(std::uint8_t function, const WriteTargets& targets) {
  switch (function) {
    case modbus::fc::kReadCoils:
      return AreaAccess{Table::Coils, false};
    case modbus::fc::kReadDiscreteInputs:
      return AreaAccess{Table::DiscreteInputs, false};
    case modbus::fc::kReadHoldingRegisters:
      return AreaAccess{Table::HoldingRegisters, false};
    case modbus::fc::kReadInputRegisters:
      return AreaAccess{Table::InputRegisters, false};
    case modbus::fc::kWriteSingleCoil:
    case modbus::fc::kWriteMultipleCoils:
      return AreaAccess{targets.bits, true};
    case modbus::fc::kWriteSingleRegister:
    case modbus::fc::kWriteMultipleRegisters:
      return AreaAccess{targets.registers, true};
    case modbus::fc::kMaskWriteRegister:
      // Reads and writes the holding register: nothing else to redirect to.
      if (targets.registers != Table::HoldingRegisters) return std::nullopt;
      // Counts as a write although it also reads: the exclusive lock keeps another writer from
      // changing the register between the two steps.
      return AreaAccess{Table::HoldingRegisters, true};
    default:
      return std::nullopt;
  }
}

}  // namespace

std::size_t ServeFromUnitMap(UnitMaps& maps, UnitMap& map, std::span<const std::uint8_t> request,
                             modbus::ReplyPdu& reply, const WriteTargets& targets) {
  // An empty request has no function code to look at, and a length of 0 means no reply.
  if (request.empty()) return 0;
  UnitMapView view(map, targets);
  const std::optional<AreaAccess> access = AccessOf(request[0], targets);
  if (!access) {
    if (request[0] == modbus::fc::kDiagnostics) return modbus::Serve(request, view, reply, kMapLimits);
    return modbus::WriteExceptionReply(request[0], modbus::exception::kIllegalFunction, reply);
  }
  // For a write this is the guard of the target area, which need not be the one the function code
  // names. The guard is chosen by area alone, so units that use the same area share it.
  sync::SWMRG& guard = maps.Guard(access->table);
  if (access->write) {
    // Held until Serve returns, so a write of several values appears to readers as a whole.
    sync::WriteLock lock(guard);
    return modbus::Serve(request, view, reply, kMapLimits);
  }
  sync::ReadLock lock(guard);
  return modbus::Serve(request, view, reply, kMapLimits);
}

}  // namespace nx::modbus_slave
