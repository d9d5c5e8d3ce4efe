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
#include <optional>
#include <span>
#include <vector>

#include "drivers/protocols/modbus/server.h"
#include "tests/sim/codec.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/master.h"
#include "tests/sim/modbus/modbus_tables.h"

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

// A Modbus TCP master, for the slave server's tests: its requests take the MBAP hooks above
// (a "bad check" is a length field one too long, another station the next unit), and an
// answer ends where its length field says.
class MbapMasterCodec final : public sim::MasterCodec {
 public:
  std::size_t AnswerLength(std::span<const std::uint8_t> input) const override { return MbapFrameLength(input); }
  bool BreakCheck(sim::Bytes& frame) const override { return m_frames.BreakCheck(frame); }
  bool ToOtherStation(sim::Bytes& frame) const override { return m_frames.ToOtherStation(frame); }

 private:
  class Frames final : public MbapCodec {
   public:
    sim::Frames Answer(std::span<const std::uint8_t>) override { return {}; }
  };
  Frames m_frames;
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

// A slave of unit 1 for the fault cases (tests/sim/fault_cases.h): holding register `base`
// holds the value, `base` + 1 counts the requests served, so that an answer to an older
// request reads lower than one already delivered; answers with another transaction carry
// 0xEEEE there. (An answer from another unit carries the device's own data: Modbus TCP
// clients match answers by transaction alone, as gateways need, so another unit's answer to
// this transaction is this request's answer.)
class CountingMbapSlave final : public MbapSlave {
 public:
  // Of another unit (kAnyUnit: every unit) for a device that addresses its own.
  explicit CountingMbapSlave(std::uint16_t base = 0, int unit = 1) : MbapSlave(unit), m_base(base) {}
  sim::Frames Answer(std::span<const std::uint8_t> request) override;
  bool ShiftSequence(sim::Bytes& frame, int delta) const override;
  void SetValue(std::uint16_t value) { SetHolding(m_base, value); }

 private:
  const std::uint16_t m_base;
  int m_served = 0;
};

// The fault cases of a Modbus TCP device, every fault of the plan (connect faults too), then
// at random, for a device read with a 300 ms time-out.
std::vector<sim::FaultCase> MbapFaultCases();

}  // namespace nx::modbus::test
