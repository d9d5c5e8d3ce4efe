// A controller's connection to the virtual CPUs, packet by packet: the transport's refusals,
// the setup's PDU limits, reads and writes of the image and the job errors.
#include "drivers/siemens/drv_s7_listen/listener_session.h"

#include <gtest/gtest.h>

#include "drivers/siemens/drv_s7_listen/tests/session_support.h"

namespace nx::s7listen {
namespace {

using namespace testing;
using s7::Frame;

// Checks a ListenerSession without sockets: a test passes packets to Handle and compares the
// answer byte by byte. The session asks the lookup given to its constructor for the CPU at a rack
// and slot, and here only rack 0, slot 2 has one. A job needs a connection request and then a
// setup, which Associate does in that order. Tests reach the same image directly through m_image,
// so they can prepare what a read returns and see what a write left. Flags start at 0x2000 in it,
// outputs at 0x1000 and data block n at 0x2000 + n * 0x1000.
class ListenerSessionTest : public ::testing::Test {
 protected:
  ListenerSessionTest()
      : m_image(std::make_shared<VirtualS7Image>()),
        m_session([this](std::uint8_t rack, std::uint8_t slot) { return rack == 0 && slot == 2 ? m_image : nullptr; }) {
  }

  // Drops the close flag and turns a missing reply into an empty frame. ErrorOf gives 0xFFFF for
  // that, so a silent session cannot pass for one that answered with error 0. Tests that care
  // about silence or closing call Handle themselves.
  Frame Ask(const Frame& packet) {
    const ListenerSession::Answer answer = m_session.Handle(packet);
    return answer.reply.value_or(Frame{});
  }
  // Connected to rack 0, slot 2 with a PDU of 240 bytes.
  void Associate() {
    ASSERT_EQ(Ask(ConnectRack0Slot2())[5], s7::kTpduConnectionConfirm);
    ASSERT_EQ(ErrorOf(Ask(s7::SetupCommunication(1))), 0);
  }

