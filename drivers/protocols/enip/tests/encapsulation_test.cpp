/*
 * Checks the encapsulation header that every frame starts with: its exact bytes, the round trip of
 * its fields and the refusal of lengths that do not fit. Expected frames are written out in hex,
 * so a change of field order or byte order shows even if encoder and decoder change together. The
 * last test covers the small body of a Register Session.
 */
#include "drivers/protocols/enip/encapsulation.h"

#include <gtest/gtest.h>

#include "tests/support/hex.h"

namespace nx::enip {
namespace {

using test::Bytes;
using test::Hex;

// Registering carries a 4-byte body and session 0, as no handle exists yet. Unregistering has no
// body, so its length is 0 and the handle alone names the session.
TEST(EncapHeader, SessionFramesCarryTheirFixedFields) {
  EXPECT_EQ(BuildRegisterSession(),
            Hex("65 00 04 00 00000000 00000000 0000000000000000 00000000 0100 0000"));
  EXPECT_EQ(BuildUnRegisterSession(0x11223344),
            Hex("66 00 00 00 44332211 00000000 0000000000000000 00000000"));
}

// Each field gets a different value, so swapped fields cannot pass unnoticed. The length is not
// set here: the encoder takes it from the 2-byte body.
TEST(EncapHeader, RoundTripsEveryFieldLittleEndian) {
  EncapHeader header;
  header.command = 0x006F;
  header.session = 0x0A0B0C0D;
  header.status = 0x65;
  header.context = 0x0102030405060708;
  header.options = 0x99;
  Bytes frame;
  ASSERT_EQ(EncodeEncapFrame(frame, header, Hex("AA BB")), EncapError::Ok);
  EXPECT_EQ(frame, Hex("6F 00 02 00 0D0C0B0A 65000000 0807060504030201 99000000 AA BB"));

  EncapFrame decoded;
  ASSERT_EQ(DecodeEncapFrame(frame, decoded), EncapError::Ok);
  EXPECT_EQ(decoded.header.command, 0x006F);
  EXPECT_EQ(decoded.header.length, 2);
  EXPECT_EQ(decoded.header.session, 0x0A0B0C0Du);
  EXPECT_EQ(decoded.header.status, 0x65u);
  EXPECT_EQ(decoded.header.context, 0x0102030405060708u);
  EXPECT_EQ(decoded.header.options, 0x99u);
  EXPECT_EQ(Bytes(decoded.body.begin(), decoded.body.end()), Hex("AA BB"));
}

TEST(EncapHeader, DecodeNamesWhyAFrameIsRefused) {
  // The header states a 4-byte body. Three bytes are Short, as more could still come, whereas five
  // are a LengthMismatch.
  const std::string header = "65 00 04 00 00000000 00000000 0000000000000000 00000000";
  const struct {
    const char* name;
    Bytes frame;
    EncapError want;
  } cases[] = {
      {"empty", {}, EncapError::Short},
      {"23 header bytes", Hex(header.substr(0, header.size() - 3)), EncapError::Short},
      {"body one short", Hex(header + " 01 00 00"), EncapError::Short},
      {"body one long", Hex(header + " 01 00 00 00 00"), EncapError::LengthMismatch},
      {"exact", Hex(header + " 01 00 00 00"), EncapError::Ok},
  };
  for (const auto& c : cases) {
    EncapFrame decoded;
    EXPECT_EQ(DecodeEncapFrame(c.frame, decoded), c.want) << c.name;
  }
  EXPECT_FALSE(EncapErrorName(EncapError::Short).empty());
}

// One byte past the limit is refused before anything is written, so the caller's vector stays
// empty.
TEST(EncapHeader, RefusesABodyTheLengthCannotState) {
  Bytes frame;
  const Bytes body(kEncapMaxBody + 1);
  EXPECT_EQ(EncodeEncapFrame(frame, {}, body), EncapError::BodyTooLong);
  EXPECT_TRUE(frame.empty());
}

// The size must be exactly 4 bytes; 3 and 5 are both refused.
TEST(RegisterSessionData, IsExactlyVersionAndOptions) {
  RegisterSessionData data;
  ASSERT_TRUE(DecodeRegisterSessionData(Hex("01 00 00 00"), data));
  EXPECT_EQ(data.version, 1);
  EXPECT_FALSE(DecodeRegisterSessionData(Hex("01 00 00"), data));
  EXPECT_FALSE(DecodeRegisterSessionData(Hex("01 00 00 00 00"), data));
}

}  // namespace
}  // namespace nx::enip
