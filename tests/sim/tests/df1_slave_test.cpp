// The DF1 slave in each of its modes, its faults through the plan, and on a pseudo-terminal.
#include "tests/sim/pccc/df1_slave.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>

#include "drivers/protocols/pccc/messages.h"
#include "tests/sim/pty.h"
#include "tests/sim/simulator.h"
#include "tests/sim/tests/pty_end.h"

namespace nx::sim {
namespace {

using pccc::Df1Check;
using pccc::Df1UnitKind;
using pccc::ReplyCause;

// The link-layer answers as Bytes, so that they compare directly with the elements of a Frames
// value.
const Bytes kAck(pccc::kDleAck.begin(), pccc::kDleAck.end());
const Bytes kNak(pccc::kDleNak.begin(), pccc::kDleNak.end());
const Bytes kEot(pccc::kDleEot.begin(), pccc::kDleEot.end());

// A read of N7:0-N7:1 by the master (station 0) from `station`.
Bytes ReadOfN7(std::uint8_t station, std::uint16_t tns = 0x0021) {
  // The arguments after the header ask for file 7, type 0x89, from element 0, 4 bytes: two words,
  // of which the fixture sets the second to 0x1234.
  return pccc::BuildTypedRead({station, 0, tns}, 7, 0x89, 0, 4);
}

// The buffer starts at the largest DF1 frame because the framing functions write into space they
// are given and return the length used; the second resize trims it to that length.
Bytes FullDuplex(const Bytes& message, Df1Check check) {
  Bytes out(pccc::kMaxDf1Frame);
  out.resize(pccc::FrameFullDuplex(message, check, out));
  return out;
}

// The line station stands outside the message and may differ from the DST inside it, so it is a
// parameter of its own.
Bytes HalfDuplex(std::uint8_t station, const Bytes& message, Df1Check check) {
  Bytes out(pccc::kMaxDf1Frame);
  out.resize(pccc::FrameHalfDuplex(station, message, check, out));
  return out;
}

Bytes Poll(std::uint8_t station) {
  std::array<std::uint8_t, 8> out{};
  return Bytes(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(pccc::BuildPoll(station, out)));
}

// The PCCC reply in a framed answer, checked against the request's TNS and 4 bytes of data.
ReplyCause CauseOf(const Bytes& frame, Df1Check check, std::uint16_t tns = 0x0021) {
  // ScanDf1 takes this scratch space beside the frame. It is sized for the largest message and
  // lives until CheckReply has run on unit.message.
  std::array<std::uint8_t, pccc::kMaxDf1Message> scratch{};
  const pccc::Df1Unit unit = pccc::ScanDf1(frame, check, false, scratch);
  // Whatever does not scan as a message with a good check counts as Short. The fault table below
  // relies on that: a bare NAK, an ENQ and a reply with a bad check all come out as Short there.
  if (unit.kind != Df1UnitKind::Message || !unit.checkOk) return ReplyCause::Short;
  return pccc::CheckReply(unit.message, tns, 4).cause;
}

// Runs each TEST_P with the check that its parameter names. The responder is built afresh for each
// test, with file 7 of 8 words and word 1 set.
class Df1SlaveTest : public ::testing::TestWithParam<Df1Check> {
 protected:
  Df1SlaveTest() {
    plc_.AddFile(7, 8);
    plc_.SetWord(7, 1, 0x1234);
  }
  PcccResponder plc_;
};

TEST_P(Df1SlaveTest, FullDuplexAcknowledgesRepliesAndRepeats) {
  const Df1Check check = GetParam();
  Df1Slave slave(plc_, 1, Df1Mode::FullDuplex, check);
  const Bytes request = FullDuplex(ReadOfN7(1), check);
  // RequestLength gives the whole frame's size once the frame is complete and 0 while even one
  // byte is lacking, which tells the caller to wait for more input.
  ASSERT_EQ(slave.RequestLength(request), request.size());
  EXPECT_EQ(slave.RequestLength(std::span(request).first(request.size() - 1)), 0u);
  EXPECT_TRUE(slave.Addressed(request));
  EXPECT_FALSE(slave.Addressed(FullDuplex(ReadOfN7(2), check)));
  const Frames answer = slave.Answer(request);
  ASSERT_EQ(answer.size(), 2u);
  // In full duplex the acknowledgement is a frame of its own at index 0 and the reply follows at
  // index 1.
  EXPECT_EQ(answer[0], kAck);
  EXPECT_EQ(CauseOf(answer[1], check), ReplyCause::Ok);
  EXPECT_EQ(slave.Answer(kNak), (Frames{answer[1]}));          // the reply again
  EXPECT_EQ(slave.Answer(Bytes{0x10, 0x05}), (Frames{kAck}));  // the acknowledgement again
  // An ACK from the master ends the exchange, so nothing goes back.
  EXPECT_TRUE(slave.Answer(kAck).empty());
  Bytes bad = request;
  // One flipped bit in the last byte spoils the BCC or the CRC and leaves the message as it was,
  // so the NAK can come from the check alone.
  bad.back() ^= 0x01;
  EXPECT_EQ(slave.Answer(bad), (Frames{kNak}));
}

TEST_P(Df1SlaveTest, HalfDuplexAnswersPollsOfItsLineStation) {
  const Df1Check check = GetParam();
  // With the KF2/KF3 rules the line station is the KF module's node (0), the PLC is DST 7.
  for (const int lineStation : {7, 0}) {
    // The slave's DST stays 7 in both passes while the line station changes. In the second pass
    // the frame goes to line station 0 and carries a message for DST 7.
    Df1Slave slave(plc_, 7, Df1Mode::HalfDuplex, check, lineStation);
    const auto stn = static_cast<std::uint8_t>(lineStation);
    const Bytes message = HalfDuplex(stn, ReadOfN7(7), check);
    EXPECT_TRUE(slave.Addressed(message));
    EXPECT_FALSE(slave.Addressed(Poll(static_cast<std::uint8_t>(stn + 1))));
    EXPECT_EQ(slave.Answer(Poll(stn)), (Frames{kEot}));  // nothing to send yet
    // The message earns an acknowledgement and no data: the reply is held until the station is
    // polled.
    EXPECT_EQ(slave.Answer(message), (Frames{kAck}));
    const Frames reply = slave.Answer(Poll(stn));
    ASSERT_EQ(reply.size(), 1u);
    EXPECT_EQ(CauseOf(reply[0], check), ReplyCause::Ok);
    // An ACK names no station, yet the slave must accept it, because it releases the reply. The
    // poll after it finds nothing left and gets EOT again.
    EXPECT_TRUE(slave.Addressed(kAck));
    EXPECT_TRUE(slave.Answer(kAck).empty());
    EXPECT_EQ(slave.Answer(Poll(stn)), (Frames{kEot}));
  }
}

// This mode has no acknowledgements, so the answer is the reply alone. Here Answer itself drops a
// message for another DST, without help from Addressed.
TEST_P(Df1SlaveTest, RadioModemAnswersOnlyItsOwnMessages) {
  const Df1Check check = GetParam();
  Df1Slave slave(plc_, 1, Df1Mode::RadioModem, check);
  const Frames reply = slave.Answer(FullDuplex(ReadOfN7(1), check));
  ASSERT_EQ(reply.size(), 1u);
  EXPECT_EQ(CauseOf(reply[0], check), ReplyCause::Ok);
  EXPECT_TRUE(slave.Answer(FullDuplex(ReadOfN7(2), check)).empty());
}

INSTANTIATE_TEST_SUITE_P(Checks, Df1SlaveTest, ::testing::Values(Df1Check::Bcc, Df1Check::Crc));

// Each case sends one read through a Simulator whose plan puts a fault on request 1, then checks
// how many frames come back and what the last one means to the master.
TEST(Df1SlaveFaults, ThePlanChangesWhatTheLineCarries) {
  PcccResponder plc;
  plc.AddFile(7, 8);
  struct Case {
    const char* name;
    Fault fault;
    Df1Mode mode;
    std::size_t frames;
    ReplyCause lastCause;  // of the last frame's reply
  };
  // An untouched full-duplex answer has 2 frames, the ACK and the reply; a count of 1 means that
  // one of them is gone or that a control sequence stands in for both. In the garbled case offset
  // 9 is the second data byte: 2 bytes of DLE STX, 6 of header, then data from offset 8. Length,
  // TNS and check still agree, so the cause stays Ok.
  const Case cases[] = {
      {"NAK", {.kind = FaultKind::OwnFault, .custom = Df1Slave::kNakFault}, Df1Mode::FullDuplex, 1, ReplyCause::Short},
      {"no ACK",
       {.kind = FaultKind::OwnFault, .custom = Df1Slave::kNoAckFault},
       Df1Mode::FullDuplex,
       1,
       ReplyCause::Ok},
      {"ENQ", {.kind = FaultKind::OwnFault, .custom = Df1Slave::kEnqFault}, Df1Mode::FullDuplex, 1, ReplyCause::Short},
      {"status",
       {.kind = FaultKind::OwnFault, .value = 0x10, .custom = PcccResponder::kStatusFault},
       Df1Mode::FullDuplex,
       2,
       ReplyCause::Status},
      {"short data",
       {.kind = FaultKind::OwnFault, .value = 1, .custom = PcccResponder::kShortDataFault},
       Df1Mode::FullDuplex,
       2,
       ReplyCause::LengthMismatch},
      {"wrong TNS", {.kind = FaultKind::WrongSequence}, Df1Mode::FullDuplex, 2, ReplyCause::TnsMismatch},
      {"bad check", {.kind = FaultKind::BadCheck}, Df1Mode::FullDuplex, 2, ReplyCause::Short},
      {"garbled data, check fixed",
       {.kind = FaultKind::Garble, .at = 9, .value = 0x01, .fixCheck = true},
       Df1Mode::RadioModem,
       1,
       ReplyCause::Ok},
  };
  for (const Case& c : cases) {
    // A new slave and simulator for each case start the request count again, so that the fault on
    // request 1 hits the one read sent.
    Df1Slave slave(plc, 1, c.mode, Df1Check::Crc);
    Simulator simulator(slave);
    FaultPlan plan;
    plan.On(1, c.fault);
    simulator.SetPlan(plan);
    const Schedule schedule = simulator.Handle(FullDuplex(ReadOfN7(1), Df1Check::Crc), 0);
    // Stops the test on a wrong count, so that back() below is not called on an empty schedule.
    ASSERT_EQ(schedule.size(), c.frames) << c.name;
    EXPECT_EQ(CauseOf(schedule.back().bytes, Df1Check::Crc), c.lastCause) << c.name;
  }
  // Another station's reply names another DST.
  Df1Slave slave(plc, 1, Df1Mode::RadioModem, Df1Check::Bcc);
  Simulator simulator(slave);
  simulator.SetPlan(FaultPlan().On(1, {.kind = FaultKind::OtherStation}));
  const Schedule other = simulator.Handle(FullDuplex(ReadOfN7(1), Df1Check::Bcc), 0);
  ASSERT_EQ(other.size(), 1u);
  // Offset 2 is the first byte after DLE STX.
  EXPECT_EQ(other[0].bytes[2], 1);  // DST of the reply moved from the master's 0
  // EOT to every poll though a reply waits.
  Df1Slave half(plc, 1, Df1Mode::HalfDuplex, Df1Check::Bcc);
  Simulator line(half);
  // Requests count from 1: the message is the first and the two polls are the second and third.
  // The fault covers the first poll alone, and the reply must survive it to go out on the next
  // one.
  line.SetPlan(FaultPlan().On(2, {.kind = FaultKind::OwnFault, .custom = Df1Slave::kEotOnlyFault}));
  EXPECT_EQ(line.Handle(HalfDuplex(1, ReadOfN7(1), Df1Check::Bcc), 0).at(0).bytes, kAck);
  EXPECT_EQ(line.Handle(Poll(1), 0).at(0).bytes, kEot);
  EXPECT_EQ(CauseOf(line.Handle(Poll(1), 0).at(0).bytes, Df1Check::Bcc), ReplyCause::Ok);
}

TEST(Df1SlaveLine, AnswersOverAPseudoTerminal) {
  PcccResponder plc;
  plc.AddFile(7, 8);
  Df1Slave slave(plc, 1, Df1Mode::FullDuplex, Df1Check::Bcc);
  Simulator simulator(slave);
  PtyServer server(simulator);
  std::string why;
  // Skips, with the reason given, where no pseudo-terminal can be had.
  if (!server.Start(why)) GTEST_SKIP() << why;
  const int fd = test::OpenRaw(server.DevicePath());
  ASSERT_GE(fd, 0);
  const Bytes request = FullDuplex(ReadOfN7(1), Df1Check::Bcc);
  ASSERT_EQ(write(fd, request.data(), request.size()), static_cast<ssize_t>(request.size()));
  // The line is a plain byte stream, so the two frames arrive joined: the ACK, then the reply
  // frame found at index 1 of the slave's answer.
  const Bytes expected = [&] {
    Bytes all = kAck;
    const Bytes reply = slave.Answer(request).at(1);
    all.insert(all.end(), reply.begin(), reply.end());
    return all;
  }();
  const Bytes got = test::ReadBytes(fd, expected.size());
  close(fd);
  EXPECT_EQ(got, expected);
}

}  // namespace
}  // namespace nx::sim
