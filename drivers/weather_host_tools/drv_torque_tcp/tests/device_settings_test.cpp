// The device settings' record and XML, their defaults and in-use rule, the summary, and device
// IDs.
#include "drivers/weather_host_tools/drv_torque_tcp/device_settings.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/xml/xml_file.h"
#include "drivers/kit/settings/tests/model_device.h"
#include "drivers/weather_host_tools/drv_torque_tcp/device_id.h"
#include "platform/files/memory_file.h"

namespace nx::torque {
namespace {

using S = TorqueSettings;

// Low byte first: 4546 is 0x11C2 and is stored as C2 11. Shifting by hand keeps the layout the
// same whatever the byte order of the host.
void Put16(std::vector<std::uint8_t>& bytes, std::uint16_t v) {
  bytes.push_back(static_cast<std::uint8_t>(v));
  bytes.push_back(static_cast<std::uint8_t>(v >> 8));
}
// The low half goes first, so 250 becomes FA 00 00 00.
void Put32(std::vector<std::uint8_t>& bytes, std::uint32_t v) {
  Put16(bytes, static_cast<std::uint16_t>(v));
  Put16(bytes, static_cast<std::uint16_t>(v >> 16));
}

// A record of `version`: the header, then the fields that version holds.
std::vector<std::uint8_t> Record(std::uint16_t version, const S& s) {
  std::vector<std::uint8_t> bytes;
  Put16(bytes, 0);
  Put16(bytes, version);
  Put16(bytes, s.port);
  // Each version only appends to the one before, so the checks build up. The record grows from 6
  // bytes at version 0 to 12, 24 and 25 bytes at version 3.
  if (version >= 1) {
    Put16(bytes, s.vinRevision);
    Put16(bytes, s.lastResultRevision);
    Put16(bytes, s.oldResultRevision);
  }
  if (version >= 2) {
    Put32(bytes, s.keepAlivePollTime);
    Put32(bytes, s.keepAliveTimeout);
    Put32(bytes, s.keepAliveAttempts);
  }
  if (version >= 3) bytes.push_back(s.disableOnLastResult ? 1 : 0);
  return bytes;
}

S LoadRecord(CTorqueDeviceSettings& prop, const std::vector<std::uint8_t>& bytes) {
  CMemFile file;
  file.Write(bytes.data(), static_cast<UINT>(bytes.size()));
  // Writing leaves the position at the end of the file, so without the rewind Load would find
  // nothing to read.
  file.SeekToBegin();
  // A non-fatal check is needed because an ASSERT can't be used in a function that returns a
  // value.
  EXPECT_EQ(prop.Load(&file), 1);
  return prop.Get();
}

// The common sample: tests store or set it, then compare which fields survive and which fall back
// to those of a default S.
constexpr S kChanged{.port = 4546,
                     .vinRevision = 2,
                     .lastResultRevision = 999,
                     .oldResultRevision = 4,
                     .keepAlivePollTime = 15,
                     .keepAliveTimeout = 250,
                     .keepAliveAttempts = 7,
                     .disableOnLastResult = true};

// The same sample is written in each older layout. Fields that a version doesn't hold must keep
// their defaults, so version 0 yields the port alone. Saving then upgrades the record, whatever
// version was loaded.
TEST(TorqueDeviceSettings, RecordsOfEveryVersionLoad) {
  struct Case {
    std::uint16_t version;
    S expected;
  };
  const Case cases[] = {
      {0, S{.port = 4546}},
      {1, S{.port = 4546, .vinRevision = 2, .lastResultRevision = 999, .oldResultRevision = 4}},
      {2, S{.port = 4546,
            .vinRevision = 2,
            .lastResultRevision = 999,
            .oldResultRevision = 4,
            .keepAlivePollTime = 15,
            .keepAliveTimeout = 250,
            .keepAliveAttempts = 7}},
      {3, kChanged},
  };
  for (const Case& c : cases) {
    // A new object for each case, so that values from the previous record can't stand in for
    // missing ones.
    CTorqueDeviceSettings prop(nullptr, nullptr);
    EXPECT_EQ(LoadRecord(prop, Record(c.version, kChanged)), c.expected) << c.version;
    CMemFile saved;
    ASSERT_EQ(prop.Save(&saved), 1);
    // The whole byte sequence is compared, so header, field order and field widths all have to
    // match.
    EXPECT_EQ(saved.Detach(), Record(3, c.expected)) << "saved as version 3";
  }
}

// The object is given the model device here, unlike the nullptr elsewhere, so that it can see the
// reference that marks the device as in use. Under that reference Load takes the keep-alive fields
// and the disable flag from the record but leaves the port and the three revisions as they were.
TEST(TorqueDeviceSettings, ARecordLoadedInUseKeepsPortAndRevisions) {
  kit::test::ModelDevice device(u"All Models");
  CTorqueDeviceSettings prop(&device, nullptr);
  device.AddRef();
  const S loaded = LoadRecord(prop, Record(3, kChanged));
  device.Release();
  EXPECT_EQ(loaded,
            (S{.keepAlivePollTime = 15, .keepAliveTimeout = 250, .keepAliveAttempts = 7, .disableOnLastResult = true}));
  device.AddRef();
  prop.SetPort(4600);
  EXPECT_EQ(prop.Get().port, 4600) << "the pages' setters apply while the device is in use";
  device.Release();
}

S LoadXml(const std::u16string& body) {
  CXmlFile xml;
  EXPECT_TRUE(xml.OpenFragment((u"<Device>" + body + u"</Device>").c_str()));
  CTorqueDeviceSettings prop(nullptr, nullptr);
  // Every field is set beforehand, so a setting absent from the XML passes only if Load resets it
  // to its default instead of leaving the old value.
  prop.Set(kChanged);
  EXPECT_TRUE(prop.Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  return prop.Get();
}

// An absent group, or an absent element within a present group, gives the default. In the second
// case only the port and the attempts differ from S{}.
TEST(TorqueDeviceSettings, XmlGroupsAndTheirDefaults) {
  EXPECT_EQ(LoadXml(u""), S{});
  EXPECT_EQ(LoadXml(u"<Communications><Port>4546</Port><KAAttempts>7</KAAttempts></Communications>"),
            (S{.port = 4546, .keepAliveAttempts = 7}));
  EXPECT_EQ(LoadXml(u"<Settings><LTRRev>999</LTRRev><DisableOnLTR>true</DisableOnLTR></Settings>"),
            (S{.lastResultRevision = 999, .disableOnLastResult = true}));
}

// The text is compared exactly, including the leading line break, the order and the spelling of
// the labels, and the flag shown as 1.
TEST(TorqueDeviceSettings, TheSummaryListsEverySetting) {
  CTorqueDeviceSettings prop(nullptr, nullptr);
  prop.Set(kChanged);
  CString text;
  prop.GetSettingsText(text);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(text)),
            u"\r\nPort Number: 4546\r\nKeep Alive Poll Time: 15\r\nKeep Alive Timeout: 250\r\nKeep Alive Attempts: "
            u"7\r\nVIN Revsion: 2\r\nLas Tightening Revsion: 999\r\nOld Tightening Revsion: 4\r\nDisable on LTR: 1");
}

// 999 stands apart from the low range: 5 passes, 6 and 998 don't, and 999 passes again.
TEST(TorqueDeviceSettings, LastTighteningRevisions) {
  for (const std::uint32_t good : {0u, 5u, 999u}) EXPECT_TRUE(IsLastResultRevision(good)) << good;
  for (const std::uint32_t bad : {6u, 998u, 1000u}) EXPECT_FALSE(IsLastResultRevision(bad)) << bad;
}

TEST(TorqueDeviceId, DottedAddressesOnly) {
  struct Case {
    std::u16string id;
    std::optional<std::u16string> normal;
  };
  // Spaces are dropped wherever they stand, even within a number, and leading zeros go without an
  // octal reading: "010" is 10. Exactly four parts up to 255 are needed. The all-zero and all-255
  // addresses are refused, yet a last part of 255 is accepted.
  const Case cases[] = {
      {u"  192.168.000.010  ", u"192.168.0.10"},
      {u"192. 168 .0 .1", u"192.168.0.1"},
      {u"1 92.168.0.1", u"192.168.0.1"},
      {u"10.0.0.255", u"10.0.0.255"},
      {u"192.168.0", std::nullopt},
      {u"192.168.0.1.5", std::nullopt},
      {u"1234.1.1.1", std::nullopt},
      {u"0.0.0.0", std::nullopt},
      {u"255.255.255.255", std::nullopt},
      {u"256.1.1.1", std::nullopt},
      {u"controller", std::nullopt},
      {u"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NormalDeviceId(c.id), c.normal) << std::string(c.id.begin(), c.id.end());
  }
  // The first part lands in the top byte: 10 gives 0x0A and 255 gives the lowest byte, 0xFF.
  EXPECT_EQ(DeviceAddress(u"10.0.0.255"), 0x0A0000FFu);
}

}  // namespace
}  // namespace nx::torque
