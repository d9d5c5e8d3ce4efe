// Where the device tree lets dragged objects fall, for every pair of the sample project.
#include "server/ui/main_window/tree_drop_rules.h"

#include <gtest/gtest.h>

#include "common/contract/channel.h"
#include "platform/ui/window_messages.h"
#include "server/ui/main_window/main_window_ids.h"
#include "server/ui/main_window/tests/main_frame_test_support.h"

namespace nx::ui::main_window::test {
namespace {

using DropRulesTest = nx::project::editing::test::EditingTest;

// Each row asks for the effect with no key held, so an accepted pair gives DROPEFFECT_MOVE and a
// refused one DROPEFFECT_NONE. The rows cover the separate reasons to refuse: the dragged object
// itself, its present parent, a type the target cannot hold, and a channel with another driver.
TEST_F(DropRulesTest, TargetsAcceptWhatTheyCanHoldAndNothingOfTheirOwnLine) {
  BuildProject();
  // A second simulator channel, and a device of it, for a device move between channels.
  CChannel* other = AddChannel(u"Channel3", nx::project::files::test::kSimulator);
  AddDevice(*other, u"Device3");
  struct Case {
    const WCHAR* target;
    short targetType;
    const WCHAR* dragged;
    short draggedType;
    DROPEFFECT want;
  };
  const Case cases[] = {
      {u"Channel1.Device1", kTypeDevice, u"Channel2.Device2", kTypeDevice, DROPEFFECT_NONE},
      {u"Channel1.Device1", kTypeDevice, u"Channel1.Device1.Counter", kTypeTag, DROPEFFECT_NONE},  // its parent
      {u"Channel1.Device1.G1", kTypeTagGroup, u"Channel1.Device1.Counter", kTypeTag, DROPEFFECT_MOVE},
      {u"Channel2.Device2", kTypeDevice, u"Channel1.Device1.Counter", kTypeTag, DROPEFFECT_MOVE},
      {u"Channel2.Device2", kTypeDevice, u"Channel1.Device1.G1", kTypeTagGroup, DROPEFFECT_MOVE},
      {u"Channel1.Device1.G1", kTypeTagGroup, u"Channel1.Device1.G1", kTypeTagGroup, DROPEFFECT_NONE},  // itself
      {u"Channel1.Device1.G1.Inner", kTypeTag, u"Channel1.Device1.Counter", kTypeTag, DROPEFFECT_NONE},
      {u"Channel3", kTypeChannel, u"Channel1.Device1", kTypeDevice, DROPEFFECT_MOVE},  // same driver
      {u"Channel2", kTypeChannel, u"Channel1.Device1", kTypeDevice, DROPEFFECT_NONE},  // another driver
      {u"Channel1", kTypeChannel, u"Channel1.Device1", kTypeDevice, DROPEFFECT_NONE},  // its channel
      {u"Channel3", kTypeChannel, u"Channel1.Device1.G1", kTypeTagGroup, DROPEFFECT_NONE},
      {u"Channel3", kTypeChannel, u"Channel1", kTypeChannel, DROPEFFECT_NONE},
  };
  for (const Case& c : cases) {
    CTableObj* target = project.FindObject(c.target, c.targetType);
    CTableObj* dragged = project.FindObject(c.dragged, c.draggedType);
    // Both lookups must succeed before the effect is compared: TreeDropEffect answers
    // DROPEFFECT_NONE for a null object, so a misspelled path would let a row that expects a
    // refusal pass. The path is narrowed character by character only to be printed with a failure.
    ASSERT_NE(target, nullptr) << std::string(c.target, c.target + std::char_traits<WCHAR>::length(c.target));
    ASSERT_NE(dragged, nullptr);
    EXPECT_EQ(TreeDropEffect(target, dragged, 0), c.want)
        << std::string(c.target, c.target + std::char_traits<WCHAR>::length(c.target));
  }
  // A group onto its own sub-group: inside its own subtree.
  CTableObj* device = Find(u"Channel1.Device1", kTypeDevice);
  // Here G1 is the target and the device that holds it is dragged. Climbing from G1 through its
  // owners reaches the device, so the drop would put the device inside itself.
  CTableObj* group = Find(u"Channel1.Device1.G1", kTypeTagGroup);
  EXPECT_EQ(TreeDropEffect(group, device, 0), DROPEFFECT_NONE);
  // A null target stands for a cursor that is over no item.
  EXPECT_EQ(TreeDropEffect(nullptr, group, 0), DROPEFFECT_NONE);
}

// The pair is one that the rules accept, a tag of one device onto another device, so that
// differences between the results come from the keys alone.
TEST_F(DropRulesTest, KeysChooseCopyOrMoveAndBothTogetherRefuse) {
  BuildProject();
  CTableObj* target = Find(u"Channel2.Device2", kTypeDevice);
  CTableObj* tag = Find(u"Channel1.Device1.Counter", kTypeTag);
  EXPECT_EQ(TreeDropEffect(target, tag, 0), DROPEFFECT_MOVE);
  // Shift alone asks for what happens anyway, a move.
  EXPECT_EQ(TreeDropEffect(target, tag, MK_SHIFT), DROPEFFECT_MOVE);
  EXPECT_EQ(TreeDropEffect(target, tag, MK_CONTROL), DROPEFFECT_COPY);
  // Both flags are tested together before Ctrl is looked at alone; otherwise this would come out
  // as a copy.
  EXPECT_EQ(TreeDropEffect(target, tag, MK_CONTROL | MK_SHIFT), DROPEFFECT_NONE);
}

}  // namespace
}  // namespace nx::ui::main_window::test
