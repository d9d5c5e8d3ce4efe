// What the UDC driver brings to the kit's Modbus TCP channel object: its settings, generation
// and value decoding, and where the UDC departs from the common ways: the device's
// inter-request delay, a refused connection failing at once, coil reads of a fixed count from
// coil 0, the programmer's Run and Hold registers completed without a request, replies with a
// larger byte count taken, no automatic regeneration, and its own messages.
#pragma once

#include "drivers/kit/modbus_tcp/modbus_tcp_dialect.h"

namespace nx::udc {

// Whether the record's block key names the zone of the programmer's Run and Hold registers.
bool IsSpecialRegisterKey(DWORD blockKey);
// The key's zone as the block key numbers it (hw_udc_eth/address.h).
inline constexpr DWORD kBlockZoneBits = 0xFF;
inline constexpr unsigned kBlockZoneShift = 16;

class UdcDialect final : public modbus::ModbusTcpDialect {
 public:
  std::uint16_t PeerPort(CDevice* device) const override;
  bool TakeGenerationRequest(CDevice*) const override { return false; }
  bool GenerateTags(CTagDatabaseContainer& container) const override;
  bool DecodeValue(CScanTag& record, std::span<const std::uint8_t> data, unsigned coilBit) const override;
  bool FailsRefusedConnects() const override { return true; }
  std::u16string Text(UINT id) const override;
  modbus::TcpMessages Messages() const override;

  CScanTag* NextRequest(CChannelContext* context) const override;
  std::optional<modbus::TcpTarget> TargetOf(CScanTag& record) const override;
  std::optional<modbus::Request> BuildRead(CScanTag& record) const override;
  modbus::ReadRefusal RefusalOf(const CScanTag& record, const modbus::Verdict& verdict,
                                std::span<const std::uint8_t> pdu) const override;
  modbus::WriteRefusal WriteRefusalOf(const CScanTag& record, const modbus::Verdict& verdict) const override;
};

}  // namespace nx::udc
