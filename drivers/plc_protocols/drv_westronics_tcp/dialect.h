// What the Westronics Ethernet driver brings to the kit's Modbus TCP channel object: its
// settings, tag generation and value decoding, and where the Westronics devices depart from the common ways:
// the device and unit both in the device ID, reads and writes of the 32-bit ranges, whose
// registers carry four bytes each, and a bad address that deactivates the block without
// setting the device in error.
#pragma once

#include "drivers/kit/modbus_tcp/modbus_tcp_dialect.h"

namespace nx::westronics_tcp {

class WestronicsTcpDialect final : public modbus::ModbusTcpDialect {
 public:
  std::uint16_t PeerPort(CDevice* device) const override;
  bool TakeGenerationRequest(CDevice* device) const override;
  bool GenerateTags(CTagDatabaseContainer& container) const override;
  bool GeneratesOnTick() const override { return true; }
  bool DecodeValue(CScanTag& record, std::span<const std::uint8_t> data, unsigned coilBit) const override;
  std::u16string Text(UINT id) const override;

  std::optional<modbus::TcpTarget> TargetOf(CScanTag& record) const override;
  std::optional<modbus::Request> BuildRead(CScanTag& record) const override;
  std::optional<modbus::Request> BuildWrite(CScanTag& record, std::uint16_t currentRegister) const override;
  modbus::ReadRefusal RefusalOf(const CScanTag& record, const modbus::Verdict& verdict,
                                std::span<const std::uint8_t> pdu) const override;
};

}  // namespace nx::westronics_tcp
