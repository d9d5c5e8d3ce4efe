/*
 * Checks, byte for byte, the commands that define, link, enable and read macros. A read macro and
 * a link triggered by it are turned into definition words, which reappear in the buffer request
 * and the define command, high byte first. The later commands get their buffer numbers, 4 and 6,
 * from the test and not from a reply.
 */
#include "drivers/ti505/hiunet/macro_commands.h"

#include <gtest/gtest.h>

#include <vector>

#include "drivers/ti505/common/addressing/tiway_memory_types.h"

namespace nx::ti505 {
namespace {

using Bytes = std::vector<std::uint8_t>;

TiwayMacro ReadMacro(std::uint32_t number, std::uint32_t start, std::uint32_t count) {
  TiwayMacro macro;
  macro.number = number;
  macro.secondary = 5;
  macro.start = start;
  macro.end = start + count - 1;
  macro.count = count;
  macro.addressType = TiwayMemoryTypeNumber(*FindTiwayMemoryType(u"V"));
  return macro;
}

TEST(TiwayMacroCommands, DefinitionsBuffersAndRequests) {
  const TiwayMacro first = ReadMacro(1, 100, 10);
  TiwayMacro link = ReadMacro(3, 200, 10);
  link.trigger = 1;
  link.secondary = 6;
  const std::uint8_t v = FindTiwayMemoryType(u"V")->code;

  EXPECT_EQ(ComputeDefinitionWords(first),
            (std::array<std::uint16_t, 6>{8, 25, 6, static_cast<std::uint16_t>(0x2000 | v), 10, 100}));
  EXPECT_EQ(ComputeDefinitionWords(link),
            (std::array<std::uint16_t, 6>{27, 4, 6, static_cast<std::uint16_t>(0x3000 | v), 200, 0}));

  const std::vector<TiwayMacro> sourceOne{first, ReadMacro(2, 1, 1), link};
  // Each macro adds its first two definition words as four bytes. For a read macro the second word
  // grows with the count: 2 * 10 + 5 = 25 for macro 1 and 2 * 1 + 5 = 7 for macro 2.
  EXPECT_EQ(BufferCommand(1, sourceOne), (Bytes{0x13, 1, 0, 8, 0, 25, 0, 8, 0, 7, 0, 27, 0, 4}));
  EXPECT_EQ(BufferNumbers(Bytes{0x13, 1, 4, 5, 6}), (Bytes{4, 5, 6}));
  EXPECT_TRUE(BufferNumbers(Bytes{0x13}).empty());

  const Bytes define = DefineMacroCommand(first, 4);
  // Buffer 4 and secondary 5 follow the two leading bytes, and the last eight bytes are the
  // definition words from the third on, ending in count 10 and start 100.
  EXPECT_EQ(define, (Bytes{0x14, 1, 4, 5, 1, 0xC0, 0x03, 0xE8, 0, 6, 0x20, v, 0, 10, 0, 100}));
  EXPECT_EQ(define.size(), 16u);
  EXPECT_EQ(DefineMacroCommand(link, 6), (Bytes{0x14, 1, 6, 6, 1, 0xC0, 0x03, 0xE8, 0, 6, 0x30, v, 0, 200, 0, 0}));

  EXPECT_EQ(SourceIdCommand(1, true), (Bytes{0x10, 1, 0}));
  EXPECT_EQ(SourceIdCommand(2, false), (Bytes{0x10, 2, 1}));
  EXPECT_EQ(LinkMacrosCommand(link, 4, 6), (Bytes{0x1C, 1, 4, 6, 1}));
  EXPECT_EQ(EnableMacroCommand(first, 4, false), (Bytes{0x16, 1, 4, 0}));
  EXPECT_EQ(MacroReadCommand(first, 4), (Bytes{0x15, 1, 0, 4}));
}

}  // namespace
}  // namespace nx::ti505
