// The Logix simulator's tag services through a controller connection: one Multiple Service
// Packet with the project check first, a fragmented read of a 600-DINT array, a Read Modify
// Write of a bit of an INT and a fragmented write; the reply walk finds one reply per service.
// Then long values read and written fragment by fragment.
#include <gtest/gtest.h>

#include "drivers/ab_pccc/cipnet/channel/logix_data_reply.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "drivers/ab_pccc/cipnet/tests/connection_test_host.h"
#include "drivers/ab_pccc/cipnet/transport/logix_socket.h"
#include "drivers/ab_pccc/tests/sim/logix/logix_sim.h"
#include "drivers/protocols/enip/fragments.h"
#include "drivers/protocols/enip/multiple_service.h"
#include "drivers/protocols/enip/tag_services.h"
#include "tests/sim/sockets.h"
#include "tests/support/hex.h"
#include "tests/support/wait_until.h"

namespace nx::cipnet {
namespace {

using test::Bytes;
using test::Hex;

// Encodes a tag name as a request path of one symbolic segment, padded to an even length: "Big"
// becomes 6 bytes, 0x91, 3, the letters and a pad.
std::vector<std::uint8_t> Path(std::string_view name) {
  std::vector<std::uint8_t> path;
  enip::AppendSymbolSegment(path, name);
  return path;
}

// Replies come back in the order of the services, so index i of check.replies answers services[i]:
// 0 is the project check, 1 the read, 2 and 3 the writes.
TEST(LogixServices, MultipleServicePacketOfReadsAndWrites) {
  sim::LogixSimulator controller;
  std::vector<std::int32_t> values(600);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::int32_t>(i * 3);
  controller.SetDints("Big", values);
  controller.SetTag("Word", 0xC3, 2, Hex("0000"));
  controller.SetDints("Out", {0, 0});
  sim::Simulator simulator(controller);
  sim::TcpServer server(simulator, sim::TestLoopbackAddress());
  RecordingHost host;
  SocketSettings settings;
  settings.peer.remote = server.Endpoint();
  settings.frames.route = {0x01, 0x00};
  CVALSock socket(host, settings);

  std::vector<std::vector<std::uint8_t>> services(4);
  enip::AppendProjectCheck(services[0]);
  enip::AppendReadTagFragmented(services[1], Path("Big"), 600, 0);
  // Sets bit 3 of a two-byte word: OR mask 0x0008, AND mask 0xFFFF. Word therefore goes from 0 to
  // 0x0008, stored as the bytes 08 00.
  enip::AppendReadModifyWrite(services[2], Path("Word"), enip::MasksForBit(3, true, 2));
  // Byte offset 4 is the second DINT of Out, so the 7 lands in Out[1] and Out[0] keeps its 0.
  enip::AppendWriteTagFragmented(services[3], Path("Out"), 0xC4, 2, 4, Hex("07000000"));
  auto request = std::make_shared<MessageRequest>(enip::BuildMultipleServicePacket(services));
  ASSERT_TRUE(socket.ProcessRequest(request, 1000, 1));
  const std::vector<std::uint8_t> reply = request->WaitForReply();
  // The 3 is the number of services behind the project check.
  const LogixReplyCheck check = CheckLogixDataReply(reply, 3);
  ASSERT_TRUE(check.accepted) << check.trace;
  // One embedded status other than 0 is enough to give the whole packet this status, so it does
  // not mean that the writes failed; each reply has to be looked at by itself.
  EXPECT_EQ(check.generalStatus, enip::kStatusEmbeddedServiceError) << "the read is partial";

  enip::CipReply read;
  ASSERT_TRUE(enip::DecodeCipReply(check.replies[1], read));
  // A CIP reply carries the request's service code with the top bit set: 0x52 | 0x80 is 0xD2.
  EXPECT_EQ(read.service, 0xD2);
  EXPECT_EQ(read.generalStatus, enip::kStatusPartialTransfer);
  enip::ReadReplyData data;
  ASSERT_TRUE(enip::DecodeReadReplyData(read.data, data));
  EXPECT_EQ(data.type, 0xC4);
  // values holds raw bytes, not elements. One fragment is less than the array's 2,400 bytes, which
  // is why the status is partial.
  ASSERT_EQ(data.values.size(), controller.FragmentBytes());
  // Byte 4 is the low byte of the second DINT, whose value is 1 * 3.
  EXPECT_EQ(data.values[4], 3);
  for (std::size_t i = 2; i < 4; ++i) {
    enip::CipReply write;
    ASSERT_TRUE(enip::DecodeCipReply(check.replies[i], write));
    EXPECT_EQ(write.generalStatus, 0) << i;
  }
  EXPECT_EQ(controller.TagBytes("Word"), Hex("0800"));
  EXPECT_EQ(controller.Dints("Out"), (std::vector<std::int32_t>{0, 7}));
}

// A 600-DINT array read in three fragments (status 6, 6, 0) comes together once, 2,400 bytes;
// a 500-byte value written behind a 30-byte path goes as 424 bytes, then the 76 left.
TEST(LogixServices, LongValuesTravelInFragments) {
  sim::LogixSimulator controller;
  std::vector<std::int32_t> values(600);
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<std::int32_t>(i * 7);
  controller.SetDints("Big", values);
  // 2,400 bytes at 960 a reply make fragments of 960, 960 and 480; the last one completes the
  // value and so has status 0.
  controller.SetFragmentBytes(960);
  const std::string longName(27, 'S');  // a 30-byte symbolic path (0x91, length, 27 bytes, pad)
  controller.SetTag(longName, 0xC2, 1, Bytes(500, 0));
  sim::Simulator simulator(controller);
  sim::TcpServer server(simulator, sim::TestLoopbackAddress());
  RecordingHost host;
  SocketSettings settings;
  settings.peer.remote = server.Endpoint();
  CVALSock socket(host, settings);
  // Sends one message and returns its reply. ProcessRequest is called again with the same request
  // until it returns true, and only then is the reply waited for.
  const auto exchange = [&](std::vector<std::uint8_t> message) {
    auto request = std::make_shared<MessageRequest>(std::move(message));
    EXPECT_TRUE(test::WaitUntil([&] { return socket.ProcessRequest(request, 1000, 1); }));
    return request->WaitForReply();
  };

  // The reader is given the expected size in bytes, while the requests below give the count in
  // elements.
  enip::FragmentedRead read(600 * 4);
  std::vector<std::uint8_t> statuses;
  // Starts as More so that the first request is sent. Add takes in each reply and moves NextOffset
  // on, so the requests ask for offsets 0, 960 and 1920.
  for (enip::FragmentedRead::Step step = enip::FragmentedRead::Step::More; step == enip::FragmentedRead::Step::More;) {
    std::vector<std::uint8_t> message;
    enip::AppendReadTagFragmented(message, Path("Big"), 600, read.NextOffset());
    const std::vector<std::uint8_t> reply = exchange(message);
    enip::CipReply head;
    ASSERT_TRUE(enip::DecodeCipReply(reply, head));
    statuses.push_back(head.generalStatus);
    step = read.Add(head);
    // Stops the test on a reply that the reader refuses, before the loop condition would end the
    // loop as if the read were complete.
    ASSERT_NE(step, enip::FragmentedRead::Step::Bad);
  }
  EXPECT_EQ(statuses, (std::vector<std::uint8_t>{6, 6, 0}));
  ASSERT_EQ(read.Bytes().size(), 2400u);
  // Byte 2396 is the low byte of the last DINT: 599 * 7 is 4193, or 0x1061, so 0x61 is expected.
  // It shows that the third fragment landed at the end.
  EXPECT_EQ(read.Bytes()[4 * 599], static_cast<std::uint8_t>(599 * 7));

  const std::vector<std::uint8_t> path = Path(longName);
  ASSERT_EQ(path.size(), 30u);
  const Bytes text(500, 'x');
  // A write request has 454 bytes for path and data together in this plan; the 30-byte path leaves
  // 424, and 76 bytes remain for the second fragment.
  const auto fragments = enip::PlanWriteFragments(text.size(), 454 - path.size());
  ASSERT_EQ(fragments.size(), 2u);
  EXPECT_EQ(fragments[0].length, 424u);
  for (const enip::WriteFragment& fragment : fragments) {
    std::vector<std::uint8_t> message;
    // Each fragment repeats the path, the type and the full count of 500; the offset and the slice
    // of data are what differ.
    enip::AppendWriteTagFragmented(message, path, 0xC2, 500, fragment.offset,
                                   std::span(text).subspan(fragment.offset, fragment.length));
    enip::CipReply head;
    const std::vector<std::uint8_t> reply = exchange(message);
    ASSERT_TRUE(enip::DecodeCipReply(reply, head));
    EXPECT_EQ(head.generalStatus, 0);
  }
  EXPECT_EQ(controller.TagBytes(longName), text);
}

}  // namespace
}  // namespace nx::cipnet
