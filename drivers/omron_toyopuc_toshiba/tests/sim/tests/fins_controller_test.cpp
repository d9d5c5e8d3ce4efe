// The simulated FINS controller's memory commands as a controller answers them: bits a byte
// each from any bit on and across words, multiple reads of items of every kind, and the end
// codes of an area it lacks, an address outside an area and a count past its end.
#include "drivers/omron_toyopuc_toshiba/tests/sim/omron/fins_controller.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace nx::sim {
namespace {

constexpr std::uint8_t kD = 0x82;
constexpr std::uint8_t kDBits = 0x02;
constexpr std::uint8_t kCio = 0xB0;
constexpr std::uint8_t kIndexRegisters = 0xDC;
constexpr std::uint8_t kTimerFlags = 0x09;

// A FINS command from node 1 to node 10 with service ID 7.
Bytes Command(std::uint16_t code, const Bytes& parameters) {
  Bytes command{0x80,
                0x00,
                0x02,
                0x00,
                0x0A,
                0x00,
                0x00,
                0x01,
                0x00,
                0x07,
                static_cast<std::uint8_t>(code >> 8),
                static_cast<std::uint8_t>(code)};
  command.insert(command.end(), parameters.begin(), parameters.end());
  return command;
}

// An area code, its element (big-endian) and a bit number.
Bytes Item(std::uint8_t area, std::uint16_t element, std::uint8_t bit = 0) {
  return {area, static_cast<std::uint8_t>(element >> 8), static_cast<std::uint8_t>(element), bit};
}

Bytes Read(std::uint8_t area, std::uint16_t element, std::uint8_t bit, std::uint16_t count) {
  Bytes parameters = Item(area, element, bit);
  parameters.push_back(static_cast<std::uint8_t>(count >> 8));
  parameters.push_back(static_cast<std::uint8_t>(count));
  return Command(0x0101, parameters);
}

class FinsControllerTest : public ::testing::Test {
 protected:
  // The end code (main and sub) of the answer to `command`, and its data in `data`.
  std::uint16_t Exchange(const Bytes& command, Bytes* data = nullptr) {
    const Frames answers = controller.Answer(command);
    if (answers.size() != 1 || answers[0].size() < 14) {
      ADD_FAILURE() << "no answer";
      return 0xFFFF;
    }
    if (data != nullptr) data->assign(answers[0].begin() + 14, answers[0].end());
    return static_cast<std::uint16_t>(answers[0][12] << 8 | answers[0][13]);
  }

  FinsController controller;
};

TEST_F(FinsControllerTest, BitsAreReadAndWrittenAByteEachAcrossWords) {
  controller.SetWord(kD, 100, 0x8000);
  controller.SetWord(kD, 101, 0x0001);
  Bytes data;
  ASSERT_EQ(Exchange(Read(kDBits, 100, 15, 3), &data), 0x0000);
  EXPECT_EQ(data, (Bytes{1, 1, 0}));
  Bytes write = Item(kDBits, 200, 15);
  write.insert(write.end(), {0x00, 0x02, 0x01, 0x01});
  ASSERT_EQ(Exchange(Command(0x0102, write)), 0x0000);
  EXPECT_EQ(controller.Word(kD, 200), 0x8000);
  EXPECT_EQ(controller.Word(kD, 201), 0x0001);
}

TEST_F(FinsControllerTest, AMultipleReadAnswersEachItemWithItsAreaCode) {
  controller.SetWord(kD, 100, 0x1234);
  controller.SetWord(kD, 101, 0x0002);
  controller.SetWord(kIndexRegisters, 2 * 0x100, 0xAABB);
  controller.SetWord(kIndexRegisters, 2 * 0x100 + 1, 0xCCDD);
  controller.SetStatus(kTimerFlags, 3, true);
  Bytes items = Item(kD, 100);
  for (const Bytes& item : {Item(kDBits, 101, 1), Item(kIndexRegisters, 0x100), Item(kTimerFlags, 3)}) {
    items.insert(items.end(), item.begin(), item.end());
  }
  Bytes data;
  ASSERT_EQ(Exchange(Command(0x0104, items), &data), 0x0000);
  EXPECT_EQ(data, (Bytes{kD, 0x12, 0x34, kDBits, 1, kIndexRegisters, 0xAA, 0xBB, 0xCC, 0xDD, kTimerFlags, 1}));
}

TEST_F(FinsControllerTest, AreasAndAddressesOutsideTheMemoryGetTheirEndCodes) {
  Bytes twoItems = Item(kD, 0);
  const Bytes pastD = Item(kD, 32768);
  twoItems.insert(twoItems.end(), pastD.begin(), pastD.end());
  const Bytes forcePastTimers{0x00, 0x01, 0x80, 0x01, kTimerFlags, 0x10, 0x00, 0x00};
  struct Case {
    const char* name;
    Bytes command;
    std::uint16_t endCode;
  };
  const Case cases[] = {
      {"the last CIO word", Read(kCio, 6143, 0, 1), 0x0000},
      {"past the last CIO word", Read(kCio, 6143, 0, 2), 0x1104},
      {"a CIO word past the area", Read(kCio, 6144, 0, 1), 0x1103},
      {"bits up to the last D word", Read(kDBits, 32767, 14, 2), 0x0000},
      {"bits past the last D word", Read(kDBits, 32767, 15, 2), 0x1104},
      {"bit number 16", Read(kDBits, 0, 16, 1), 0x1103},
      {"a word read with a bit number", Read(kD, 0, 1, 1), 0x1103},
      {"between the timers and the counters", Read(0x89, 4096, 0, 1), 0x1103},
      {"the first counter", Read(0x89, 0x8000, 0, 1), 0x0000},
      {"an expansion memory bank a CS1 lacks", Read(0xAD, 0, 0, 1), 0x1101},
      {"an item past D in a multiple read", Command(0x0104, twoItems), 0x1103},
      {"forcing a flag past the timers and counters", Command(0x2301, forcePastTimers), 0x1103},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Exchange(c.command), c.endCode);
  }
}

}  // namespace
}  // namespace nx::sim
