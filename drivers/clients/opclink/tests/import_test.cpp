/*
 * Checks two steps between an import list and generated tags: which records may become tags and
 * with what fields, and which device's pending list is taken next. The cursor is driven by hand,
 * one Next call per tick, against a channel of bare devices whose pending flag and reference count
 * the test sets itself.
 */
#include "drivers/clients/opclink/import.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"

namespace nx::opclink {
namespace {

class TestDevice final : public CDevice {
 public:
  // The property gets this device as its owner, and GetCustomProp hands out the member itself, so
  // it lives as long as the device.
  TestDevice() : CDevice(false, kDeviceRecordVersion), prop(this, nullptr) {}
  CCustomProp* GetCustomProp() override { return &prop; }
  COpcDeviceProp prop;
};

class TestChannel final : public CChannel {
 public:
  explicit TestChannel(int count) : CChannel(false, kChannelRecordVersion) {
    for (int i = 0; i < count; ++i) devices.push_back(std::make_unique<TestDevice>());
  }
  CDevice* GetDevice(int index) override {
    // An index outside the list gives null instead of reading past the vector.
    return index >= 0 && index < static_cast<int>(devices.size()) ? devices[static_cast<std::size_t>(index)].get()
                                                                  : nullptr;
  }
  std::vector<std::unique_ptr<TestDevice>> devices;
};

TEST(OpcLinkImport, RecordsBecomeTagsOnlyWhenValidatedScalarAndTyped) {
  // Each refused record differs from the accepted one in a single field, which ties the verdict to
  // that field.
  EXPECT_EQ(JudgeImportItem({u"A", u"a", DATATYPE_WORD, 1, u"", false}), ImportVerdict::NotValidated);
  EXPECT_EQ(JudgeImportItem({u"A", u"a", DATATYPE_WORD_ARRAY, 1, u"", true}), ImportVerdict::Array);
  EXPECT_EQ(JudgeImportItem({u"A", u"a", DATATYPE_DEFAULT, 1, u"", true}), ImportVerdict::NoDataType);
  EXPECT_EQ(JudgeImportItem({u"A", u"a", DATATYPE_WORD, 1, u"", true}), ImportVerdict::Tag);
  const GeneratedTagEntry entry = ImportedTagEntry({u"Speed", u"Line.Speed", DATATYPE_FLOAT, 1, u"Line\\Motor", true});
  EXPECT_EQ(entry.name, CString(u"Speed"));
  EXPECT_EQ(entry.address, CString(u"Line.Speed"));
  EXPECT_EQ(entry.groupPath, CString(u"Line\\Motor"));
  EXPECT_EQ(entry.dataType, DATATYPE_FLOAT);
  EXPECT_EQ(entry.scanRate, 100u);
  EXPECT_EQ(entry.access, 1u);
  EXPECT_EQ(entry.scaledDataType, DATATYPE_DOUBLE);
}

TEST(OpcLinkImport, OneDevicePerTickAndADeviceInUseHoldsTheCheck) {
  TestChannel channel(5);
  channel.devices[4]->prop.SetImportPending(true);
  ImportCursor cursor;
  int ticks = 0;
  CDevice* due = nullptr;
  // The bound of 20 ends the loop if the cursor never reaches the pending device.
  while (due == nullptr && ticks < 20) {
    due = cursor.Next(&channel);
    ++ticks;
  }
  EXPECT_EQ(due, channel.devices[4].get());
  EXPECT_EQ(ticks, 5) << "the fifth device on the fifth tick";
  channel.devices[4]->prop.SetImportPending(false);
  EXPECT_EQ(cursor.Next(&channel), nullptr) << "a tick to return to the first";
  EXPECT_EQ(cursor.Index(), 0);

  // A device in use with a pending list holds the check on itself until it is released.
  channel.devices[1]->prop.SetImportPending(true);
  // The extra reference marks the device as in use; Release below must balance it.
  channel.devices[1]->AddRef();
  // Six ticks would be enough to pass all five devices, so an index still at 1 shows that the
  // cursor waits.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(cursor.Next(&channel), nullptr);
  EXPECT_EQ(cursor.Index(), 1);
  channel.devices[1]->Release();
  EXPECT_EQ(cursor.Next(&channel), channel.devices[1].get());
}

}  // namespace
}  // namespace nx::opclink
