/*
 * Checks the text and byte formats of the modem code without a port or a thread. ParseModemReply
 * turns one result line into a reply code with its rate and protocols, ModemLineReader cuts a byte
 * stream into such lines, and the device configuration is encoded, decoded and then damaged one
 * field at a time.
 */
#include "platform/tapi/modem_reply.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/tapi/device_config.h"

namespace nx::tapi {
namespace {

// "CONNECTED" and "OKAY" begin with known results yet count as Other, so matching on a prefix
// alone would fail here.
TEST(ModemReply, ResultLinesAreRecognisedWithoutCase) {
  struct Case {
    const char* line;
    ModemReply reply;
  };
  const Case kCases[] = {
      {"OK", ModemReply::Ok},
      {"ring", ModemReply::Ring},
      {"NO CARRIER", ModemReply::NoCarrier},
      {"BUSY", ModemReply::Busy},
      {"NO ANSWER", ModemReply::NoAnswer},
      {"NO DIALTONE", ModemReply::NoDialTone},
      {"NO DIAL TONE", ModemReply::NoDialTone},
      {"ERROR", ModemReply::Error},
      {"CONNECT", ModemReply::Connect},
      {"ATDT123", ModemReply::Other},
      {"CONNECTED", ModemReply::Other},
      {"OKAY", ModemReply::Other},
  };
  for (const Case& c : kCases) EXPECT_EQ(ParseModemReply(c.line).reply, c.reply) << c.line;
}

TEST(ModemReply, ConnectCarriesRateAndProtocols) {
  const ModemResult plain = ParseModemReply("CONNECT 9600");
  EXPECT_EQ(plain.rate, 9600u);
  EXPECT_FALSE(plain.errorControl);
  EXPECT_FALSE(plain.compression);
  const ModemResult full = ParseModemReply("CONNECT 33600/ARQ/V42BIS");
  EXPECT_EQ(full.rate, 33600u);
  EXPECT_TRUE(full.errorControl);
  EXPECT_TRUE(full.compression);
  EXPECT_EQ(ParseModemReply("CONNECT 99999999999999").rate, 0u) << "a rate that does not fit is not taken";
}

TEST(ModemLineReader, SplitsAtCrOrLfSkipsEmptyLinesAndCutsLongOnes) {
  ModemLineReader reader;
  // The empty lines around "OK" are skipped, and "RI" has no end yet, so it stays in the reader
  // until "NG\n" completes it as "RING".
  const std::string bytes = "\r\nOK\r\n\r\nRI";
  reader.Feed(reinterpret_cast<const BYTE*>(bytes.data()), bytes.size());
  EXPECT_EQ(reader.Next(), "OK");
  EXPECT_EQ(reader.Next(), std::nullopt) << "a line is complete only at its end";
  // The 1000 characters come out as one line of kLongestLine; the rest is dropped and does not
  // turn up as a second line.
  const std::string rest = "NG\n" + std::string(1000, 'x') + "\r";
  reader.Feed(reinterpret_cast<const BYTE*>(rest.data()), rest.size());
  EXPECT_EQ(reader.Next(), "RING");
  EXPECT_EQ(reader.Next()->size(), ModemLineReader::kLongestLine);
  EXPECT_EQ(reader.Next(), std::nullopt);
}

TEST(DeviceConfig, RoundTripsAndRefusesWhatIsNotAConfiguration) {
  ModemDeviceConfig config;
  config.port = {19200, 7, serial::Parity::Even, serial::StopBits::Two, true, false};
  config.dialTimeoutSeconds = 30;
  const std::vector<BYTE> bytes = EncodeDeviceConfig(config);
  ASSERT_EQ(bytes.size(), kDeviceConfigSize);
  const auto decoded = DecodeDeviceConfig(bytes.data(), kDeviceConfigSize);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->port, config.port);
  EXPECT_EQ(decoded->dialTimeoutSeconds, 30u);

  struct Case {
    const char* name;
    std::size_t offset;
    BYTE value;
  };
  const Case kBad[] = {{"version", 0, 2},    {"baud 0", 4, 0}, {"data bits", 8, 9},   {"parity", 9, 5},
                       {"stop bits", 10, 3}, {"flow", 11, 4},  {"dial time 0", 12, 0}};
  for (const Case& c : kBad) {
    // Starting from the valid bytes each time leaves one bad field per case, so a refusal can only
    // be due to that field.
    std::vector<BYTE> bad = bytes;
    // 19200 is 0x4B00, so the byte at offset 4 is zero already; the rate becomes 0 only when the
    // other three are cleared too.
    if (c.offset == 4) bad[5] = bad[6] = bad[7] = 0;
    bad[c.offset] = c.value;
    EXPECT_FALSE(DecodeDeviceConfig(bad.data(), kDeviceConfigSize)) << c.name;
  }
  EXPECT_FALSE(DecodeDeviceConfig(bytes.data(), kDeviceConfigSize - 1));
  EXPECT_FALSE(DecodeDeviceConfig(nullptr, kDeviceConfigSize));
}

}  // namespace
}  // namespace nx::tapi
