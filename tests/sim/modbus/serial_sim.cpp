/*
 * Simulates Modbus slaves on a serial line in RTU and ASCII framing, and runs a driver against
 * them through a list of faults. SerialSlave does the work common to both: Read checks and unpacks
 * a frame, a vendor handler or the tables give the reply, and Wrap frames it again. RtuSlave and
 * AsciiSlave supply the framing, the request length and the check code repairs.
 * RunSerialFaultCases ties a slave to the fake port for the length of the run.
 */
#include "tests/sim/modbus/serial_sim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "drivers/protocols/modbus/ascii_framing.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/protocols/modbus/rtu_framing.h"
#include "drivers/protocols/modbus/rtu_request_assembler.h"
#include "drivers/protocols/modbus/server.h"
#include "tests/sim/fake_port.h"

namespace nx::modbus::test {
namespace {

// The CRC covers all but the last two bytes and goes low byte first: 0x1234 is sent as 0x34, 0x12.
void FixRtuCrc(sim::Bytes& frame) {
  if (frame.size() < 3) return;
  const std::uint16_t crc = Crc16({frame.data(), frame.size() - 2});
  frame[frame.size() - 2] = static_cast<std::uint8_t>(crc);
  frame[frame.size() - 1] = static_cast<std::uint8_t>(crc >> 8);
}

// Sizes requests for every unit, single-register writes 16-bit.
class AnyUnit final : public SlaveUnits {
 public:
  // Sizing a request comes apart from deciding whose it is: one for another unit has a length too,
  // and Addressed judges the unit.
  bool Serves(std::uint8_t) const override { return true; }
  ValueWidth SingleWriteWidth(std::uint8_t, std::uint16_t) const override { return ValueWidth::Narrow; }
};

// A result has passed the framing's check and has a PDU of at least one byte, so callers may use
// its function code directly. The PDU is a copy and outlives the frame it came from.
std::optional<std::pair<std::uint8_t, sim::Bytes>> ReadAdu(const Framing& framing, std::span<const std::uint8_t> adu) {
  AduHeader header;
  std::span<const std::uint8_t> pdu;
  if (framing.check(adu, header, pdu) != Cause::Ok || pdu.empty()) return std::nullopt;
  return std::pair{header.unit, sim::Bytes(pdu.begin(), pdu.end())};
}

// The binary form (unit, PDU, LRC) of an ASCII frame, its LRC unchecked.
std::optional<sim::Bytes> AsciiBinary(std::span<const std::uint8_t> text) {
  sim::Bytes binary(kAsciiMaxBinaryLength);
  std::size_t length = 0;
  // Two bytes are the least that can hold a unit and an LRC.
  if (FromAsciiText(text, binary, length) != Cause::Ok || length < 2) return std::nullopt;
  binary.resize(length);
  return binary;
}

}  // namespace

sim::Bytes RtuFrame(std::uint8_t unit, std::span<const std::uint8_t> pdu) {
  // Unit and CRC add three bytes: a 5-byte PDU makes an 8-byte frame.
  sim::Bytes frame(pdu.size() + 3);
  frame.resize(kRtuFraming.wrap({.unit = unit}, pdu, frame));
  return frame;
}

sim::Bytes AsciiFrame(std::uint8_t unit, std::span<const std::uint8_t> pdu) {
  std::array<std::uint8_t, kAsciiMaxBinaryLength> adu{};
  const std::size_t aduLength = kAsciiFraming.wrap({.unit = unit}, pdu, adu);
  sim::Bytes text(kAsciiMaxTextLength);
  text.resize(ToAsciiText({adu.data(), aduLength}, text));
  return text;
}

// An unreadable request counts as addressed; Answer then drops it without a reply.
bool SerialSlave::Addressed(std::span<const std::uint8_t> request) const {
  const auto read = Read(request);
  return !read || read->first == m_unit || read->first == kBroadcastUnit;
}

sim::Frames SerialSlave::Answer(std::span<const std::uint8_t> request) {
  const auto read = Read(request);
  if (!read) return {};
  const auto& [unit, pdu] = *read;
  VendorHandler vendor;
  {
    // The handler is copied under the lock and called outside it, so a slow handler does not block
    // SetVendorHandler and may even call it.
    std::lock_guard lock(m_vendorMutex);
    vendor = m_vendor;
  }
  sim::Bytes reply;
  // Nothing from the handler means that the tables answer; an empty reply from it means silence.
  if (auto answered = vendor ? vendor(pdu) : std::nullopt) {
    reply = std::move(*answered);
  } else {
    ReplyPdu served{};
    reply.assign(served.begin(), served.begin() + static_cast<std::ptrdiff_t>(Serve(pdu, *this, served)));
  }
  // This comes after serving, so a broadcast write still changes the tables.
  if (unit == kBroadcastUnit || reply.empty()) return {};  // broadcasts are never answered
  return {Wrap(m_unit, reply)};
}

std::optional<sim::Frames> SerialSlave::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  const auto read = Read(request);
  if (kind != kSerialException || !read) return std::nullopt;
  ReplyPdu reply{};
  const std::size_t length = WriteExceptionReply(read->second[0], static_cast<std::uint8_t>(argument), reply);
  return sim::Frames{Wrap(m_unit, {reply.data(), length})};
}

