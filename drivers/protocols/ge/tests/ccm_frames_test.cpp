#include "drivers/protocols/ge/ccm_frames.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::protocols::ge {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(CcmFrames, EnquiryHeaderAndDataBlockOfABlockRead) {
  const auto enquiry = BuildCcmEnquiry(1);
  EXPECT_EQ(Bytes(enquiry.begin(), enquiry.end()), (Bytes{'N', 0x21, 0x05}));
  struct Answer {
    Bytes before;
    bool valid;
  };
  for (const Answer& a :
       {Answer{{'N', 0x21}, true}, Answer{{'x', 'N', 0x21}, false}, Answer{{'N', 0x22}, false}, Answer{{}, false}}) {
    EXPECT_EQ(IsCcmEnquiryAnswer(a.before, 1), a.valid);
  }

  // R1 to R10: address 1, 20 bytes.
  const auto header = BuildCcmHeader({.targetId = 1, .command = '0', .memoryType = '1', .address = 1, .length = 20});
  const Bytes body{'0', '1', '0', '1', '0', '0', '0', '1', '0', '0', '1', '4', '0', '0'};
  Bytes expected{0x01};
  expected.insert(expected.end(), body.begin(), body.end());
  expected.push_back(0x17);
  expected.push_back(CcmChecksum(body));
  EXPECT_EQ(Bytes(header.begin(), header.end()), expected);
  const auto bitHeader =
      BuildCcmHeader({.targetId = 0xAB, .command = '8', .memoryType = '6', .address = 0x0600, .length = 5});
  EXPECT_EQ(Bytes(bitHeader.begin() + 1, bitHeader.begin() + 13),
            (Bytes{'A', 'B', '8', '6', '0', '6', '0', '0', '0', '0', '0', '5'}));

  EXPECT_EQ(BuildCcmDataBlock(Bytes{0x12, 0x34}), (Bytes{0x02, 0x12, 0x34, 0x03, 0x26}));
  EXPECT_EQ(CcmChecksum(Bytes{}), 0);
}

struct ReceiveCase {
  Bytes line;
  std::size_t requested;
  CcmDataReceiver::Step last;
  Bytes data;
  bool checksumMatches;
};

class CcmDataReceiverTable : public ::testing::TestWithParam<ReceiveCase> {};

TEST_P(CcmDataReceiverTable, TakesTheRequestedCountThenTheChecksum) {
  const ReceiveCase& c = GetParam();
  CcmDataReceiver receiver(c.requested);
  CcmDataReceiver::Step step = CcmDataReceiver::Step::More;
  for (const std::uint8_t byte : c.line) {
    step = receiver.Take(byte);
    if (step != CcmDataReceiver::Step::More) break;
  }
  EXPECT_EQ(step, c.last);
  if (step != CcmDataReceiver::Step::Complete) return;
  EXPECT_EQ(Bytes(receiver.Data().begin(), receiver.Data().end()), c.data);
  EXPECT_EQ(receiver.ChecksumMatches(), c.checksumMatches);
}

using Step = CcmDataReceiver::Step;
INSTANTIATE_TEST_SUITE_P(
    Lines, CcmDataReceiverTable,
    ::testing::Values(ReceiveCase{{0x02, 0x12, 0x34, 0x03, 0x26}, 2, Step::Complete, {0x12, 0x34}, true},
                      // An ETX inside the data is data; garbage before STX is passed over.
                      ReceiveCase{{0xFF, 0x02, 0x03, 0x34, 0x03, 0x37}, 2, Step::Complete, {0x03, 0x34}, true},
                      ReceiveCase{{0x02, 0x12, 0x34, 0x03, 0x00}, 2, Step::Complete, {0x12, 0x34}, false},
                      ReceiveCase{{0x02, 0x12, 0x34, 0x56}, 2, Step::Overflow, {}, false},
                      ReceiveCase{{0x02, 0x12}, 2, Step::More, {}, false}));

}  // namespace
}  // namespace nx::protocols::ge
