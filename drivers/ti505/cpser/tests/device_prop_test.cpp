// The device's settings: the record behind its name (another name leaves the file where it
// was, a version 0 record keeps the defaults), the XML element and its defaults, and the summary.
#include "drivers/ti505/cpser/device_prop.h"

#include <gtest/gtest.h>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "drivers/kit/settings/tests/settings_files.h"
#include "platform/files/memory_file.h"

namespace nx::ti505 {
namespace {

using S = SerialDeviceSettings;
using kit::test::LoadDeviceXml;

// Lays out a record as Load expects it: the name, a zero word, the version, then the bit base and
// the bit order as two double words. Without values the record ends after the version, as a
// version 0 record does.
void WriteRecord(CMemFile& file, const WCHAR* name, WORD version, std::optional<std::pair<DWORD, DWORD>> values) {
  WriteFileString(&file, CString(name));
  tables::records::Write<WORD>(&file, 0);
  tables::records::Write<WORD>(&file, version);
  if (values) {
    tables::records::Write<DWORD>(&file, values->first);
    tables::records::Write<DWORD>(&file, values->second);
  }
  // Load reads from the current position, so the file has to stand at its start again.
  file.SeekToBegin();
}

TEST(Ti505SerialDeviceProp, RecordsByNameAndVersion) {
  {
    CMemFile file;
    // The name differs in letter case and must still match. The values 1 and 0 are the opposite of
    // the defaults, so a record that was passed over would show.
    WriteRecord(file, u"simatic_505_SERIAL", 1, std::pair<DWORD, DWORD>{1, 0});
    C505SerialDeviceProp prop(nullptr, nullptr);
    ASSERT_EQ(prop.Load(&file), 1);
    EXPECT_EQ(prop.GetBitAddressingZeroBased(), 1);
    EXPECT_EQ(prop.GetBitOrderLSB(), 0);
    CMemFile saved;
    ASSERT_EQ(prop.Save(&saved), 1);
    saved.SeekToBegin();
    C505SerialDeviceProp again(nullptr, nullptr);
    ASSERT_EQ(again.Load(&saved), 1);
    EXPECT_EQ(again.GetBitAddressingZeroBased(), 1);
    EXPECT_EQ(again.GetBitOrderLSB(), 0);
  }
  {
    // A version 0 record: the defaults.
    CMemFile file;
    WriteRecord(file, u"Simatic_505_Serial", 0, std::nullopt);
    C505SerialDeviceProp prop(nullptr, nullptr);
    // Moved off its default first, so that the 1 expected below can only come from Load.
    prop.SetBitOrderLSB(0);
    ASSERT_EQ(prop.Load(&file), 1);
    EXPECT_EQ(prop.GetBitOrderLSB(), 1);
    EXPECT_EQ(prop.GetBitAddressingZeroBased(), 0);
    EXPECT_EQ(prop.GetVersion(), C505SerialDeviceProp::kVersion);
  }
  {
    // Another driver's record: the defaults, and the file where the name began.
    CMemFile file;
    WriteRecord(file, u"Another_Driver", 1, std::pair<DWORD, DWORD>{1, 0});
    C505SerialDeviceProp prop(nullptr, nullptr);
    // A foreign name is no failure: Load still returns 1.
    ASSERT_EQ(prop.Load(&file), 1);
    EXPECT_EQ(file.GetPosition(), 0u);
    EXPECT_EQ(prop.GetBitOrderLSB(), 1);
    EXPECT_EQ(prop.GetBitAddressingZeroBased(), 0);
  }
}

TEST(Ti505SerialDeviceProp, XmlAndItsDefaults) {
  struct Case {
    const char16_t* body;
    int zeroBased;
    int lsb;
  };
  const Case cases[] = {
      {u"", 0, 1},
      {u"<AddressingOptions/>", 0, 1},
      {u"<AddressingOptions><BitAddressingZeroBased>true</BitAddressingZeroBased></AddressingOptions>", 1, 1},
      {u"<AddressingOptions><BitOrderLSB>false</BitOrderLSB></AddressingOptions>", 0, 0},
  };
  for (const Case& c : cases) {
    C505SerialDeviceProp prop(nullptr, nullptr);
    // Both settings start at the opposite of what is expected, so a default that the XML leaves
    // out must be set by the load and cannot just be left over.
    prop.SetBitAddressingZeroBased(1 - c.zeroBased);
    prop.SetBitOrderLSB(1 - c.lsb);
    LoadDeviceXml(prop, c.body);
    EXPECT_EQ(prop.GetBitAddressingZeroBased(), c.zeroBased);
    EXPECT_EQ(prop.GetBitOrderLSB(), c.lsb);
  }
}

TEST(Ti505SerialDeviceProp, SummaryAndCopies) {
  C505SerialDeviceProp prop(nullptr, nullptr);
  CString text;
  prop.GetSettingsText(text);
  // The number held for the base is the base itself: 0 is shown as 0-Based, and 1 as 1-Based.
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(text)),
            u"\r\nBit Order for V, K, WX, WY: Bit 1 is LSB\r\nBit Addressing Base: 0-Based\r\n");
  prop.SetBitOrderLSB(0);
  prop.SetBitAddressingZeroBased(1);
  EXPECT_TRUE(prop.IsModified());
  // The device given as the second argument is the source of the settings; the copy must show both
  // changes.
  C505SerialDeviceProp copy(nullptr, &prop);
  text.Empty();
  copy.GetSettingsText(text);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(text)),
            u"\r\nBit Order for V, K, WX, WY: Bit 1 is MSB\r\nBit Addressing Base: 1-Based\r\n");
  EXPECT_EQ(BitOptionsOf(&copy).base, 1);
  EXPECT_FALSE(BitOptionsOf(&copy).lsbFirst);
  // Without a device the bit options fall back to base 0.
  EXPECT_EQ(BitOptionsOf(nullptr).base, 0);
}

}  // namespace
}  // namespace nx::ti505
