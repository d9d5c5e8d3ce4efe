/*
 * Checks how adapter settings become images, how images become the bytes of configuration writes,
 * and how the replies to configuration reads are judged against them. The Derive functions update
 * an image passed in by the caller, so several cases reuse one image to see what a later call
 * keeps or replaces. The expected payloads are compared byte for byte, which fixes the order of
 * the parameters as well as their values.
 */
#include "drivers/ti505/hiunet/adapter_images.h"

#include <gtest/gtest.h>

#include <vector>

namespace nx::ti505 {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(TiwayAdapterImages, HostWritesCarryTheModesAddress) {
  struct Case {
    const char* what;
    TiwayAdapterSettings settings;
    Bytes expected;
  };
  TiwayAdapterSettings hiu;
  hiu.hostConfiguration = kHostHiu;
  hiu.networkAddress = 5;
  TiwayAdapterSettings mhiu;
  mhiu.maximumSecondaryAddress = 32;
  mhiu.macroStorage = 2;  // 24 KB
  // After the command byte each parameter takes three bytes: its number, then the value's high and
  // low byte. The HIU sends code 2 as parameter 1 and address 5 as parameter 2; the MHIU sends
  // code 4, its maximum secondary 32 as parameter 3, and its storage as parameter 4. Default
  // storage sends no parameter 4.
  const std::vector<Case> cases{
      {"HIU at address 5, default storage", hiu, {0x20, 1, 0, 2, 2, 0, 5}},
      {"MHIU up to 32 with 24 KB", mhiu, {0x20, 1, 0, 4, 3, 0, 32, 4, 0, 1}},
  };
  for (const Case& c : cases) {
    TiwayHostImage image;
    EXPECT_TRUE(DeriveHostSettings(c.settings, image)) << c.what;
    EXPECT_EQ(HostConfigurationWrite(image), c.expected) << c.what;
  }

  // Settings out of range stop the derivation and keep what was taken before.
  TiwayHostImage image;
  DeriveHostSettings(mhiu, image);
  TiwayAdapterSettings bad = hiu;
  bad.networkAddress = 255;
  // The call still returns true with the address refused; the 1 checked next is what the
  // derivation from mhiu left.
  EXPECT_TRUE(DeriveHostSettings(bad, image));
  EXPECT_EQ(image.networkAddress, 1);
  EXPECT_EQ(image.code, 2);  // the mode was taken before the address
  bad = mhiu;
  bad.hostConfiguration = 4;
  TiwayHostImage kept;
  DeriveHostSettings(mhiu, kept);
  DeriveHostSettings(bad, kept);
  EXPECT_EQ(kept.code, 4);
  bad = mhiu;
  bad.macroStorage = 4;
  // A macro storage out of range makes the derivation return false, unlike the bad address above.
  EXPECT_FALSE(DeriveHostSettings(bad, kept));

