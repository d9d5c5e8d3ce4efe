// The channel's Master ID: its binary record after the framework's part, its XML element (a
// missing or unreadable one loads as 0) and the range it is held to.
#include "drivers/siemens/drv_s7_ppi/channel_prop.h"

#include <gtest/gtest.h>

#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "platform/files/memory_file.h"

namespace nx::s7ppi {
namespace {

TEST(PpiChannelProp, TheBinaryRecordCarriesTheMasterIdAsFourBytes) {
  CPpiChannelProp saved(nullptr, nullptr);
  saved.Set({.masterId = 12});
  CMemFile file;
  ASSERT_EQ(saved.Save(&file), 1);
  const ULONGLONG length = file.GetLength();
  file.SeekToBegin();
  CPpiChannelProp loaded(nullptr, nullptr);
  ASSERT_EQ(loaded.Load(&file), 1);
  EXPECT_EQ(loaded.Get().masterId, 12);
  EXPECT_EQ(file.GetPosition(), length);

  CMemFile other;
  tables::records::Write<WORD>(&other, 0);
  tables::records::Write<WORD>(&other, 0);
  tables::records::Write<DWORD>(&other, 300);
  other.SeekToBegin();
  ASSERT_EQ(loaded.Load(&other), 1);
  EXPECT_EQ(loaded.Get().masterId, kMaxStation) << "held to 0-126";
}

TEST(PpiChannelProp, TheXmlElementIsMasterId) {
  struct Case {
    const char16_t* body;
    int masterId;
  } cases[] = {
      {u"<Channel><MasterID>33</MasterID></Channel>", 33},
      {u"<Channel></Channel>", 0},
      {u"<Channel><MasterID>many</MasterID></Channel>", 0},
  };
  for (const Case& c : cases) {
    CPpiChannelProp prop(nullptr, nullptr);
    prop.Set({.masterId = 5});
    CXmlFile xml;
    ASSERT_TRUE(xml.OpenFragment(c.body));
    prop.Load(&xml, xml.GetElement(nullptr, nullptr, u"Channel", false), nullptr);
    EXPECT_EQ(prop.Get().masterId, c.masterId);
  }
}

}  // namespace
}  // namespace nx::s7ppi
