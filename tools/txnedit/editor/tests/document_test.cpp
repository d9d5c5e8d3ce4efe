// The editor's document and global data on real swap files: the header versions it reads,
// the global file's first run and its empty slots, the hand-over steps against a driver played
// by a thread on the same events (clear, refused), what an unmodified or declined update
// writes, and the rules of AddObject (groups kept apart from blocks, the nesting limit).
#include <gtest/gtest.h>

#include <thread>

#include "platform/files/memory_file.h"
#include "platform/ui/message_box.h"
#include "tests/support/temp_folder.h"
#include "tools/txnedit/editor/editor_document.h"
#include "tools/txnedit/model/editor_exchange.h"
#include "tools/txnedit/model/tag.h"
#include "tools/txnedit/model/tag_group.h"

namespace nx::txnedit {
namespace {

using txn::CTxnDeviceProfile;
using txn::CTxnTag;
using txn::CTxnTagBlock;
using txn::CTxnTagGroup;

template <typename T>
T* Named(const char16_t* name) {
  auto* object = new T;
  object->SetName(name);
  return object;
}

std::vector<std::u16string> Texts(const nx::ui::ScriptedMessageBoxes& boxes) {
  std::vector<std::u16string> texts;
  for (const auto& box : boxes.Boxes()) texts.push_back(box.text);
  return texts;
}

class DocumentTest : public ::testing::Test {
 protected:
  DocumentTest() {
    dir_.WriteAll("GASwap.tmp", "");
    std::filesystem::permissions(dir_.Os("GASwap.tmp"),
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  }

  // A device swap file of the profile `write` fills, written by the driver's code.
  void WriteDeviceSwapFile(const std::function<void(CTxnDeviceProfile&)>& fill) {
    CTxnDeviceProfile profile;
    fill(profile);
    CFile file(dir_.Wide("GASwap.tmp").c_str(), CFile::modeReadWrite);
    ASSERT_TRUE(profile.SaveWithHeader(&file));
  }

  TempFolder dir_;
  nx::sync::NamedObjectScope scope_{u"document-test-" + nx::paths::FromOs(std::to_string(::getpid())), std::nullopt};
  TxnEditorGlobals globals_{dir_.Wide("GlobalSwap.tmp")};
  CTxnEditorLink link_{dir_.Wide("GASwap.tmp"), scope_};
  CGADocument document_{link_, globals_};
};

TEST_F(DocumentTest, TheDeviceSwapFileIsReadInVersions0To2AndRefusedAbove) {
  WriteDeviceSwapFile([](CTxnDeviceProfile& p) {
    p.SetName(u"Boiler");
    p.AddTag(Named<CTxnTag>(u"Level"));
  });
  const std::string v2 = dir_.ReadAll("GASwap.tmp");
  ASSERT_GT(v2.size(), 8u);
  struct Case {
    const char* name;
    std::string bytes;
    bool read;
  };
  const Case cases[] = {
      {"version 2", v2, true},
      {"version 0, no reserved field", v2.substr(0, 2) + std::string("\0\0", 2) + v2.substr(8), true},
      {"version 3", v2.substr(0, 2) + std::string("\3\0", 2) + v2.substr(4), false},
      {"another magic", std::string("\x77\xC7", 2) + v2.substr(2), false},
  };
  ASSERT_TRUE(document_.OpenSwapFile());
  for (const Case& c : cases) {
    dir_.WriteAll("GASwap.tmp", c.bytes);
    int refreshed = 0;
    document_.SetViewUpdate([&](ViewHint hint, CTableObj*) { refreshed += hint == ViewHint::kDeviceProfile; });
    document_.ReloadFromSwapFile();
    EXPECT_EQ(refreshed, c.read ? 1 : 0) << c.name;
    EXPECT_EQ(document_.GetDeviceProfile().GetTags().GetCount(), c.read ? 1 : 0) << c.name << ": empty when refused";
  }
}

TEST_F(DocumentTest, AnEmptyGlobalFileReadsAsNothingAndAnEmptySlotIsWrittenUnflagged) {
  ASSERT_TRUE(globals_.Open());
  EXPECT_TRUE(globals_.Load()) << "first run";
  EXPECT_EQ(globals_.Profile().GetFunctionBlocks().GetCount(), 0);
  ASSERT_TRUE(globals_.Save());
  std::string bytes = dir_.ReadAll("GlobalSwap.tmp");
  ASSERT_GE(bytes.size(), 1024u);
  // Slot 5 flagged with no contents, as an older writer may have left it.
  bytes[20] = 1;
  bytes.insert(1024, std::string(4, '\0'));
  dir_.WriteAll("GlobalSwap.tmp", bytes);
  ASSERT_TRUE(globals_.Load());
  ASSERT_TRUE(globals_.Save());
  const std::string saved = dir_.ReadAll("GlobalSwap.tmp");
  EXPECT_EQ(saved[20], 0) << "the empty slot's flag";
  EXPECT_EQ(saved.substr(1024, bytes.size() - 1028), bytes.substr(1028)) << "no entry for it";
}

TEST_F(DocumentTest, NothingIsWrittenWhenNothingChangedOrTheUserDeclines) {
  ASSERT_TRUE(document_.OpenSwapFile());
  ASSERT_TRUE(globals_.Open());
  {
    nx::ui::ScriptedMessageBoxes boxes;
    EXPECT_TRUE(document_.OnUpdateServer()) << "unmodified: the editor closes";
    EXPECT_TRUE(boxes.Boxes().empty());
  }
  ASSERT_TRUE(document_.AddObject(&document_.GetDeviceProfile(), Named<CTxnTag>(u"T"), 0, true));
  nx::ui::ScriptedMessageBoxes boxes{IDNO};
  EXPECT_TRUE(document_.CanClose());
  EXPECT_EQ(Texts(boxes), std::vector<std::u16string>{u"Update the server first?"});
  EXPECT_EQ(dir_.ReadAll("GASwap.tmp"), "");
  EXPECT_EQ(dir_.ReadAll("GlobalSwap.tmp"), "");
}

TEST_F(DocumentTest, UpdateServerHandsTheProfileOverWhenTheDriverSaysClear) {
  ASSERT_TRUE(document_.OpenSwapFile());
  ASSERT_TRUE(document_.AddObject(&document_.GetDeviceProfile(), Named<CTxnTag>(u"Flow"), 0, true));
  struct Case {
    const char16_t* answer;
    std::vector<std::u16string> boxes;
    bool handedOver;
  };
  const Case cases[] = {
      {txn::kNotClearToUpdateEvent,
       {u"This process is irreversible.  \nAre you sure you want to update server?",
        u"Cannot update server while clients are connected.  Disconnect and try again."},
       false},
      {txn::kClearToUpdateEvent, {u"This process is irreversible.  \nAre you sure you want to update server?"}, true},
  };
  for (const Case& c : cases) {
    // The driver's watcher: one answer, and on DB_UPDATE_READY the confirmation.
    std::thread driver([&] {
      auto query = txn::OpenExchangeEvent(scope_, txn::kAreClearToUpdateEvent);
      auto answer = txn::OpenExchangeEvent(scope_, c.answer);
      auto ready = txn::OpenExchangeEvent(scope_, txn::kUpdateReadyEvent);
      auto got = txn::OpenExchangeEvent(scope_, txn::kGotUpdateEvent);
      ASSERT_TRUE(query->Wait(5000));
      answer->Set();
      if (c.handedOver && ready->Wait(5000)) got->Set();
    });
    nx::ui::ScriptedMessageBoxes boxes{IDYES};
    EXPECT_EQ(document_.OnUpdateServer(), c.handedOver);
    driver.join();
    EXPECT_EQ(Texts(boxes), c.boxes);
    EXPECT_EQ(document_.IsModified(), !c.handedOver);
  }
  CTxnDeviceProfile handedOver;
  CFile file(dir_.Wide("GASwap.tmp").c_str(), CFile::modeRead);
  ASSERT_TRUE(handedOver.LoadWithHeader(&file, txn::ProfileVersions::kUpToCurrent));
  EXPECT_NE(handedOver.GetTags().Find(u"Flow"), nullptr);
}

TEST_F(DocumentTest, GroupsAndBlocksOfOneLevelNeverShareANameAndNestThreeDeep) {
  CTxnDeviceProfile& profile = document_.GetDeviceProfile();
  ASSERT_TRUE(document_.AddObject(&profile, Named<CTxnTagBlock>(u"Pumps"), 0, true));
  auto* group = Named<CTxnTagGroup>(u"Pumps");
  ASSERT_TRUE(document_.AddObject(&profile, group, 0, true));
  EXPECT_NE(CString(group->GetName()), CString(u"Pumps"));
  EXPECT_EQ(profile.GetTagBlocks().Find(group->GetName()), nullptr);
  EXPECT_TRUE(document_.IsModified());

  auto* level2 = new CTxnTagGroup;
  ASSERT_TRUE(document_.AddObject(group, level2, 0, true));
  auto* level3 = new CTxnTagGroup;
  ASSERT_TRUE(document_.AddObject(level2, level3, 0, true));
  nx::ui::ScriptedMessageBoxes boxes;
  EXPECT_FALSE(document_.AddObject(level3, new CTxnTagGroup, 0, true));
  auto* tree = new CTxnTagGroup;
  ASSERT_TRUE(tree->AddSubGroup(new CTxnTagGroup));
  EXPECT_FALSE(document_.AddObject(level2, tree, 0, true)) << "the tree would reach level 4";
  EXPECT_EQ(Texts(boxes),
            std::vector<std::u16string>(2, u"Items not added because group nesting limit would be exceeded."));
  EXPECT_EQ(level3->GetSubGroups().GetCount(), 0);
}

}  // namespace
}  // namespace nx::txnedit
