// The channel's bus settings: the binary record after the framework's part, the XML elements
// (the highest station address kept as its number and read back as its index, missing
// elements as the defaults) and the summary.
#include "drivers/siemens/drv_s7_mpi/channel_prop.h"

#include <gtest/gtest.h>

#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "platform/files/memory_file.h"
#include "tests/support/temp_folder.h"

namespace nx::s7mpi {
namespace {

// Checks that bus settings survive a round trip through the binary record and through XML, and
// that the summary text follows them. The properties are built without a channel, filled with Set
// and read with Get, so no host is needed. This helper turns the CString summary into a string
// that the table of cases can compare.
std::u16string Summary(CMpiChannelProp& prop) {
  CString text;
  prop.GetSettingsText(text);
  return std::u16string(static_cast<const WCHAR*>(text));
}

TEST(MpiChannelProp, BinaryRecordIsOneByteAndTwoDwords) {
  CMpiChannelProp saved(nullptr, nullptr);
  saved.Set({.onlyMaster = 0, .highestIndex = 2, .localStation = 7});
  CMemFile file;
  ASSERT_EQ(saved.Save(&file), 1);
  const ULONGLONG length = file.GetLength();
  // Saving leaves the position at the end of the file, and Load reads from the current position.
  file.SeekToBegin();
  CMpiChannelProp loaded(nullptr, nullptr);
  ASSERT_EQ(loaded.Load(&file), 1);
  // Load must consume exactly what Save wrote, or whatever follows in the same file would be read
  // from the wrong place.
  EXPECT_EQ(file.GetPosition(), length);
  const MpiChannelSettings s = loaded.Get();
  EXPECT_EQ(s.onlyMaster, 0);
  EXPECT_EQ(s.highestIndex, 2);
  EXPECT_EQ(s.localStation, 7);

  CMemFile base;
  CMpiChannelProp empty(nullptr, nullptr);
  // The qualified call writes the framework's part alone, so the difference in length is the
  // driver's own record: 1 + 4 + 4 = 9 bytes.
  empty.CCustomProp::Save(&base);
  EXPECT_EQ(length, base.GetLength() + 9);
}

TEST(MpiChannelProp, XmlKeepsTheHighestStationAsItsNumber) {
  struct Case {
    const char16_t* body;
    MpiChannelSettings settings;
    const char16_t* summary;
  } cases[] = {
      {u"<Channel><LocalStationAddress>4</LocalStationAddress><OnlyMasterActive>0</OnlyMasterActive>"
       u"<HighestStationAddress>63</HighestStationAddress></Channel>",
       {.onlyMaster = 0, .highestIndex = 2, .localStation = 4},
       u"\r\nPC is not the only master on the bus\r\nLocal Station Address: 4\r\nHighest Station Address: 63\r\n"},
      {u"<Channel></Channel>",
       {.onlyMaster = 1, .highestIndex = 0, .localStation = 1},
       u"\r\nPC is the only master on the bus\r\nLocal Station Address: 1\r\nHighest Station Address: 15\r\n"},
      {u"<Channel><HighestStationAddress>3</HighestStationAddress></Channel>",
       {.onlyMaster = 1, .highestIndex = 3, .localStation = 1},
       u"\r\nPC is the only master on the bus\r\nLocal Station Address: 1\r\nHighest Station Address: 126\r\n"},
  };
  for (const Case& c : cases) {
    CMpiChannelProp prop(nullptr, nullptr);
    // Index 1 and station 9 match no case, and all three values differ from the defaults 1, 0 and
    // 1. An element that is missing must therefore be reset by Load, not left as it was.
    prop.Set({.onlyMaster = 0, .highestIndex = 1, .localStation = 9});
    CXmlFile xml;
    ASSERT_TRUE(xml.OpenFragment(c.body));
    prop.Load(&xml, xml.GetElement(nullptr, nullptr, u"Channel", false), nullptr);
    const MpiChannelSettings s = prop.Get();
    EXPECT_EQ(s.onlyMaster, c.settings.onlyMaster);
    EXPECT_EQ(s.highestIndex, c.settings.highestIndex);
    EXPECT_EQ(s.localStation, c.settings.localStation);
    EXPECT_EQ(Summary(prop), c.summary);
  }

  // The other direction: index 2 is written as the address 63, while the object itself keeps the
  // index.
  CMpiChannelProp prop(nullptr, nullptr);
  prop.Set({.onlyMaster = 1, .highestIndex = 2, .localStation = 1});
  TempFolder dir;
  {
    // The inner scope ends the writer's life before out.xml is read back.
    CXmlFile xml;
    ASSERT_TRUE(xml.Open(dir.Wide("out.xml").c_str(), IXmlFile::modeWrite, nullptr));
    ASSERT_TRUE(prop.Save(&xml, xml.WriteElement(nullptr, nullptr, u"Root", false, u""), nullptr));
  }
  EXPECT_NE(dir.ReadAll("out.xml").find("<HighestStationAddress>63</HighestStationAddress>"), std::string::npos);
  EXPECT_EQ(prop.Get().highestIndex, 2);
}

}  // namespace
}  // namespace nx::s7mpi
