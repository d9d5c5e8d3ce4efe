#include "common/contract/custom_prop.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/tables/file_string.h"
#include "common/tables/table_obj.h"
#include "platform/files/memory_file.h"

namespace {

// An owner record that counts how often it is marked modified.
class CountingRecord : public CTableObj {
 public:
  CountingRecord() : CTableObj(kRecordDevice, true, 10) {}
  void SetModified(bool modified) override {
    if (modified) ++marks;
    CTableObj::SetModified(modified);
  }
  int marks = 0;
};

// A driver's property class in miniature: the base record, then one text.
class TextProp : public CCustomProp {
 public:
  TextProp(CTableObj* owner, WORD version) : CCustomProp(owner, version) {}
  int Load(CFile* file) override {
    CCustomProp::Load(file);
    ReadFileString(file, text);
    return 1;
  }
  int Save(CFile* file) override {
    CCustomProp::Save(file);
    WriteFileString(file, text);
    return 1;
  }
  using CCustomProp::Load;
  using CCustomProp::Save;
  CString text;
};

UINT SizeOf(const std::vector<BYTE>& bytes) { return static_cast<UINT>(bytes.size()); }

TEST(CustomProp, BaseRecordIsTheReservedWordAndTheVersion) {
  CCustomProp prop(nullptr, 0x0208);
  CMemFile file;
  EXPECT_EQ(prop.Save(&file), 1);
  EXPECT_EQ(file.Detach(), (std::vector<BYTE>{0x00, 0x00, 0x08, 0x02}));
}

TEST(CustomProp, LoadIgnoresTheReservedWordAndTakesTheVersion) {
  CCustomProp prop(nullptr, 1);
  std::vector<BYTE> record = {0x34, 0x12, 0x09, 0x00};
  CMemFile file(record.data(), SizeOf(record));
  EXPECT_EQ(prop.Load(&file), 1);
  EXPECT_EQ(prop.GetVersion(), 9);

  std::vector<BYTE> shortRecord = {0x00, 0x00, 0x09};
  CMemFile shortFile(shortRecord.data(), SizeOf(shortRecord));
  EXPECT_THROW(prop.Load(&shortFile), int);
  EXPECT_EQ(prop.GetVersion(), 9);
}

TEST(CustomProp, ModifiedMarksTheOwnerOncePerChangeToSet) {
  CountingRecord owner;
  CCustomProp prop(&owner, 1);
  struct Step {
    bool set;
    int marks;
  };
  const Step steps[] = {{true, 1}, {true, 1}, {false, 1}, {false, 1}, {true, 2}};
  for (const Step& step : steps) {
    prop.SetModified(step.set);
    EXPECT_EQ(prop.IsModified(), step.set);
    EXPECT_EQ(owner.marks, step.marks);
  }
  EXPECT_TRUE(owner.IsModified());
}

TEST(CustomProp, ModifiedWithoutOwnerIsKeptLocally) {
  CCustomProp prop(nullptr, 1);
  prop.SetModified(true);
  EXPECT_TRUE(prop.IsModified());
}

TEST(CustomProp, CopyTakesTheVersionAndClearsModified) {
  CountingRecord owner;
  CCustomProp source(nullptr, 8);
  CCustomProp target(&owner, 3);
  target.SetModified(true);
  target.Copy(source);
  EXPECT_EQ(target.GetVersion(), 8);
  EXPECT_FALSE(target.IsModified());
  EXPECT_EQ(target.GetOwner(), &owner);
}

TEST(CustomProp, BaseXmlAndSettingsOperationsDoNothing) {
  CCustomProp prop(nullptr, 1);
  EXPECT_TRUE(prop.Load(static_cast<CXmlFile*>(nullptr), nullptr, u"p"));
  EXPECT_TRUE(prop.Save(static_cast<CXmlFile*>(nullptr), nullptr, u"p"));
  CString text(u"kept");
  prop.GetSettingsText(text);
  EXPECT_EQ(text, CString(u"kept"));
  const BYTE block[CCustomProp::kSettingsRecordSize] = {};
  prop.ApplySettingsRecord(nx::bytes::ByteReader(block, sizeof block));
  EXPECT_FALSE(prop.IsModified());
}

TEST(CustomProp, DerivedRecordRoundTripsAndRefusesAStringCountOf70000) {
  TextProp saved(nullptr, 4);
  saved.text = u"*.txt";
  CMemFile file;
  saved.Save(&file);
  std::vector<BYTE> record = file.Detach();
  EXPECT_EQ(record.size(), 4u + 4u + 2u * 5u);

  CMemFile good(record.data(), SizeOf(record));
  TextProp loaded(nullptr, 1);
  loaded.Load(&good);
  EXPECT_EQ(loaded.text, CString(u"*.txt"));
  EXPECT_EQ(loaded.GetVersion(), 4);

  // 70000 = 0x00011170, with enough bytes behind it that only the count is at fault.
  std::vector<BYTE> damaged = {0, 0, 4, 0, 0x70, 0x11, 0x01, 0x00};
  damaged.resize(damaged.size() + 2 * 70000, 'a');
  CMemFile bad(damaged.data(), SizeOf(damaged));
  TextProp refused(nullptr, 1);
  refused.text = u"before";
  EXPECT_THROW(refused.Load(&bad), int);
  EXPECT_EQ(refused.text, CString(u"before"));
}

}  // namespace
