// Modbus TCP devices on tests/sim: the MBAP facts a fault plan needs (where a request ends,
// the transaction number, the unit, an exception reply), a device answering by a test's
// script, and a slave that serves its own tables through the protocol library's serving side.
//
//   MbapSlave slave(1);                        // unit 1; tables of kSize entries, all zero
//   slave.SetHolding(0, 100);
//   sim::Simulator simulator(slave);
//   simulator.SetPlan(sim::FaultPlan().On(2, {.kind = sim::FaultKind::Late, .ms = 800}));
//   sim::TcpServer server(simulator, address, 502);
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "drivers/protocols/modbus/server.h"
#include "drivers/test_host/recorder.h"
#include "tests/sim/codec.h"

namespace nx::modbus::test {

using Bytes = std::vector<std::uint8_t>;

// The codec's own faults (FaultKind::OwnFault's `custom`).
enum MbapOwnFault : int {
  kExceptionReply = 1,  // an exception reply with the fault's `value` as code, the request not carried out
};

// The length of the MBAP frame at the head of `input` once it is all there; 0 before.
std::size_t MbapFrameLength(std::span<const std::uint8_t> input);

class MbapCodec : public sim::Codec {
 public:
  std::size_t RequestLength(std::span<const std::uint8_t> input) const override { return MbapFrameLength(input); }
  // MBAP carries no check code: the length field is what a receiver checks a frame against,
  // so a "bad check" is a length one more than the frame's.
  bool BreakCheck(sim::Bytes& frame) const override;
  bool ShiftSequence(sim::Bytes& frame, int delta) const override;
  bool ToOtherStation(sim::Bytes& frame) const override;
  std::optional<sim::Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;
};

// The answers to one request frame (MBAP header and PDU): each one sent on its own (one
// datagram each over UDP); none leaves the device silent.
using Replies = std::vector<Bytes>;
using Script = std::function<Replies(const Bytes& request)>;

class MbapScriptCodec final : public MbapCodec {
 public:
  explicit MbapScriptCodec(Script script) : m_script(std::move(script)) {}
  sim::Frames Answer(std::span<const std::uint8_t> request) override;

 private:
  Script m_script;
};

// The tables a simulated Modbus device serves: coils, inputs, holding and input registers of
// kSize each, all zero at first. Safe to change from the test's thread while it serves.
class ModbusTables : public DataMap {
 public:
  static constexpr std::size_t kSize = 20000;

  ModbusTables();

  void SetHolding(std::uint16_t address, std::uint16_t value);
  std::uint16_t Holding(std::uint16_t address);
  void SetInput(std::uint16_t address, std::uint16_t value);
  void SetCoil(std::uint16_t address, bool on);
  bool Coil(std::uint16_t address);

  bool Contains(Table table, std::uint32_t start, std::uint32_t count) const override;
  std::uint8_t ReadBits(Table table, std::uint16_t start, std::span<std::uint8_t> bits) override;
  std::uint8_t ReadRegisters(Table table, std::uint16_t start, std::span<std::uint16_t> registers) override;
  std::uint8_t WriteCoils(std::uint16_t start, std::span<const std::uint8_t> bits) override;
  std::uint8_t WriteHoldingRegisters(std::uint16_t start, std::span<const std::uint16_t> registers) override;

 private:
  std::mutex m_mutex;
  std::vector<std::uint8_t> m_coils, m_inputs;
  std::vector<std::uint16_t> m_holding, m_inputRegisters;
};

// A Modbus TCP device serving its tables through the protocol library's serving side, for its
// unit (any unit when none is given).
class MbapSlave : public MbapCodec, public ModbusTables {
 public:
  static constexpr int kAnyUnit = -1;

  explicit MbapSlave(int unit = kAnyUnit) : m_unit(unit) {}

  sim::Frames Answer(std::span<const std::uint8_t> request) override;

 private:
  const int m_unit;
};

// The answer to a request frame with the request's header (its transaction) and this PDU.
Bytes AnswerWith(const Bytes& request, const Bytes& pdu, int transactionDelta = 0);

}  // namespace nx::modbus::test
