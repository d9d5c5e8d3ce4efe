/*
 * Pins the exact bytes the message builders write and the limits at which the readers give up.
 * Built messages go through Text, so the expectations are readable strings with their NUL added
 * explicitly, and the header test feeds a built message back through ReadHeader and DataOf.
 */
#include "drivers/protocols/open_protocol/message.h"

#include <gtest/gtest.h>

#include <string>

#include "drivers/protocols/open_protocol/mids.h"

namespace nx::open_protocol {
namespace {

std::string Text(const std::vector<std::uint8_t>& bytes) { return {bytes.begin(), bytes.end()}; }

TEST(OpenProtocolMessage, FormatDigitsPadsAndKeepsTheLastDigits) {
  EXPECT_EQ(FormatDigits(7, 3), "007");
  EXPECT_EQ(FormatDigits(1234, 2), "34");
  EXPECT_EQ(FormatDigits(0, 4), "0000");
  EXPECT_EQ(FormatDigits(4294967295u, 10), "4294967295");
  EXPECT_EQ(FormatDigits(5, 0), "");
}

TEST(OpenProtocolMessage, ParseDecimalFieldSkipsBlanksAndRefusesOtherCharacters) {
  struct Case {
    std::string field;
    std::optional<std::uint64_t> value;
  };
  // An empty or blank field reads 0 and does not fail. Ten nines exceed 32 bits but must still
  // read; the last row exceeds 64 bits and must not.
  const Case cases[] = {
      {"001530", 1530},
      {" 12 ", 12},
      {"", 0},
      {"   ", 0},
      {"12a", std::nullopt},
      {"-1", std::nullopt},
      {"9999999999", 9999999999ull},
      {"99999999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDecimalField(c.field), c.value) << '"' << c.field << '"';
}

TEST(OpenProtocolMessage, FixedMessagesAreBareHeadersWithTheirNul) {
  EXPECT_EQ(Text(KeepAliveMessage()), std::string("00209999            ") + '\0');
  EXPECT_EQ(Text(CommunicationStartMessage()), std::string("00200001            ") + '\0');
  EXPECT_EQ(Text(CommunicationStopMessage()), std::string("00200003            ") + '\0');
  EXPECT_EQ(Text(DisableToolMessage()), std::string("00200042            ") + '\0');
  EXPECT_EQ(Text(AcknowledgementOf(mid::kLastResult)), std::string("00200062            ") + '\0');
  EXPECT_EQ(KeepAliveMessage().size(), kMinMessage);
}

TEST(OpenProtocolMessage, BuildMessageWritesLengthMidRevisionAndData) {
  EXPECT_EQ(Text(*BuildMessage(mid::kLastResultSubscribe, 999)), std::string("00200060999         ") + '\0');
  // The length 25 is 20 header characters plus five of data; the NUL is not counted.
  EXPECT_EQ(Text(*BuildMessage(mid::kSetBatchSize, 0, "01205")), std::string("00250019            01205") + '\0');
  // 9979 characters of data bring the length to 9999, the last value four digits can hold; one
  // more must fail.
  EXPECT_TRUE(BuildMessage(1, 0, std::string(9999 - kHeaderLength, 'x')).has_value());
  EXPECT_FALSE(BuildMessage(1, 0, std::string(9999 - kHeaderLength + 1, 'x')).has_value());
}

TEST(OpenProtocolMessage, ReadHeaderNeedsAWholeHeaderAndDigits) {
  const auto message = *BuildMessage(mid::kTime, 0, "2026-12-30:23:10:00");
  const auto header = ReadHeader(message);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->length, 39u);
  EXPECT_EQ(header->mid, mid::kTime);
  EXPECT_EQ(DataOf(message).size(), 19u);
  // Dropping only the NUL leaves a complete header, which is still refused.
  EXPECT_FALSE(ReadHeader(std::span(message).first(20)));
  auto garbled = message;
  // Index 2 lies in the length field (bytes 0 to 3), so one letter there makes the whole header
  // unreadable.
  garbled[2] = 'x';
  EXPECT_FALSE(ReadHeader(garbled));
}

}  // namespace
}  // namespace nx::open_protocol
