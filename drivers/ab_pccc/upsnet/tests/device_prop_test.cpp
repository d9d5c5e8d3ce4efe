// The device settings: the binary record's layout, the XML's community, protocol and defaults,
// the summary that never shows a user's community, generation due for a pasted record, and
// device IDs.
#include "drivers/ab_pccc/upsnet/device_prop.h"

#include <gtest/gtest.h>

#include <string>

#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "drivers/ab_pccc/upsnet/device_id.h"
#include "platform/files/file.h"
#include "platform/files/memory_file.h"
#include "platform/text/utf.h"
#include "tests/support/temp_folder.h"

namespace nx::upsnet {
namespace {

using S = UpsDeviceSettings;

S LoadXml(const std::u16string& body) {
  CXmlFile xml;
  EXPECT_TRUE(xml.OpenFragment((u"<Device>" + body + u"</Device>").c_str()));
  CUpsDeviceProp prop(nullptr, nullptr);
  EXPECT_TRUE(prop.Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  return prop.Get();
}

TEST(UpsDeviceProp, XmlCommunityProtocolAndDefaults) {
  const S none = LoadXml(u"");
  EXPECT_EQ(none.port, 161);
  EXPECT_EQ(none.protocol, kProtocolUdp);
  EXPECT_EQ(none.itemsPerMessage, 25);
  EXPECT_EQ(none.communityKind, kCommunityReadWrite);
  EXPECT_EQ(none.postErrors, 0);

  const struct {
    std::u16string body;
    std::int32_t protocol;
    std::int32_t kind;
    std::u16string community;
  } kCases[] = {
      {u"<Communications><Port>1161</Port><Protocol>tcp</Protocol></Communications>", kProtocolTcp, kCommunityReadWrite,
       u"MOSSGAP"},
      {u"<Communications><Protocol>TCP/IP</Protocol></Communications><Community>tindra</Community>", kProtocolUdp,
       kCommunityReadOnly, u"TINDRA"},
      {u"<Community>Plant-7</Community>", kProtocolUdp, kCommunityUser, u"Plant-7"},
      {u"<Community></Community>", kProtocolUdp, kCommunityReadWrite, u"MOSSGAP"},
      {u"<Community>sixteen-characters</Community>", kProtocolUdp, kCommunityUser, u"sixteen-charact"},
  };
  for (const auto& c : kCases) {
    const S s = LoadXml(c.body);
    EXPECT_EQ(s.protocol, c.protocol) << nx::text::Utf16ToUtf8(c.body);
    EXPECT_EQ(s.communityKind, c.kind) << nx::text::Utf16ToUtf8(c.body);
    EXPECT_EQ(s.community, c.community);
    EXPECT_EQ(s.communityLength, static_cast<std::int32_t>(c.community.size()));
  }
  EXPECT_EQ(LoadXml(u"<Communications><Port>1161</Port></Communications>").port, 1161);
  const S more = LoadXml(
      u"<NumberofItemsPerMessage>2</NumberofItemsPerMessage>"
      u"<PostErrorMessageForNonExistingTags>true</PostErrorMessageForNonExistingTags>");
  EXPECT_EQ(more.itemsPerMessage, 2);
  EXPECT_EQ(more.postErrors, 1);
}

TEST(UpsDeviceProp, XmlAndBinaryRoundTripsKeepTheKind) {
  TempFolder folder;
  for (const std::u16string& community : {std::u16string(u"TINDRA"), std::u16string(u"public-ro")}) {
    CUpsDeviceProp saved(nullptr, nullptr);
    S s;
    s.port = 16100;
    s.protocol = kProtocolTcp;
    s.itemsPerMessage = 7;
    s.community = community;
    s.postErrors = 1;
    saved.Set(s);
    const auto path = folder.Wide("device.xml");
    {
      CXmlFile xml;
      ASSERT_TRUE(xml.Open(path.c_str(), IXmlFile::modeWrite, nullptr));
      ASSERT_TRUE(saved.Save(&xml, xml.WriteElement(nullptr, nullptr, u"Device", false, u""), nullptr));
    }
    CXmlFile xml;
    ASSERT_TRUE(xml.Open(path.c_str(), IXmlFile::modeRead, nullptr));
    CUpsDeviceProp loaded(nullptr, nullptr);
    ASSERT_TRUE(loaded.Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
    const S back = loaded.Get();
    EXPECT_EQ(back.communityKind, CommunityKindOf(community));
    EXPECT_EQ(back.community, community);
    EXPECT_EQ(back.port, 16100);
    EXPECT_EQ(back.protocol, kProtocolTcp);
    EXPECT_EQ(back.itemsPerMessage, 7);
    EXPECT_EQ(back.postErrors, 1);

    CMemFile file;
    ASSERT_EQ(saved.Save(&file), 1);
    // The head (4), Port (2), Protocol (4), items (2), kind (4), Community (32), length (4), post (4).
    EXPECT_EQ(file.GetLength(), 4u + 2 + 4 + 2 + 4 + 32 + 4 + 4);
    file.SeekToBegin();
    CUpsDeviceProp record(nullptr, nullptr);
    ASSERT_EQ(record.Load(&file), 1);
    EXPECT_EQ(record.Get().community, community);
    EXPECT_EQ(record.Get().port, 16100);
  }
}

TEST(UpsDeviceProp, TheSummaryShowsAUserCommunityAsAsterisks) {
  CUpsDeviceProp prop(nullptr, nullptr);
  S s;
  s.community = u"north";
  prop.Set(s);
  CString text;
  prop.GetSettingsText(text);
  const std::u16string summary(static_cast<const WCHAR*>(text));
  EXPECT_NE(summary.find(u"Community: *****\r\n"), std::u16string::npos) << nx::text::Utf16ToUtf8(summary);
  EXPECT_EQ(summary.find(u"north"), std::u16string::npos);
  EXPECT_NE(summary.find(u"Port Number: 161"), std::u16string::npos);
  EXPECT_NE(summary.find(u"Communiation Protocol: UDP"), std::u16string::npos);
  s.community = u"tindra";
  prop.Set(s);
  CString preset;
  prop.GetSettingsText(preset);
  EXPECT_NE(std::u16string(static_cast<const WCHAR*>(preset)).find(u"Community: TINDRA"), std::u16string::npos);
}

TEST(UpsDeviceId, DottedAddressesWithBlanksAreStoredPlain) {
  for (const std::u16string_view id : {u"10.0.0.5", u"10 . 0 . 0 . 5", u"010.000.000.005", u" 10.0.0.5 "}) {
    const auto stored = StoredDeviceId(id);
    ASSERT_TRUE(stored) << nx::text::Utf16ToUtf8(std::u16string(id));
    EXPECT_EQ(*stored, u"10.0.0.5");
  }
  for (const std::u16string_view id :
       {u"256.1.1.1", u"1.2.3", u"1.2.3.4.5", u"1.2.3.4x", u"0.0.0.0", u"255.255.255.255", u"1.2.3.0004"}) {
    EXPECT_FALSE(StoredDeviceId(id)) << nx::text::Utf16ToUtf8(std::u16string(id));
  }
}

}  // namespace
}  // namespace nx::upsnet

namespace nx::upsnet {
namespace {

// A record read from memory (a pasted device) is due for tag generation once; the same record
// read from a file of a project is not.
TEST(UpsDeviceProp, ARecordFromMemoryIsDueForGenerationOnce) {
  TempFolder folder;
  CUpsDeviceProp saved(nullptr, nullptr);
  CMemFile memory;
  ASSERT_EQ(saved.Save(&memory), 1);
  const auto path = folder.Wide("device.bin");
  {
    CFile file(path.c_str(), CFile::modeCreate | CFile::modeWrite);
    ASSERT_EQ(saved.Save(&file), 1);
  }
  memory.SeekToBegin();
  CUpsDeviceProp pasted(nullptr, nullptr);
  ASSERT_EQ(pasted.Load(&memory), 1);
  EXPECT_TRUE(pasted.NoteDevice(-1, -1, false));
  EXPECT_FALSE(pasted.NoteDevice(-1, -1, false)) << "once";

  CFile file(path.c_str(), CFile::modeRead);
  CUpsDeviceProp opened(nullptr, nullptr);
  ASSERT_EQ(opened.Load(&file), 1);
  EXPECT_FALSE(opened.NoteDevice(-1, -1, false));
}

}  // namespace
}  // namespace nx::upsnet
