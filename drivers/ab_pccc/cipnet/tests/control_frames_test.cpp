/*
 * Builds Forward Open and Forward Close frames for several controller families and compares bytes
 * at fixed offsets. The CIP message starts at byte 40, after the 24-byte encapsulation header and
 * 16 bytes of item framing, and the other offsets follow from that. PathOf cuts out the trailing
 * connection path, the part that differs most between families. The first test checks sizes and
 * header fields for one Logix route, the second runs a table of families over the same short
 * route.
 */
#include "drivers/ab_pccc/cipnet/transport/control_frames.h"

#include <gtest/gtest.h>

#include "drivers/ab_pccc/cipnet/settings/device_settings.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"
#include "tests/support/hex.h"

namespace nx::cipnet {
namespace {

using test::Bytes;
using test::Hex;

// In order: connection serial number, originator vendor ID and originator serial number.
const enip::ConnectionTriple kTriple{2, 0x1234, 7};

// The connection path of a Forward Open or Close frame: its size in words and its bytes.
Bytes PathOf(const Bytes& frame, std::size_t sizeAt) {
  // Byte 40 is the CIP service. Forward Close, 0x4E, has a reserved byte between path size and
  // path, so its path starts two bytes after the size; in a Forward Open it starts one byte after.
  return Bytes(frame.begin() + static_cast<std::ptrdiff_t>(sizeAt) + (frame[40] == 0x4E ? 2 : 1), frame.end());
}

TEST(ControlFrames, LogixForwardOpenAndCloseOverAFourByteRoute) {
  ConnectionFrameSettings settings;
  settings.model = kControlLogix;
  settings.route = Hex("01 00 12 34");
  // The code c stands for a multiple of 4 << c. 64 s over an RPI of 2 s is 32, which is 4 << 3, so
  // byte 64 must hold 3.
  settings.timeoutMultiplier = static_cast<std::uint8_t>(TimeoutMultiplierCode(64, ForwardOpenRpi(kControlLogix)));
  const Bytes open = BuildForwardOpenFrame(0x11, 5, kTriple, settings);
  ASSERT_EQ(open.size(), 40u + 52u);
  EXPECT_EQ(open[38], 52) << "item length";
  EXPECT_EQ(open[12], 5) << "the sequence in the sender context";
  EXPECT_EQ(open[46], 0x05);
  EXPECT_EQ(open[47], 0xF7);
  EXPECT_EQ(open[64], 3) << "watchdog 64 s over a 2 s RPI";
  EXPECT_EQ(open[81], 5) << "path words";
  // Ten bytes are the five words announced at byte 81: the route, the target 20 02 24 01, then the
  // connection point 2C 01. The close path below leaves the connection point out.
  EXPECT_EQ(PathOf(open, 81), Hex("01 00 12 34 20 02 24 01 2C 01"));

  const Bytes close = BuildForwardCloseFrame(0x11, 6, kTriple, settings);
  ASSERT_EQ(close.size(), 40u + 26u);
  EXPECT_EQ(close[56], 4) << "path words";
  EXPECT_EQ(PathOf(close, 56), Hex("01 00 12 34 20 02 24 01"));
}

TEST(ControlFrames, FamiliesChooseTargetTimingAndConnectionPoint) {
  const struct {
    const char* name;
    int model;
    bool point;
    std::uint8_t ticks;
    std::uint16_t parameters;
    Bytes openPath;
    Bytes closePath;
  } cases[] = {
      {"ENI Logix", kEniControlLogix, false, 0xFA, 0x43F4, Hex("01 00 20 02 24 01 2C 01"), Hex("01 00 20 02 24 01")},
      {"DH+ gateway", kDhPlusPlc5, false, 0xF7, 0x4302, Hex("01 00 20 A6 24 03 2C 01"), Hex("01 00 20 A6 24 03")},
      {"ControlNet gateway", kControlNetPlc5C, false, 0xF7, 0x4302, Hex("01 00 20 02 24 01"), Hex("01 00 20 02 24 01")},
      {"ControlNet gateway, connection point", kControlNetPlc5C, true, 0xF7, 0x4302, Hex("01 00 20 02 24 01 2C 01"),
       Hex("01 00 20 02 24 01 2C 01")},
      {"MicroLogix 1400", kMicroLogix1400, false, 0xF7, 0x4302, Hex("20 02 24 01"), Hex("01 00 20 02 24 01")},
  };
  for (const auto& c : cases) {
    ConnectionFrameSettings settings;
    settings.model = c.model;
    settings.route = Hex("01 00");
    // Set for every row, but it shows only in the DH+ paths, as the instance in 24 03. The other
    // families target 20 02 24 01.
    settings.dhPlusInstance = 3;
    settings.controlNetConnectionPoint = c.point;
    const Bytes open = BuildForwardOpenFrame(1, 1, kTriple, settings);
    EXPECT_EQ(open[47], c.ticks) << c.name;
    // Little-endian network connection parameters. The low nine bits are the connection size:
    // 0x43F4 asks for 500 bytes, 0x4302 for 258.
    EXPECT_EQ(open[72] | (open[73] << 8), c.parameters) << c.name;
    EXPECT_EQ(PathOf(open, 81), c.openPath) << c.name;
    // The MicroLogix row is why the close has its own expected path: its open leaves the route out
    // while its close carries 01 00.
    EXPECT_EQ(PathOf(BuildForwardCloseFrame(1, 1, kTriple, settings), 56), c.closePath) << c.name;
  }
}

}  // namespace
}  // namespace nx::cipnet