  TiwayAdapterSettings tiway1;
  tiway1.adapterType = kAdapterTiway1;
  DeriveHostSettings(tiway1, kept);
  EXPECT_TRUE(kept.tiway1);
}

TEST(TiwayAdapterImages, NetworkManagerAndHiuWrites) {
  const TiwayNetworkManagerSettings defaults;
  const TiwayChannelSettings dip;
  TiwayNetworkManagerImage manager;
  DeriveNetworkManagerSettings(defaults, dip, dip, manager);
  // With the defaults in use the write is the bare command byte, without parameters.
  EXPECT_EQ(NetworkManagerConfigurationWrite(manager), Bytes{0x30});

  // Auto redundant media with channel B off its DIP switches: B's bits in the low byte while
  // channel A stays on its switches.
  TiwayNetworkManagerSettings redundant;
  redundant.useDefaultConfiguration = 0;
  redundant.enableAutoRedundantMedia = 1;
  TiwayChannelSettings channelB;
  channelB.useDipSwitchSettings = 0;
  channelB.modemOperation = 1;
  channelB.encoding = 1;
  channelB.baudRate = 9;
  DeriveNetworkManagerSettings(redundant, dip, channelB, manager);
  // The low nibble of B's byte is its baud index, 9. The high byte stays 0x10 because channel A is
  // still on its switches.
  EXPECT_EQ(manager.line, 0x10A9);
  EXPECT_EQ(NetworkManagerConfigurationWrite(manager), (Bytes{0x30, 1, 0x10, 0xA9, 8, 0, 1}));

  // Channel A off its switches with its own timings, polling of its own, and channel B's timings.
  TiwayNetworkManagerSettings timed = redundant;
  timed.useDefaultTimeouts = 0;
  timed.buffersForHiusDetected = 3;
  TiwayChannelSettings channelA;
  channelA.useDipSwitchSettings = 0;
  channelA.useDefaultTimeouts = 0;
  channelA.duplexing = 1;
  channelB.useDefaultTimeouts = 0;
  DeriveNetworkManagerSettings(timed, channelA, channelB, manager);
  EXPECT_EQ(manager.line, 0x57A9);  // A: full duplex at index 7; B available
  // Channel B's timings 3, 5 and 7 repeat the values of A's 2, 4 and 6 (1000, 0 and 15) and come
  // after all the others.
  EXPECT_EQ(NetworkManagerConfigurationWrite(manager),
            (Bytes{0x30, 1,  0x57, 0xA9, 2,  0x03, 0xE8, 4,    0,  0, 6, 0, 15,   8,    0, 1, 9, 0, 3, 10,
                   0,    40, 11,   0,    40, 12,   0x27, 0x10, 14, 0, 3, 3, 0x03, 0xE8, 5, 0, 0, 7, 0, 15}));
  // HIUs that may disconnect keep only bit 15 of the buffer word: parameter 9 goes.
  timed.allowHiusToIssueDisconnect = 1;
  DeriveNetworkManagerSettings(timed, channelA, channelB, manager);
  EXPECT_EQ(manager.hiuBuffers, 0);

  TiwayHiuImage hiu;
  DeriveHiuSettings(TiwayHiuSettings{}, hiu);
  EXPECT_EQ(HiuConfigurationWrite(hiu), Bytes{0x11});
  TiwayHiuSettings own;
  own.useDefaultConfiguration = 0;
  own.useDefaultTimeouts = 0;
  own.ctsWait = 500;
  own.transmitDelay = 2;
  DeriveHiuSettings(own, hiu);
  // Parameter 1, the line word, is absent while the HIU is on its DIP switches; 500 is sent as
  // 0x01F4. The next case leaves the switches, and baud index 7 then appears in the word's high
  // byte.
  EXPECT_EQ(HiuConfigurationWrite(hiu), (Bytes{0x11, 2, 0x01, 0xF4, 3, 0, 2}));
  own.useDipSwitchSettings = 0;
  own.baudRate = 7;
  DeriveHiuSettings(own, hiu);
  EXPECT_EQ(HiuConfigurationWrite(hiu), (Bytes{0x11, 1, 0x07, 0x00, 2, 0x01, 0xF4, 3, 0, 2}));
}

TEST(TiwayAdapterImages, ConfigurationReadsAreJudgedAgainstTheImage) {
  TiwayAdapterSettings settings;
  settings.maximumSecondaryAddress = 32;
  TiwayHostImage mhiu;
  DeriveHostSettings(settings, mhiu);
  // Builds a host reply with the configured flag at byte 5 and the low bytes of the three values
  // at 8, 11 and 14. The high bytes stay zero, so the values must be below 256.
  const auto host = [](std::uint8_t configured, std::uint16_t code, std::uint16_t address, std::uint16_t highest) {
    Bytes payload(18, 0);
    payload[0] = 0x21;
    payload[5] = configured;
    payload[8] = static_cast<std::uint8_t>(code);
    payload[11] = static_cast<std::uint8_t>(address);
    payload[14] = static_cast<std::uint8_t>(highest);
    return TiwayCommandReply{payload};
  };
  using Read = TiwayConfigurationRead;
  struct Case {
    const char* what;
    TiwayCommandReply reply;
    Read expected;
  };
  // The unconfigured reply differs in code and address as well, yet must give NotConfigured, so
  // the flag outranks the comparison. The short reply reaches the flag and has it set, but is
  // still Other.
  const std::vector<Case> cases{
      {"configured as the image says", host(1, 4, 1, 32), Read::Configured},
      {"not configured", host(0, 2, 0, 0), Read::NotConfigured},
      {"another host code", host(1, 2, 1, 32), Read::Differs},
      {"another maximum secondary", host(1, 4, 1, 31), Read::Differs},
      {"a short reply", TiwayCommandReply{Bytes{0x21, 0, 0, 0, 0, 1}}, Read::Other},
      {"an adapter error", TiwayCommandReply{Bytes{0, 0x00, 0x84}}, Read::Other},
  };
  for (const Case& c : cases) EXPECT_EQ(JudgeHostConfigurationRead(mhiu, c.reply), c.expected) << c.what;

  Bytes hiu(15, 0);
  hiu[0] = 0x12;
  hiu[5] = 1;
  EXPECT_EQ(JudgeConfigurationRead(0x12, TiwayCommandReply{hiu}), Read::Configured);
  hiu[5] = 0;
  EXPECT_EQ(JudgeConfigurationRead(0x12, TiwayCommandReply{hiu}), Read::NotConfigured);
  // The reply begins with 0x12, so it can't answer command 0x31, whatever its flag says.
  EXPECT_EQ(JudgeConfigurationRead(0x31, TiwayCommandReply{hiu}), Read::Other);
}

}  // namespace
}  // namespace nx::ti505
