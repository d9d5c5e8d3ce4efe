// The device's bit order: the record behind its name (a stream without it keeps the defaults and
// its position), the XML and its default, the loads and changes refused while the device is in
// use, the summary, and the runtime's slot tables.
#include "drivers/ti505/hiunet/device_prop.h"

#include <gtest/gtest.h>

#include <string>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "drivers/kit/settings/tests/model_device.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "platform/files/memory_file.h"

namespace nx::ti505 {
namespace {

namespace records = tables::records;

// The writes leave the position at the end of the file, so the rewind is what lets a following
// Load start at the name.
void WriteRecord(CMemFile& file, const WCHAR* name, DWORD order) {
  WriteFileString(&file, CString(name));
  records::Write<WORD>(&file, 0);
  records::Write<WORD>(&file, 0);
  records::Write<DWORD>(&file, order);
  file.SeekToBegin();
}

TEST(TiwayDeviceProp, RecordsByName) {
  struct Case {
    const WCHAR* name;
    int order;
    ULONGLONG position;
  };
  // The first name is spelt in another case than the one used further down, and both are taken as
  // this record, so names compare without regard to case.
  const Case cases[] = {
      {u"tiway_device_PROP", 0, 46},  // the name (4 + 17 * 2), the header and the order
      {u"Another_Record", 1, 0},      // no stored settings: the next record starts here
  };
  for (const Case& c : cases) {
    CMemFile file;
    // The stored order is 0 and the default is 1, so an order of 1 after the load shows that the
    // record was passed over.
    WriteRecord(file, c.name, 0);
    CTiwayDeviceProp prop(nullptr, nullptr);
    ASSERT_EQ(prop.Load(&file), 1);
    EXPECT_EQ(prop.GetBitOrder(), c.order) << c.position;
    EXPECT_EQ(file.GetPosition(), c.position);
    EXPECT_FALSE(prop.IsModified());
  }
  // A stream with nothing in it still counts as a successful load and leaves the default.
  CMemFile empty;
  CTiwayDeviceProp prop(nullptr, nullptr);
  EXPECT_EQ(prop.Load(&empty), 1);
  EXPECT_EQ(prop.GetBitOrder(), 1);

  // The round trip uses 0 because a value lost on the way would come back as the default 1 and be
  // noticed.
  prop.SetBitOrder(0);
  CMemFile saved;
  ASSERT_EQ(prop.Save(&saved), 1);
  saved.SeekToBegin();
  CTiwayDeviceProp again(nullptr, nullptr);
  ASSERT_EQ(again.Load(&saved), 1);
  EXPECT_EQ(again.GetBitOrder(), 0);
}

TEST(TiwayDeviceProp, XmlAndItsDefault) {
  struct Case {
    const char16_t* body;
    int order;
  };
  const Case cases[] = {{u"", 1}, {u"<BitOrder>false</BitOrder>", 0}, {u"<BitOrder>true</BitOrder>", 1}};
  for (const Case& c : cases) {
    CTiwayDeviceProp prop(nullptr, nullptr);
    // Starting from the opposite value makes the empty body meaningful: the order goes from 0 to
    // 1, so a missing element sets the default and does not keep the old value.
    prop.SetBitOrder(c.order == 0 ? 1 : 0);
    kit::test::LoadDeviceXml(prop, c.body);
    EXPECT_EQ(prop.GetBitOrder(), c.order) << std::string(c.body, c.body + std::char_traits<char16_t>::length(c.body));
  }
  CTiwayDeviceProp fresh(nullptr, nullptr);
  const TempFolder dir;
  const kit::test::SavedSettings saved = kit::test::SaveAll(fresh, dir);
  EXPECT_NE(saved.xml.find("<BitOrder>true</BitOrder>"), std::string::npos) << saved.xml;
  EXPECT_EQ(saved.text, "Bit Order for V, K, WX, WY, SS: Bit 1 Is LSB\r\n");
  fresh.SetBitOrder(0);
  EXPECT_EQ(kit::test::SaveAll(fresh, dir).text, "Bit Order for V, K, WX, WY, SS: Bit 1 Is MSB\r\n");
}

TEST(TiwayDeviceProp, LoadsKeepTheOrderInUse) {
  kit::test::ModelDevice device(u"TIWAY");
  CTiwayDeviceProp prop(&device, nullptr);
  // The reference puts the device in use, so the load must succeed and consume its record without
  // applying it; otherwise the next record would be read from the wrong place.
  device.AddRef();
  CMemFile file;
  WriteRecord(file, u"Tiway_Device_Prop", 0);
  ASSERT_EQ(prop.Load(&file), 1);
  EXPECT_EQ(file.GetPosition(), file.GetLength()) << "the record is read past";
  EXPECT_EQ(prop.GetBitOrder(), 1);
  kit::test::LoadDeviceXml(prop, u"<BitOrder>false</BitOrder>");
  EXPECT_EQ(prop.GetBitOrder(), 1);
  // With the reference gone, the same XML that was just ignored takes effect.
  device.Release();
  kit::test::LoadDeviceXml(prop, u"<BitOrder>false</BitOrder>");
  EXPECT_EQ(prop.GetBitOrder(), 0);

  // The second argument is the settings object to copy from; 0 differs from the default, so it can
  // only have come from there.
  CTiwayDeviceProp copy(nullptr, &prop);
  EXPECT_EQ(copy.GetBitOrder(), 0);
}

TEST(TiwayDeviceProp, RuntimeSlots) {
  TiwayRuntimeSlots slots;
  // One entry more than there are slots, to try an Add on a full table.
  int entries[TiwayRuntimeSlots::kSlots + 1] = {};
  for (std::size_t i = 0; i < TiwayRuntimeSlots::kSlots; ++i) EXPECT_EQ(slots.Add(&entries[i]), i);
  // A full table answers kSlots, one past the last valid index, so callers must compare the result
  // before using it.
  EXPECT_EQ(slots.Add(&entries[TiwayRuntimeSlots::kSlots]), TiwayRuntimeSlots::kSlots);
  slots.Free(&entries[3]);
  EXPECT_EQ(slots.At(3), nullptr);
  // The freed slot is handed out again and the other entries keep their indices.
  EXPECT_EQ(slots.Add(&entries[TiwayRuntimeSlots::kSlots]), 3u);
  EXPECT_EQ(slots.At(3), &entries[TiwayRuntimeSlots::kSlots]);
  EXPECT_EQ(slots.At(TiwayRuntimeSlots::kSlots), nullptr);
}

}  // namespace
}  // namespace nx::ti505
