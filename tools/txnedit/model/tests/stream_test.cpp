// The stream format: the empty profile byte for byte, every step kind both ways, records of
// older versions, the file headers of the editor and the driver, the global file, the
// clipboard and damaged input.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/files/memory_file.h"
#include "tools/txnedit/model/device_profile.h"
#include "tools/txnedit/model/global_profile.h"
#include "tools/txnedit/model/memory_records.h"
#include "tools/txnedit/model/record_io.h"
#include "tools/txnedit/model/steps.h"

namespace nx::txn {
namespace {

// Little-endian bytes of a stored record, written field by field.
class Bytes {
 public:
  Bytes& U8(unsigned v) { return Put(v, 1); }
  Bytes& U16(unsigned v) { return Put(v, 2); }
  Bytes& U32(std::uint32_t v) { return Put(v, 4); }
  // A string is stored as its count of UTF-16 units, 4 bytes, then the units without a terminator.
  Bytes& Text(const std::u16string& text) {
    U32(static_cast<std::uint32_t>(text.size()));
    for (char16_t c : text) U16(c);
    return *this;
  }
  // Takes 11 bytes before the name's units: three u16, one u8 and the name's u32 count. The record
  // type is the second u16.
  Bytes& Head(unsigned type, const std::u16string& name) { return U16(0).U16(type).U16(0).U8(0).Text(name); }
  // A step record's head and base part, then its own version.
  Bytes& StepStart(unsigned kind, unsigned ownVersion) {
    return Head(1005, u"S").U16(0).U32(kind).Text(u"").U8(1).U16(ownVersion);
  }
  // Options are written as 0xFFFFFFFF, which reads back as -1. Their number depends on the version
  // and code, so the caller passes it.
  Bytes& Format(unsigned version, std::uint32_t code, std::uint32_t length, int options) {
    U16(version).U32(code).U32(length);
    for (int i = 0; i < options; ++i) U32(0xFFFFFFFF);
    return *this;
  }
  Bytes& EmptyActions() { return U16(0).U32(0); }
  Bytes& Append(const std::vector<BYTE>& more) {
    m_bytes.insert(m_bytes.end(), more.begin(), more.end());
    return *this;
  }
  const std::vector<BYTE>& Get() const { return m_bytes; }