  std::shared_ptr<VirtualS7Image> m_image;
  ListenerSession m_session;
};

TEST_F(ListenerSessionTest, ConnectConfirmEchoesTheRequestWithSwappedReferences) {
  const Frame request = ConnectRack0Slot2();
  Frame expected = request;
  expected[5] = 0xD0;
  // The request's source reference, 0x0102 at bytes 8 and 9, becomes the destination of the
  // confirm. The TPDU size and both TSAPs come back unchanged.
  expected[6] = request[8];
  expected[7] = request[9];
  expected[8] = expected[9] = 0x00;
  EXPECT_EQ(Ask(request), expected);
}

TEST_F(ListenerSessionTest, TransportRefusalsEchoWhatTheyRefuse) {
  Frame classOne = ConnectRack0Slot2();
  // Byte 10 is the last one echoed: the refusal carries the 7 request bytes from the length
  // indicator at 4 up to it, which gives a packet of 11 + 7 = 18 bytes.
  classOne[10] = 0x01;
  EXPECT_EQ(Ask(classOne), (Frame{0x03, 0x00, 0x00, 18, 13, 0x70, 0x01, 0x02, 0x00, 0xC1, 7, 0x11, 0xE0, 0x00, 0x00,
                                  0x01, 0x02, 0x01}));

  // An unknown parameter after the TPDU size: the request up to it is echoed, no confirm sent.
  Frame unknown = ConnectRack0Slot2();
  unknown[14] = 0xC3;
  const Frame refused = Ask(unknown);
  // 11 bytes precede the echo, which holds request bytes 4 to 13 and so ends just before the
  // parameter changed at byte 14.
  ASSERT_EQ(refused.size(), 11u + 10u);
  EXPECT_EQ(refused[5], 0x70);
  EXPECT_EQ(refused[8], 3);
  EXPECT_TRUE(std::equal(refused.begin() + 11, refused.end(), unknown.begin() + 4));

  Associate();
  Frame numbered = s7::SetupCommunication(2);
  // 0x80 marks the last unit and the low bits are its number, so 0x81 is refused for number 1. The
  // echo stops at that byte: 3 bytes, in a packet of 14.
  numbered[6] = 0x81;
  EXPECT_EQ(Ask(numbered), (Frame{0x03, 0x00, 0x00, 14, 9, 0x70, 0x01, 0x02, 0x00, 0xC1, 3, 0x02, 0xF0, 0x81}));
  Frame notS7 = s7::SetupCommunication(3);
  notS7[7] = 0x33;
  // A data unit that does not begin with the S7 identifier 0x32 gets no reply at all, unlike the
  // transport errors around it.
  EXPECT_FALSE(m_session.Handle(notS7).reply);
  Frame badCode = s7::SetupCommunication(4);
  badCode[5] = 0xF1;
  EXPECT_EQ(Ask(badCode)[8], 2);
}

TEST_F(ListenerSessionTest, SetupIsBoundedByTheTpduSize) {
  // TPDU size code 0x0A: 1024 bytes.
  Frame request = ConnectRack0Slot2();
  request[13] = 0x0A;
  Ask(request);
  // The PDU must leave 8 bytes of the TPDU size free: with 1024 the limit is 1016, so 1017 is one
  // too many. The refusal does not end the association, and the next setup on the same session is
  // accepted.
  EXPECT_EQ(ErrorOf(Ask(SetupFor(1017))), kNoResource);
  const Frame accepted = Ask(SetupFor(960));
  const s7::JobReply reply = s7::CheckJobReply(accepted, 0, 1, s7::kFunctionSetup, 0);
  ASSERT_EQ(reply.verdict, s7::ReplyVerdict::Good);
  EXPECT_EQ(Frame(reply.parameters.begin(), reply.parameters.end()),
            (Frame{0xF0, 0x00, 0x00, 0x01, 0x00, 0x01, 0x03, 0xC0}));

  // The buffers follow the TPDU size: a read of 600 bytes fits a PDU of 960.
  EXPECT_EQ(m_session.LongestPacket(), 4u + 1024u);
  const s7::ItemAddress big = Item(s7::kAddressByte, 600, kAreaDataBlock, 1, 0);
  const Frame large = Ask(s7::ReadVarJob(2, std::span(&big, 1)));
  // The sum is the TPKT header, the data TPDU header, the acknowledgement header, function and
  // item count, the item's own header and its 600 bytes.
  EXPECT_EQ(large.size(), 4u + 3u + 12u + 2u + 4u + 600u);

  // A size code beyond any real one is held to 8192 bytes, and so are the buffers.
  request[13] = 31;
  // A second connection request on the same session negotiates afresh and replaces the earlier
  // TPDU size.
  Ask(request);
  EXPECT_EQ(m_session.LongestPacket(), 4u + 8192u);
  EXPECT_EQ(ErrorOf(Ask(SetupFor(8185))), kNoResource);
  EXPECT_EQ(ErrorOf(Ask(SetupFor(8184))), 0);
}

TEST_F(ListenerSessionTest, JobsNeedASetupAndACpu) {
  const s7::ItemAddress flags = Item(s7::kAddressByte, 1, kAreaFlags, 0, 0);
  Ask(ConnectRack0Slot2());
  EXPECT_EQ(ErrorOf(Ask(s7::ReadVarJob(2, std::span(&flags, 1)))), kJobNotAccepted);

  // Rack 0, slot 3 has no CPU; nor has a connection whose request named no called TSAP.
  Ask(s7::ConnectionRequest(kControllerReference, s7::kCpuCallingTsap, s7::CpuCalledTsap(1, 0, 3)));
  Ask(s7::SetupCommunication(1));
  EXPECT_EQ(ErrorOf(Ask(s7::ReadVarJob(2, std::span(&flags, 1)))), kNoResource);
  Frame noTsap = ConnectRack0Slot2();
  // Cutting the last 4 bytes removes the called TSAP. The packet length becomes 18 and the length
  // indicator 18 - 5 = 13, so the packet stays well formed and just the CPU is unknown.
  noTsap.resize(18);
  noTsap[3] = 18;
  noTsap[4] = 13;
  Ask(noTsap);
  Ask(s7::SetupCommunication(1));
  // The answer is kNoResource and not kJobNotAccepted: a missing CPU shows at the job, after the
  // setup.
  EXPECT_EQ(ErrorOf(Ask(s7::ReadVarJob(2, std::span(&flags, 1)))), kNoResource);
}

TEST_F(ListenerSessionTest, ReadsCarryFillBytesBetweenItems) {
  Associate();
  // 0x08 is bit 3, the bit the first item asks for; it comes back as the value 1, not as the whole
  // byte.
  const std::uint8_t flagByte = 0x08;
  const std::uint8_t block[] = {0x11, 0x22, 0x33};
  m_image->Write(0x2000 + 10, std::span(&flagByte, 1));
  m_image->Write(0x2000 + 5 * 0x1000, block);
  const s7::ItemAddress items[] = {Item(s7::kAddressBit, 1, kAreaFlags, 0, 10, 3),
                                   Item(s7::kAddressByte, 3, kAreaDataBlock, 5, 0)};
  const Frame packet = Ask(s7::ReadVarJob(7, items));
  const s7::JobReply reply = s7::CheckJobReply(packet, 0, 7, s7::kFunctionRead, 2);
  ASSERT_EQ(reply.verdict, s7::ReplyVerdict::Good);
  // The bit item takes 5 bytes, an odd number, so a fill byte 0x00 precedes the next item. The
  // last item has 7 bytes and gets none. Lengths count bits: 1 for the bit, 24 for three bytes.
  EXPECT_EQ(Frame(reply.data.begin(), reply.data.end()),
            (Frame{0xFF, 0x03, 0x00, 0x01, 0x01, 0x00, 0xFF, 0x04, 0x00, 24, 0x11, 0x22, 0x33}));
}

TEST_F(ListenerSessionTest, ItemsOutsideTheImageFailAlone) {
  Associate();
  const s7::ItemAddress items[] = {Item(s7::kAddressByte, 1, kAreaDataBlock, 0, 0),
                                   Item(s7::kAddressByte, 1, kAreaDataBlock, 65, 0),
                                   Item(s7::kAddressByte, 1, 0x1C, 0, 0),
                                   Item(s7::kAddressWord, 1, kAreaInputs, 0, 4095),
                                   Item(0x1C, 1, kAreaFlags, 0, 0),
                                   Item(s7::kAddressWord, 2, kAreaOutputs, 0, 4092)};
  const Frame packet = Ask(s7::ReadVarJob(3, items));
  const s7::JobReply reply = s7::CheckJobReply(packet, 0, 3, s7::kFunctionRead, std::size(items));
  ASSERT_EQ(reply.verdict, s7::ReplyVerdict::Good);
  const std::vector<s7::ItemResult> results = s7::ReadItems(reply.data, std::size(items));
  // In order: data blocks 0 and 65 and the word at input 4095, which would run past the area's
  // 4096 bytes, give 0x05. The unknown area gives 0x03 and the unknown transport size 0x06. Two
  // words at 4092 end exactly at byte 4095 and succeed.
  const std::uint8_t expected[] = {0x05, 0x05, 0x03, 0x05, 0x06, 0xFF};
  for (std::size_t i = 0; i < std::size(items); ++i) EXPECT_EQ(results[i].returnCode, expected[i]) << i;
}

TEST_F(ListenerSessionTest, AWriteWithAWrongCountWritesTheOtherItems) {
  Associate();
  // Two words need 4 bytes, but the item brings 2.
  s7::WriteItem mismatch = BytesWrite(Item(s7::kAddressWord, 2, kAreaDataBlock, 1, 0), {0xAA, 0xBB});
  const s7::WriteItem writes[] = {BytesWrite(Item(s7::kAddressByte, 1, kAreaFlags, 0, 3), {0x5A}),
                                  mismatch,
                                  {Item(s7::kAddressBit, 1, kAreaOutputs, 0, 7, 6), s7::kDataBit, 1, {0x01}}};
  const Frame packet = Ask(s7::WriteVarJob(4, writes));
  const s7::JobReply reply = s7::CheckJobReply(packet, 0, 4, s7::kFunctionWrite, 3);
  ASSERT_EQ(reply.verdict, s7::ReplyVerdict::Good);
  EXPECT_EQ(Frame(reply.data.begin(), reply.data.end()), (Frame{0xFF, 0x0A, 0xFF}));
  std::uint8_t flag = 0;
  std::uint8_t output = 0;
  std::uint8_t block[2] = {};
  m_image->Read(0x2003, std::span(&flag, 1));
  m_image->Read(0x1007, std::span(&output, 1));
  m_image->Read(0x3000, block);
  EXPECT_EQ(flag, 0x5A);
  // Bit 6 of output byte 7 alone is set: 1 << 6 = 0x40.
  EXPECT_EQ(output, 0x40);
  EXPECT_EQ(block[0], 0x00);
}

TEST_F(ListenerSessionTest, AnswersLongerThanThePduAreRefused) {
  Associate();
  const s7::ItemAddress big = Item(s7::kAddressByte, 400, kAreaDataBlock, 1, 0);
  // 400 bytes of data cannot fit the PDU of 240, so the job as a whole is refused rather than the
  // item.
  const Frame packet = Ask(s7::ReadVarJob(5, std::span(&big, 1)));
  EXPECT_EQ(packet[8], 0x02);  // an acknowledgement without data
  EXPECT_EQ(ErrorOf(packet), kPduTooLong);
}

TEST_F(ListenerSessionTest, DisconnectIsConfirmedAndCloses) {
  Ask(ConnectRack0Slot2());
  const ListenerSession::Answer answer =
      m_session.Handle(Frame{0x03, 0x00, 0x00, 11, 6, 0x80, 0x00, 0x00, 0x01, 0x02, 0x00});
  EXPECT_TRUE(answer.close);
  // The confirm is addressed to the controller's reference 0x0102, taken from the source field of
  // its request.
  EXPECT_EQ(answer.reply, (Frame{0x03, 0x00, 0x00, 10, 5, 0xC0, 0x01, 0x02, 0x00, 0x01}));
}

}  // namespace
}  // namespace nx::s7listen
