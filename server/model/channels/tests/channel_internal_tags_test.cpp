// The channel's internal tags: which exist for which driver, their first values, and the
// checks of a client's write to each.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "common/contract/channel.h"
#include "common/contract/tag_group.h"
#include "server/model/records/record_tags.h"
#include "server/model/records/record_texts.h"
#include "server/model/records/tests/record_test_support.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/tag_table.h"

namespace nx::model::records_test {
namespace {

// Makes WriteInternalTag callable from the tests and changes no behaviour, so the tests enter
// where a client's write does.
class TestChannel : public CChannel {
 public:
  using CChannel::WriteInternalTag;
};

// The default interface type is serial. Together with the three flags it brings in every optional
// part of the settings group: the RTS timings, the encapsulation client, the adapter and the
// listener. One driver can then serve nearly all write tests.
DriverSpec SerialDriverWithAllTags() {
  DriverSpec spec;
  spec.flags = kDriverFlagRtsManual | kDriverFlagEncapsulationIdleConnect | kDriverFlagUnsolicitedListener;
  return spec;
}

// Gives null when the group holds no tag of that name, which is why the table-driven tests assert
// the pointer before they use it.
CInternalTag* TagOf(CChannel& channel, CChannel::InternalGroup group, UINT nameId) {
  return FindInternalTag(channel.GetInternalGroup(group), nameId);
}

CInternalTag* SettingTag(CChannel& channel, UINT nameId) { return TagOf(channel, CChannel::kSettingsGroup, nameId); }

// Collected in a set because the tests care about which tags exist and not about their order in
// the group.
std::set<std::u16string> TagNames(CTagGroup* group) {
  std::set<std::u16string> names;
  CTagTable* tags = group->GetTagTable();
  for (int index = 0; index < tags->GetCount(); ++index) names.insert(tags->GetAt(index)->GetName());
  return names;
}

// The expected names come from the same message IDs that the tags are created with, so the tests
// do not depend on the wording of the names.
std::set<std::u16string> NamesOf(std::initializer_list<UINT> ids) {
  std::set<std::u16string> names;
  for (UINT id : ids) names.insert(std::u16string(static_cast<const WCHAR*>(InternalName(id))));
  return names;
}

// Reads the present parameters first, so that the baud rate and the other line settings keep their
// values. The modem use is overwritten too: a call without the last argument switches the modem
// off.
void SetPortAndFlow(CChannel& channel, LONG port, DWORD flowControl, DWORD modem = 0) {
  _tagCOMPARAMS params;
  channel.GetCommParams(params);
  params.nPort = port;
  params.dwFlowControl = flowControl;
  params.dwUseModem = modem;
  channel.SetCommParams(params);
}

_tagCOMPARAMS ParamsOf(CChannel& channel) {
  _tagCOMPARAMS params;
  channel.GetCommParams(params);
  return params;
}

class ChannelInternalTags : public ::testing::Test {
 protected:
  // The test framework builds a new fixture for each test, so rights, adapters and events set in
  // one test do not reach the next. The server exists before the channels of a test body and
  // outlives them.
  TestServer server;
};

TEST_F(ChannelInternalTags, ModemAndStatisticsTagsStartWithTheirValues) {
  // Values are compared as text, which lets one table cover booleans, numbers and strings: false
  // is "0" and an empty string is "".
  struct Row {
    CChannel::InternalGroup group;
    UINT nameId;
    DATATYPE type;
    bool writable;
    std::u16string value;
  };
  const Row rows[] = {
      {CChannel::kModemGroup, kTagDial, DATATYPE_BOOLEAN, true, u"0"},
      {CChannel::kModemGroup, kTagDialedNumber, DATATYPE_STRING, false, u""},
      {CChannel::kModemGroup, kTagHangUp, DATATYPE_BOOLEAN, true, u"0"},
      {CChannel::kModemGroup, kTagLineEventCode, DATATYPE_LONG, false, u"-1"},
      {CChannel::kModemGroup, kTagAnswerMode, DATATYPE_LONG, true, u"0"},
      {CChannel::kModemGroup, kTagPhoneNumber, DATATYPE_STRING, true, u""},
      {CChannel::kModemGroup, kTagLineStateCode, DATATYPE_LONG, false, u"0"},
      {CChannel::kModemGroup, kTagLineStateText, DATATYPE_STRING, false, u""},
      {CChannel::kModemGroup, kTagLineEventText, DATATYPE_STRING, false, u""},
      {CChannel::kStatisticsGroup, kTagGoodReads, DATATYPE_DWORD, false, u"0"},
      {CChannel::kStatisticsGroup, kTagGoodWrites, DATATYPE_DWORD, false, u"0"},
      {CChannel::kStatisticsGroup, kTagFailedReads, DATATYPE_DWORD, false, u"0"},
      {CChannel::kStatisticsGroup, kTagFailedWrites, DATATYPE_DWORD, false, u"0"},
      {CChannel::kStatisticsGroup, kTagBytesSent, DATATYPE_DWORD, false, u"0"},
      {CChannel::kStatisticsGroup, kTagBytesReceived, DATATYPE_DWORD, false, u"0"},
      {CChannel::kStatisticsGroup, kTagResetStatistics, DATATYPE_BOOLEAN, true, u"0"},
  };
  // No driver is set here, which shows that these tags do not wait for one.
  CChannel channel;
  EXPECT_EQ(channel.GetInternalGroup(CChannel::kModemGroup)->GetTagTable()->GetCount(), 9);
  EXPECT_EQ(channel.GetInternalGroup(CChannel::kStatisticsGroup)->GetTagTable()->GetCount(), 7);
  // Phone book entries are added one by one, so a new channel has none. The settings group stays
  // empty as well until SetDriver fills it.
  EXPECT_EQ(channel.GetInternalGroup(CChannel::kPhoneBookGroup)->GetTagTable()->GetCount(), 0);
  EXPECT_EQ(channel.GetInternalGroup(CChannel::kSettingsGroup)->GetTagTable()->GetCount(), 0);
  for (const Row& row : rows) {
    CInternalTag* tag = TagOf(channel, row.group, row.nameId);
    // Stops the test before the null pointer is used below, and prints the name ID of the row at
    // fault.
    ASSERT_NE(tag, nullptr) << row.nameId;
    EXPECT_EQ(tag->GetRawDataType(), row.type) << row.nameId;
    EXPECT_EQ(tag->IsReadWrite(), row.writable) << row.nameId;
    EXPECT_TRUE(tag->IsInternal());
    EXPECT_EQ(TextOf(tag->GetValue()), row.value) << row.nameId;
  }
  // Compares addresses: the tag kept by index must be the very one found by name. It would fail if
  // kStatisticsTagNames and the index constants got out of step at this entry.
  EXPECT_EQ(channel.GetStatisticsTag(CChannel::kBytesSentTag),
            TagOf(channel, CChannel::kStatisticsGroup, kTagBytesSent));
}

TEST_F(ChannelInternalTags, SettingsGroupHoldsTheTagsTheDriverCallsFor) {
  // Each case is an interface type with flags and the complete set of tags expected from them.
  struct Case {
    const char* name;
    DWORD interfaceType;
    DWORD flags;
    std::set<std::u16string> tags;
  };
  const std::set<std::u16string> serial =
      NamesOf({kTagDiagnostics, kTagComPort, kTagBaudRate, kTagDataBits, kTagParity, kTagStopBits, kTagFlowControl,
               kTagReportCommErrors, kTagMaxConsecutiveWrites});
  // A copy, because the plain serial set is still needed for the first case.
  std::set<std::u16string> serialWithRts = serial;
  serialWithRts.merge(NamesOf({kTagRtsRaise, kTagRtsDrop, kTagRtsWait}));
  // The sets are compared whole, so a surplus tag fails a case just as a missing one does. The
  // last case has an interface that is neither serial nor Ethernet and no flags, which leaves the
  // two tags that each driver gets: diagnostics and the consecutive writes.
  const Case cases[] = {
      {"serial", kInterfaceFrameworkPort, 0, serial},
      {"serial with RTS Manual", kInterfaceFrameworkPort, kDriverFlagRtsManual, serialWithRts},
      {"Ethernet", kInterfaceEthernet, 0,
       NamesOf({kTagDiagnostics, kTagNetworkAdapterList, kTagNetworkAdapter, kTagMaxConsecutiveWrites})},
      {"encapsulation client", kInterfaceEthernet, kDriverFlagEncapsulationIdleConnect,
       NamesOf({kTagDiagnostics, kTagEncapsulationIP, kTagEncapsulationPort, kTagEncapsulationProtocol,
                kTagEncapsulationConnectTimeout, kTagNetworkAdapterList, kTagNetworkAdapter,
                kTagMaxConsecutiveWrites})},
      {"unsolicited listener", kInterfaceEthernet, kDriverFlagUnsolicitedListener,
       NamesOf({kTagDiagnostics, kTagNetworkAdapterList, kTagNetworkAdapter, kTagMaxConsecutiveWrites,
                kTagUnsolicitedPort, kTagUnsolicitedProtocol})},
      {"other driver", 1, 0, NamesOf({kTagDiagnostics, kTagMaxConsecutiveWrites})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DriverSpec spec;
    spec.interfaceType = c.interfaceType;
    spec.flags = c.flags;
    FixtureDriver driver(spec);
    // Declared after its driver and therefore destroyed before it, so the channel does not outlive
    // the driver it points to.
    CChannel channel;
    channel.SetDriver(&driver.Driver());
    EXPECT_EQ(TagNames(channel.GetInternalGroup(CChannel::kSettingsGroup)), c.tags);
  }
}

TEST_F(ChannelInternalTags, SettingsTagsShowTheSettingsAndDescribeTheirValues) {
  // Set before SetDriver, because the adapter texts are built at that moment and a later change
  // would not show in the tags. The outer braces fill the optional, the next ones its list.
  server.records.adapters = {{{u"Default", 0xFFFFFFFFu}, {u"Intel [10.0.0.5]", 0x0500000Au}}};
  FixtureDriver driver(SerialDriverWithAllTags());
  CChannel channel;
  channel.SetDriver(&driver.Driver());
  struct Row {
    UINT nameId;
    std::u16string value;
    std::u16string description;
  };
  // The values are those of a new channel. Most descriptions are written out here and not taken
  // from the constants, so a change of either side is noticed. Only one of the three RTS timings
  // is listed, as they share a description.
  const Row rows[] = {
      {kTagDiagnostics, u"0", u"0;1"},
      {kTagComPort, u"None",
       u"None;COM1;COM2;COM3;COM4;COM5;COM6;COM7;COM8;COM9;COM10;COM11;COM12;COM13;COM14;COM15;COM16;"
       u"Ethernet Encapsulation"},
      {kTagBaudRate, u"9600", u"300;600;1200;2400;4800;9600;14400;19200;28800;38400;56000;57600;115200;128000;256000"},
      {kTagDataBits, u"8", u"5;6;7;8"},
      {kTagParity, u"None", u"None;Even;Odd"},
      {kTagStopBits, u"1", u"1;2"},
      {kTagFlowControl, u"None", u"None;DTR;RTS;RTS,DTR;RTS Always;RTS Manual"},
      {kTagReportCommErrors, u"0", u"0;1"},
      {kTagRtsRaise, u"10", u"0-2550"},
      {kTagEncapsulationIP, u"255.255.255.255", Message(kTextIPAddressDescription)},
      {kTagEncapsulationPort, u"2101", u"0-65535"},
      {kTagEncapsulationProtocol, u"TCP/IP", u"UDP;TCP/IP"},
      {kTagEncapsulationConnectTimeout, u"3", u"1-999"},
      {kTagNetworkAdapterList, u"Default;Intel [10.0.0.5]", Message(kTextAdapterListDescription)},
      {kTagNetworkAdapter, Message(kTextDefaultAdapter), u"Default;Intel [10.0.0.5]"},
      {kTagMaxConsecutiveWrites, u"10", u"1-10"},
      {kTagUnsolicitedPort, u"2101", u"0-65535"},
      {kTagUnsolicitedProtocol, u"TCP/IP", u"UDP;TCP/IP"},
  };
  for (const Row& row : rows) {
    CInternalTag* tag = SettingTag(channel, row.nameId);
    ASSERT_NE(tag, nullptr) << row.nameId;
    EXPECT_EQ(TextOf(tag->GetValue()), row.value) << row.nameId;
    EXPECT_EQ(std::u16string(tag->GetDescription()), row.description) << row.nameId;
    // Among these rows only the adapter list is read-only, since it reports what the machine
    // offers. The other tags can be written by a client.
    EXPECT_EQ(tag->IsReadWrite(), row.nameId != kTagNetworkAdapterList) << row.nameId;
  }
}

TEST_F(ChannelInternalTags, AdapterListWithoutAListIsTheDefaultAdapter) {
  DriverSpec spec;
  spec.interfaceType = kInterfaceEthernet;
  FixtureDriver driver(spec);
  CChannel channel;
  channel.SetDriver(&driver.Driver());
  // The list has not been set in this test, which stands for a server that could not supply one.
  EXPECT_EQ(TextOf(SettingTag(channel, kTagNetworkAdapterList)->GetValue()), Message(kTextDefaultAdapter));

  // Fills the optional with an empty list. That is different from having no list, and the tag must
  // then be empty and not fall back to the default adapter.
  server.records.adapters.emplace();
  // Setting the same driver again is enough to rebuild the group. The tag has to be looked up
  // afresh afterwards, because the rebuild deletes the old ones.
  channel.SetDriver(&driver.Driver());
  EXPECT_EQ(TextOf(SettingTag(channel, kTagNetworkAdapterList)->GetValue()), u"");
}

TEST_F(ChannelInternalTags, ReferencedSettingsGroupIsNotRebuilt) {
  FixtureDriver serialDriver(SerialDriverWithAllTags());
  CChannel channel;
  channel.SetDriver(&serialDriver.Driver());
  CTagGroup* settings = channel.GetInternalGroup(CChannel::kSettingsGroup);
  const std::set<std::u16string> before = TagNames(settings);
  // Stands for a client that holds the group. From here on the reference count is no longer 0, and
  // CreateDriverDependentInternalTags returns early.
  settings->AddRef();
  // Taking the driver away would normally empty the group. The cast gives the null pointer the
  // type of a driver.
  channel.SetDriver(static_cast<CDriver*>(nullptr));
  EXPECT_EQ(TagNames(settings), before);
  // Releasing alone rebuilds nothing. The tags go with the next SetDriver, which finds the count
  // at 0 again.
  settings->Release();
  channel.SetDriver(static_cast<CDriver*>(nullptr));
  EXPECT_TRUE(TagNames(settings).empty());
}

// A client's writes of the settings tags, each on a fresh serial channel on the port and with
// the flow control given.
TEST_F(ChannelInternalTags, SettingsWritesAreCheckedAsSpecified) {
  // One row is a starting port and flow control, the tag and value to write, and what must follow.
  // Refused rows have no check function and no tag text, since the loop looks at neither for them.
  struct Case {
    const char* name;
    LONG port;
    DWORD flowControl;
    UINT nameId;
    CValue value;
    int result;
    std::function<bool(CChannel&)> stored;  // on acceptance; unchanged settings otherwise
    std::u16string tagText;                 // the tag after an accepted write
  };
  // The inner function copies the expected rate, because the argument of the outer one is gone by
  // the time the check runs.
  const auto baud = [](DWORD expected) {
    return [expected](CChannel& c) { return ParamsOf(c).dwBaudRate == expected; };
  };
  // Limits are tried on both sides, such as 2550 and 2551 for an RTS timing or 999 and 1000 for
  // the connect timeout. The data bits value 261 has 5 in its low byte (261 - 256), so it passes
  // only if the range is checked after narrowing. Other rows write a correct value on the wrong
  // port or under the wrong flow control, which must be refused just the same. The rows for
  // parity, protocol and address expect the tag to show the normal form and not the text as
  // written.
  const Case cases[] = {
      {"baud rate from the list", 1, kFlowNone, kTagBaudRate, LongValue(19200), 1, baud(19200), u"19200"},
      {"baud rate not in the list", 1, kFlowNone, kTagBaudRate, LongValue(19000), 0, nullptr, u""},
      {"baud rate on encapsulation", kPortEncapsulation, kFlowNone, kTagBaudRate, LongValue(19200), 0, nullptr, u""},
      {"data bits 7", 1, kFlowNone, kTagDataBits, LongValue(7), 1,
       [](CChannel& c) { return ParamsOf(c).nDataBits == 7; }, u"7"},
      {"data bits 4", 1, kFlowNone, kTagDataBits, LongValue(4), 0, nullptr, u""},
      {"data bits that wrap to 5", 1, kFlowNone, kTagDataBits, LongValue(261), 0, nullptr, u""},
      {"data bits on the listener", kPortUnsolicitedEncapsulation, kFlowNone, kTagDataBits, LongValue(7), 0, nullptr,
       u""},
      {"parity", 1, kFlowNone, kTagParity, TextValue(u"even"), 1,
       [](CChannel& c) { return ParamsOf(c).cParity == 'E'; }, u"Even"},
      {"unknown parity", 1, kFlowNone, kTagParity, TextValue(u"Mark"), 0, nullptr, u""},
      {"parity as a number", 1, kFlowNone, kTagParity, LongValue(1), 0, nullptr, u""},
      {"stop bits 2", 1, kFlowNone, kTagStopBits, LongValue(2), 1,
       [](CChannel& c) { return ParamsOf(c).nStopBits == 2; }, u"2"},
      {"stop bits 3", 1, kFlowNone, kTagStopBits, LongValue(3), 0, nullptr, u""},
      {"flow control", 1, kFlowNone, kTagFlowControl, TextValue(u"rts manual"), 1,
       [](CChannel& c) { return ParamsOf(c).dwFlowControl == kFlowRtsManual; }, u"RTS Manual"},
      {"flow control on encapsulation", kPortEncapsulation, kFlowNone, kTagFlowControl, TextValue(u"DTR"), 0, nullptr,
       u""},
      {"report errors", kPortEncapsulation, kFlowNone, kTagReportCommErrors, BoolValue(true), 1,
       [](CChannel& c) { return ParamsOf(c).dwReportErrors == 1; }, u"1"},
      {"RTS raise without RTS Manual", 1, kFlowRts, kTagRtsRaise, LongValue(100), 0, nullptr, u""},
      {"RTS raise", 1, kFlowRtsManual, kTagRtsRaise, LongValue(100), 1,
       [](CChannel& c) { return c.GetRTSRaise() == 100; }, u"100"},
      {"RTS drop 2550", 1, kFlowRtsManual, kTagRtsDrop, LongValue(2550), 1,
       [](CChannel& c) { return c.GetRTSDrop() == 2550; }, u"2550"},
      {"RTS drop 2551", 1, kFlowRtsManual, kTagRtsDrop, LongValue(2551), 0, nullptr, u""},
      {"RTS wait below 0", 1, kFlowRtsManual, kTagRtsWait, LongValue(-1), 0, nullptr, u""},
      {"consecutive writes 1", 1, kFlowNone, kTagMaxConsecutiveWrites, LongValue(1), 1,
       [](CChannel& c) { return c.GetMaxConsecutiveWrites() == 1; }, u"1"},
      {"consecutive writes 0", 1, kFlowNone, kTagMaxConsecutiveWrites, LongValue(0), 0, nullptr, u""},
      {"consecutive writes 11", 1, kFlowNone, kTagMaxConsecutiveWrites, LongValue(11), 0, nullptr, u""},
      {"unsolicited port", kPortUnsolicitedEncapsulation, kFlowNone, kTagUnsolicitedPort, LongValue(502), 1,
       [](CChannel& c) { return c.GetUnsolicitedEncapsulationPort() == 502; }, u"502"},
      {"unsolicited port off the listener", kPortEncapsulation, kFlowNone, kTagUnsolicitedPort, LongValue(502), 0,
       nullptr, u""},
      {"unsolicited port 65536", kPortUnsolicitedEncapsulation, kFlowNone, kTagUnsolicitedPort, LongValue(65536), 0,
       nullptr, u""},
      {"unsolicited protocol", kPortUnsolicitedEncapsulation, kFlowNone, kTagUnsolicitedProtocol, TextValue(u"udp"), 1,
       [](CChannel& c) { return c.GetUnsolicitedEncapsulationProtocol() == ETHERNET_PROTOCOL_UDP; }, u"UDP"},
      {"unsolicited protocol TCP", kPortUnsolicitedEncapsulation, kFlowNone, kTagUnsolicitedProtocol, TextValue(u"TCP"),
       0, nullptr, u""},
      {"encapsulation address", kPortEncapsulation, kFlowNone, kTagEncapsulationIP, TextValue(u" 192.168.001.010 "), 1,
       [](CChannel& c) { return std::u16string(c.GetEncapsulationIP()) == u"192.168.1.10"; }, u"192.168.1.10"},
      {"encapsulation address 0.0.0.0", kPortEncapsulation, kFlowNone, kTagEncapsulationIP, TextValue(u"0.0.0.0"), 0,
       nullptr, u""},
      {"encapsulation address off encapsulation", 1, kFlowNone, kTagEncapsulationIP, TextValue(u"10.0.0.1"), 0, nullptr,
       u""},
      {"encapsulation port 65535", kPortUnsolicitedEncapsulation, kFlowNone, kTagEncapsulationPort, LongValue(65535), 1,
       [](CChannel& c) { return c.GetEncapsulationPort() == 65535; }, u"65535"},
      {"encapsulation port -1", kPortEncapsulation, kFlowNone, kTagEncapsulationPort, LongValue(-1), 0, nullptr, u""},
      {"encapsulation protocol", kPortEncapsulation, kFlowNone, kTagEncapsulationProtocol, TextValue(u"udp"), 1,
       [](CChannel& c) { return c.GetEncapsulationProtocol() == ETHERNET_PROTOCOL_UDP; }, u"UDP"},
      {"connect timeout 999", kPortEncapsulation, kFlowNone, kTagEncapsulationConnectTimeout, LongValue(999), 1,
       [](CChannel& c) { return c.GetEncapsulationConnectTimeout() == 999; }, u"999"},
      {"connect timeout 1000", kPortEncapsulation, kFlowNone, kTagEncapsulationConnectTimeout, LongValue(1000), 0,
       nullptr, u""},
      {"connect timeout 0", kPortEncapsulation, kFlowNone, kTagEncapsulationConnectTimeout, LongValue(0), 0, nullptr,
       u""},
      {"diagnostics", 1, kFlowNone, kTagDiagnostics, BoolValue(true), 1,
       [](CChannel& c) { return c.AreDiagnosticsEnabled(); }, u"1"},
      {"adapter list", 1, kFlowNone, kTagNetworkAdapterList, TextValue(u"Default"), 0, nullptr, u""},
  };
  // One driver serves all rows and is declared outside the loop, so it outlives each of the
  // channels.
  FixtureDriver driver(SerialDriverWithAllTags());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new channel for each row, so that an accepted write cannot influence the rows after it.
    TestChannel channel;
    channel.SetDriver(&driver.Driver());
    SetPortAndFlow(channel, c.port, c.flowControl);
    // The preparation may itself have marked the channel as modified. The flag must be clear here,
    // or the checks after the write would prove nothing.
    channel.SetModified(false);
    // Taken after the port and the flow control were set, so that a difference later on can only
    // come from the write.
    const _tagCOMPARAMS before = ParamsOf(channel);
    CInternalTag* tag = SettingTag(channel, c.nameId);
    ASSERT_NE(tag, nullptr);
    const std::u16string tagBefore = TextOf(tag->GetValue());

    EXPECT_EQ(channel.WriteInternalTag(tag, c.value), c.result);
    if (c.result == 1) {
      EXPECT_TRUE(c.stored(channel));
      EXPECT_TRUE(channel.IsModified());
      // Read from the same tag object that was written, so the accepted value must have reached
      // the tag and not only the setting. The text may differ from the input: "even" comes back as
      // "Even".
      EXPECT_EQ(TextOf(tag->GetValue()), c.tagText);
    } else {
      // A refusal must leave no trace. The modified flag and the tag text are checked for all
      // refused rows; of the line parameters the baud rate stands for the rest.
      EXPECT_FALSE(channel.IsModified());
      EXPECT_EQ(ParamsOf(channel).dwBaudRate, before.dwBaudRate);
      EXPECT_EQ(TextOf(tag->GetValue()), tagBefore);
    }
  }
}

TEST_F(ChannelInternalTags, WritingTheCurrentValueIsAcceptedWithoutChange) {
  FixtureDriver driver(SerialDriverWithAllTags());
  TestChannel channel;
  channel.SetDriver(&driver.Driver());
  channel.SetModified(false);
  // 9600, 10 and false are the values a new channel starts with. Returning 0 here would tell the
  // client that its write failed although the setting is as requested.
  EXPECT_EQ(channel.WriteInternalTag(SettingTag(channel, kTagBaudRate), LongValue(9600)), 1);
  EXPECT_EQ(channel.WriteInternalTag(SettingTag(channel, kTagMaxConsecutiveWrites), LongValue(10)), 1);
  EXPECT_EQ(channel.WriteInternalTag(SettingTag(channel, kTagDiagnostics), BoolValue(false)), 1);
  // Covers the three writes together: not one of them may mark the project as changed.
  EXPECT_FALSE(channel.IsModified());
}

TEST_F(ChannelInternalTags, ComPortOfAnotherChannelIsRefused) {
  FixtureDriver driver(SerialDriverWithAllTags());
  TestChannelTable project;
  // The search for a port in use gets the channels from the application's table. Without this line
  // it would find no table and report each port as free.
  server.application.channelTable = &project;
  auto* first = new TestChannel();
  first->SetName(u"First");
  auto* second = new TestChannel();
  second->SetName(u"Second");
  project.Add(first);
  project.Add(second);
  for (TestChannel* channel : {first, second}) channel->SetDriver(&driver.Driver());
  // The ports are set directly and not through the tag, so the starting position does not depend
  // on the check under test.
  SetPortAndFlow(*first, 3, kFlowNone);
  SetPortAndFlow(*second, 4, kFlowNone);

  // Refused because the first channel is on port 3; the second one stays on 4.
  EXPECT_EQ(second->WriteInternalTag(SettingTag(*second, kTagComPort), TextValue(u"COM3")), 0);
  EXPECT_EQ(ParamsOf(*second).nPort, 4);
  // The same text is accepted from the first channel, since the search leaves out the channel that
  // asks.
  EXPECT_EQ(first->WriteInternalTag(SettingTag(*first, kTagComPort), TextValue(u"COM3")), 1);
  EXPECT_EQ(ParamsOf(*first).nPort, 3);
  // Lower case and a blank before the number are understood. The tag then shows the normal form
  // "COM 5", which differs from the "COM5" of the description.
  EXPECT_EQ(second->WriteInternalTag(SettingTag(*second, kTagComPort), TextValue(u"com 5")), 1);
  EXPECT_EQ(ParamsOf(*second).nPort, 5);
  EXPECT_EQ(TextOf(SettingTag(*second, kTagComPort)->GetValue()), u"COM 5");
  // Neither a number beyond the supported ports nor a device path is accepted as a port name.
  EXPECT_EQ(second->WriteInternalTag(SettingTag(*second, kTagComPort), TextValue(u"COM101")), 0);
  EXPECT_EQ(second->WriteInternalTag(SettingTag(*second, kTagComPort), TextValue(u"/dev/ttyS0")), 0);
  // Encapsulation is no COM port: two channels may both use it.
  EXPECT_EQ(first->WriteInternalTag(SettingTag(*first, kTagComPort), TextValue(Message(5279).c_str())), 1);
  EXPECT_EQ(second->WriteInternalTag(SettingTag(*second, kTagComPort), TextValue(Message(5279).c_str())), 1);
  // Both channels are now on the same port. The search is skipped for it because IsComPort is
  // false.
  EXPECT_EQ(ParamsOf(*second).nPort, kPortEncapsulation);
}

TEST_F(ChannelInternalTags, AdapterWritesTakeListedNamesOrTheDefault) {
  server.records.adapters = {{{u"Default", 0xFFFFFFFFu}, {u"Intel [10.0.0.5]", 0x0500000Au}}};
  // An Ethernet driver has the adapter tag and also meets the condition of the write that the
  // channel uses Ethernet.
  DriverSpec spec;
  spec.interfaceType = kInterfaceEthernet;
  FixtureDriver driver(spec);
  TestChannel channel;
  channel.SetDriver(&driver.Driver());
  CInternalTag* adapter = SettingTag(channel, kTagNetworkAdapter);
  DWORD address = 0;

  // Written in lower case on purpose. The stored name and the tag must both show the spelling of
  // the list.
  EXPECT_EQ(channel.WriteInternalTag(adapter, TextValue(u"intel [10.0.0.5]")), 1);
  EXPECT_EQ(std::u16string(channel.GetNetworkAdapterInfo(&address)), u"Intel [10.0.0.5]");
  // The bytes stand in network order: the lowest, 0x0A, is the 10 and the highest, 0x05, is the 5
  // of 10.0.0.5.
  EXPECT_EQ(address, 0x0500000Au);
  EXPECT_EQ(TextOf(adapter->GetValue()), u"Intel [10.0.0.5]");

  EXPECT_EQ(channel.WriteInternalTag(adapter, TextValue(u"Unknown")), 0);
  // The refused name leaves the adapter of the earlier write in place and does not fall back to
  // the default.
  EXPECT_EQ(std::u16string(channel.GetNetworkAdapterInfo(nullptr)), u"Intel [10.0.0.5]");

  EXPECT_EQ(channel.WriteInternalTag(adapter, TextValue(Message(kTextDefaultAdapter).c_str())), 1);
  channel.GetNetworkAdapterInfo(&address);
  // The default adapter is the address with all bits set, the same value that the list above gives
  // for "Default".
  EXPECT_EQ(address, 0xFFFFFFFFu);
}

TEST_F(ChannelInternalTags, AdapterWriteNeedsEthernet) {
  DriverSpec spec;
  // This flag gives a serial driver the adapter tag, so the tag exists even while the channel is
  // on a COM port. Only then can the write itself be seen to refuse.
  spec.flags = kDriverFlagEncapsulation;
  FixtureDriver driver(spec);
  TestChannel channel;
  channel.SetDriver(&driver.Driver());
  // On COM port 1 there is no network in use, so even the default adapter is refused.
  SetPortAndFlow(channel, 1, kFlowNone);
  EXPECT_EQ(channel.WriteInternalTag(SettingTag(channel, kTagNetworkAdapter),
                                     TextValue(Message(kTextDefaultAdapter).c_str())),
            0);
  // The same write on the same tag is accepted now, which leaves the port as the only cause of the
  // difference.
  SetPortAndFlow(channel, kPortEncapsulation, kFlowNone);
  EXPECT_EQ(channel.WriteInternalTag(SettingTag(channel, kTagNetworkAdapter),
                                     TextValue(Message(kTextDefaultAdapter).c_str())),
            1);
}

TEST_F(ChannelInternalTags, SettingsWritesNeedTheUsersRight) {
  FixtureDriver driver(SerialDriverWithAllTags());
  TestChannel channel;
  channel.SetDriver(&driver.Driver());
  // Withdrawn only after the driver was set, so the tags exist and the refusal can come from
  // nothing but the missing right.
  server.records.rights = 0;
  // Events of the preparation are dropped, so the count below belongs to this one write.
  server.ClearEvents();
  EXPECT_EQ(channel.WriteInternalTag(SettingTag(channel, kTagBaudRate), LongValue(19200)), 0);
  EXPECT_EQ(ParamsOf(channel).dwBaudRate, 9600u);
  // An assertion and not a mere expectation, because the next lines read the first event.
  ASSERT_EQ(server.eventLog.events.size(), 1u);
  EXPECT_EQ(server.eventLog.events[0].type, 1);
  EXPECT_EQ(server.eventLog.events[0].text, Message(kEvtSystemTagWriteRefused));
  // The statistics reset is no change of the project.
  EXPECT_EQ(channel.WriteInternalTag(channel.GetStatisticsTag(CChannel::kResetStatisticsTag), BoolValue(true)), 1);
}

TEST_F(ChannelInternalTags, ModemWritesNeedAModemAndALine) {
  FixtureDriver driver(SerialDriverWithAllTags());
  TestChannel channel;
  channel.SetDriver(&driver.Driver());
  CInternalTag* number = TagOf(channel, CChannel::kModemGroup, kTagPhoneNumber);
  CInternalTag* dial = TagOf(channel, CChannel::kModemGroup, kTagDial);
  CInternalTag* hangUp = TagOf(channel, CChannel::kModemGroup, kTagHangUp);
  CInternalTag* answerMode = TagOf(channel, CChannel::kModemGroup, kTagAnswerMode);
  CInternalTag* lineState = TagOf(channel, CChannel::kModemGroup, kTagLineStateCode);

  // The modem is off here. The phone number is refused although storing it needs no line, and its
  // tag stays empty.
  SetPortAndFlow(channel, 1, kFlowNone);
  EXPECT_EQ(channel.WriteInternalTag(number, TextValue(u"5551234")), 0);
  EXPECT_EQ(TextOf(number->GetValue()), u"");

  // The last argument switches the modem on, the only difference from the refused attempt before.
  SetPortAndFlow(channel, 1, kFlowNone, 1);
  EXPECT_EQ(channel.WriteInternalTag(number, TextValue(u"5551234")), 1);
  EXPECT_EQ(TextOf(number->GetValue()), u"5551234");
  EXPECT_EQ(channel.WriteInternalTag(number, LongValue(7)), 1);  // not a text: no number
  EXPECT_EQ(TextOf(number->GetValue()), u"");
  // No line can be opened here, so dialling, answering and hanging up are refused.
  EXPECT_EQ(channel.WriteInternalTag(dial, BoolValue(true)), 0);
  // The phone number was accepted without a line, while the answer mode belongs to the line itself
  // and needs one.
  EXPECT_EQ(channel.WriteInternalTag(answerMode, LongValue(1)), 0);
  EXPECT_EQ(channel.WriteInternalTag(hangUp, BoolValue(true)), 0);
  // Refused for another reason than the writes above: the tag is read-only, so WriteInternalTag
  // stops before it looks at the group or the modem.
  EXPECT_EQ(channel.WriteInternalTag(lineState, LongValue(1)), 0);

  // A phone book entry's tag puts its number in the phone number tag and dials it.
  auto* entry = new CInternalTag(u"Office", DATATYPE_STRING, true);
  entry->SetValue(TextValue(u"5559876"));
  // Adding the entry to the phone book makes that group its parent, by which WriteInternalTag
  // recognises it. The entry needs no parameter, unlike the modem and settings tags.
  channel.GetInternalGroup(CChannel::kPhoneBookGroup)->GetTagTable()->Add(entry);
  // The 0 is the result of the dial, which finds no line. The written text plays no part, because
  // the number comes from the entry.
  EXPECT_EQ(channel.WriteInternalTag(entry, TextValue(u"ignored")), 0);
  // Shows the step before the dial: the number was stored although the write as a whole returned
  // 0.
  EXPECT_EQ(TextOf(number->GetValue()), u"5559876");
}

TEST_F(ChannelInternalTags, TagsOfOtherRecordsAreRefused) {
  FixtureDriver driver(SerialDriverWithAllTags());
  TestChannel channel;
  // It gets the same driver and so the same tag names and IDs. Only the group that a tag belongs
  // to tells the two channels apart.
  TestChannel other;
  channel.SetDriver(&driver.Driver());
  other.SetDriver(&driver.Driver());
  EXPECT_EQ(channel.WriteInternalTag(SettingTag(other, kTagBaudRate), LongValue(19200)), 0);
  // Has no parent, as it was not added to a group. It is writable, so the missing group is what
  // refuses it and not its access.
  CInternalTag loose(u"Loose", DATATYPE_LONG, true);
  EXPECT_EQ(channel.WriteInternalTag(&loose, LongValue(1)), 0);
  EXPECT_EQ(channel.WriteInternalTag(nullptr, LongValue(1)), 0);
}

}  // namespace
}  // namespace nx::model::records_test
