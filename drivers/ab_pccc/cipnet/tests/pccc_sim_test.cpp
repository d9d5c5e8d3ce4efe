// PLC-5, SLC 500 and MicroLogix data tables through each carrier against the Logix simulator
// serving a simulated PCCC controller over loopback TCP: a numbered block read, a float write
// and a bit write through a DH+ gateway, a ControlNet gateway and EtherNet/IP, each read back;
// the same through an ENI module; and the controller's misbehaving replies (an error STS, an
// extended status, short data, a wrong TNS, no reply at all) found by the reply checks.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <cstring>

#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/cipnet/tests/pccc_exchange.h"
#include "drivers/ab_pccc/tests/sim/logix/logix_sim.h"
#include "drivers/protocols/enip/encapsulation.h"
#include "platform/net/socket.h"
#include "tests/sim/sockets.h"
#include "tests/support/wait_until.h"

namespace nx::cipnet {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t kDhPlusNode = 3;
constexpr std::uint16_t kVendor = 0x1234;

// One test parameter: the route's carrier and the controller model behind it. The name appears in
// failure messages and is turned into the test's own name.
struct Carrier {
  const char* name;
  enip::PcccCarrier carrier;
  int model;
};

class PcccThroughCarriers : public ::testing::TestWithParam<Carrier> {
 protected:
  // N7 and F8 are read here as whole blocks of 232 bytes, or 116 words, so both files must be at
  // least that long. B3 is written one bit at a time and can be shorter.
  PcccThroughCarriers() {
    plc.AddFile(3, 100);
    plc.AddFile(7, 200);
    plc.AddFile(8, 200, 2);
    plc.SetWord(7, 5, 1234);
    controller.ServePccc(plc, Route());
  }

  // The simulator is set up with this route and the requests are sent with it, so the two ends
  // cannot drift apart.
  enip::PcccRoute Route() const {
    return {GetParam().carrier, kDhPlusNode, kVendor, 0};  // the serial number: the socket's
  }

  SocketSettings Settings() const {
    SocketSettings settings;
    // The address comes from the running server, which was given no port number, so the settings
    // can be built only once the server exists.
    settings.peer.remote = server.Endpoint();
    settings.connectTimeoutMs = 2000;
    settings.frames.route = {0x01, 0x00};
    return settings;
  }

  // The number must be the one the command was built with, since the reply is matched against it.
  PcccOutcome Exchange(CVALSock& socket, const PcccCommand& command, std::uint16_t number) {
    return ExchangePccc(socket, Route(), command, number);
  }

