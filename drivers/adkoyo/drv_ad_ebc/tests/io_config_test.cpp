/*
 * Checks how a base controller's I/O configuration is built from a definition stream and then kept
 * up to date by image and status streams. Definition and the tests encode their input with
 * EbcStreamWriter, so what is parsed has the layout of the protocol. Build has to succeed before
 * images can be stored, output blocks made or status evaluated. Notes raised along the way go into
 * one shared list, which a test clears before it counts them.
 */
#include "drivers/adkoyo/drv_ad_ebc/io_config.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/values/datatype.h"
#include "drivers/adkoyo/drv_ad_ebc/models.h"
#include "drivers/protocols/koyo/ebc_stream.h"

namespace nx::ebc {
namespace {

using Bytes = std::vector<std::uint8_t>;
using koyo::EbcResult;

// One module as the definition stream tells it: its place and the raw bytes of its description
// block.
struct Described {
  int base;
  int slot;
  Bytes description;
};

// Encodes the modules in the order given. Modules of the same base must stand together, because a
// base mark is written whenever the base differs from that of the module before.
Bytes Definition(int model, int format, const std::vector<Described>& modules) {
  koyo::EbcStreamWriter writer({format, model == kH4, true}, false);
  // No base has the number -1, so the first module of a kH4 definition gets its base mark even
  // when it is in base 0.
  int lastBase = -1;
  for (const auto& m : modules) {
    if (model == kH4 && m.base != lastBase) writer.Base(static_cast<std::size_t>(m.base));
    lastBase = m.base;
    writer.Slot(static_cast<std::size_t>(m.slot));
    writer.Block(1, m.description);
  }
  return writer.Finish();
}

// Shared by the tests of this file through kNotes. It grows until cleared, so a test that checks
// its size or its first entries must clear it beforehand.
std::vector<IoNote> noted;
const IoNotes kNotes = [](const IoNote& note) { noted.push_back(note); };

TEST(EbcIoConfig, ImageSizes) {
  struct Case {
    const char* name;
    int model;
    int format;
    std::vector<Described> modules;
    std::size_t size;
  };
  // Sizes are left as sums so that each part can be seen. The serial module's 2 is the end byte
  // and the controller's own slot, which shows that the module itself adds nothing.
  const Case cases[] = {
      // 1 end byte + 1 own slot + (slot, header, 2 bytes) + (slot, header, 1 byte).
      {"H2 DI16 and DO8", kH2, 0, {{0, 1, {1, 0x10, 16, 0, 0, 0}}, {0, 2, {1, 0x11, 0, 8, 0, 0}}}, 9},
      {"H4 two bases", kH4, 0, {{0, 1, {1, 0x10, 16, 0, 0, 0}}, {2, 3, {1, 0x12, 0, 0, 2, 0}}}, 1 + 5 + 7},
      {"format 1 H2", kH2, 1, {{0, 1, {5, 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0}}}, 3 + 2 + 2 + 8},
      {"format 1 pairs", kH2, 1, {{0, 4, {7, 0x30, 2, 3, 32, 21, 1}}}, 3 + 2 + (2 + 4) + (2 + 4)},
      {"class 3 leaves its outputs out", kTerminatorIo, 0, {{0, 1, {3, 0x18, 0, 0, 6, 4}}}, 1 + 1 + 1 + 24},
      {"serial module has no image", kH2, 0, {{0, 1, {0xFF, 0x50}}}, 2},
  };
  for (const auto& c : cases) {
    EbcIoConfig config;
    // An assertion and not an expectation: without a built configuration the size checked below
    // would mean nothing.
    ASSERT_EQ(config.Build(c.model, c.format, Definition(c.model, c.format, c.modules), kNotes), EbcResult::Success)
        << c.name;
    EXPECT_TRUE(config.Known());
    EXPECT_EQ(config.ImageSize(), c.size) << c.name;
  }
}

TEST(EbcIoConfig, ModulesOfTheDefinition) {
  noted.clear();
  EbcIoConfig config;
  std::optional<int> actual;
  const Bytes definition = Definition(kH2, 1,
                                      {{0, 1, {0xFF, 0x50}},
                                       {0, 2, {0xFF, 0x51}},
                                       {0, 3, {3, 0x17, 1, 1, 1, 1}},
                                       {0, 5, {0xFF, 0x50}},
                                       {0, 6, {7, 0x30, 1, 3, 8, 0x00, 0x04}},
                                       {0, 7, {9, 0x01}}});
  ASSERT_EQ(config.Build(kH2, 1, definition, kNotes, &actual), EbcResult::Success);
  EXPECT_TRUE(config.Module(0, 254)->isEbc) << "the base controller's own slot, undescribed";
  EXPECT_EQ(config.Module(0, 1)->firstPort, 1);
  // Port numbers run on over the serial modules that are present. Slot 1 starts at port 1 and slot
  // 5 at port 4, so a module takes three; slot 2, which is not present, takes none.
  EXPECT_EQ(config.Module(0, 5)->firstPort, 4);
  EXPECT_FALSE(config.Module(0, 2)->present);
  EXPECT_FALSE(config.Module(0, 3)->present);
  EXPECT_FALSE(config.Module(0, 7)->present) << "an unknown class describes nothing";
  // Slots 2 and 3 are each noted, in slot order. Slot 7, with its unknown class, is passed over
  // without a note.
  ASSERT_EQ(noted.size(), 2u);
  EXPECT_EQ(noted[0].slot, 2);
  EXPECT_EQ(noted[1].identification, 0x17);
  ASSERT_TRUE(actual);
  // The model read from the definition may differ from the one passed in: kH2 was asked for, kH4
  // is returned, and the build still succeeds.
  EXPECT_EQ(*actual, kH4);
  EXPECT_EQ(config.PresentBases(), 1);

  // A definition whose layout is another model's leaves the configuration unknown.
  EXPECT_EQ(config.Build(kH4, 0, Definition(kH2, 0, {{0, 1, {1, 0, 8, 0, 0, 0}}}), kNotes), EbcResult::WrongLayout);
  // The same object was known after the first build, so this shows that a failed build discards
  // the earlier configuration and does not fall back on it.
  EXPECT_FALSE(config.Known());
}

TEST(EbcIoConfig, ImagesAndOutputBlocks) {
  noted.clear();
  EbcIoConfig config;
  ASSERT_EQ(
      config.Build(
          kH2, 0,
          Definition(kH2, 0,
                     {{0, 1, {1, 0x10, 16, 0, 0, 0}}, {0, 2, {1, 0x11, 0, 8, 0, 0}}, {0, 3, {3, 0x18, 0, 0, 6, 4}}}),
          kNotes),
      EbcResult::Success);
  koyo::EbcStreamWriter image({0, false, false}, false);
  image.Slot(1);
  image.Block(3, Bytes{0x34, 0x12});
  image.Block(5, Bytes{0x01, 0x00});  // a kind the module lacks
  image.Slot(2);
  image.Block(4, Bytes{0x0F});
  Bytes dwi(24);
  // Each byte holds its own position, so the expected image below shows directly which bytes were
  // taken.
  for (std::size_t i = 0; i < dwi.size(); ++i) dwi[i] = static_cast<std::uint8_t>(i);
  image.Slot(3);
  image.Block(8, dwi);
  ASSERT_EQ(config.StoreImage(0, image.Finish(), kNotes), EbcResult::Success);
  EXPECT_EQ(config.Module(0, 1)->images[KindIndex(3)], (Bytes{0x34, 0x12}));
  // The block of kind 5 is noted and skipped, and StoreImage still succeeds; the blocks after it
  // are stored as usual.
  ASSERT_EQ(noted.size(), 1u);
  EXPECT_EQ(noted[0].kind, IoNote::Kind::UnexpectedBlock);
  // One block feeds more than one image. Of the 24 bytes, kind 9 gets 4 to 15 and 20 to 23, which
  // is 16 bytes; 0 to 3 and 16 to 19 do not belong to it.
  EXPECT_EQ(config.Module(0, 3)->images[KindIndex(9)],
            (Bytes{4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 20, 21, 22, 23}));

  // A write replaces its bytes in a copy of the output image.
  EXPECT_EQ(config.OutputBlock(0, 2, 4, 0, Bytes{0x05}), (Bytes{0x02, 0x41, 0x05, 0xFF}));
  // The block returned above carries 0x05, yet the stored image still holds 0x0F: making a block
  // for a write leaves the configuration untouched.
  EXPECT_EQ(config.Module(0, 2)->images[KindIndex(4)], Bytes{0x0F});
  // The image of this module is one byte long, so offset 0 is its last. An empty block is how
  // OutputBlock refuses a write.
  EXPECT_TRUE(config.OutputBlock(0, 2, 4, 1, Bytes{0x05}).empty()) << "beyond the image";
  EXPECT_TRUE(config.OutputBlock(0, 9, 4, 0, Bytes{0x05}).empty()) << "no module";
  config.MarkStale(0);
  // A stale image has to be read again before its values count as valid.
  EXPECT_FALSE(config.Module(0, 1)->imageValid[KindIndex(3)]);
}

TEST(EbcIoConfig, ModuleStatus) {
  EbcIoConfig config;
  ASSERT_EQ(config.Build(kH2, 0, Definition(kH2, 0, {{0, 1, {1, 0x10, 16, 0, 0, 0}}}), kNotes), EbcResult::Success);
  // Wraps one status block for slot 1 into a complete stream.
  const auto status = [](Bytes block) {
    koyo::EbcStreamWriter writer({0, false, false}, false);
    writer.Slot(1);
    writer.Block(2, block);
    return writer.Finish();
  };
  // Stands in for the error filter: code 142 is the one to be ignored.
  const auto listed = [](std::uint32_t code) { return code == 142; };
  noted.clear();
  EXPECT_EQ(config.EvaluateStatus(status({0x01, 5, 0, 0, 0, 0, 0}), listed, 0, -1, kNotes), StatusResult::Failure);
  EXPECT_EQ(config.EvaluateStatus(status({0x01, 5, 0, 0, 0, 0, 0}), listed, 0, -1, kNotes), StatusResult::Failure);
  EXPECT_EQ(noted.size(), 1u) << "error 5 twice is told once";
  EXPECT_TRUE(config.Module(0, 1)->status.errorActive);
  // A listed code counts as no error. It yields Success and also ends the condition that error 5
  // had left active.
  EXPECT_EQ(config.EvaluateStatus(status({0x01, 142, 0, 0, 0, 0, 0}), listed, 0, -1, kNotes), StatusResult::Success);
  EXPECT_FALSE(config.Module(0, 1)->status.errorActive);
  EXPECT_EQ(config.EvaluateStatus(status({0x02, 0, 154, 0, 0, 0, 0}), listed, 0, -1, kNotes), StatusResult::Refresh);
  EXPECT_EQ(config.EvaluateStatus(status({0x10, 0, 0, 0, 0, 1, 2, 7, 9}), listed, 0, -1, kNotes),
            StatusResult::Failure);
  // The bytes after the first seven are kept as the extended status.
  EXPECT_EQ(config.Module(0, 1)->status.extended, (Bytes{7, 9}));
  // The slot argument was -1 so far, which takes every slot. With slot 2 given, the same error 5
  // in slot 1 no longer makes the result a failure.
  EXPECT_EQ(config.EvaluateStatus(status({0x01, 5, 0, 0, 0, 0, 0}), listed, 0, 2, kNotes), StatusResult::Success)
      << "a write's other slots are not taken";
}

TEST(EbcIoConfig, ImageValues) {
  struct Case {
    Bytes image;
    int type;
    std::size_t offset;
    std::uint32_t mask;
    std::optional<double> value;
  };
  // No value is returned when the image is too short for the type, as with a Word in one byte or a
  // Byte at offset 1 of one. A mask picks one bit: in 0x1234 bit 4 is set, giving 1. Multi-byte
  // values are little-endian, so 01 00 00 80 is 0x80000001, or -2147483647 as a Long.
  const Case cases[] = {
      {{0x00, 0x00, 0x80, 0x7F}, DATATYPE_FLOAT, 0, 0, 0.0},  // infinity
      {{0x00, 0x00, 0xC0, 0x3F}, DATATYPE_FLOAT, 0, 0, 1.5},
      {{0x00, 0x00, 0x00, 0x00}, DATATYPE_FLOAT, 0, 0, 0.0},
      {{0x34, 0x12}, DATATYPE_BOOLEAN, 0, 1u << 4, 1.0},
      {{0x34, 0x12}, DATATYPE_BOOLEAN, 0, 1u << 20, 0.0},  // the word reads past the image as zeros
      {{0xFE, 0xFF}, DATATYPE_SHORT, 0, 0, -2.0},
      {{0xFE, 0xFF}, DATATYPE_WORD, 0, 0, 65534.0},
      {{0xFE}, DATATYPE_WORD, 0, 0, std::nullopt},
      {{0x80}, DATATYPE_CHAR, 0, 0, -128.0},
      {{0x01, 0x00, 0x00, 0x80}, DATATYPE_LONG, 0, 0, -2147483647.0},
      {{0x01}, DATATYPE_BYTE, 1, 0, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ImageValue(c.image, c.type, c.offset, c.mask), c.value) << c.type;
}

// A module with an extended error byte per channel counts its channel's byte alone when the
// block is of type 1; any other module counts every standing condition.
TEST(EbcIoConfig, StandingConditionsByChannel) {
  EbcModule module;
  module.status.extendedActive = true;
  module.status.extendedType = 1;
  module.status.extended = {0, 5};
  EXPECT_TRUE(module.ConditionActive(0));
  module.extendedStatus = true;
  EXPECT_FALSE(module.ConditionActive(0));
  EXPECT_TRUE(module.ConditionActive(1));
  // The block has bytes for channels 0 and 1 alone. A channel beyond its end has no condition, and
  // nothing is read past the block.
  EXPECT_FALSE(module.ConditionActive(7));
  module.status.errorActive = true;
  // A standing module error is not tied to a channel, so it counts for channel 0 although that
  // channel's byte is 0.
  EXPECT_TRUE(module.ConditionActive(0));
  module.status.errorActive = false;
  module.status.extendedType = 2;
  EXPECT_TRUE(module.ConditionActive(0));
}

}  // namespace
}  // namespace nx::ebc
