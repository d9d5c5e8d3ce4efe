// A Modbus RTU slave for the engine tests: it answers the frames the driver sends on the test
// host's fake port from its own coils and registers, through the protocol library's serving
// side, and misbehaves on cue (silence, wrong unit, bad CRC, exceptions, bytes around the
// answer). Vendor functions are answered by a handler the test gives.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "drivers/protocols/modbus/server.h"
#include "drivers/test_host/fake_port.h"

namespace modbus_rtu_test {

using Bytes = std::vector<std::uint8_t>;

// What the slave does wrong, for the requests still to come.
struct FaultPlan {
  int silentRequests = 0;                 // that many requests get no answer
  int badCrcAnswers = 0;                  // that many answers carry a wrong CRC
  int wrongUnitAnswers = 0;               // that many answers come first from another unit
  int wrongFunctionAnswers = 0;           // that many answers carry another function code
  std::optional<std::uint8_t> exception;  // every answer is this exception
  Bytes before;                           // bytes sent ahead of every answer
  Bytes after;                            // bytes sent behind every answer
  bool echoRequest = false;               // the request comes back ahead of every answer
};

class ModbusSlave final : public nx::modbus::DataMap {
 public:
  static constexpr std::size_t kSize = 20000;

  explicit ModbusSlave(std::uint8_t unit);

  nx::driver_test::Responder Responder();
  std::optional<Bytes> Answer(std::span<const std::uint8_t> frame);

  void SetHolding(std::uint16_t address, std::uint16_t value);
  std::uint16_t Holding(std::uint16_t address);
  void SetInput(std::uint16_t address, std::uint16_t value);
  void SetCoil(std::uint16_t address, bool on);
  bool Coil(std::uint16_t address);

  void SetFaults(const FaultPlan& faults);
  // Answers PDUs of functions the serving side does not know; nothing: exception 1.
  void SetVendorHandler(std::function<std::optional<Bytes>(std::span<const std::uint8_t> pdu)> handler);
  // The request PDUs served so far.
  std::vector<Bytes> Requests();

  bool Contains(nx::modbus::Table table, std::uint32_t start, std::uint32_t count) const override;
  std::uint8_t ReadBits(nx::modbus::Table table, std::uint16_t start, std::span<std::uint8_t> bits) override;
  std::uint8_t ReadRegisters(nx::modbus::Table table, std::uint16_t start, std::span<std::uint16_t> registers) override;
  std::uint8_t WriteCoils(std::uint16_t start, std::span<const std::uint8_t> bits) override;
  std::uint8_t WriteHoldingRegisters(std::uint16_t start, std::span<const std::uint16_t> registers) override;

 private:
  Bytes Frame(std::uint8_t unit, std::span<const std::uint8_t> pdu, bool badCrc) const;

  const std::uint8_t m_unit;
  std::mutex m_mutex;
  std::vector<std::uint8_t> m_coils, m_inputs;
  std::vector<std::uint16_t> m_holding, m_inputRegisters;
  FaultPlan m_faults;
  std::function<std::optional<Bytes>(std::span<const std::uint8_t>)> m_vendor;
  std::vector<Bytes> m_requests;
};

// `pdu` wrapped as an RTU frame with its CRC.
Bytes RtuFrame(std::uint8_t unit, std::span<const std::uint8_t> pdu);

}  // namespace modbus_rtu_test
