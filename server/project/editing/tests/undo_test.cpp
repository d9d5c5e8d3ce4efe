/*
 * Runs edits inside undo records and compares the project's XML from before the edit, after it and
 * after Undo. Changes reach the open record in two ways: an announced object passes through the
 * headless frame to RecordUndoObject, or the test records an object itself before changing it, so
 * that its old state is written. The later tests cover the history itself: its capacity, a record
 * that cannot be applied, the modified state, emptying by save and reset, and cancelling.
 */
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "common/contract/tag_group.h"
#include "platform/files/memory_file.h"
#include "platform/ui/clipboard.h"
#include "server/computed/alias.h"
#include "server/model/driver_host/clipboard_formats.h"
#include "server/model/persistence/buffered_file.h"
#include "server/model/records/object_messages.h"
#include "server/model/tags/tag_table.h"
#include "server/project/editing/tests/editing_test_support.h"
#include "server/project/editing/undo_dialog_services.h"

namespace nx::project::editing::test {
namespace {

class UndoTest : public EditingTest {
 protected:
  UndoTest() { BuildProject(); }

  CTag* NewTag(const WCHAR* name, const WCHAR* address) {
    auto* tag = new CTag(true);
    tag->SetName(name);
    tag->SetAddress(address);
    return tag;
  }

  // Runs the edit inside a record of the kind, as a command does.
  void Record(UndoKind kind, const std::function<void()>& edit) {
    // Messages sent during the edit are written down because the record is already open. A failed
    // ASSERT inside the edit returns from the edit alone, so the record is still committed.
    editor.BeginUndo(kind);
    edit();
    editor.CommitUndo();
  }

  // The edit changes the project, its undo gives back the bytes from before, and doing it
  // again gives the bytes of the first time.
  void ExpectRoundTrip(UndoKind kind, const std::function<void()>& edit) {
    // Expects an empty history on entry and leaves the edit applied with one record committed, so
    // a caller can call Undo once more. The edit runs twice and therefore has to look its objects
    // up by path: pointers from the first run may be dead by the second.
    const auto before = ProjectXml();
    Record(kind, edit);
    const auto after = ProjectXml();
    // An edit that did nothing would pass the comparisons below, so it has to show a difference
    // first.
    EXPECT_NE(after, before);
    ASSERT_TRUE(editor.CanUndo());
    editor.Undo();
    ExpectSame(ProjectXml(), before);
    EXPECT_EQ(editor.GetUndoCount(), 0);
    Record(kind, edit);
    ExpectSame(ProjectXml(), after);
  }

  static void ExpectSame(const std::vector<BYTE>& actual, const std::vector<BYTE>& expected) {
    // Compared as strings so that a failure prints readable XML instead of a list of byte values.
    EXPECT_EQ(std::string(actual.begin(), actual.end()), std::string(expected.begin(), expected.end()));
  }

