// The channel's settings: the XML tree and what its absent and unknown elements read as, the
// binary form with and without macro lists, the legacy block, the summary, copies and the
// comparison the runtime makes.
#include "drivers/ti505/hiunet/channel_prop.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

#include "common/tables/record_fields.h"
#include "common/xml/xml_file.h"
#include "drivers/ti505/hiunet/macro_records.h"
#include "platform/files/memory_file.h"
#include "platform/text/utf.h"
#include "tests/support/temp_folder.h"

namespace nx::ti505 {
namespace {

using A = TiwayAdapterSettings;
using C = TiwayChannelSettings;
using H = TiwayHiuSettings;
using N = TiwayNetworkManagerSettings;

// Saves the settings under a Channel element in a temporary folder and returns the file's text, so
// that tests can search the XML exactly as written.
std::string SavedXml(CTiwayChannelProp& prop) {
  TempFolder dir;
  {
    // The inner scope ends the writer before the file is read back, as nothing here closes it
    // explicitly.
    CXmlFile xml;
    EXPECT_TRUE(xml.Open(dir.Wide("channel.xml").c_str(), IXmlFile::modeWrite, nullptr));
    void* root = xml.WriteElement(nullptr, nullptr, u"Channel", false, u"");
    EXPECT_TRUE(prop.Save(&xml, root, nullptr));
  }
  return dir.ReadAll("channel.xml");
}

// Wraps the body in a Channel element and returns what Load answers. Only the parsing is expected
// to succeed here, so a test can also use this to show that Load fails.
bool LoadXml(CTiwayChannelProp& prop, const std::u16string& body) {
  CXmlFile xml;
  EXPECT_TRUE(xml.OpenFragment((u"<Channel>" + body + u"</Channel>").c_str()));
  return prop.Load(&xml, xml.GetElement(nullptr, nullptr, u"Channel", false), nullptr);
}

// The XML text of a saved document, loaded again.
bool LoadSavedXml(CTiwayChannelProp& prop, const std::string& saved) {
  const std::size_t open = saved.find("<Channel>");
  const std::size_t close = saved.rfind("</Channel>");
  // Without both tags an empty channel is loaded, and the caller's comparison then fails rather
  // than substr being called with npos.
  if (open == std::string::npos || close == std::string::npos) return LoadXml(prop, u"");
  // 9 is the length of "<Channel>". The first opening tag and the last closing tag bound the body,
  // which LoadXml wraps again.
  const std::string body = saved.substr(open + 9, close - open - 9);
  // Widens byte by byte, so the saved text must be ASCII.
  return LoadXml(prop, std::u16string(body.begin(), body.end()));
}

std::string Summary(CTiwayChannelProp& prop) {
  CString text;
  prop.GetSettingsText(text);
  return text::Utf16ToUtf8(std::u16string_view(text, static_cast<std::size_t>(text.GetLength())));
}

// Returns the binary form as bytes. Comparing two of these also covers the macro lists, which
// IsDifferent leaves out.
std::vector<BYTE> SavedRecord(CTiwayChannelProp& prop) {
  CMemFile file;
  EXPECT_EQ(prop.Save(&file), 1);
  return file.Detach();
}

// Every member off its defaults, with every group of the XML written.
void SetEverything(CTiwayChannelProp& prop) {
  // networkAddress has the value a new object has. The XML of a new MHIU channel leaves that
  // element out, so a different number might not survive the round trip through XML.
  prop.Adapter().Set(
      A{.hostConfiguration = kHostMhiuEha, .macroStorage = 2, .maximumSecondaryAddress = 77, .networkAddress = 1});
  prop.ChannelA().Set(C{.useDipSwitchSettings = 0,
                        .useDefaultTimeouts = 0,
                        .modemOperation = 1,
                        .duplexing = 1,
                        .encoding = 1,
                        .baudRate = 11,
                        .rtsCtsDelay = 500,
                        .transmitDelay = 20,
                        .secondaryTurnAround = 30});
  prop.ChannelB().Set(C{.channelBAvailable = 0,
                        .useDipSwitchSettings = 0,
                        .useDefaultTimeouts = 0,
                        .baudRate = 2,
                        .rtsCtsDelay = 5,
                        .transmitDelay = 6,
                        .secondaryTurnAround = 7});
  // The settings that open a group matter as much as the values in it: useDefaultConfiguration at
  // 0 brings in the network groups, and enableAutoRedundantMedia at 1 adds channel B to the
  // summary.
  prop.NetworkManager().Set(N{.useDefaultConfiguration = 0,
                              .enableAutoRedundantMedia = 1,
                              .allowHiusToIssueDisconnect = 1,
                              .useDefaultTimeouts = 0,
                              .buffersForHiusDetected = 9,
                              .pollDelay = 1,
                              .pollPeriod = 2,
                              .maximumPollTime = 3,
                              .channelRetries = 4});
  prop.Hiu().Set(H{.useDefaultConfiguration = 0,
                   .useDipSwitchSettings = 0,
                   .useDefaultTimeouts = 0,
                   .modemOperation = 1,
                   .baudRate = 3,
                   .ctsWait = 8,
                   .transmitDelay = 9});
  // The link macro is triggered by read macro 2, and each count matches its range: 10 to 19 is 10
  // elements. The two different secondaries, 4 and 5, are what the round trip test later expects
  // from Secondaries().
  TiwayMacroLists lists;
  lists.reads = {{.number = 2, .secondary = 4, .start = 10, .end = 19, .count = 10}};
  lists.links = {{.number = 3, .trigger = 2, .secondary = 5, .start = 1, .end = 10, .count = 10}};
  prop.Macros().List().Commit(lists.reads, lists.links);
}

TEST(TiwayChannelProp, NewObjectXml) {
  CTiwayChannelProp prop(nullptr, nullptr);
  const std::string xml = SavedXml(prop);
  // A new channel writes its adapter group alone. Groups still on their defaults are left out, as
  // is the network address, since an MHIU writes its maximum secondary address instead.
  EXPECT_NE(xml.find("<UNILINK><MHIU><HostConfiguration>MHIU</HostConfiguration><MacroStorage>Default</MacroStorage>"
                     "<MaximumSecondaryAddress>254</MaximumSecondaryAddress></MHIU></UNILINK>"),
            std::string::npos)
      << xml;
  for (const char* absent : {"NetworkConfiguration", "HIUConfiguration", "MacroList", "NetworkAddress"}) {
    EXPECT_EQ(xml.find(absent), std::string::npos) << absent;
  }
}

TEST(TiwayChannelProp, Tiway1SavesAndLoadsOnlyItsType) {
  CTiwayChannelProp prop(nullptr, nullptr);
  prop.Adapter().Change(&A::adapterType, kAdapterTiway1);
  // Set to show that the host configuration is dropped: for TIWAY1 the saved element is empty.
  prop.Adapter().Change(&A::hostConfiguration, kHostHiu);
  const std::string xml = SavedXml(prop);
  EXPECT_NE(xml.find("<Channel><TIWAY1/></Channel>"), std::string::npos) << xml;

  CTiwayChannelProp loaded(nullptr, nullptr);
  // These values differ from the defaults, so finding them again after the load shows that a
  // TIWAY1 text leaves them alone and doesn't reset them.
  loaded.Hiu().Change(&H::ctsWait, 12);
  loaded.Adapter().Change(&A::networkAddress, 9);
  // Clears the flag after the changes above, so that the last check speaks of Load alone.
  loaded.SetModified(false);
  ASSERT_TRUE(LoadSavedXml(loaded, xml));
  EXPECT_EQ(loaded.Adapter().Value(&A::adapterType), kAdapterTiway1);
  EXPECT_EQ(loaded.Adapter().Value(&A::networkAddress), 9u);
  EXPECT_EQ(loaded.Hiu().Value(&H::ctsWait), 12u);
  EXPECT_FALSE(loaded.IsModified());
}

TEST(TiwayChannelProp, AdapterTextsIgnoreCaseAndMapUnknownText) {
  struct Case {
    const char16_t* host;
    const char16_t* storage;
    std::uint32_t hostValue;
    std::uint32_t storageValue;
  };
  // Unknown text doesn't fall back to the default: it gives kHostMhiuEha and storage 3. Absent
  // elements do give the defaults, kHostMhiu and 0.
  const Case cases[] = {
      {u"hiu - EHA mode", u"16 kb", kHostHiuEha, 1},
      {u"MHIU", u"Default", kHostMhiu, 0},
      {u"Hiu", u"24 KB", kHostHiu, 2},
      {u"something", u"lots", kHostMhiuEha, 3},
      {nullptr, nullptr, kHostMhiu, 0},
  };
  for (const Case& c : cases) {
    std::u16string body = u"<UNILINK><MHIU>";
    if (c.host != nullptr) body += u"<HostConfiguration>" + std::u16string(c.host) + u"</HostConfiguration>";
    if (c.storage != nullptr) body += u"<MacroStorage>" + std::u16string(c.storage) + u"</MacroStorage>";
    body += u"</MHIU></UNILINK>";
    CTiwayChannelProp prop(nullptr, nullptr);
    // Starts from the other adapter type, so the load has to switch it back because of the UNILINK
    // element.
    prop.Adapter().Change(&A::adapterType, kAdapterTiway1);
    ASSERT_TRUE(LoadXml(prop, body));
    EXPECT_EQ(prop.Adapter().Value(&A::adapterType), kAdapterUnilink);
    EXPECT_EQ(prop.Adapter().Value(&A::hostConfiguration), c.hostValue);
    EXPECT_EQ(prop.Adapter().Value(&A::macroStorage), c.storageValue);
  }
}

TEST(TiwayChannelProp, ChannelOnDipSwitchesKeepsItsLineSettings) {
  CTiwayChannelProp prop(nullptr, nullptr);
  // Needed for the channel to be written at all, because a network configuration on its defaults
  // leaves no element in the XML.
  prop.NetworkManager().Change(&N::useDefaultConfiguration, 0);
  const std::string xml = SavedXml(prop);
  EXPECT_NE(xml.find("<ChannelAConfiguration><UseDipSwitchSettings/></ChannelAConfiguration>"), std::string::npos)
      << xml;
  EXPECT_EQ(xml.find("ModemOperation"), std::string::npos);

  CTiwayChannelProp loaded(nullptr, nullptr);
  // Channel A starts off its switches with a line of its own. The load must put it back on the
  // switches yet keep modem operation 1 and baud index 3, which the XML doesn't mention.
  loaded.ChannelA().Set(C{.useDipSwitchSettings = 0, .modemOperation = 1, .baudRate = 3});
  ASSERT_TRUE(LoadSavedXml(loaded, xml));
  EXPECT_EQ(loaded.ChannelA().Value(&C::useDipSwitchSettings), 1u);
  EXPECT_EQ(loaded.ChannelA().Value(&C::modemOperation), 1u);
  EXPECT_EQ(loaded.ChannelA().Value(&C::baudRate), 3u);
}

TEST(TiwayChannelProp, LineTexts) {
  struct Case {
    const char16_t* line;
    std::uint32_t modem, duplexing, encoding, baud;
  };
  // An absent baud rate gives index 7, which is 9600, but an unknown one keeps the index held
  // before. Unknown modem and duplexing texts read as 0, while an unknown encoding reads as 1.
  const Case cases[] = {
      {u"<BaudRate>9600</BaudRate>", 0, 0, 0, 7},
      {u"<BaudRate>1234</BaudRate>", 0, 0, 0, 2},  // the previous index
      {u"", 0, 0, 0, 7},
      {u"<ModemOperation>synchronous</ModemOperation><Duplexing>Full Duplex</Duplexing><Encoding>nrzi</Encoding>"
       u"<BaudRate>115200</BaudRate>",
       1, 1, 1, 11},
      {u"<ModemOperation>x</ModemOperation><Duplexing>x</Duplexing><Encoding>x</Encoding>", 0, 0, 1, 7},
  };
  for (const Case& c : cases) {
    CTiwayChannelProp prop(nullptr, nullptr);
    // Index 2 differs from the default 7, which is what tells the kept index of the 1234 case from
    // a reset one.
    prop.ChannelA().Change(&C::baudRate, 2);
    ASSERT_TRUE(LoadXml(prop, u"<UNILINK><MHIU><NetworkConfiguration><ChannelAConfiguration>" + std::u16string(c.line) +
                                  u"</ChannelAConfiguration></NetworkConfiguration></MHIU></UNILINK>"));
    // None of the cases holds a UseDipSwitchSettings element, and its absence alone takes the
    // channel off its switches.
    EXPECT_EQ(prop.ChannelA().Value(&C::useDipSwitchSettings), 0u);
    EXPECT_EQ(prop.ChannelA().Value(&C::modemOperation), c.modem);
    EXPECT_EQ(prop.ChannelA().Value(&C::duplexing), c.duplexing);
    EXPECT_EQ(prop.ChannelA().Value(&C::encoding), c.encoding);
    EXPECT_EQ(prop.ChannelA().Value(&C::baudRate), c.baud);
  }
}

TEST(TiwayChannelProp, EveryMemberRoundTripsInBothForms) {
  CTiwayChannelProp prop(nullptr, nullptr);
  SetEverything(prop);
  const std::string xml = SavedXml(prop);
  CTiwayChannelProp fromXml(nullptr, nullptr);
  ASSERT_TRUE(LoadSavedXml(fromXml, xml));
  EXPECT_FALSE(fromXml.IsDifferent(prop));
  EXPECT_EQ(SavedXml(fromXml), xml);
  // The macro lists are compared on their own because IsDifferent doesn't look at them.
  EXPECT_TRUE(SameMacroLists(fromXml.Macros().List().Lists(), prop.Macros().List().Lists()));

  const std::vector<BYTE> record = SavedRecord(prop);
  CMemFile file;
  file.Write(record.data(), static_cast<UINT>(record.size()));
  // Load reads from the current position, which the write left at the end.
  file.SeekToBegin();
  CTiwayChannelProp fromRecord(nullptr, nullptr);
  ASSERT_EQ(fromRecord.Load(&file), 1);
  EXPECT_EQ(SavedRecord(fromRecord), record);
  EXPECT_EQ(fromRecord.Macros().List().Secondaries(), (std::vector<std::uint32_t>{4, 5}));
  // Lists that come from a stream are marked as still to be initialized.
  EXPECT_TRUE(fromRecord.Macros().List().NeedsInitialization());

  // The second constructor argument is the object to copy. The byte comparison shows that the
  // macro lists came along, and the change to channel B that a single member is enough for
  // IsDifferent.
  CTiwayChannelProp copy(nullptr, &prop);
  EXPECT_EQ(SavedRecord(copy), record);
  copy.ChannelB().Change(&C::transmitDelay, 1);
  EXPECT_TRUE(copy.IsDifferent(prop));
}

TEST(TiwayChannelProp, VersionZeroStreamHasNoMacroLists) {
  CTiwayChannelProp source(nullptr, nullptr);
  SetEverything(source);
  std::vector<BYTE> record = SavedRecord(source);
  // The version 0 stream: the same members, ending after the HIU.
  const std::size_t hiuEnd = 4 + (4 + 5 * 4) + (4 + 9 * 4) + (4 + 10 * 4) + (4 + 9 * 4) + (4 + 9 * 4);
  record.resize(hiuEnd);
  // Byte 2 of the head holds the version. Both edits belong together: with the newer version left
  // in place, Load would look for macro lists past the end.
  record[2] = 0;
  CMemFile file;
  file.Write(record.data(), static_cast<UINT>(record.size()));
  file.SeekToBegin();
  CTiwayChannelProp loaded(nullptr, nullptr);
  ASSERT_EQ(loaded.Load(&file), 1);
  // Ending exactly at the file's length shows that Load read every group and tried nothing after
  // them.
  EXPECT_EQ(file.GetPosition(), file.GetLength());
  // The source has macros and the loaded object has none, yet they count as the same: the
  // comparison ignores the lists.
  EXPECT_FALSE(loaded.IsDifferent(source));
  // The object takes on the current version, not the stream's 0. With the lists added again below,
  // it therefore saves in the current form, byte for byte like the source.
  EXPECT_EQ(loaded.GetVersion(), CTiwayChannelProp::kVersion);
  loaded.Macros().List().Commit(source.Macros().List().Lists().reads, source.Macros().List().Lists().links);
  EXPECT_EQ(SavedRecord(loaded), SavedRecord(source));
}

TEST(TiwayChannelProp, LegacyBlock) {
  std::array<std::uint32_t, 16> words{};
  // Word 5 packs the five adapter members from the top down: type from bit 28, host configuration
  // from 24, storage from 16, maximum secondary from 8 and network address in the low byte.
  words[5] = (1u << 28) | (0u << 24) | (2u << 16) | (254u << 8) | 5u;
  // Channel A's turnaround is in the high half and channel B's in the low half. Using 300 and 400
  // would expose a swap.
  words[13] = (300u << 16) | 400u;
  // Only bit 18 is set in this word, and of the three flags checked at the end only
  // channelBAvailable reads 1.
  words[14] = 1u << 18;
  std::array<std::uint8_t, 64> block{};
  // Copies the 16 words in the machine's own byte order, 64 bytes in all.
  std::memcpy(block.data(), words.data(), block.size());
  CTiwayChannelProp prop(nullptr, nullptr);
  prop.ApplySettingsRecord(bytes::ByteReader(block.data(), block.size()));
  EXPECT_EQ(prop.Adapter().Get(), (A{.adapterType = 1,
                                     .hostConfiguration = 0,
                                     .macroStorage = 2,
                                     .maximumSecondaryAddress = 254,
                                     .networkAddress = 5}));
  EXPECT_EQ(prop.ChannelA().Value(&C::secondaryTurnAround), 300u);
  EXPECT_EQ(prop.ChannelB().Value(&C::secondaryTurnAround), 400u);
  EXPECT_EQ(prop.ChannelB().Value(&C::channelBAvailable), 1u);
  EXPECT_EQ(prop.ChannelB().Value(&C::useDipSwitchSettings), 0u);
  EXPECT_EQ(prop.Hiu().Value(&H::useDefaultConfiguration), 0u);
}

TEST(TiwayChannelProp, Summaries) {
  const std::string adapterHead = "\r\nAdapter Summary\r\nAdapter type:  UNILINK\r\n";
  {
    CTiwayChannelProp prop(nullptr, nullptr);
    // An HIU shows its own secondary address and no network manager or channel sections, which
    // belong to the MHIU form below.
    prop.Adapter().Change(&A::hostConfiguration, kHostHiu);
    EXPECT_EQ(Summary(prop), adapterHead +
                                 "Host config:  HIU\r\nMacro storage:  Default\r\nSecondary address:  1\r\n"
                                 "\r\nHIU Summary\r\nUse defaults\r\n");
  }
  {
    CTiwayChannelProp prop(nullptr, nullptr);
    prop.Adapter().Change(&A::adapterType, kAdapterTiway1);
    EXPECT_EQ(Summary(prop), "\r\nAdapter Summary\r\nAdapter type:  TIWAY1\r\n");
  }
  {
    CTiwayChannelProp prop(nullptr, nullptr);
    const std::string mhiu = Summary(prop);
    EXPECT_EQ(mhiu, adapterHead +
                        "Host config:  MHIU\r\nMacro storage:  Default\r\nMaximum secondary address: 254\r\n"
                        "\r\nNetwork Manager\r\nUse defaults\r\n"
                        "\r\nChannel A Summary\r\nConfigure using dipswitch settings.\r\nTimeout:  Use defaults.\r\n"
                        "\r\nHIU Summary\r\nUse defaults\r\n");
    // Reuses the object that gave the default summary. The baud texts come from the indexes set
    // there: 2 prints as 300 for channel B and 3 as 600 for the HIU.
    SetEverything(prop);
    const std::string full = Summary(prop);
    EXPECT_NE(full.find("\r\nChannel B Summary\r\nChannel available:  No\r\nModem operation:  Asynchronous\r\n"
                        "Duplexing:  Half Duplex\r\nEncoding:  NRZ\r\nBaud rate:  300\r\nRTS/CTS delay:  5 ms.\r\n"),
              std::string::npos)
        << full;
    EXPECT_NE(full.find("Auto redundant media:  Enabled\r\nAllow HIU disconnect:  Yes\r\nHIU buffer allocation:  9\r\n"
                        "Poll delay:  1 ms.\r\n"),
              std::string::npos)
        << full;
    EXPECT_NE(full.find("\r\nHIU Summary\r\nModem operation:  Synchronous\r\nDuplexing:  Half Duplex\r\n"
                        "Encoding:  NRZ\r\nBaud rate:  600\r\nCTS wait:  8 ms.\r\nTransmit delay:  9 ms.\r\n"),
              std::string::npos)
        << full;
    // With redundant media off, channel B's section disappears although its settings are still
    // held.
    prop.NetworkManager().Change(&N::enableAutoRedundantMedia, 0);
    EXPECT_EQ(Summary(prop).find("Channel B"), std::string::npos);
  }
}

TEST(TiwayChannelProp, AFailedMacroLoadFailsTheChannel) {
  CTiwayChannelProp prop(nullptr, nullptr);
  // The read macro ends at 4, before its start at 5, so its list can't load, and the channel's
  // Load must pass that failure on rather than drop the macro.
  EXPECT_FALSE(LoadXml(prop,
                       u"<UNILINK><HIU><ReadMacroList><ReadMacro><StartingAddress>5</StartingAddress>"
                       u"<EndingAddress>4</EndingAddress></ReadMacro></ReadMacroList></HIU></UNILINK>"));
}

}  // namespace
}  // namespace nx::ti505
