// The serial frames against the simulated PC2-series controller, as the serial driver's tests
// will run them: a request built by the protocol library, the controller's answer taken by the
// library's receiver. Block reads, the write enable, multi-point reads, error codes, other
// stations and the controller's own faults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drivers/omron_toyopuc_toshiba/tests/sim/toyopuc_serial_controller.h"
#include "drivers/protocols/toyopuc/ascii_frames.h"

namespace nx::toyopuc::ascii {
namespace {

using sim::ToyopucSerialController;

// One controller and one receiver serve all the requests of a test, so a later request sees the
// words, the write enable and the registered points left by earlier ones. A fault_ other than 0 is
// applied to the answers until it is changed.
class SerialControllerTest : public ::testing::Test {
 protected:
  // The controller's answer to `command`, taken by the receiver.
  ResponseReader::Status Ask(const Text& command, std::size_t dataLength, int station = kStation) {
    const Text frame = Frame(station, 0, command);
    const sim::Bytes request(frame.begin(), frame.end());
    // Armed before the answer, since the receiver judges the bytes by the station and length it
    // expects.
    reader_.Expect(station, dataLength);
    // A controller that is not addressed stays silent, and More is what a receiver without any
    // bytes would report.
    if (!controller_.Addressed(request)) return ResponseReader::Status::More;
    // Taken by value, as the fault alters the answer in place.
    for (sim::Bytes answer : controller_.Answer(request)) {
      if (fault_ != 0) controller_.ApplyOwnFault(fault_, 0, request, answer);
      for (const std::uint8_t c : answer) reader_.Take(static_cast<char>(c));
    }
    return reader_.Current();
  }

  static constexpr int kStation = 9;
  ToyopucSerialController controller_{kStation};
  ResponseReader reader_;
  int fault_ = 0;
};

TEST_F(SerialControllerTest, BlocksAreReadAndWordsWrittenOnceWritesAreEnabled) {
  controller_.SetWord('D', 0x100, 0x1234);
  controller_.SetWord('D', 0x101, 0xABCD);
  // The read names its first and last word, not a count: 0x100 to 0x101 is two words, which the
  // expected length must match.
  ASSERT_EQ(Ask(BlockRead('D', 0x100, 0x101), BlockReadDataLength(2)), ResponseReader::Status::Whole);
  // The answer repeats the command, the area and both word numbers ahead of the data, so the words
  // are taken from behind that echo.
  EXPECT_EQ(reader_.Data().substr(0, kBlockReadEcho), "RDRD01000101");
  EXPECT_EQ(WordsOf(reader_.Data(), kBlockReadEcho), (std::vector<std::uint16_t>{0x1234, 0xABCD}));

  controller_.SetWriteProtected(true);
  // A refusal is a complete response as well: the status is Whole, and the error code tells that
  // nothing was written.
  ASSERT_EQ(Ask(WordWrite('D', 0x100, 0x4321), kWordWriteDataLength), ResponseReader::Status::Whole);
  EXPECT_EQ(reader_.ErrorCode(), 0x0E);
  ASSERT_EQ(Ask(WriteEnable(), kWriteEnableDataLength), ResponseReader::Status::Whole);
  EXPECT_EQ(reader_.Data(), "EWR");
  ASSERT_EQ(Ask(WordWrite('D', 0x100, 0x4321), kWordWriteDataLength), ResponseReader::Status::Whole);
  EXPECT_EQ(reader_.Data().substr(0, kWriteEcho), "WDRD");
  EXPECT_EQ(controller_.Word('D', 0x100), 0x4321);
  // The low word goes to the lower address: 0x5678 to R0010 and 0x1234 to R0011.
  ASSERT_EQ(Ask(DWordWrite('R', 0x10, 0x12345678), kWordWriteDataLength), ResponseReader::Status::Whole);
  EXPECT_EQ(controller_.Word('R', 0x10), 0x5678);
  EXPECT_EQ(controller_.Word('R', 0x11), 0x1234);
  // Bit 0x13 is bit 3 of word 1, hence 0x0008 in a word that was 0.
  ASSERT_EQ(Ask(BitWrite('X', 0x13, true), kBitWriteDataLength), ResponseReader::Status::Whole);
  EXPECT_EQ(controller_.Word('X', 0x1), 0x0008);
  // The flag selects the high byte, so 0xABCD becomes 0x5ACD and the low byte is kept.
  ASSERT_EQ(Ask(ByteWrite('D', 0x101, true, 0x5A), kByteWriteDataLength), ResponseReader::Status::Whole);
  EXPECT_EQ(controller_.Word('D', 0x101), 0x5ACD);
  // The refused word write is in the list too, which is why WDR comes before EWR as well as after
  // it.
  EXPECT_EQ(controller_.Commands(), (std::vector<std::string>{"RDR", "WDR", "EWR", "WDR", "WDR", "SRR", "SRB"}));
}

TEST_F(SerialControllerTest, MultiPointReadsRegisterTheirPointsFirst) {
  controller_.SetWord('D', 0x100, 7);
  controller_.SetWord('X', 0x2, 8);
  // The answer carries its words in the order of these points, whatever their areas.
  const std::vector<Point> points{{'D', 0x100}, {'X', 0x2}};
  ASSERT_EQ(Ask(MultiPointRegister(points), kMultiPointRegisterDataLength), ResponseReader::Status::Whole);
  ASSERT_EQ(Ask(MultiPointRead(), MultiPointReadDataLength(2)), ResponseReader::Status::Whole);
  EXPECT_EQ(WordsOf(reader_.Data(), 5), (std::vector<std::uint16_t>{7, 8}));
  // One point fewer asked than the controller answers: rejected before any digit is taken.
  EXPECT_EQ(Ask(MultiPointRead(), MultiPointReadDataLength(1)), ResponseReader::Status::Rejected);
}

TEST_F(SerialControllerTest, BadAddressesOtherStationsAndFaults) {
  // D2FFF is the area's last word, so a read that runs one word beyond it is refused as a whole.
  ASSERT_EQ(Ask(BlockRead('D', 0x2FFF, 0x3000), BlockReadDataLength(2)), ResponseReader::Status::Whole);
  EXPECT_EQ(reader_.ErrorCode(), 0x3F);
  // The frame goes to station 8 while the controller is station 9.
  EXPECT_EQ(Ask(BlockRead('D', 0, 0), BlockReadDataLength(1), 8), ResponseReader::Status::More) << "not addressed";
  // Set last, because it would spoil the answers to all requests after it.
  fault_ = ToyopucSerialController::kShortFault;
  EXPECT_EQ(Ask(BlockRead('D', 0, 1), BlockReadDataLength(2)), ResponseReader::Status::Rejected) << "a word short";
}

}  // namespace
}  // namespace nx::toyopuc::ascii
