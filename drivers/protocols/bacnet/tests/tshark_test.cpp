// Debian's tshark as a frame oracle: the service parameters the codec builds, and the replies it
// decodes, wrapped in BACnet/IP, NPDU and APDU headers, dissect as the services they are with no
// malformed or warning field. Skipped where tshark is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "drivers/protocols/bacnet/datagrams.h"
#include "drivers/protocols/bacnet/services.h"
#include "tests/sim/frame_recorder.h"
#include "tests/support/command_run.h"
#include "tests/support/hex.h"
#include "tests/support/temp_folder.h"

namespace nx::bacnet {
namespace {

using nx::sim::Direction;
using nx::test::Hex;

// A BACnet/IP unicast datagram: the NPDU, the APDU header bytes, the service parameters.
Bytes Datagram(const Bytes& apduHeader, const Bytes& parameters, bool expectingReply,
               const std::optional<NetworkAddress>& destination = std::nullopt) {
  Bytes frame;
  // FinishBvll comes last because the length in the BACnet/IP header covers the whole datagram,
  // known only once the parameters are in place.
  BeginBvll(frame, BvllFunction::OriginalUnicastNpdu);
  WriteNpdu(frame, destination, expectingReply);
  frame.insert(frame.end(), apduHeader.begin(), apduHeader.end());
  frame.insert(frame.end(), parameters.begin(), parameters.end());
  FinishBvll(frame);
  return frame;
}

Bytes Header(const Apdu& apdu) {
  Bytes out;
  WriteApduHeader(out, apdu);
  return out;
}

// Builds the frame the way a client sends it. The service choice comes from ServiceOf, so the
// number that tshark reads back also checks the mapping from request type to service. Each request
// in the test has its own invoke identifier, and the replies written by hand repeat the identifier
// of the request they answer.
Bytes Request(std::uint8_t invokeId, const ConfirmedRequest& request) {
  Bytes parameters;
  EXPECT_EQ(EncodeServiceParameters(parameters, request), Status::Ok);
  Apdu apdu;
  apdu.segmentedResponseAccepted = true;
  apdu.invokeId = invokeId;
  apdu.serviceChoice = static_cast<std::int32_t>(ServiceOf(request));
  return Datagram(Header(apdu), parameters, true);
}

TEST(BacnetTshark, FramesDissectCleanly) {
  // The shell returns nonzero when either program is missing; text2pcap is needed to make the
  // capture that tshark reads.
  if (std::system("command -v tshark >/dev/null 2>&1 && command -v text2pcap >/dev/null 2>&1") != 0) {
    GTEST_SKIP() << "tshark is not installed";
  }
  struct Frame {
    Direction direction;
    Bytes bytes;
    const char* service;  // the dissected confirmed or unconfirmed service choice; empty for none
  };
  std::vector<Frame> frames;
  // Both helpers append to the same vector, so the frames keep the order in which they are added
  // here. The rows of tshark's output are matched to them by position alone.
  const auto toDevice = [&](Bytes b, const char* service) { frames.push_back({Direction::ToDevice, b, service}); };
  const auto fromDevice = [&](Bytes b, const char* service) { frames.push_back({Direction::FromDevice, b, service}); };

  ReadPropertyRequest read;
  read.object = {8, 1234};
  read.property = 85;
  toDevice(Request(1, read), "12");
  // The index stays set from here on, so the routed request further down also reads element 3.
  read.index = 3;
  toDevice(Request(2, read), "12");
  // The three header octets are the PDU type in the top four bits, the invoke identifier and the
  // service choice: 30 is a Complex-ACK, here for invoke 1 and service 12. Below, 20 starts a
  // Simple-ACK, 10 an unconfirmed request, which has no invoke identifier, and 50 an Error.
  fromDevice(Datagram({0x30, 0x01, 0x0C}, Hex("0C 00 00 00 01 19 55 3E 44 41 AC 00 00 3F"), false), "12");

  WritePropertyRequest write;
  write.object = {1, 1};
  write.property = 85;
  write.value = Value::Real(1.0f);
  write.priority = 8;
  toDevice(Request(3, write), "15");
  fromDevice(Datagram({0x20, 0x03, 0x0F}, {}, false), "15");
  // Writing Null at a priority gives that slot of the priority array up again. The priority is
  // still 8 from the write above.
  write.value = Value(Kind::Null);
  toDevice(Request(4, write), "15");

  ReadPropertyMultipleRequest multiple;
  multiple.specifications.push_back({{0, 1}, {{85, kNoIndex}, {111, kNoIndex}}});
  multiple.specifications.push_back({{1, 2}, {{87, 8}}});
  toDevice(Request(5, multiple), "14");
  fromDevice(Datagram({0x30, 0x05, 0x0E},
                      Hex("0C 00 00 00 01 1E 29 55 4E 44 41 AC 00 00 4F 29 6F 5E 91 02 91 20 5F 1F"), false),
             "14");

  WritePropertyMultipleRequest writeMultiple;
  writeMultiple.specifications.push_back({{1, 1}, {{85, kNoIndex, Value::Real(2.0f), 8}}});
  toDevice(Request(6, writeMultiple), "16");

  SubscribeCovRequest subscribe;
  subscribe.processId = 7;
  subscribe.object = {0, 1};
  subscribe.lifetime = 60;
  toDevice(Request(7, subscribe), "5");
  // The same subscription without its confirmed flag and lifetime; it is still service 5.
  subscribe.cancel = true;
  toDevice(Request(8, subscribe), "5");
  SubscribeCovPropertyRequest property;
  property.processId = 7;
  property.object = {0, 1};
  property.lifetime = 60;
  property.monitored = {85, kNoIndex};
  toDevice(Request(9, property), "28");

  Bytes whoIs;
  ASSERT_EQ(EncodeWhoIs(whoIs, {1234, 1234}), Status::Ok);
  toDevice(Datagram({0x10, 0x08}, whoIs, false), "8");
  fromDevice(Datagram({0x10, 0x00}, Hex("C4 02 00 04 D2 22 05 C4 91 00 21 0F"), false), "0");
  fromDevice(Datagram({0x10, 0x02},
                      Hex("09 07 1C 02 00 04 D2 2C 00 00 00 01 39 3C 4E 09 55 2E 44 41 AC 00 00 2F 09 6F "
                          "2E 82 04 40 2F 4F"),
                      false),
             "2");
  // An Error names the service it refuses, so tshark fills in the confirmed service column for it
  // as it does for a request.
  fromDevice(Datagram({0x50, 0x01, 0x0C}, Hex("91 01 91 1F"), false), "12");

  // The client's own PDUs: a request routed to a device on network 5, a negative Segment-ACK, an
  // Abort, and a foreign device's registration (no service).
  Bytes routed;
  EXPECT_EQ(EncodeServiceParameters(routed, read), Status::Ok);
  Apdu routedHeader;
  routedHeader.invokeId = 10;
  routedHeader.serviceChoice = 12;
  toDevice(Datagram(Header(routedHeader), routed, true, NetworkAddress{5, Hex("C0 A8 02 14 BA C0")}), "12");
  Apdu segmentAck;
  segmentAck.type = PduType::SegmentAck;
  segmentAck.negative = true;
  segmentAck.invokeId = 5;
  segmentAck.sequenceNumber = 3;
  segmentAck.window = 4;
  toDevice(Datagram(Header(segmentAck), {}, false), "");
  Apdu abort;
  abort.type = PduType::Abort;
  abort.invokeId = 9;
  abort.reason = 4;
  toDevice(Datagram(Header(abort), {}, false), "");
  // This is a complete datagram of its own, with no NPDU or APDU inside, so it does not go through
  // Datagram.
  toDevice(RegisterForeignDevice(60), "");

  nx::sim::FrameRecorder record;
  std::uint64_t ms = 0;
  // The time grows before it is used, so the frames are stamped 10, 20, 30 ms and so on, in order.
  for (const Frame& f : frames) record.Add({f.direction, ms += 10, f.bytes, {}});
  TempFolder folder;
  folder.WriteAll("frames.txt", record.Text2pcapInput());
  const std::string text = folder.Os("frames.txt").string();
  const std::string capture = folder.Os("frames.pcapng").string();
  // -D reads the direction mark in front of each packet and -t the format of its time. -u puts a
  // UDP header on every frame; 47808 is the registered BACnet/IP port, by which tshark picks its
  // dissector.
  const nx::test::CommandRun made =
      nx::test::RunCommand("text2pcap -q -D -t '%H:%M:%S.%f' -u 47809,47808 '" + text + "' '" + capture + "'");
  ASSERT_EQ(made.status, 0) << made.output;
  // Prints four tab-separated fields for each frame: confirmed service, unconfirmed service,
  // malformed mark and expert severity. A field the frame does not have is left empty.
  const nx::test::CommandRun dissected =
      nx::test::RunCommand("tshark -r '" + capture +
                           "' -T fields -e bacapp.confirmed_service -e bacapp.unconfirmed_service -e _ws.malformed "
                           "-e _ws.expert.severity");
  ASSERT_EQ(dissected.status, 0) << dissected.output;
  // One line a frame; tshark's own notes (such as running as root) have no columns.
  std::vector<std::string> rows;
  std::istringstream lines(dissected.output);
  for (std::string line; std::getline(lines, line);) {
    if (line.find('\t') != std::string::npos) rows.push_back(line);
  }
  // This has to stop the test, since the loop below indexes the rows by frame number.
  ASSERT_EQ(rows.size(), frames.size()) << dissected.output;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const std::string& line = rows[i];
    // The service in its column, the other service column empty, then two empty columns.
    std::istringstream columns(line);
    std::string confirmed;
    std::string unconfirmed;
    std::getline(columns, confirmed, '\t');
    std::getline(columns, unconfirmed, '\t');
    EXPECT_TRUE(confirmed == frames[i].service || unconfirmed == frames[i].service)
        << "frame " << i + 1 << ": " << line;
    // Four columns have three tabs between them.
    EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 3) << "frame " << i + 1 << ": " << line;
    // The two reads above took the first two columns and their tabs. For the row of a good
    // ReadProperty, 12 followed by three tabs, what remains is the one tab between the two empty
    // columns. A malformed mark or a severity would add text to it.
    std::string rest;
    std::getline(columns, rest);
    EXPECT_EQ(rest, "\t") << "frame " << i + 1 << " malformed or with an expert note: " << line;
  }
}

}  // namespace
}  // namespace nx::bacnet
