/*
 * Checks the table of serial models through its free functions: finding a name, validating a
 * device ID, shortening a name and filling a CModelInfo by index. The index ties the two tests
 * together: 0 is the A series and 1 the Q series, both as SerialModelIndex returns them and as
 * FillSerialModelInfo takes them.
 */
#include "drivers/mitsubishi/mel_ser/models.h"

#include <gtest/gtest.h>

#include "common/contract/model_info.h"

namespace nx::mitsubishi {
namespace {

TEST(MelSerialModels, NamesIdsAndRenames) {
  EXPECT_EQ(SerialModelIndex(u"a series"), 0);
  EXPECT_EQ(SerialModelIndex(u"Q SERIES"), 1);
  EXPECT_EQ(SerialModelIndex(u"FX Series"), -1);
  // IDs run from 0 to 31 and a trailing blank is accepted, while empty or non-numeric text is
  // refused.
  for (const auto* id : {u"0", u"31", u"7 "}) EXPECT_TRUE(IsValidSerialDeviceId(id));
  for (const auto* id : {u"32", u"", u"x"}) EXPECT_FALSE(IsValidSerialDeviceId(id));
  EXPECT_EQ(NewSerialModelName(u"Mitsubishi A Series"), u"A Series");
  EXPECT_EQ(NewSerialModelName(u"Q Series"), u"Q Series");
}

TEST(MelSerialModels, RecordsAndHints) {
  CModelInfo a;
  ASSERT_TRUE(FillSerialModelInfo(0, a));
  EXPECT_EQ(std::u16string(a.GetName()), u"A Series");
  EXPECT_EQ(a.GetMaxID(), 31);
  EXPECT_EQ(a.GetMaxDevices(), 32);
  CModelInfo q;
  ASSERT_TRUE(FillSerialModelInfo(1, q));
  EXPECT_GT(q.GetNumHints(), a.GetNumHints());
  // The first hints of the A series: X as Boolean, then X as Short and its arrays.
  ASSERT_GT(a.GetNumHints(), 2u);
  EXPECT_EQ(std::u16string(a.GetHint(0).GetText()), u"X0-X1FFF (Hex) Boolean");
  EXPECT_EQ(std::u16string(a.GetHint(1).GetText()), u"X0-X1FF0 (Hex) Short");
  EXPECT_EQ(std::u16string(a.GetHint(2).GetText()), u"X0 [r][c]-X1FF0 [r][c] (Hex) Short");
  // Starts false so that a missing hint fails the test just as a read-write one does.
  bool special = false;
  for (UINT i = 0; i < a.GetNumHints(); ++i) {
    if (std::u16string(a.GetHint(i).GetText()) == u"D9000.0-D9255.0...D9000.15-D9255.15 Boolean") {
      special = !a.GetHint(i).IsReadWrite();
    }
  }
  EXPECT_TRUE(special) << "the special registers are read-only";
  EXPECT_FALSE(FillSerialModelInfo(2, q));
}

}  // namespace
}  // namespace nx::mitsubishi
