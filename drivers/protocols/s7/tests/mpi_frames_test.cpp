// The MPI adapter link's frames: the framing with doubled DLEs and the BCC over both copies,
// the adapter initialisation by highest station address, the connection frames, the sequence
// numbers and what adapter frames say.
#include "drivers/protocols/s7/mpi_frames.h"

#include <gtest/gtest.h>

namespace nx::protocols::s7 {
namespace {

TEST(MpiFramesTest, ADleIsDoubledAndTheBccCoversBothCopies) {
  // The reference 0x10 has the value of a DLE, so it goes out twice; single, it could be taken for
  // the start of the DLE ETX (0x10 0x03) that ends the frame.
  const Frame framed = MpiFramed(MpiDataAck(0x10, 0x02, 0x05));
  const Frame expectedBeforeBcc{0x00, 0x0C, 0x10, 0x10, 0x02, 0xB0, 0x01, 0x05, 0x10, 0x03};
  ASSERT_EQ(framed.size(), expectedBeforeBcc.size() + 1);
  EXPECT_TRUE(std::equal(expectedBeforeBcc.begin(), expectedBeforeBcc.end(), framed.begin()));
  // The check is an XOR over the bytes as sent, closing DLE ETX included. The two copies of 0x10
  // cancel each other, and the result here is 0xA9.
  std::uint8_t bcc = 0;
  for (const std::uint8_t b : expectedBeforeBcc) bcc ^= b;
  EXPECT_EQ(framed.back(), bcc);
}

TEST(MpiFramesTest, TheAdapterInitialisationNamesTheBus) {
  struct Case {
    MpiHighestStation highest;
    std::uint8_t code;
  } cases[] = {{MpiHighestStation::Hsa15, 0x17},
               {MpiHighestStation::Hsa31, 0x27},
               {MpiHighestStation::Hsa63, 0x47},
               {MpiHighestStation::Hsa126, 0x86}};
  for (const Case& c : cases) {
    // This frame comes complete with its DLE ETX in bytes 23 and 24 and its check in byte 25,
    // unlike the connection frames, which MpiFramed has to close.
    const Frame init = MpiAdapterInit(0, c.highest, true);
    ASSERT_EQ(init.size(), 26u);
    EXPECT_EQ(init[3], c.code);
    EXPECT_EQ(init[17], static_cast<std::uint8_t>(c.highest));
    std::uint8_t bcc = 0;
    for (std::size_t i = 0; i < 25; ++i) bcc ^= init[i];
    EXPECT_EQ(init[25], bcc);
  }
  // The first argument lands in byte 16, and false as the last one shows in byte 22.
  const Frame init = MpiAdapterInit(3, MpiHighestStation::Hsa31, false);
  EXPECT_EQ(init[16], 3);
  EXPECT_EQ(init[22], 0x81) << "another master on the bus";
  EXPECT_EQ(init[23], 0x10);
  EXPECT_EQ(init[24], 0x03);
}

TEST(MpiFramesTest, ConnectionFramesCarryTheirReferences) {
  // Frames to the adapter carry the partner's reference in byte 2 and the own one in byte 3, as
  // the acknowledgement 0x14, 0x04 shows. Received frames have them the other way round, so the
  // same connection reads there as 0x04, 0x14.
  const Frame connect = MpiConnectRequest(4, 2);
  ASSERT_EQ(connect.size(), 20u);
  EXPECT_EQ(connect[3], 4);
  EXPECT_EQ(connect[17], 2);
  EXPECT_EQ(MpiConnectAck(0x14, 4), (Frame{0x00, 0x0C, 0x14, 0x04, 0x05, 0x01}));
  EXPECT_EQ(MpiSetupCommunication(0x14, 4).size(), 24u);
  const std::uint8_t message[] = {0x32, 0x01};
  EXPECT_EQ(MpiJob(0x14, 4, 9, message), (Frame{0x00, 0x0C, 0x14, 0x04, 0xF1, 0x09, 0x32, 0x01}));
  EXPECT_EQ(NextMpiSequence(1), 2);
  EXPECT_EQ(NextMpiSequence(255), 1) << "0 is skipped";
}

TEST(MpiFramesTest, AdapterFramesSayWhatHappened) {
  // Both frames begin alike; the character in byte 3 decides between ready and error.
  EXPECT_EQ(ReadMpiFrame(Frame{0x01, 0x04, 0x20, 'V'}).indication, MpiIndication::AdapterReady);
  EXPECT_EQ(ReadMpiFrame(Frame{0x01, 0x04, 0x20, 'E', '=', '1'}).indication, MpiIndication::AdapterError);
  const MpiFrameMeaning confirm = ReadMpiFrame(Frame{0x00, 0x0C, 0x04, 0x14, 0xD0});
  EXPECT_EQ(confirm.indication, MpiIndication::ConnectConfirm);
  EXPECT_EQ(confirm.local, 4);
  EXPECT_EQ(confirm.remote, 0x14);
  // The 0x80 in byte 4 marks the disconnect, and byte 1 gives its reach: 0x0C ends this
  // connection, 0x0D the whole link.
  const MpiFrameMeaning broken = ReadMpiFrame(Frame{0x00, 0x0C, 0x04, 0x03, 0x80});
  EXPECT_EQ(broken.indication, MpiIndication::Disconnect);
  EXPECT_FALSE(broken.wholeLink);
  EXPECT_TRUE(ReadMpiFrame(Frame{0x00, 0x0D, 0x04, 0x03, 0x80}).wholeLink);
  // A frame that stops before the code in byte 4 must come out as Other and not be read past its
  // end.
  EXPECT_EQ(ReadMpiFrame(Frame{0x00, 0x0C, 0x04, 0x00}).indication, MpiIndication::Other) << "no reference yet";
  EXPECT_EQ(ReadMpiFrame(Frame{0x00}).indication, MpiIndication::Other);
}

}  // namespace
}  // namespace nx::protocols::s7