// A serial frame has no transaction number, so the data is changed as well as the unit, to show
// when a master took the answer for its own. Read replies keep their byte count and have their
// data overwritten; others have the last byte flipped, so exception code 4 becomes 0x5E. Wrap
// gives the result a valid check code.
bool SerialSlave::ToOtherStation(sim::Bytes& frame) const {
  auto read = Read(frame);
  if (!read) return false;
  sim::Bytes& pdu = read->second;
  if (pdu[0] >= 1 && pdu[0] <= 4 && pdu.size() > 2) {
    std::fill(pdu.begin() + 2, pdu.end(), kOtherStationData);
  } else if (pdu.size() > 1) {
    pdu.back() ^= 0x5A;
  }
  frame = Wrap(static_cast<std::uint8_t>(read->first + 1), pdu);
  return true;
}

void SerialSlave::SetVendorHandler(VendorHandler handler) {
  std::lock_guard lock(m_vendorMutex);
  m_vendor = std::move(handler);
}

bool SerialSlave::Contains(Table table, std::uint32_t start, std::uint32_t count) const {
  // Both limits hold: m_size can make the slave smaller, but not larger than its tables.
  return start + count <= m_size && ModbusTables::Contains(table, start, count);
}

// Feeds a new assembler from the first byte on each call, so nothing is carried over between
// calls. Any result but Pending ends the request at that byte.
std::size_t RtuSlave::RequestLength(std::span<const std::uint8_t> input) const {
  const AnyUnit units;
  RtuRequestAssembler assembler(units);
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (assembler.Feed(input[i]) != RtuRequestAssembler::Result::Pending) return i + 1;
  }
  return 0;
}

void RtuSlave::FixCheck(sim::Bytes& frame) const { FixRtuCrc(frame); }

std::size_t RtuMasterCodec::AnswerLength(std::span<const std::uint8_t> input) const {
  if (input.size() < 3) return 0;
  const std::uint8_t function = input[1];
  std::size_t length = input.size();
  // An exception reply is 5 bytes: unit, function, code and CRC. A read reply is 5 plus its byte
  // count, 7 for one register, and a write reply is 8. For other functions, whatever has arrived
  // counts as the whole answer.
  if ((function & 0x80) != 0) {
    length = 5;
  } else if (function >= 1 && function <= 4) {
    length = 5 + std::size_t{input[2]};
  } else if (function == 5 || function == 6 || function == 15 || function == 16) {
    length = 8;
  }
  return input.size() >= length ? length : 0;
}

void RtuMasterCodec::FixCheck(sim::Bytes& frame) const { FixRtuCrc(frame); }

bool RtuMasterCodec::ToOtherStation(sim::Bytes& frame) const {
  if (frame.size() < 3) return false;
  frame[0] = static_cast<std::uint8_t>(frame[0] + 1);
  // The CRC is renewed so that the frame is wrong only in its unit.
  FixRtuCrc(frame);
  return true;
}

std::optional<std::pair<std::uint8_t, sim::Bytes>> RtuSlave::Read(std::span<const std::uint8_t> frame) const {
  return ReadAdu(kRtuFraming, frame);
}

sim::Bytes RtuSlave::Wrap(std::uint8_t unit, std::span<const std::uint8_t> pdu) const { return RtuFrame(unit, pdu); }

std::size_t AsciiSlave::RequestLength(std::span<const std::uint8_t> input) const {
  const auto end = std::find(input.begin(), input.end(), '\n');
  return end == input.end() ? 0 : static_cast<std::size_t>(end - input.begin()) + 1;
}

void AsciiSlave::FixCheck(sim::Bytes& frame) const {
  auto binary = AsciiBinary(frame);
  if (!binary) return;
  binary->back() = Lrc({binary->data(), binary->size() - 1});
  // The text is written back in place, so the frame first grows to the largest size and is then
  // cut to what was written.
  frame.resize(kAsciiMaxTextLength);
  frame.resize(ToAsciiText(*binary, frame));
}

bool AsciiSlave::BreakCheck(sim::Bytes& frame) const {
  if (frame.size() < 5) return false;
  // The frame ends in two LRC digits, CR and LF, so this is the low digit. The new one always
  // differs and is still a hex digit: F7 becomes F0, and F0 becomes F1.
  std::uint8_t& low = frame[frame.size() - 3];
  low = low == '0' ? '1' : '0';
  return true;
}

bool AsciiSlave::ApplyOwnFault(int kind, int, std::span<const std::uint8_t>, sim::Bytes& frame) const {
  if (kind != kLowerCaseCheck || frame.size() < 5) return false;
  // Writes the digits "Ab" whatever the LRC was: only a frame whose LRC is 0xAB keeps its value
  // and differs in case alone.
  frame[frame.size() - 4] = 'A';
  frame[frame.size() - 3] = 'b';
  return true;
}

