// Modbus serial slaves on tests/sim: an RTU and an ASCII device of one unit on a serial line,
// each serving its tables through the protocol library's serving side. The line's other
// stations stay silent; broadcasts are carried out and never answered.
//
//   RtuSlave slave(1);                         // unit 1; tables of kSize entries, all zero
//   slave.SetHolding(0, 100);
//   sim::Simulator simulator(slave);
//   simulator.SetPlan(sim::FaultPlan().On(2, {.kind = sim::FaultKind::BadCheck}));
//   host.Ports().SetTimedResponder(sim::OnFakePort(simulator));
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "drivers/test_host/driver_host.h"
#include "tests/sim/codec.h"
#include "tests/sim/fault_cases.h"
#include "tests/sim/master.h"
#include "tests/sim/modbus/modbus_tables.h"

namespace nx::modbus::test {

// The serial codecs' own faults (FaultKind::OwnFault's `custom`).
enum SerialOwnFault : int {
  kSerialException = 1,  // an exception reply with the fault's `value` as code, the request not carried out
  kLowerCaseCheck = 2,   // ASCII: the LRC forced to hold a letter, written in lower case
};

inline constexpr std::uint8_t kOtherStationData = 0xEE;

class SerialSlave : public sim::Codec, public ModbusTables {
 public:
  // Answers PDUs of functions the serving side does not know (a vendor's); nothing: the
  // serving side's exception 1.
  using VendorHandler = std::function<std::optional<std::vector<std::uint8_t>>(std::span<const std::uint8_t> pdu)>;

  // `size`: the entries of each table that exist; requests beyond get exception 2.
  explicit SerialSlave(std::uint8_t unit, std::size_t size = kSize) : m_unit(unit), m_size(size) {}

  // Every frame it cannot read is taken as meant for it (and not answered).
  bool Addressed(std::span<const std::uint8_t> request) const override;
  sim::Frames Answer(std::span<const std::uint8_t> request) override;
  // Another station's answer carries the next unit and other data (a read's data bytes all
  // kOtherStationData, another answer's last byte changed), so that a test sees when it is
  // taken for this device's.
  bool ToOtherStation(sim::Bytes& frame) const override;
  std::optional<sim::Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

  void SetVendorHandler(VendorHandler handler);
  std::uint8_t Unit() const { return m_unit; }

  bool Contains(Table table, std::uint32_t start, std::uint32_t count) const override;

 protected:
  // The unit and PDU of a whole frame with a good check code.
  virtual std::optional<std::pair<std::uint8_t, sim::Bytes>> Read(std::span<const std::uint8_t> frame) const = 0;
  // The frame of `pdu` from `unit` as the line carries it.
  virtual sim::Bytes Wrap(std::uint8_t unit, std::span<const std::uint8_t> pdu) const = 0;

 private:
  const std::uint8_t m_unit;
  const std::size_t m_size;
  std::mutex m_vendorMutex;
  VendorHandler m_vendor;
};

// RTU: unit, PDU, CRC-16; a request's end found from its function code.
class RtuSlave : public SerialSlave {
 public:
  using SerialSlave::SerialSlave;
  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  void FixCheck(sim::Bytes& frame) const override;

 protected:
  std::optional<std::pair<std::uint8_t, sim::Bytes>> Read(std::span<const std::uint8_t> frame) const override;
  sim::Bytes Wrap(std::uint8_t unit, std::span<const std::uint8_t> pdu) const override;
};

// ASCII: ':', unit, PDU and LRC in hexadecimal, CR LF; a request ends at its LF.
class AsciiSlave : public SerialSlave {
 public:
  using SerialSlave::SerialSlave;
  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  void FixCheck(sim::Bytes& frame) const override;
  // The LRC's low digit changed, so that the text stays readable and only the check fails.
  bool BreakCheck(sim::Bytes& frame) const override;
  bool ApplyOwnFault(int kind, int argument, std::span<const std::uint8_t> request, sim::Bytes& frame) const override;

 protected:
  std::optional<std::pair<std::uint8_t, sim::Bytes>> Read(std::span<const std::uint8_t> frame) const override;
  sim::Bytes Wrap(std::uint8_t unit, std::span<const std::uint8_t> pdu) const override;
};

// A master on an RTU line, for the slave driver's tests: its requests' CRC is fixed after a
// garble, another station is the next unit, and an answer ends where its function code says.
class RtuMasterCodec final : public sim::MasterCodec {
 public:
  std::size_t AnswerLength(std::span<const std::uint8_t> input) const override;
  void FixCheck(sim::Bytes& frame) const override;
  bool ToOtherStation(sim::Bytes& frame) const override;
};

// A slave whose holding register 1 (or `counterRegister`) counts the requests it served, for
// the fault cases (tests/sim/fault_cases.h): an answer to an older request reads lower than one
// already delivered, another station's answer reads 0xEEEE.
template <class Slave>
class CountingSlave final : public Slave {
 public:
  explicit CountingSlave(std::uint8_t unit, std::uint16_t counterRegister = 1)
      : Slave(unit), m_counterRegister(counterRegister) {}
  sim::Frames Answer(std::span<const std::uint8_t> request) override {
    ModbusTables::SetHolding(m_counterRegister, static_cast<std::uint16_t>(++m_served));
    return Slave::Answer(request);
  }

 private:
  const std::uint16_t m_counterRegister;
  int m_served = 0;
};

// Where a read answer's function code, byte count and first data byte sit in a frame, as the
// faults that garble them name them.
struct SerialGarbles {
  sim::Fault function;  // another function code under a good check code
  sim::Fault count;     // another byte count under a good check code
  sim::Fault data;      // a data byte changed, the check code left as it was
};

// The fault cases of a Modbus serial line: every fault of the plan a serial device can show
// (a serial line has no sequence numbers and no connection), then at random.
std::vector<sim::FaultCase> SerialFaultCases(const SerialGarbles& garbles);

// The two Word tags of the fault cases: the value's holding register and the tags' addresses as
// the driver writes them (the counter's register is the slave's).
struct SerialFaultTags {
  const WCHAR* value = u"400001";
  const WCHAR* counter = u"400002";
  std::uint16_t valueRegister = 0;
};

// Goes through `cases` (sim::RunFaultCases) with a counting slave on the fake port of `host`,
// whose started channel `channel` holds `device`: the device gets a 300 ms time-out and two
// attempts, and tags of its holding registers 0 (the value) and 1 (the counter), or of `tags`;
// the channel paces the simulated tick while the cases run.
void RunSerialFaultCases(driver_test::DriverHost& host, driver_test::FakeChannel& channel,
                         driver_test::FakeDevice& device, SerialSlave& slave, const std::vector<sim::FaultCase>& cases,
                         const SerialFaultTags& tags = {});

// `pdu` wrapped as an RTU frame of `unit` with its CRC.
sim::Bytes RtuFrame(std::uint8_t unit, std::span<const std::uint8_t> pdu);
// `pdu` of `unit` as the ASCII line carries it.
sim::Bytes AsciiFrame(std::uint8_t unit, std::span<const std::uint8_t> pdu);

}  // namespace nx::modbus::test
