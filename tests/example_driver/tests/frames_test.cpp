// The example protocol's frames and addresses: each reply that fails the check fails it for
// its own cause (the sum repaired, so that the fault reaches the check it is named for), and
// the address grammar's valid, refused and normalised forms.
#include <gtest/gtest.h>

#include "common/values/datatype.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "tests/example_driver/common/addresses.h"
#include "tests/example_driver/protocol/register_frames.h"

namespace nx::example {
namespace {

// A reply frame with its sum made good.
Bytes Sealed(Bytes frame) {
  // The last byte is a placeholder that gets overwritten; the sum runs from the station byte to
  // the byte before it.
  frame.back() = SumOf(std::span(frame).subspan(1, frame.size() - 2));
  return frame;
}

TEST(RegisterFrames, ARequestGoesOutAsTheStationReadsIt) {
  const RegisterRequest write{
      .station = 7, .sequence = 9, .write = true, .address = 0x1234, .count = 2, .data = {1, 2, 3, 4}};
  const Bytes frame = EncodeRequest(write);
  // The address goes out high byte first, and the count is in registers, so a count of 2 is
  // followed by four data bytes.
  EXPECT_EQ(frame, Sealed({0x7E, 7, 9, 0x10, 0x12, 0x34, 2, 1, 2, 3, 4, 0}));
  // The length is worked out from the frame's own content and must come to all 12 bytes here.
  EXPECT_EQ(RequestLength(frame), frame.size());
  const auto decoded = DecodeRequest(frame);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->data, write.data);
  Bytes bad = frame;
  // One flipped bit in the sum is enough for the station to reject the request.
  bad.back() ^= 1;
  EXPECT_FALSE(DecodeRequest(bad));
}

TEST(RegisterFrames, EachBadReplyFailsForItsOwnCause) {
  // Two registers are asked for, so a good reply must carry a count of 4 bytes. The case with a
  // count of 2 is well formed in itself and is wrong only for this request.
  const RegisterRequest read{.station = 7, .sequence = 9, .address = 100, .count = 2};
  struct Case {
    const char* name;
    Bytes frame;
    ReplyCause cause;
  } kCases[] = {
      {"two registers", Sealed({0x7E, 7, 9, 0, 4, 1, 2, 3, 4, 0}), ReplyCause::Ok},
      {"a refusal", Sealed({0x7E, 7, 9, kStatusBadAddress, 0, 0}), ReplyCause::Refused},
      {"shorter than its count", Sealed({0x7E, 7, 9, 0, 4, 1, 2, 0}), ReplyCause::Short},
      {"no start", Sealed({0x7F, 7, 9, 0, 0, 0}), ReplyCause::BadStart},
      {"a bad sum", {0x7E, 7, 9, 0, 4, 1, 2, 3, 4, 0x55}, ReplyCause::BadSum},
      {"another station", Sealed({0x7E, 8, 9, 0, 4, 1, 2, 3, 4, 0}), ReplyCause::WrongStation},
      {"another request", Sealed({0x7E, 7, 10, 0, 4, 1, 2, 3, 4, 0}), ReplyCause::WrongSequence},
      {"a count the read did not ask", Sealed({0x7E, 7, 9, 0, 2, 1, 2, 0}), ReplyCause::BadCount},
      {"a refusal with data", Sealed({0x7E, 7, 9, kStatusBadAddress, 1, 1, 0}), ReplyCause::BadCount},
  };
  // Some frames have more than one fault, so the expected cause also fixes the order of the
  // checks: the frame without a start has a count of 0 as well, yet must fail as BadStart.
  for (const Case& c : kCases) EXPECT_EQ(CheckReply(read, c.frame).cause, c.cause) << c.name;
  const RegisterReply good = CheckReply(read, kCases[0].frame);
  // The data is the register bytes alone, without the head or the sum.
  EXPECT_EQ(Bytes(good.data.begin(), good.data.end()), (Bytes{1, 2, 3, 4}));
}

TEST(RegisterAddresses, ValidRefusedAndNormalForms) {
  struct Case {
    const char16_t* text;
    int type;
    int code;
    const char16_t* normal;
    int typeAfter;
  } kCases[] = {
      {u"R100", DATATYPE_DEFAULT, kAddressValid, u"R100", DATATYPE_WORD},
      {u"r007.3", DATATYPE_DEFAULT, kAddressValid, u"R7.3", DATATYPE_BOOLEAN},
      {u"R65535", DATATYPE_FLOAT, kAddressValid, u"R65535", DATATYPE_FLOAT},
      {u"R65536", DATATYPE_WORD, kAddressOutOfRange, nullptr, 0},
      {u"R1.16", DATATYPE_BOOLEAN, kAddressOutOfRange, nullptr, 0},
      {u"R1.2", DATATYPE_WORD, kAddressBadDataType, nullptr, 0},
      {u"R1", DATATYPE_STRING, kAddressBadDataType, nullptr, 0},
      {u"R", DATATYPE_WORD, kAddressSyntaxError, nullptr, 0},
      {u"R1x", DATATYPE_WORD, kAddressSyntaxError, nullptr, 0},
      {u"D1", DATATYPE_WORD, kAddressSyntaxError, nullptr, 0},
  };
  for (const Case& c : kCases) {
    int type = c.type;
    // Type and access are set anew for each case because CheckAddress writes its results back into
    // them.
    int access = kAccessDriverChooses;
    RegisterAddress address;
    // A wrong code ends the test at once, since the checks below rely on a parsed address. The
    // message gives the length of the address text, 4 for R100.
    ASSERT_EQ(CheckAddress(c.text, type, access, address), c.code) << std::u16string(c.text).size();
    // Refused cases have a null normal form, which must not reach the comparison below.
    if (c.code != kAddressValid) continue;
    EXPECT_EQ(NormalForm(address), c.normal);
    // A default type is settled by the address: R100 becomes a word and R7.3 a boolean, while an
    // explicit float stays a float.
    EXPECT_EQ(type, c.typeAfter);
    EXPECT_EQ(access, kAccessReadWrite);
  }
}

}  // namespace
}  // namespace nx::example
