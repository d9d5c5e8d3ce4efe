// The Logix simulator's tag services through a controller connection: one Multiple Service
// Packet with the project check first, a fragmented read of a 600-DINT array, a Read Modify
// Write of a bit of an INT and a fragmented write; the reply walk finds one reply per service.
#include <gtest/gtest.h>

#include "drivers/ab_pccc/cipnet/logix_data_reply.h"
#include "drivers/ab_pccc/cipnet/logix_socket.h"
#include "drivers/ab_pccc/cipnet/models.h"
#include "drivers/ab_pccc/cipnet/tests/connection_test_host.h"
#include "drivers/protocols/enip/multiple_service.h"
#include "drivers/protocols/enip/tag_services.h"
#include "tests/sim/logix/logix_sim.h"
#include "tests/sim/sockets.h"
#include "tests/support/hex.h"

namespace nx::cipnet {
namespace {

using test::Bytes;
using test::Hex;

std::vector<std::uint8_t> Path(std::string_view name) {
  std::vector<std::uint8_t> path;
  enip::AppendSymbolSegment(path, name);
  return path;
}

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
  enip::AppendReadModifyWrite(services[2], Path("Word"), enip::MasksForBit(3, true, 2));
  enip::AppendWriteTagFragmented(services[3], Path("Out"), 0xC4, 2, 4, Hex("07000000"));
  auto request = std::make_shared<MessageRequest>(enip::BuildMultipleServicePacket(services));
  ASSERT_TRUE(socket.ProcessRequest(request, 1000, 1));
  const std::vector<std::uint8_t> reply = request->WaitForReply();
  const LogixReplyCheck check = CheckLogixDataReply(reply, 3);
  ASSERT_TRUE(check.accepted) << check.trace;
  EXPECT_EQ(check.generalStatus, enip::kStatusEmbeddedServiceError) << "the read is partial";

  enip::CipReply read;
  ASSERT_TRUE(enip::DecodeCipReply(check.replies[1], read));
  EXPECT_EQ(read.service, 0xD2);
  EXPECT_EQ(read.generalStatus, enip::kStatusPartialTransfer);
  enip::ReadReplyData data;
  ASSERT_TRUE(enip::DecodeReadReplyData(read.data, data));
  EXPECT_EQ(data.type, 0xC4);
  ASSERT_EQ(data.values.size(), sim::LogixSimulator::kFragmentBytes);
  EXPECT_EQ(data.values[4], 3);
  for (std::size_t i = 2; i < 4; ++i) {
    enip::CipReply write;
    ASSERT_TRUE(enip::DecodeCipReply(check.replies[i], write));
    EXPECT_EQ(write.generalStatus, 0) << i;
  }
  EXPECT_EQ(controller.TagBytes("Word"), Hex("0800"));
  EXPECT_EQ(controller.Dints("Out"), (std::vector<std::int32_t>{0, 7}));
}

}  // namespace
}  // namespace nx::cipnet
