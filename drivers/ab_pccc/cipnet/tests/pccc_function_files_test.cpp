/*
 * Checks the two decisions behind writing a MicroLogix clock: whether a write must first read the
 * function file, and whether it sends the collected clock. Addresses go through the real parser
 * and then into a tag area or a command builder. Element writes gather in a write image, and only
 * a true "_SET" turns that image and the last read bytes into a command.
 */
#include "drivers/ab_pccc/cipnet/pccc/pccc_function_files.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "common/values/datatype.h"
#include "drivers/ab_pccc/cipnet/pccc/pccc_address.h"
#include "drivers/ab_pccc/cipnet/settings/models.h"

namespace nx::cipnet {
namespace {

// The check is an EXPECT because an ASSERT cannot be used in a function that returns a value;
// after a failure the caller goes on with whatever was parsed.
pccc::PcccTableAddress Parse(const char16_t* text, int model) {
  pccc::SlcSlotTable slots{};
  pccc::PcccTableAddress out;
  int type = DATATYPE_DEFAULT;
  int access = -1;
  EXPECT_EQ(ParsePcccAddress(text, PcccDevice{model, 232, slots}, type, access, out), 0);
  return out;
}

// A read is needed only with the option on, an RTC address, and neither flag set on the tag.
TEST(PcccFunctionFiles, ClockWritesReadTheClockFirstOnlyOnAMicroLogixWithTheOption) {
  struct Case {
    const char16_t* text;
    int model;
    std::uint32_t flags;  // set on the tag before the check
    bool option;
    bool needsRead;
  } cases[] = {
      {u"RTC:0.HR", kEniMicroLogix, 0, true, true},
      {u"RTC:0._SET", kMicroLogix1400, 0, true, true},
      {u"RTC:0.HR", kMicroLogix1100, 0, false, false},
      {u"RTC:0.HR", kEniMicroLogix, kTagValueKnown, true, false},
      {u"RTC:0.HR", kEniMicroLogix, kTagReadBeforeWrite, true, false},
      {u"CS0:5", kEniMicroLogix, 0, true, false},
      {u"N7:0", kEniMicroLogix, 0, true, false},
  };
  for (const Case& c : cases) {
    PcccTagArea area = InitPcccTagArea(Parse(c.text, c.model), c.model);
    // Flags 0 sets nothing, so those rows test the area as it was initialised.
    area.Set(c.flags, true);
    EXPECT_EQ(NeedsFunctionFileRead(area, c.option), c.needsRead)
        << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)) << " on model " << c.model;
  }
}

TEST(PcccFunctionFiles, OnlyTheClockSetWrittenTrueSendsTheClock) {
  const pccc::PcccTableAddress set = Parse(u"RTC:0._SET", kEniMicroLogix);
  const pccc::PcccTableAddress hour = Parse(u"RTC:0.HR", kEniMicroLogix);
  EXPECT_TRUE(IsClockSet(InitPcccTagArea(set, kEniMicroLogix)));
  EXPECT_FALSE(IsClockSet(InitPcccTagArea(hour, kEniMicroLogix)));
  // 16 bytes, the size of the whole RTC element.
  PcccWriteImage image(16);
  pccc::PcccValue value;
  value.integer = 9;
  ASSERT_TRUE(image.Merge(hour.address, DATATYPE_WORD, value, PcccDialectOf(kEniMicroLogix)));
  std::array<std::uint8_t, 16> lastRead{};
  // A non-zero fill, so bytes taken from the last read differ from untouched zeros in the image.
  lastRead.fill(0x11);
  const PcccCommand sent = BuildClockWrite(set, true, image, lastRead, 7);
  EXPECT_FALSE(sent.bare);
  EXPECT_EQ(sent.bytes, BuildRtcBlockWrite(set, image.Values(), image.Marks(), lastRead, 7).bytes);
  // Without this, two empty commands would pass the comparison above.
  EXPECT_FALSE(sent.bytes.empty());
  // The two ways to send nothing: "_SET" written false, and a true value for an element other than
  // "_SET".
  for (const auto& [address, on] : {std::pair{set, false}, std::pair{hour, true}}) {
    const PcccCommand bare = BuildClockWrite(address, on, image, lastRead, 7);
    EXPECT_TRUE(bare.bare);
    EXPECT_TRUE(bare.bytes.empty());
  }
}

}  // namespace
}  // namespace nx::cipnet