  // Declaration order matters: the simulator is built on the controller and the server on the
  // simulator. Destruction runs the other way, so the server goes first.
  sim::PcccResponder plc;
  sim::LogixSimulator controller;
  sim::Simulator simulator{controller};
  sim::TcpServer server{simulator, sim::TestLoopbackAddress()};
  RecordingHost host;
  pccc::TnsCounter tns;
};

// Values cross the wire in both directions and are also checked in the controller's own words, so
// an error made alike by encoder and decoder would still show.
TEST_P(PcccThroughCarriers, BlocksFloatsAndBitsRoundTrip) {
  const int model = GetParam().model;
  CVALSock socket(host, Settings());
  ASSERT_TRUE(socket.Ready());

  int type = DATATYPE_DEFAULT;
  const pccc::PcccTableAddress n7 = ParseForTest(u"N7:5", model, type);
  std::uint16_t number = tns.Next();
  // The whole block is requested, not the one word: elements 0 to 115 in 232 bytes. N7:5 then lies
  // at byte 10, which is where the decoder's subspan has to start.
  PcccOutcome read = Exchange(socket, BuildPcccRead(model, n7, true, number), number);
  // The carrier is judged before the PCCC verdict, which says something about the controller only
  // when a reply was found in the frame.
  ASSERT_EQ(read.carrier, enip::CarrierFault::Ok) << GetParam().name;
  ASSERT_EQ(read.verdict.cause, pccc::ReplyCause::Ok) << pccc::ReplyCauseName(read.verdict.cause);
  ASSERT_EQ(read.data.size(), 232u);
  auto value = pccc::DecodeTagValue(n7.address, type, std::span(read.data).subspan(n7.address.blockOffset),
                                    PcccDialectOf(model));
  ASSERT_TRUE(value);
  EXPECT_EQ(value->integer, 1234);

  type = DATATYPE_FLOAT;
  const pccc::PcccTableAddress f8 = ParseForTest(u"F8:1", model, type);
  pccc::PcccValue written;
  written.real = 2.5F;
  number = tns.Next();
  const PcccOutcome write = Exchange(socket, BuildPcccWrite(model, f8, type, written, number), number);
  ASSERT_EQ(write.verdict.cause, pccc::ReplyCause::Ok) << pccc::ReplyCauseName(write.verdict.cause);
  // The controller's words hold the float in the family's order: the high word first on the PLC-5.
  const bool plc5 = IsPlc5Model(model);
  // 2.5 is 0x40200000, with the words 0x4020 and 0x0000. An F8 element takes two words, so F8:1
  // occupies words 2 and 3.
  EXPECT_EQ(plc.Word(8, 2), plc5 ? 0x4020 : 0x0000);
  EXPECT_EQ(plc.Word(8, 3), plc5 ? 0x0000 : 0x4020);
  number = tns.Next();
  read = Exchange(socket, BuildPcccRead(model, f8, true, number), number);
  ASSERT_EQ(read.verdict.cause, pccc::ReplyCause::Ok);
  value = pccc::DecodeTagValue(f8.address, type, std::span(read.data).subspan(f8.address.blockOffset),
                               PcccDialectOf(model));
  ASSERT_TRUE(value);
  EXPECT_EQ(value->real, 2.5F);

  type = DATATYPE_DEFAULT;
  const pccc::PcccTableAddress bit = ParseForTest(u"B3/17", model, type);
  // B3/17 is bit 1 of word 1. Bits 0 and 15 are set directly in the controller first, so a write
  // that replaced the whole word would lose them: 0x8001 must become 0x8003.
  plc.SetWord(3, 1, 0x8001);
  pccc::PcccValue on;
  on.integer = 1;
  number = tns.Next();
  ASSERT_EQ(Exchange(socket, BuildPcccWrite(model, bit, type, on, number), number).verdict.cause, pccc::ReplyCause::Ok);
  EXPECT_EQ(plc.Word(3, 1), 0x8003) << "the bit alone is set";
}

// Two PLC-5 models and two others, so both float word orders and both kinds of bit write are run.
INSTANTIATE_TEST_SUITE_P(Carriers, PcccThroughCarriers,
                         ::testing::Values(Carrier{"DH+ PLC-5", enip::PcccCarrier::DhPlus, kDhPlusPlc5},
                                           Carrier{"DH+ SLC 5/04", enip::PcccCarrier::DhPlus, kDhPlusSlc504},
                                           Carrier{"ControlNet PLC-5C", enip::PcccCarrier::ControlNet,
                                                   kControlNetPlc5C},
                                           Carrier{"MicroLogix 1400", enip::PcccCarrier::EtherNetIp, kMicroLogix1400}),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // GoogleTest takes letters, digits and underscores in a parameter name,
                           // so "DH+ SLC 5/04" becomes "DH__SLC_5_04". The cast is needed because
                           // isalnum is undefined for negative char values.
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// A class of its own lets the fault test run with a shorter list of carriers on the same fixture.
class PcccFaults : public PcccThroughCarriers {};

TEST_P(PcccFaults, MisbehavingRepliesAreFound) {
  const int model = GetParam().model;
  int type = DATATYPE_DEFAULT;
  const pccc::PcccTableAddress n7 = ParseForTest(u"N7:5", model, type);
  struct Case {
    const char* name;
    sim::Fault fault;
    pccc::ReplyCause cause;
    // The status the verdict must report. Both stay 0 for short data and a wrong TNS, where the
    // reply carries no error of its own.
    std::uint8_t status = 0;
    std::uint8_t extended = 0;
  } cases[] = {
      {"STS",
       {sim::FaultKind::OwnFault, sim::kMiddle, 0x10, false, false, 0, {}, sim::kPcccStatus},
       pccc::ReplyCause::Status,
       0x10,
       0},
      {"EXT STS",
       {sim::FaultKind::OwnFault, sim::kMiddle, 0x06, false, false, 0, {}, sim::kPcccExtendedStatus},
       pccc::ReplyCause::Status,
       0xF0,
       0x06},
      {"short data",
       {sim::FaultKind::OwnFault, sim::kMiddle, 2, false, false, 0, {}, sim::kPcccShortData},
       pccc::ReplyCause::LengthMismatch},
      {"wrong TNS",
       {sim::FaultKind::OwnFault, sim::kMiddle, 1, false, false, 0, {}, sim::kPcccWrongTns},
       pccc::ReplyCause::TnsMismatch},
  };
  CVALSock socket(host, Settings());
  ASSERT_TRUE(socket.Ready());
  for (const Case& c : cases) {
    // Requests already counted are skipped, so the fault begins with the exchange made next. The
    // plan is replaced on each pass, which keeps one case's fault out of the following one.
    simulator.SetPlan(sim::FaultPlan().From(simulator.Requests() + 1, c.fault));
    const std::uint16_t number = tns.Next();
    const PcccOutcome outcome = Exchange(socket, BuildPcccRead(model, n7, true, number), number);
    // These faults lie in the PCCC reply, so the frame around it must still be accepted.
    ASSERT_EQ(outcome.carrier, enip::CarrierFault::Ok) << c.name;
    EXPECT_EQ(outcome.verdict.cause, c.cause) << c.name << ": " << pccc::ReplyCauseName(outcome.verdict.cause);
    EXPECT_EQ(outcome.verdict.status, c.status) << c.name;
    EXPECT_EQ(outcome.verdict.extendedStatus, c.extended) << c.name;
  }
  // No reply at all: the request fails when its time runs out, and the next one is answered.
  simulator.SetPlan(sim::FaultPlan().On(simulator.Requests() + 1, {sim::FaultKind::Silent}));
  std::uint16_t number = tns.Next();
  EXPECT_EQ(Exchange(socket, BuildPcccRead(model, n7, true, number), number).carrier, enip::CarrierFault::Short);
  simulator.SetPlan(sim::FaultPlan());
  // The next exchange must not start while the socket is still busy with the unanswered request.
  ASSERT_TRUE(test::WaitUntil([&] { return !socket.Busy(); }));
  number = tns.Next();
  // Sent on the same socket, which shows that neither the bad replies nor the timeout left the
  // connection unusable.
  EXPECT_EQ(Exchange(socket, BuildPcccRead(model, n7, true, number), number).verdict.cause, pccc::ReplyCause::Ok);
}

INSTANTIATE_TEST_SUITE_P(Carriers, PcccFaults,
                         ::testing::Values(Carrier{"DH+ SLC 5/04", enip::PcccCarrier::DhPlus, kDhPlusSlc504},
                                           Carrier{"MicroLogix 1400", enip::PcccCarrier::EtherNetIp, kMicroLogix1400}),
                         [](const auto& info) {
                           // Works for one DH+ entry and one other: a second of either kind would
                           // get the same name, and GoogleTest rejects duplicates.
                           return std::string(info.param.name).substr(0, 3) == "DH+" ? std::string("DhPlus")
                                                                                     : std::string("EtherNetIp");
                         });

// An ENI module: SendRRData of the address text and the command, answered in item 0x91; a
// command left empty (a clock member merged, not sent) has no PCCC reply.
TEST(PcccThroughEni, ReadsAndAnEmptyCommand) {
  sim::PcccResponder plc;
  // N7:120 lies in the second window, elements 116 to 231, so the file must reach past the first
  // 116 words. The value is then at byte (120 - 116) * 2 = 8 of the block.
  plc.AddFile(7, 300);
  plc.SetWord(7, 120, 77);
  sim::LogixSimulator controller;
  controller.ServePccc(plc, {enip::PcccCarrier::EtherNetIp});
  sim::Simulator simulator{controller};
  sim::TcpServer server{simulator, sim::TestLoopbackAddress()};
  net::Socket socket;
  ASSERT_EQ(net::Socket::Create(net::Protocol::Tcp, socket), 0);
  ASSERT_EQ(socket.Connect(server.Endpoint(), 1000ms, nullptr), 0);
  // Sends one frame and gathers its reply, which TCP may deliver in pieces. On a timeout, an error
  // or a closed connection it returns what has arrived, and the callers' checks then fail.
  const auto exchange = [&](const Bytes& frame) {
    std::size_t sent = 0;
    EXPECT_EQ(socket.Send(frame.data(), frame.size(), sent), 0);
    Bytes reply;
    // The first test must come first: it ensures that bytes 2 and 3, the encapsulation length with
    // its low byte first, are there before they are read.
    while (reply.size() < enip::kEncapHeaderSize ||
           reply.size() < enip::kEncapHeaderSize + (reply[2] | (reply[3] << 8))) {
      std::uint8_t buffer[1024];
      std::size_t received = 0;
      if (socket.Receive(buffer, sizeof buffer, received, 1000ms, nullptr) != 0 || received == 0) break;
      reply.insert(reply.end(), buffer, buffer + received);
    }
    return reply;
  };
  // The session has to be registered first, because the handle in bytes 4 to 7 of this reply goes
  // into both later frames.
  const Bytes registered = exchange(enip::BuildRegisterSession());
  ASSERT_GE(registered.size(), 8u);
  std::uint32_t session = 0;
  std::memcpy(&session, registered.data() + 4, 4);

  int type = DATATYPE_DEFAULT;
  const pccc::PcccTableAddress n7 = ParseForTest(u"N7:120", kEniSlcModular, type);
  const PcccCommand command = BuildPcccRead(kEniSlcModular, n7, true, 0x0102);
  const Bytes frame = enip::BuildEniPcccFrame(session, "127.0.0.1", command.bytes);
  EXPECT_EQ(frame[12], 0) << "the sender context is 0";
  const Bytes reply = exchange(frame);
  const PcccOutcome outcome = JudgePcccReply(enip::LocateEniPcccReply(reply), command, 0x0102);
  ASSERT_EQ(outcome.verdict.cause, pccc::ReplyCause::Ok);
  const auto value = pccc::DecodeTagValue(n7.address, type, std::span(outcome.data).subspan(n7.address.blockOffset),
                                          PcccDialectOf(kEniSlcModular));
  ASSERT_TRUE(value);
  EXPECT_EQ(value->integer, 77);

  // The module still answers, but there is no PCCC reply to locate, so this shows up as a carrier
  // fault and no verdict is reached.
  const Bytes empty = exchange(enip::BuildEniPcccFrame(session, "127.0.0.1", {}));
  EXPECT_EQ(enip::LocateEniPcccReply(empty).fault, enip::CarrierFault::Frame);
}

}  // namespace
}  // namespace nx::cipnet
