// The macro lists as a settings object: the secondary list made from them, the pending
// initialization a load or an edit leaves, the changed marks and data buffers of a commit, the
// version-1 header, an XML load without an element, and the log of links left out.
#include "drivers/ti505/hiunet/macro_list_prop.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "platform/files/memory_file.h"

namespace nx::ti505 {
namespace {

// The callback passes just a macro number, so the numbers are gathered in a global, which has to
// be cleared before a load is checked.
std::vector<std::uint32_t> g_leftOut;
void NoteLeftOut(std::uint32_t number) { g_leftOut.push_back(number); }

TEST(TiwayMacroListProp, SecondariesAndPendingInitialization) {
  TiwayMacroList list;
  EXPECT_FALSE(list.NeedsInitialization());
  list.Commit({{.number = 1, .secondary = 7}, {.number = 2, .secondary = 3}, {.number = 4, .secondary = 7}},
              {{.number = 3, .trigger = 1, .secondary = 9}, {.number = 5, .trigger = 1, .secondary = 3}});
  list.SetRunState(5);
  list.RebuildSecondaryList(true);
  // Read macros come first, then links, and a secondary keeps the place where it first appears: 7
  // and 3, the second 7 dropped, then 9, with the link's 3 dropped.
  EXPECT_EQ(list.Secondaries(), (std::vector<std::uint32_t>{7, 3, 9}));
  EXPECT_TRUE(list.NeedsInitialization());
  EXPECT_EQ(list.RunState(), 0u);
  // State 5 is set again because the rebuild with true put it back to 0; with false the rebuild
  // ends the pending initialization but keeps the state.
  list.SetRunState(5);
  list.RebuildSecondaryList(false);
  EXPECT_FALSE(list.NeedsInitialization());
  EXPECT_EQ(list.RunState(), 5u);
  // The adapter had macros before: removing them all is still to be initialized.
  list.NoteMacrosInitialized();
  list.Commit({}, {});
  list.RebuildSecondaryList(true);
  EXPECT_TRUE(list.Secondaries().empty());
  EXPECT_TRUE(list.NeedsInitialization());
}

TEST(TiwayMacroListProp, ACommitMarksTheMacrosDefinedOtherwiseAndGivesThemEmptyData) {
  TiwayMacroList list;
  const TiwayMacro first{.number = 1, .start = 100, .end = 103, .count = 4};
  const TiwayMacro second{.number = 2, .start = 200, .end = 201, .count = 2};
  list.Commit({first, second}, {});
  // Taking a mark also clears it, so the next commit shows only its own changes.
  EXPECT_TRUE(list.TakeChangedMark(1));
  EXPECT_TRUE(list.TakeChangedMark(2));
  EXPECT_FALSE(list.Changed(1)) << "taken";
  const std::uint8_t read[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  // Macro 1 has 4 words, so its buffer is 8 bytes and the last two of these ten are dropped. Two
  // bytes at offset 6 just fit; at offset 7 they would need a ninth.
  list.CopyMacroData(1, read);
  std::array<std::uint8_t, 2> out{};
  ASSERT_TRUE(list.MacroData(1, 6, out));
  EXPECT_EQ(out, (std::array<std::uint8_t, 2>{7, 8})) << "at most the buffer's eight bytes taken";
  EXPECT_FALSE(list.MacroData(1, 7, out)) << "past the buffer";

  // The same definitions again, and the second one moved.
  TiwayMacro moved = second;
  // The count stays 2, so the address alone is what marks macro 2 as changed.
  moved.start = 202;
  moved.end = 203;
  list.Commit({first, moved}, {});
  EXPECT_FALSE(list.Changed(1));
  ASSERT_TRUE(list.MacroData(1, 6, out));
  EXPECT_EQ(out, (std::array<std::uint8_t, 2>{7, 8})) << "an unchanged macro keeps its data";
  EXPECT_TRUE(list.Changed(2));
  ASSERT_TRUE(list.MacroData(2, 2, out));
  EXPECT_EQ(out, (std::array<std::uint8_t, 2>{0, 0}));
}

TEST(TiwayMacroListProp, LoadsAndSaves) {
  CTiwayMacroListProp prop(nullptr, NoteLeftOut);
  prop.List().Commit({{.number = 1, .secondary = 4, .end = 8, .count = 8}}, {});
  CMemFile file;
  ASSERT_EQ(prop.Save(&file), 1);
  const std::vector<BYTE> bytes = file.Detach();
  ASSERT_GE(bytes.size(), 4u);
  EXPECT_EQ(bytes[2], CTiwayMacroListProp::kVersion);

  CMemFile again;
  again.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  // Writing leaves the position at the end, so the load would find nothing without going back to
  // the start.
  again.SeekToBegin();
  CTiwayMacroListProp loaded(nullptr, NoteLeftOut);
  ASSERT_EQ(loaded.Load(&again), 1);
  // The load fills the secondary list itself; the test calls no rebuild.
  EXPECT_EQ(loaded.List().Secondaries(), std::vector<std::uint32_t>{4});
  EXPECT_TRUE(loaded.List().InitializationPending());

  CXmlFile xml;
  ASSERT_TRUE(xml.OpenFragment(
      u"<Adapter><ReadMacroList><ReadMacro><ReadMacroNumber>1</ReadMacroNumber></ReadMacro></ReadMacroList>"
      u"<LinkMacroList><LinkMacro><TriggerMacroNumber>6</TriggerMacroNumber><ActionMacroNumber>2</ActionMacroNumber>"
      u"</LinkMacro></LinkMacroList></Adapter>"));
  g_leftOut.clear();
  ASSERT_TRUE(loaded.Load(&xml, xml.GetElement(nullptr, nullptr, u"Adapter", false), nullptr));
  // Link 2 names trigger 6, which is not among the read macros, so it is left out and reported by
  // its own number while the load still succeeds.
  EXPECT_EQ(g_leftOut, std::vector<std::uint32_t>{2});
  EXPECT_EQ(loaded.List().Lists().reads.size(), 1u);

  // A null element counts as empty settings: the load succeeds, the read macro loaded above is
  // gone and no initialization stays pending.
  ASSERT_TRUE(loaded.Load(&xml, nullptr, nullptr));
  EXPECT_EQ(loaded.List().Lists().Count(), 0u);
  EXPECT_FALSE(loaded.List().InitializationPending());
}

}  // namespace
}  // namespace nx::ti505