 private:
  Bytes& Put(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) m_bytes.push_back(static_cast<BYTE>(v >> (8 * i)));
    return *this;
  }
  std::vector<BYTE> m_bytes;
};

// Rewinds before reading, since writing leaves the position at the end, where it is again
// afterwards.
std::vector<BYTE> Contents(CMemFile& file) {
  const DWORD length = file.GetLength();
  std::vector<BYTE> bytes(length);
  file.SeekToBegin();
  file.Read(bytes.data(), length);
  return bytes;
}

// Members are destroyed in reverse order, so bytes, declared first, outlives the file attached to
// it.
struct MemoryInput {
  explicit MemoryInput(std::vector<BYTE> content) : bytes(std::move(content)) {
    file.Attach(bytes.data(), static_cast<UINT>(bytes.size()));
  }
  std::vector<BYTE> bytes;
  CMemFile file;
};

// Loads a hand-built record as a step of the given type. The position check shows that the whole
// record was consumed, so a field that a version adds or lacks does not go unnoticed.
template <class Step>
std::unique_ptr<Step> LoadStep(const std::vector<BYTE>& record, unsigned fileVersion = kProfileFileVersion) {
  MemoryInput input(record);
  auto step = std::make_unique<Step>();
  // The step's own record does not carry the file's version, so the scope supplies it; it has to
  // be in place before Load and last until it returns.
  ProfileFileVersionScope scope(fileVersion);
  step->Load(&input.file, false);
  EXPECT_EQ(input.file.GetPosition(), record.size());
  return step;
}

std::vector<BYTE> SavedStep(CTxnCommand& step) {
  CMemFile file;
  step.Save(&file, false);
  return Contents(file);
}

TEST(TxnStreamTest, TheEmptyDeviceProfileIsWrittenByteForByte) {
  CTxnDeviceProfile profile;
  CMemFile file;
  ASSERT_TRUE(profile.SaveWithHeader(&file));
  Bytes expected;
  // The file header is 8 bytes: magic, file version 2 and a zero u32. The device record, type
  // 1000, follows at once.
  expected.U16(0xC778).U16(2).U32(0).Head(1000, u"Device").U16(3).Text(u"Device").U32(0).U8(0);
  for (int table = 0; table < 4; ++table) expected.U16(0).U16(0).U32(0).U32(0xFFFFFFFF);
  expected.U16(0).U8(1).U32(1);
  // Every slot is written even when it is empty, as a length of 0, so this part takes 256 u32
  // here.
  for (int slot = 0; slot < 256; ++slot) expected.U32(0);
  EXPECT_EQ(Contents(file), expected.Get());
}

TEST(TxnStreamTest, EveryStepKindSurvivesSaveLoadAndClone) {
  for (unsigned kind = kFirstStepKind; kind <= kLastStepKind; ++kind) {
    std::unique_ptr<CTxnCommand> step(CTxnCommand::Create(kind));
    step->SetDescription(u"step");
    step->SetValid(false);
    if (auto* text = dynamic_cast<CTxnGoToCmd*>(step.get())) text->text = u"there";
    if (auto* read = dynamic_cast<CTxnReadResponseCmd*>(step.get())) {
      read->stopCharacters = {'\r', '\n'};
      read->lengthFieldStringLength = 3;
    }
    if (auto* copy = dynamic_cast<CTxnCopyBufferCmd*>(step.get())) copy->destination.globalIndex = 255;
    if (auto* test = dynamic_cast<CTxnConditionalCmd*>(step.get())) test->SetTrueAction(CTxnCommand::Create(kStepEnd));
    const std::vector<BYTE> saved = SavedStep(*step);

    MemoryInput input(saved);
    std::unique_ptr<CTxnCommand> loaded(CTxnCommand::Create(kind));
    loaded->Load(&input.file, false);
    EXPECT_EQ(input.file.GetPosition(), saved.size()) << kind;
    // Comparing saved bytes covers each stored field of each kind without naming it. A field that
    // is not saved would go unseen.
    EXPECT_EQ(SavedStep(*loaded), saved) << kind;
    std::unique_ptr<CTxnCommand> clone(CTxnCommand::Clone(loaded.get()));
    EXPECT_EQ(SavedStep(*clone), saved) << kind;
  }
}

TEST(TxnStreamTest, OlderStepAndFormatRecordsLoadWithTheirDefaultsAndCorrections) {
  // Test Character version 1: its old flag chooses the read (non-zero) or write buffer.
  for (const auto& [flag, expected] : {std::pair{0u, kBufferWrite}, std::pair{5u, kBufferRead}}) {
    const auto step =
        LoadStep<CTxnTestCharacterCmd>(Bytes().StepStart(10, 1).U8('x').U32(4).U32(flag).EmptyActions().Get());
    EXPECT_EQ(step->buffer.kind, expected) << flag;
    EXPECT_EQ(step->position, 4u);
  }
  // Copy Buffer version 0: start and count only.
  const auto copy = LoadStep<CTxnCopyBufferCmd>(Bytes().StepStart(21, 0).U32(3).U32(9).Get());
  // Version 0 has no fields for the buffers or copyToEnd, so these values must come from the
  // step's defaults: read to write, index 0.
  EXPECT_EQ(copy->source.kind, kBufferRead);
  EXPECT_EQ(copy->destination.kind, kBufferWrite);
  EXPECT_EQ(copy->copyToEnd, 0u);
  EXPECT_EQ(copy->destination.globalIndex, 0u);
  // Write Data version 3 carries one u32 more, passed by.
  const auto write =
      LoadStep<CTxnWriteDataCmd>(Bytes().StepStart(17, 3).U32(1).U32(1).U16(4).U32(1).U16(6).U32(77).Get());
  // The u32 holding 77 follows the index. It must be consumed though it is not kept, which
  // LoadStep's position check confirms.
  EXPECT_EQ(write->globalIndex, 6u);
  // A data format of version 0 with code 21 reads four options and gets a decimal point.
  const auto device = LoadStep<CTxnWriteDeviceIdCmd>(Bytes().StepStart(18, 0).Format(0, 21, 5, 4).Get());
  // The four stored options fill indexes 0 to 3. The load has to set index 5 to 0, while 4 and 6
  // stay at -1.
  EXPECT_EQ(device->format.GetOption(4), -1);
  EXPECT_EQ(device->format.GetOption(5), 0);
  EXPECT_EQ(device->format.GetOption(6), -1);
  // Profile files before version 2 numbered the checksum kinds from 2 on one lower.
  const std::vector<BYTE> check5 =
      Bytes().StepStart(11, 2).U32(5).U32(0).U32(0).U32(0).Format(1, 3, 4, 8).EmptyActions().Get();
  // Kind 5 under file version 1 becomes 6, and under version 2 stays 5; kind 1 lies below the
  // shifted range and stays 1 even under version 0.
  EXPECT_EQ(LoadStep<CTxnTestCheckSumCmd>(check5, 1)->checksumKind, 6u);
  EXPECT_EQ(LoadStep<CTxnTestCheckSumCmd>(check5, 2)->checksumKind, 5u);
  const std::vector<BYTE> check1 = Bytes().StepStart(16, 1).U32(1).U32(0).U32(0).Format(1, 3, 4, 8).Get();
  EXPECT_EQ(LoadStep<CTxnWriteCheckSumCmd>(check1, 0)->checksumKind, 1u);
}

TEST(TxnStreamTest, DamagedRecordsFailTheLoad) {
  struct Case {
    const char* what;
    std::vector<BYTE> record;
  };
  const std::u16string longest(65535, u'a');
  // Each record starts as a valid step and goes wrong after that. The counts of 5000 and 1000 have
  // no such data behind them, so a stored count must not be taken at its word.
  const Case cases[] = {
      {"a version above the limit", Bytes().StepStart(20, 1).U32(10).Get()},
      {"a function block step of version 1", Bytes().StepStart(34, 1).Text(u"FB").Get()},
      {"a string of 65536 units", Bytes().StepStart(33, 0).U32(65536).Get()},
      {"a count past the end", Bytes().StepStart(9, 4).U32(0).U32(1).U32(5000).U8(1).Get()},
      {"stop characters past 8192", Bytes().StepStart(9, 4).U32(0).U32(1).U32(8193).Get()},
      {"an action count past the end", Bytes().StepStart(35, 0).U32(1).U16(0).U32(1000).Get()},
      {"an action of kind 40", Bytes().StepStart(35, 0).U32(1).U16(0).U32(1).U32(40).Get()},
      {"a short record", Bytes().StepStart(8, 0).Text(u"message").Get()},
  };
  for (const Case& c : cases) {
    MemoryInput input(c.record);
    // Byte 15 is the low byte of the kind: 11 bytes of head, 2 for the name S, then 2 of the base
    // version. It is enough because the kinds used here fit in one byte.
    std::unique_ptr<CTxnCommand> step(CTxnCommand::Create(c.record[15]));
    ASSERT_NE(step, nullptr) << c.what;
    EXPECT_ANY_THROW(step->Load(&input.file, false)) << c.what;
  }
  // The longest string a record may hold still reads.
  const auto comment = LoadStep<CTxnCommentCmd>(Bytes().StepStart(33, 0).Text(longest).Get());
  EXPECT_EQ(comment->text.GetLength(), 65535);
}

CTxnDeviceProfile& FilledProfile(CTxnDeviceProfile& profile) {
  profile.SetUnsolicitedMode(1);
  profile.SetKeyLength(2);
  auto* group = new CTxnTagGroup;
  EXPECT_TRUE(profile.AddTagGroup(group));
  auto* tag = new CTxnTag;
  EXPECT_TRUE(group->AddTag(tag));
  auto* unsolicited = new CTxnTransaction(kTxnUnsolicited);
  EXPECT_TRUE(tag->AddTransaction(unsolicited));
  const BYTE key[] = {'K', '1'};
  EXPECT_TRUE(unsolicited->SetUnsolicitedKey(key, 2));
  EXPECT_TRUE(unsolicited->InsertCommand(CTxnCommand::Create(kStepReadResponse), 0));
  const BYTE startup[] = {1, 2, 3};
  EXPECT_TRUE(profile.SetStartupBuffer(startup, 3, 7));
  auto* item = new CTxnFormatItem;
  item->SetFormatCharacter('K');
  EXPECT_TRUE(profile.GetFormatTable().AddItem(item));
  return profile;
}

TEST(TxnStreamTest, AProfileFileRoundTripsAndRebuildsItsKeyMap) {
  CTxnDeviceProfile original;
  CMemFile file;
  ASSERT_TRUE(FilledProfile(original).SaveWithHeader(&file));
  const std::vector<BYTE> saved = Contents(file);

  CTxnDeviceProfile loaded;
  const BYTE old[] = {9};
  // Slot 8 is filled before the load to show that loading replaces the slots instead of adding to
  // them.
  ASSERT_TRUE(loaded.SetStartupBuffer(old, 1, 8));
  MemoryInput input(saved);
  ASSERT_TRUE(loaded.LoadWithHeader(&input.file, ProfileVersions::kUpToCurrent));
  const BYTE key[] = {'K', '1'};
  // The transaction must be registered under its key during the load, since nothing here sets a
  // key on the loaded profile.
  EXPECT_NE(loaded.GetKeyMap().Find(key, 2), nullptr);
  EXPECT_EQ(loaded.GetStartupBufferSize(7), 3u);
  EXPECT_EQ(loaded.GetScratchBuffer(7)->size(), 3u);
  EXPECT_EQ(loaded.GetStartupBufferSize(8), 0u);  // a slot stored without contents is cleared
  CMemFile again;
  ASSERT_TRUE(loaded.SaveWithHeader(&again));
  EXPECT_EQ(Contents(again), saved);
}

TEST(TxnStreamTest, AProfileInsideAnotherFileIsReadAndWrittenAtItsPosition) {
  CTxnDeviceProfile original;
  CMemFile file;
  const BYTE before[] = {1, 2, 3};
  file.Write(before, sizeof before);
  // With kAtPosition the profile starts where the file stands, after the 3 bytes, and leaves the
  // position behind its own last byte for the caller to go on writing.
  ASSERT_TRUE(FilledProfile(original).SaveWithHeader(&file, ProfilePlace::kAtPosition));
  const BYTE after[] = {4};
  file.Write(after, sizeof after);
  const std::vector<BYTE> saved = Contents(file);
  EXPECT_EQ(std::vector<BYTE>(saved.begin(), saved.begin() + 3), std::vector<BYTE>(before, before + 3));

  MemoryInput input(saved);
  input.file.Seek(3, CFile::begin);
  CTxnDeviceProfile loaded;
  ASSERT_TRUE(loaded.LoadWithHeader(&input.file, ProfileVersions::kAny, ProfilePlace::kAtPosition));
  BYTE next = 0;
  // The load must stop right behind the profile; reading one byte too many or too few would not
  // give the 4.
  ASSERT_EQ(input.file.Read(&next, 1), 1u);
  EXPECT_EQ(next, 4);
  CMemFile again;
  again.Write(before, sizeof before);
  ASSERT_TRUE(loaded.SaveWithHeader(&again, ProfilePlace::kAtPosition));
  again.Write(after, sizeof after);
  EXPECT_EQ(Contents(again), saved);
}

TEST(TxnStreamTest, HeadersOfVersion0And3AndWrongMagicsAndADeviceInUse) {
  CTxnDeviceProfile empty;
  CMemFile file;
  ASSERT_TRUE(empty.SaveWithHeader(&file));
  std::vector<BYTE> current = Contents(file);
  std::vector<BYTE> record(current.begin() + 8, current.end());

  // Version 0 has a header of 4 bytes, magic and version only; the u32 exists in the headers of
  // versions 2 and 3.
  const std::vector<BYTE> version0 = Bytes().U16(0xC778).U16(0).Append(record).Get();
  const std::vector<BYTE> version3 = Bytes().U16(0xC778).U16(3).U32(0).Append(record).Get();
  const std::vector<BYTE> wrongMagic = Bytes().U16(0xC777).U16(2).U32(0).Append(record).Get();
  const auto loads = [](const std::vector<BYTE>& bytes, ProfileVersions accepted, CTableObj* device = nullptr) {
    CTxnDeviceProfile profile(device);
    MemoryInput input(bytes);
    return profile.LoadWithHeader(&input.file, accepted);
  };
  EXPECT_TRUE(loads(version0, ProfileVersions::kUpToCurrent));
  // Version 3 is above the current 2: kUpToCurrent refuses it, kAny reads it with the same layout.
  EXPECT_FALSE(loads(version3, ProfileVersions::kUpToCurrent));
  EXPECT_TRUE(loads(version3, ProfileVersions::kAny));
  EXPECT_FALSE(loads(wrongMagic, ProfileVersions::kAny));
  CTxnTag device;  // any record stands in for the server's device
  device.AddRef();
  // While the device is referenced the load is refused even for good bytes; the same bytes load
  // once the reference is released.
  EXPECT_FALSE(loads(current, ProfileVersions::kAny, &device));
  device.Release();
  EXPECT_TRUE(loads(current, ProfileVersions::kAny, &device));
}

TEST(TxnStreamTest, CountsPastTheEndAndDeepGroupsFailCleanly) {
  CTxnDeviceProfile profile;
  CMemFile file;
  ASSERT_TRUE(profile.SaveWithHeader(&file));
  std::vector<BYTE> bytes = Contents(file);
  // The count of the top-level groups (after the header, the record's head, version, name,
  // mode and key length) claims a million records.
  const std::size_t groupCount = 8 + (2 + 2 + 2 + 1 + 4 + 12) + 2 + (4 + 12) + 4 + 1 + 4;
  // With the zero byte that follows, 40 42 0F reads as 0x000F4240, which is 1,000,000. The count
  // sits at byte 58, the sum of the sizes above.
  bytes[groupCount] = 0x40;
  bytes[groupCount + 1] = 0x42;
  bytes[groupCount + 2] = 0x0F;
  MemoryInput past(bytes);
  EXPECT_FALSE(profile.LoadWithHeader(&past.file, ProfileVersions::kAny));

  Bytes deep;
  deep.U16(0xC778).U16(2).U32(0).Head(1000, u"Device").U16(3).Text(u"Device").U32(0).U8(0);
  deep.U16(0).U16(0).U32(1).U32(0xFFFFFFFF);
  // Sub-groups are stored first in a group's record, so a table with a count of 1 is followed
  // directly by the next group's head. 10000 such levels are far beyond the limit of 3, and the
  // load must give up at the limit instead of recursing to the end.
  for (int level = 0; level < 10000; ++level) deep.Head(1001, u"G").U16(0).U16(0).U16(0).U32(1).U32(0xFFFFFFFF);
  MemoryInput nested(deep.Get());
  EXPECT_FALSE(profile.LoadWithHeader(&nested.file, ProfileVersions::kAny));
  EXPECT_EQ(profile.GetTagGroups().GetCount(), 0);
}

TEST(TxnStreamTest, TheGlobalFileKeepsUnstoredSlotsAndReplacesTheFunctionBlocks) {
  CTxnGlobalProfile global;
  auto* block = new CTxnFunctionBlock;
  block->SetName(u"Checksum");
  block->SetDescription(u"common tail");
  ASSERT_TRUE(global.AddFunctionBlock(block));
  auto* steps = new CTxnTransaction(kTxnFunctionBlock);
  ASSERT_TRUE(block->GetTransactions().Add(steps) >= 0);
  ASSERT_TRUE(steps->InsertCommand(CTxnCommand::Create(kStepWriteCheckSum), 0));
  SlotBuffers buffers;
  const BYTE contents[] = {0xAA, 0xBB};
  ASSERT_TRUE(buffers.SetStartup(contents, 2, 0));
  CMemFile file;
  ASSERT_TRUE(SaveGlobalFile(&file, global, buffers));

  CTxnGlobalProfile loaded;
  // This block has to be gone after the load: the count of 1 below is the stored block alone.
  ASSERT_TRUE(loaded.AddFunctionBlock(new CTxnFunctionBlock));
  SlotBuffers loadedBuffers;
  const BYTE kept[] = {1};
  ASSERT_TRUE(loadedBuffers.SetStartup(kept, 1, 5));
  MemoryInput input(Contents(file));
  ASSERT_TRUE(LoadGlobalFile(&input.file, loaded, loadedBuffers));
  ASSERT_EQ(loaded.GetFunctionBlocks().GetCount(), 1);
  EXPECT_EQ(loaded.GetFunctionBlocks().GetAt(0)->GetDescription(), CString(u"common tail"));
  EXPECT_EQ(loadedBuffers.GetStartupSize(0), 2u);
  // Slot 5 was empty in the stored file and keeps its old byte, unlike a device profile's slot,
  // which is cleared in that case.
  EXPECT_EQ(loadedBuffers.GetStartupSize(5), 1u);

  CMemFile empty;
  // A file without a single byte counts as loaded, not as damaged.
  EXPECT_TRUE(LoadGlobalFile(&empty, loaded, loadedBuffers));
}

TEST(TxnStreamTest, TheClipboardCarriesObjectsAndStepLists) {
  CTxnTagBlock block;
  ASSERT_TRUE(block.AddTag(new CTxnTag));
  CMemFile clipboard(1024);
  WriteClipboardObject(&clipboard, ClipboardKind::kTagBlock, block);
  ClipboardContent content;
  ASSERT_TRUE(ReadClipboard(&clipboard, content));
  ASSERT_EQ(content.kind, ClipboardKind::kTagBlock);
  EXPECT_EQ(static_cast<CTxnTagBlock*>(content.object.get())->GetTags().GetCount(), 1);

  CTxnPauseCmd pause;
  pause.milliseconds = 250;
  CTxnLabelCmd label;
  // The list only borrows the two steps, which live on the stack. The same file is used again, and
  // what is read must be the steps, not the block written before.
  WriteClipboardSteps(&clipboard, {&pause, &label});
  ASSERT_TRUE(ReadClipboard(&clipboard, content));
  ASSERT_EQ(content.steps.size(), 2u);
  EXPECT_EQ(static_cast<CTxnPauseCmd*>(content.steps[0].get())->milliseconds, 250u);

  // A kind of 5 is unknown and refused; kind 6 is refused below because 100000 steps are claimed
  // and none follow.
  MemoryInput unknown(Bytes().U32(5).Get());
  EXPECT_FALSE(ReadClipboard(&unknown.file, content));
  MemoryInput tooMany(Bytes().U32(6).U32(100000).Get());
  EXPECT_FALSE(ReadClipboard(&tooMany.file, content));
}

}  // namespace
}  // namespace nx::txn