std::optional<std::pair<std::uint8_t, sim::Bytes>> AsciiSlave::Read(std::span<const std::uint8_t> frame) const {
  const auto binary = AsciiBinary(frame);
  if (!binary) return std::nullopt;
  return ReadAdu(kAsciiFraming, *binary);
}

sim::Bytes AsciiSlave::Wrap(std::uint8_t unit, std::span<const std::uint8_t> pdu) const {
  return AsciiFrame(unit, pdu);
}

// The delays fit the 300 ms time-out and two attempts set by RunSerialFaultCases: 100 ms is in
// time, 450 falls into the second attempt, and 700 is past both (600). The caller gives the
// garbles, as byte positions differ between RTU and ASCII.
std::vector<sim::FaultCase> SerialFaultCases(const SerialGarbles& garbles) {
  using sim::FaultKind;
  const sim::Fault exception{.kind = FaultKind::OwnFault, .value = 4, .custom = kSerialException};
  return {
      {"silent", {{.kind = FaultKind::Silent}}, 3},
      {"late within the time-out", {{.kind = FaultKind::Late, .ms = 100}}},
      {"late past the time-out", {{.kind = FaultKind::Late, .ms = 450}}},
      {"late past the retry", {{.kind = FaultKind::Late, .ms = 700}}},
      {"split", {{.kind = FaultKind::Split, .ms = 30}}},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 10}}},
      {"function garbled", {garbles.function}},
      {"byte count garbled", {garbles.count}},
      {"data garbled", {garbles.data}},
      {"bad check code", {{.kind = FaultKind::BadCheck}}},
      {"noise before", {{.kind = FaultKind::NoiseBefore}}},
      {"noise after", {{.kind = FaultKind::NoiseAfter}}},
      {"echo", {{.kind = FaultKind::Echo}}},
      {"stale answer first", {{.kind = FaultKind::StaleReply}}},
      {"answer twice", {{.kind = FaultKind::RepeatedReply}}},
      {"another unit's answer", {{.kind = FaultKind::OtherStation}}},
      {"another unit's answer first", {{.kind = FaultKind::OtherStation, .thenOwn = true}}},
      {"exception", {exception}},
      {"hung up mid-frame", {{.kind = FaultKind::HangUp}}},
      {"late and split", {{.kind = FaultKind::Late, .ms = 100}, {.kind = FaultKind::Split, .ms = 20}}},
      {"any of them at random",
       {{.kind = FaultKind::Silent},
        {.kind = FaultKind::Late, .ms = 400},
        {.kind = FaultKind::ByteByByte, .ms = 10},
        garbles.function,
        garbles.count,
        garbles.data,
        {.kind = FaultKind::BadCheck},
        {.kind = FaultKind::NoiseBefore},
        {.kind = FaultKind::Echo},
        {.kind = FaultKind::StaleReply},
        {.kind = FaultKind::RepeatedReply},
        {.kind = FaultKind::OtherStation},
        exception,
        {.kind = FaultKind::HangUp}},
       20,
       sim::ConnectFault::None,
       true},
  };
}

// The slave must itself move the register behind the counter tag; only the value gets a setter
// here.
void RunSerialFaultCases(driver_test::DriverHost& host, driver_test::FakeChannel& channel,
                         driver_test::FakeDevice& device, SerialSlave& slave, const std::vector<sim::FaultCase>& cases,
                         const SerialFaultTags& tags) {
  // The simulator lives only as long as this call, while the host keeps the responder, which is
  // why the responder is taken away at the end.
  sim::Simulator simulator(slave);
  host.Ports().SetTimedResponder(sim::OnFakePort(simulator));
  device.requestTimeoutMs = 300;
  device.attempts = 2;
  const auto scan = [&](const WCHAR* address) -> driver_test::FakeTag& {
    driver_test::FakeTag& tag = device.AddTag(address, address, DATATYPE_WORD, 100);
    EXPECT_TRUE(host.AddTag(tag));
    host.StartScan(tag);
    return tag;
  };
  driver_test::FakeTag& value = scan(tags.value);
  driver_test::FakeTag& counter = scan(tags.counter);
  // Each timer pass moves the tick on by 10 ms, so that the cases run as fast as passes come.
  channel.PaceTick(&host.Tick(), 10);
  sim::RunFaultCases({.simulator = simulator,
                      .value = value,
                      .counter = counter,
                      .setValue = [&slave, &tags](std::uint16_t v) { slave.SetHolding(tags.valueRegister, v); }},
                     cases);
  channel.PaceTick(nullptr, 0);
  // No frame reaches the simulator once it is gone: the passes after the responder is taken
  // away have let any answer under way end.
  host.Ports().SetTimedResponder({});
  EXPECT_TRUE(host.Advance(10));
}

}  // namespace nx::modbus::test