  CTableObj* Device1() { return Find(u"Channel1.Device1", kRecordDevice); }
};

TEST_F(UndoTest, AddsDropsAndPastesAreTakenBack) {
  for (UndoKind kind : {UndoKind::kAdd, UndoKind::kDrop, UndoKind::kPaste}) {
    ExpectRoundTrip(kind, [&] {
      EXPECT_EQ(editor.AddObject(Device1(), NewTag(u"New1", u"R0010"), true), 1);
      EXPECT_EQ(editor.AddObject(Find(u"Channel1.Device1.G1", kRecordTagGroup), NewTag(u"New2", u"R0011"), true), 1);
    });
    // Takes back the repeated edit: the next kind needs the names New1 and New2 free and the
    // history empty again.
    editor.Undo();
  }
}

TEST_F(UndoTest, AnAddedChannelIsTakenBackWithItsDevices) {
  ExpectRoundTrip(UndoKind::kAdd, [&] {
    auto* channel = new CChannel();
    channel->SetName(u"Channel3");
    channel->SetDriver(drivers.FindDriver(files::test::kSimulator));
    // With a record open, AddObject may show the channel's property sheet, so the channel goes
    // straight into its table. Device3 follows in the same record, and one Undo has to remove
    // both.
    EXPECT_EQ(project.GetChannelTable().AddChannel(channel, false, nullptr, nullptr, nullptr), 1);
    AddDevice(*channel, u"Device3");
  });
}

TEST_F(UndoTest, AnEditTakesBackTheSettingsAndTheNameWithTheAliases) {
  project.GetAliasTable().Add(new CAlias(u"Plant", u"Channel1.Device1"));
  ExpectRoundTrip(UndoKind::kEdit, [&] {
    // What a property sheet does: record, change, announce.
    auto* device = static_cast<CDevice*>(Device1());
    // Has to come before the changes, so that the entry holds the old timeout and name. The
    // notification at the end sends the device through the frame, which records it a second time
    // in its new state.
    editor.RecordUndoObject(device);
    device->SetRequestTimeout(4321);
    CString before;
    // The old path is read before the rename because RenameObject leaves aliases alone:
    // RenameAliases needs it to turn Channel1.Device1 into Channel1.Renamed.
    device->GetQualifiedName(before);
    ASSERT_TRUE(editor.RenameObject(device, u"Renamed"));
    project.GetAliasTable().RenameAliases(device, before, u"Channel1.Renamed");
    model::NotifyObjectChanged(device);
  });
  // The round trip ended with the edit applied again, so the alias shows the new path here and the
  // old one after the extra Undo.
  EXPECT_EQ(static_cast<CAlias*>(project.GetAliasTable().Find(u"Plant"))->GetMappedTo(), CString(u"Channel1.Renamed"));
  editor.Undo();
  EXPECT_EQ(static_cast<CAlias*>(project.GetAliasTable().Find(u"Plant"))->GetMappedTo(), CString(u"Channel1.Device1"));
  EXPECT_EQ(static_cast<CDevice*>(Device1())->GetRequestTimeout(), 1000);
}

TEST_F(UndoTest, TheDialogsSlotRecordsIntoTheProjectsHistory) {
  std::vector<DWORD> helped;
  CUndoDialogServices services(editor, [&](DWORD data, UINT) { helped.push_back(data); });
  const auto before = ProjectXml();
  // What the tag group name dialog does when it renames a group.
  CTableObj* group = Find(u"Channel1.Device1.G1", kRecordTagGroup);
  services.BeginUndoEdit();
  services.RecordUndoObject(group);
  group->SetName(u"Renamed");
  // SetName is called directly on the group, so the change has to be announced here for the frame
  // to record the new state.
  model::NotifyObjectChanged(group);
  services.CommitUndo();
  EXPECT_EQ(editor.GetUndoCount(), 1);
  editor.Undo();
  ExpectSame(ProjectXml(), before);
  services.WinHelp(42, 1);
  EXPECT_EQ(helped, std::vector<DWORD>{42});
}

TEST_F(UndoTest, ADeletedChannelComesBackWithItsDevicesGroupsAndTags) {
  // DeleteObject announces the channel before removing it, so the record can still write it with
  // everything below it.
  ExpectRoundTrip(UndoKind::kDelete, [&] { editor.DeleteObject(Find(u"Channel1", kRecordChannel), true); });
  editor.Undo();
  EXPECT_NE(project.FindObject(u"Channel1.Device1.G1.Inner", kRecordTag), nullptr);
}

TEST_F(UndoTest, DeletedTagsComeBackIntoTheirGroup) {
  ExpectRoundTrip(UndoKind::kDelete, [&] {
    editor.DeleteObject(Find(u"Channel1.Device1.Counter", kRecordTag), true);
    editor.DeleteObject(Find(u"Channel1.Device1.Ramp", kRecordTag), true);
  });
}

TEST_F(UndoTest, UndoingACutRestoresTheObjectsAndTheClipboard) {
  const std::vector<BYTE> copied = {1, 2, 3, 4, 5};
  auto putOnClipboard = [&](const std::vector<BYTE>& bytes) {
    ASSERT_TRUE(OpenClipboard(frame.Handle()));
    EmptyClipboard();
    if (!bytes.empty()) ui::SetClipboardBytes(g_cfDevice, bytes);
    CloseClipboard();
  };
  putOnClipboard(copied);
  ExpectRoundTrip(UndoKind::kCut, [&] { editor.DeleteObject(Find(u"Channel2.Device2", kRecordDevice), true); });
  // Emptied so that the bytes found after the undo can only have come from the record, not from
  // what was left on the clipboard.
  putOnClipboard({});
  editor.Undo();
  ASSERT_TRUE(OpenClipboard(frame.Handle()));
  EXPECT_EQ(ui::GetClipboardBytes(g_cfDevice), std::optional<std::vector<BYTE>>(copied));
  CloseClipboard();
}

TEST_F(UndoTest, MovedTagsGoBackToTheirGroupWithTheirNames) {
  // Added before the record opens, so it belongs to the state to return to. Its name clashes with
  // the Inner already in G1: the move turns it into Inner1, and the undo has to give back both its
  // place and its old name.
  ASSERT_EQ(static_cast<CDevice*>(Device1())->AddTag(NewTag(u"Inner", u"R0009"), false), 1);
  ExpectRoundTrip(UndoKind::kMove, [&] {
    CTableObj* target = Find(u"Channel1.Device1.G1", kRecordTagGroup);
    const std::vector<CTableObj*> moved = {Find(u"Channel1.Device1.Counter", kRecordTag),
                                           Find(u"Channel1.Device1.Inner", kRecordTag),
                                           Find(u"Channel1.Device1.Ramp", kRecordTag)};
    // What a drop does: the first object gives the parent, each one is taken out and added.
    editor.RecordUndoObject(moved.front());
    for (CTableObj* tag : moved) {
      // Taken out without being destroyed, so the same tag can be added to the target. The
      // pointers were collected up front because the old paths stop resolving as the tags move.
      editor.DeleteObject(tag, false);
      EXPECT_EQ(editor.AddObject(target, tag, true), 1);
    }
    // The second tag took a unique name in the group it moved to.
    EXPECT_NE(project.FindObject(u"Channel1.Device1.G1.Inner1", kRecordTag), nullptr);
  });
}

TEST_F(UndoTest, AnImportIsTakenBackAsAWhole) {
  ExpectRoundTrip(UndoKind::kImport, [&] {
    auto* device = static_cast<CDevice*>(Device1());
    // Recorded before the first tag goes in, so the entry is written from the device as it was.
    editor.RecordUndoObject(device);
    for (const WCHAR* name : {u"Imported1", u"Imported2"})
      EXPECT_EQ(device->GetTagTable()->AddTag(NewTag(name, u"R0020"), true), 1);
  });
}

TEST_F(UndoTest, TheSixtyFifthRecordDropsTheOldest) {
  auto* device = static_cast<CDevice*>(Device1());
  // The bound is inclusive: with a capacity of 64 this makes 65 records, T0 to T64, and the record
  // of T0 falls out.
  for (int i = 0; i <= CUndoList::kCapacity; ++i) {
    CString name;
    name.Format(u"T%d", i);
    Record(UndoKind::kAdd, [&] { editor.AddObject(device, NewTag(name, u"R0030"), true); });
  }
  EXPECT_EQ(editor.GetUndoCount(), CUndoList::kCapacity);
  // Undo works from the newest back, so 64 calls remove T64 down to T1. T0 stays in the device, as
  // its record is gone.
  for (int i = 0; i < CUndoList::kCapacity; ++i) editor.Undo();
  EXPECT_FALSE(editor.CanUndo());
  EXPECT_NE(device->FindTag(u"T0"), nullptr);
  EXPECT_EQ(device->FindTag(u"T1"), nullptr);
  EXPECT_EQ(device->FindTag(u"T64"), nullptr);
}

TEST_F(UndoTest, AnObjectInUseEmptiesTheHistoryAndStays) {
  auto* channel = static_cast<CChannel*>(Find(u"Channel2", kRecordChannel));
  // An older record that could be taken back by itself. It shows that a failed undo discards the
  // whole history and leaves this tag where it is.
  Record(UndoKind::kAdd, [&] { EXPECT_EQ(editor.AddObject(Device1(), NewTag(u"Early", u"R0040"), true), 1); });
  CDevice* added = nullptr;
  Record(UndoKind::kAdd, [&] {
    added = new CDevice(channel->GetDriver());
    added->SetName(u"Used");
    // As the new-device wizard adds it: without its property sheet.
    EXPECT_EQ(channel->AddDevice(added, false, nullptr, nullptr), 1);
  });
  // The extra reference acts as a client using the device, which makes the undo refuse to remove
  // it. It is released at the end so that the project alone holds the device again.
  added->AddRef();
  editor.Undo();
  EXPECT_EQ(editor.GetUndoCount(), 0);
  EXPECT_EQ(project.FindObject(u"Channel2.Used", kRecordDevice), added);
  EXPECT_NE(project.FindObject(u"Channel1.Device1.Early", kRecordTag), nullptr);
  added->Release();
}

TEST_F(UndoTest, AnUndoneEditLeavesAnUnmodifiedProjectUnmodified) {
  {
    // The inner block closes the file before it is loaded below.
    CBufferedFile file(Path("unmodified.opf").c_str(), CFile::modeCreate | CFile::modeWrite);
    ASSERT_TRUE(project.Save(file, false));
  }
  ASSERT_TRUE(LoadFile("unmodified.opf"));
  ASSERT_FALSE(project.IsModified());
  Record(UndoKind::kAdd, [&] { editor.AddObject(Device1(), NewTag(u"Once", u"R0050"), true); });
  EXPECT_TRUE(project.IsModified());
  editor.Undo();
  EXPECT_FALSE(project.IsModified());
  // A new recorded change ends the unmodified state that the undo had restored.
  Record(UndoKind::kAdd, [&] { editor.AddObject(Device1(), NewTag(u"Again", u"R0051"), true); });
  EXPECT_TRUE(project.IsModified());
}

TEST_F(UndoTest, SavingAndResettingEmptyTheHistory) {
  Record(UndoKind::kAdd, [&] { editor.AddObject(Device1(), NewTag(u"Saved", u"R0060"), true); });
  CMemFile copy;
  // A saved copy keeps the record; the real save after it empties the history.
  ASSERT_TRUE(project.Save(copy, true));
  EXPECT_EQ(editor.GetUndoCount(), 1);
  CMemFile file;
  ASSERT_TRUE(project.Save(file, false));
  EXPECT_EQ(editor.GetUndoCount(), 0);
  // The save has just emptied the history, so a fresh record is needed for the reset to have
  // something to clear.
  Record(UndoKind::kAdd, [&] { editor.AddObject(Device1(), NewTag(u"Reset", u"R0061"), true); });
  project.Reset();
  EXPECT_EQ(editor.GetUndoCount(), 0);
}

TEST_F(UndoTest, NothingIsRecordedWithoutAnOpenRecordAndACancelledRecordIsDropped) {
  editor.RecordUndoObject(Device1());
  EXPECT_FALSE(editor.CanUndo());
  editor.BeginUndoDelete();
  editor.DeleteObject(Find(u"Channel1.Device1.Counter", kRecordTag), true);
  // The deletion is in the open record, yet nothing can be undone until that record is committed.
  EXPECT_FALSE(editor.CanUndo());
  // Cancelling drops the record but not the edit: Counter stays deleted. The open flag has to be
  // cleared too, or later changes would still count as being recorded.
  editor.CancelUndo();
  EXPECT_EQ(editor.GetUndoCount(), 0);
  EXPECT_EQ(project.GetFlags() & CProject::kFlagUndoOpen, 0u);
}

}  // namespace
}  // namespace nx::project::editing::test
