// Golden frames of the 505 serial requests in both framings, and replies into block data.
#include "drivers/ti505/cpser/requests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/protocols/ti505/nitp_frames.h"
#include "drivers/protocols/ti505/transparent_byte_frames.h"

namespace nx::ti505 {
namespace {

using Bytes = std::vector<std::uint8_t>;

std::string Nitp(const SerialRequest& request) {
  const Bytes frame = NitpFrame(request.code, request.body);
  return {frame.begin(), frame.end()};
}

// The frame without its checksum and ';'.
std::string Head(const SerialRequest& request) {
  const std::string frame = Nitp(request);
  return frame.substr(0, frame.size() - 5);
}

TEST(Ti505SerialRequests, ReadsOfEachKind) {
  const SerialRequest v = ReadRequest(Area::V, 1, 14, Framing::Nitp);
  EXPECT_EQ(Head(v),
            ":4201"
            "0000000100020003000400050006000700080009000A000B000C000D");
  EXPECT_EQ(v.replyBytes, 28u);
  // V1025 is in extended page 1 at address 0.
  EXPECT_EQ(Head(ReadRequest(Area::V, 1025, 1, Framing::Nitp)),
            ":12017801"
            "0000");
  // A block that runs past page 0 goes on with page 1's extended addresses from the base.
  EXPECT_EQ(Head(ReadRequest(Area::K, 1023, 3, Framing::Nitp)),
            ":1A01"
            "0BFE"
            "0BFF"
            "78010800");
  EXPECT_EQ(Head(ReadRequest(Area::X, 1, 2, Framing::Nitp)),
            ":1212"
            "4001"
            "4002");
  EXPECT_EQ(ReadRequest(Area::X, 1, 2, Framing::Nitp).replyBytes, 2u);
  EXPECT_EQ(Head(ReadRequest(Area::C, 513, 1, Framing::Nitp)),
            ":1212"
            "7001"
            "0001");
  // Drums and time bases by their one-byte number in page 0, their address beyond it.
  EXPECT_EQ(Head(ReadRequest(Area::DSP, 3, 2, Framing::Nitp)),
            ":0E07"
            "03"
            "04");
  EXPECT_EQ(ReadRequest(Area::DSP, 3, 2, Framing::Nitp).replyBytes, 8u);
  EXPECT_EQ(ReadRequest(Area::DSP, 3, 2, Framing::TransparentByte).replyBytes, 6u);
  EXPECT_EQ(Head(ReadRequest(Area::DTB, 128, 1, Framing::Nitp)),
            ":0E0A"
            "8080");
  // Drum preset steps: the drum and the step index.
  EXPECT_EQ(Head(ReadRequest(Area::DCP, 5, 2, Framing::Nitp, 9)),
            ":1205"
            "0508"
            "0509");
  EXPECT_EQ(Head(ReadRequest(Area::TCC, 7, 1, Framing::Nitp)),
            ":0E0C"
            "0007");
  EXPECT_EQ(ReadRequest(Area::TCC, 7, 1, Framing::Nitp).replyBytes, 4u);
}

TEST(Ti505SerialRequests, WritesOfEachKind) {
  const Bytes one{0x12, 0x34};
  EXPECT_EQ(Head(WriteWordsRequest(Area::V, 100, one)),
            ":1202"
            "0063"
            "1234");
  EXPECT_EQ(Head(WriteWordsRequest(Area::V, 1025, one)),
            ":1602"
            "7801"
            "0000"
            "1234");
  const Bytes two{0x3F, 0x80, 0x00, 0x00};
  EXPECT_EQ(Head(WriteWordsRequest(Area::V, 100, two)),
            ":1A02"
            "0063"
            "3F80"
            "0064"
            "0000");
  // The second word in the extended range: its page and base address.
  EXPECT_EQ(Head(WriteWordsRequest(Area::V, 1024, two)),
            ":1E02"
            "03FF"
            "3F80"
            "7801"
            "0000"
            "0000");
  EXPECT_EQ(Head(WriteWordsRequest(Area::V, 1025, two)),
            ":2202"
            "7801"
            "0000"
            "3F80"
            "7801"
            "0001"
            "0000");
  EXPECT_EQ(Head(WriteDrumPresetRequest(3, 16, 0x55)),
            ":1206"
            "030F"
            "0055");
  EXPECT_EQ(Head(WriteDrumPresetRequest(128, 1, 0x55)),
            ":1406"
            "8080"
            "00"
            "0055");
  // Drum steps are held to 1-16 and sent less one.
  EXPECT_EQ(Head(WriteDrumStepRequest(Area::DSP, 2, 0)),
            ":0E09"
            "0200");
  EXPECT_EQ(Head(WriteDrumStepRequest(Area::DSP, 2, 20)),
            ":0E09"
            "020F");
  EXPECT_EQ(Head(WriteDrumStepRequest(Area::DSC, 2, -4)),
            ":0E08"
            "0200");
  EXPECT_EQ(Head(WriteDrumStepRequest(Area::DSC, 200, 5)),
            ":1008"
            "80C8"
            "04");
  EXPECT_EQ(Head(WriteDrumTimeBaseRequest(2, 7)),
            ":100B"
            "02"
            "0007");
  EXPECT_EQ(Head(WriteTimerRequest(Area::TCC, 9, 300)),
            ":120D"
            "0009"
            "012C");
  EXPECT_EQ(Head(WriteTimerRequest(Area::TCP, 9, 300)),
            ":120E"
            "0009"
            "012C");
  // Y5: the state byte alone with UseTheForce, 2 plus it without.
  EXPECT_EQ(Head(WriteDiscreteRequest(Area::Y, 5, true, true)),
            ":1014"
            "6005"
            "01");
  EXPECT_EQ(Head(WriteDiscreteRequest(Area::Y, 5, true, false)),
            ":1014"
            "6005"
            "03");
  EXPECT_EQ(Head(WriteDiscreteRequest(Area::Y, 5, false, false)),
            ":1014"
            "6005"
            "02");
  EXPECT_EQ(Head(WriteDiscreteRequest(Area::X, 1025, true, true)),
            ":1414"
            "7001"
            "4001"
            "01");

  // The same body in Transparent Byte.
  const SerialRequest write = WriteWordsRequest(Area::V, 100, one);
  EXPECT_EQ(TransparentByteFrame(write.code, write.body).size(), 10u);
}

TEST(Ti505SerialRequests, RepliesIntoBlockData) {
  EXPECT_EQ(ReplyToBlockData(Area::V, Bytes{0x12, 0x34}, Framing::Nitp), (Bytes{0x12, 0x34}));
  EXPECT_EQ(ReplyToBlockData(Area::Y, Bytes{0x01, 0x00}, Framing::Nitp), (Bytes{0, 1, 0, 0}));
  // A drum: its step preset and step, each + 1, then its count.
  EXPECT_EQ(ReplyToBlockData(Area::DCC, Bytes{0x02, 0x04, 0x01, 0x00}, Framing::Nitp), (Bytes{0, 3, 0, 5, 1, 0}));
  EXPECT_EQ(ReplyToBlockData(Area::DCC, Bytes{0x24, 0x01, 0x00}, Framing::TransparentByte), (Bytes{0, 3, 0, 5, 1, 0}));
}

}  // namespace
}  // namespace nx::ti505
