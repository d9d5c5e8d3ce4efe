// The channel's card settings: binary records of every version, the per-card XML, names,
// setters and the summary.
#include "drivers/ab_pccc/cardnet/channel_prop.h"

#include <gtest/gtest.h>

#include "drivers/ab_pccc/cardnet/strings.h"
#include "drivers/ab_pccc/cardnet/tests/prop_test_support.h"

namespace nx::cardnet {
namespace {

using testing::RecordingHost;
using testing::WriteDwords;
using testing::WriteWords;
using testing::XmlText;
using S = CardChannelSettings;

bool Same(const S& a, const S& b) {
  return a.cardType == b.cardType && a.network == b.network && a.stationAddress == b.stationAddress &&
         a.baudRate == b.baudRate && a.memoryAddress == b.memoryAddress && a.ioPort == b.ioPort &&
         a.interrupt == b.interrupt && a.pciCardInstance == b.pciCardInstance && a.pktxChannel == b.pktxChannel;
}

TEST(CardChannelProp, NewRecordHoldsTheDefaults) {
  CCardChannelProp prop(nullptr, nullptr, QuietCardHost());
  EXPECT_EQ(prop.GetVersion(), 2);
  EXPECT_TRUE(Same(prop.Get(), S{}));
  EXPECT_EQ(prop.GetMemoryAddress(), 0xD4000);
  EXPECT_EQ(prop.GetInterrupt(), -1);
  EXPECT_EQ(prop.GetPktxChannel(), 1);
}

struct RecordCase {
  const char* name;
  WORD version;
  std::vector<DWORD> values;  // card type, network, station, baud, memory, port, irq, instance[, channel]
  S expected;
};

TEST(CardChannelProp, BinaryRecordsOfEveryVersionLoad) {
  const RecordCase cases[] = {
      {"v2 KTX(D) on DH-485", 2, {1, 1, 12, 5, 0xC8000, 0, 5, 0, 1}, {1, 1, 12, 5, 0xC8000, 0, 5, 0, 1}},
      {"v1 code 4 is the SST PCI card", 1, {4, 0, 7, 1, 0, 0, 0xFFFFFFFF, 2, 1}, {8, 0, 7, 1, 0, 0, -1, 2, 1}},
      {"v1 code 8 is the SST ISA card",
       1,
       {8, 0, 3, 0, 0xA0000, 0x250, 3, 0, 1},
       {16, 0, 3, 0, 0xA0000, 0x250, 3, 0, 1}},
      {"v1 code 16 is the PCMK/B", 1, {16, 1, 3, 4, 0, 0, 0xFFFFFFFF, 1, 1}, {32, 1, 3, 4, 0, 0, -1, 1, 1}},
      {"v1 codes 0 to 2 stay", 1, {2, 0, 1, 0, 0, 0, 0xFFFFFFFF, 3, 1}, {2, 0, 1, 0, 0, 0, -1, 3, 1}},
      {"v0 has no PKTX channel", 0, {2, 0, 1, 0, 0, 0, 0xFFFFFFFF, 3}, {2, 0, 1, 0, 0, 0, -1, 3, 1}},
      {"v2 SST station 0 loads as 1",
       2,
       {16, 0, 0, 0, 0xA0000, 0x200, 5, 0, 1},
       {16, 0, 1, 0, 0xA0000, 0x200, 5, 0, 1}},
      {"v2 PKTX-D channel 2", 2, {4, 0, 9, 2, 0, 0, 0xFFFFFFFF, 1, 2}, {4, 0, 9, 2, 0, 0, -1, 1, 2}},
  };
  for (const RecordCase& c : cases) {
    CMemFile file;
    WriteWords(file, {0, c.version});
    for (DWORD v : c.values) WriteDwords(file, {v});
    file.SeekToBegin();
    RecordingHost host;
    CCardChannelProp prop(nullptr, nullptr, host);
    ASSERT_EQ(prop.Load(&file), 1) << c.name;
    EXPECT_TRUE(Same(prop.Get(), c.expected)) << c.name;
    EXPECT_EQ(prop.GetVersion(), 2) << c.name;
    EXPECT_FALSE(prop.LegacyNt()) << c.name;
    EXPECT_EQ(host.pciRegistrations, 0) << c.name;
  }
}

TEST(CardChannelProp, BinaryLoadRegistersIsaCardsAndDetectsPktxCards) {
  struct Case {
    bool legacy;
    std::vector<DWORD> values;
    std::vector<std::u16string> isa;
    std::vector<std::u16string> detected;
  } cases[] = {
      {false, {0, 0, 1, 0, 0xD4000, 0, 5, 0, 1}, {u"DHPD4000"}, {}},
      {false, {16, 0, 1, 0, 0xA0000, 0x250, 0xFFFFFFFF, 0, 1}, {u"DHPA0000"}, {}},
      {false, {4, 0, 1, 0, 0, 0, 0xFFFFFFFF, 1, 2}, {}, {u"PKTX1"}},
      {true, {4, 0, 1, 0, 0, 0, 0xFFFFFFFF, 1, 2}, {}, {u"PKTXD1"}},
      {true, {32, 0, 1, 0, 0, 0, 0xFFFFFFFF, 0, 1}, {}, {}},
  };
  for (const Case& c : cases) {
    CMemFile file;
    WriteWords(file, {0, 2});
    for (DWORD v : c.values) WriteDwords(file, {v});
    file.SeekToBegin();
    RecordingHost host;
    host.legacy = c.legacy;
    CCardChannelProp prop(nullptr, nullptr, host);
    ASSERT_EQ(prop.Load(&file), 1);
    EXPECT_EQ(host.isaBoards, c.isa);
    EXPECT_EQ(host.detected, c.detected);
    EXPECT_EQ(host.pciRegistrations, c.legacy ? 1 : 0);
    EXPECT_EQ(prop.LegacyNt(), c.legacy);
    if (c.legacy) {
      ASSERT_EQ(host.logged.size(), 1u);
      EXPECT_EQ(host.logged[0].first, strings::kLegacySystem);
    }
  }
}

TEST(CardChannelProp, ShortRecordFailsTheLoad) {
  CMemFile file;
  WriteWords(file, {0});
  file.SeekToBegin();
  CCardChannelProp prop(nullptr, nullptr, QuietCardHost());
  EXPECT_ANY_THROW(prop.Load(&file));
}

TEST(CardChannelProp, BinaryRecordRoundTrips) {
  CCardChannelProp prop(nullptr, nullptr, QuietCardHost());
  const S s{kCardSstIsa, kNetworkDhPlus, 17, 2, 0xA4000, 0x2F8, 12, 0, 1};
  prop.Set(s);
  CMemFile file;
  ASSERT_EQ(prop.Save(&file), 1);
  EXPECT_EQ(file.GetLength(), 4u + 9u * 4u);
  file.SeekToBegin();
  CCardChannelProp loaded(nullptr, nullptr, QuietCardHost());
  ASSERT_EQ(loaded.Load(&file), 1);
  EXPECT_TRUE(Same(loaded.Get(), s));
}

struct XmlCase {
  const char* name;
  std::u16string body;
  S expected;
  std::vector<UINT> logged;
};

TEST(CardChannelProp, XmlLoadsEachCardAndFallsBackToItsDefaults) {
  const S kt{};
  const XmlCase cases[] = {
      {"no CardInfo", u"", kt, {}},
      {"no card element", u"<CardInfo/>", kt, {}},
      {"KT on DH-485 logs and loads DH+",
       u"<CardInfo><KT><Network>DH-485</Network><StationNumber>9</StationNumber>"
       u"</KT></CardInfo>",
       {0, 0, 9, 0, 0xD4000, 0, -1, 0, 1},
       {strings::kBadXmlNetwork}},
      {"KT at 115K logs and loads 57.6K",
       u"<CardInfo><KT><BaudRate>115K</BaudRate><KTInterrupt>7</KTInterrupt>"
       u"<KTMemoryAddress>819200</KTMemoryAddress></KT></CardInfo>",
       {0, 0, 0, 0, 819200, 0, 7, 0, 1},
       {strings::kBadXmlBaudRate}},
      {"KTXD on DH-485 without baud",
       u"<CardInfo><KTXD><DH485Network><StationNumber>5</StationNumber></DH485Network>"
       u"</KTXD></CardInfo>",
       {1, 1, 5, 3, 0xD4000, 0, -1, 0, 1},
       {}},
      {"KTXD with a DH-485 baud on DH+ keeps the baud",
       u"<CardInfo><KTXD><DHPlusNetwork><BaudRate>9.6K</BaudRate>"
       u"</DHPlusNetwork></KTXD></CardInfo>",
       {1, 0, 0, 0, 0xD4000, 0, -1, 0, 1},
       {}},
      {"KTXD without network", u"<CardInfo><KTXD/></CardInfo>", {1, 0, 0, 0, 0xD4000, 0, -1, 0, 1}, {}},
      {"PKTXD channel 2",
       u"<CardInfo><PKTXD><DHPlusNetwork><BaudRate>230k</BaudRate><PCICardInstance>3"
       u"</PCICardInstance><PKTXChannel>2</PKTXChannel></DHPlusNetwork></PKTXD></CardInfo>",
       {4, 0, 0, 2, 0xD4000, 0, -1, 3, 2},
       {}},
      {"PCMKB",
       u"<CardInfo><PCMKB><DH485Network><BaudRate>19.2K</BaudRate></DH485Network></PCMKB></CardInfo>",
       {32, 1, 0, 9, 0xD4000, 0, -1, 0, 1},
       {}},
      {"SSTISA defaults", u"<CardInfo><SSTISA/></CardInfo>", {16, 0, 1, 0, 0xA0000, 0x200, -1, 0, 1}, {}},
      {"SSTPCI",
       u"<CardInfo><SSTPCI><Network>DH+</Network><StationNumber>4</StationNumber><PCICardInstance>0"
       u"</PCICardInstance></SSTPCI></CardInfo>",
       {8, 0, 4, 0, 0xD4000, 0, -1, 0, 1},
       {}},
      {"first card element wins", u"<CardInfo><PKTX/><KT/></CardInfo>", {0, 0, 0, 0, 0xD4000, 0, -1, 0, 1}, {}},
  };
  for (const XmlCase& c : cases) {
    RecordingHost host;
    CCardChannelProp prop(nullptr, nullptr, host);
    XmlText::Loaded(c.body, [&](CXmlFile& xml, void* root) { ASSERT_TRUE(prop.Load(&xml, root, nullptr)); });
    EXPECT_TRUE(Same(prop.Get(), c.expected)) << c.name;
    std::vector<UINT> ids;
    for (const auto& entry : host.logged) ids.push_back(entry.first);
    EXPECT_EQ(ids, c.logged) << c.name;
    EXPECT_TRUE(host.isaBoards.empty() && host.detected.empty()) << c.name;
  }
}

TEST(CardChannelProp, XmlRoundTripsEveryCardAndInterrupt) {
  std::vector<S> settings;
  for (int irq : Interrupts()) settings.push_back({kCardSstIsa, 0, 63, 1, 0xB4000, 0x608, irq, 0, 1});
  for (int irq : Interrupts()) settings.push_back({kCardKt, 0, 8, 0, 0xC8000, 0, irq, 0, 1});
  settings.push_back({kCardKtxd, 1, 31, 8, 0xD0000, 0, 10, 0, 1});
  settings.push_back({kCardPktx, 1, 3, 4, 0xD4000, 0, -1, 2, 1});
  settings.push_back({kCardPktxd, 0, 3, 1, 0xD4000, 0, -1, 1, 2});
  settings.push_back({kCardSstPci, 0, 5, 2, 0xD4000, 0, -1, 0, 1});
  settings.push_back({kCardPcmkb, 0, 6, 1, 0xD4000, 0, -1, 3, 1});
  for (const S& s : settings) {
    CCardChannelProp prop(nullptr, nullptr, QuietCardHost());
    prop.Set(s);
    CCardChannelProp loaded(nullptr, nullptr, QuietCardHost());
    XmlText text;
    text.RoundTrip([&](CXmlFile& xml, void* root) { return prop.Save(&xml, root, nullptr); },
                   [&](CXmlFile& xml, void* root) { ASSERT_TRUE(loaded.Load(&xml, root, nullptr)); });
    EXPECT_TRUE(Same(loaded.Get(), s)) << s.cardType << " irq " << s.interrupt;
  }
}

TEST(CardChannelProp, XmlSaveWritesTheCardsLayout) {
  XmlText text;
  CCardChannelProp prop(nullptr, nullptr, QuietCardHost());
  prop.Set({kCardSstIsa, 0, 1, 0, 0xA0000, 0x250, 6, 0, 1});
  const std::string sst = text.Saved([&](CXmlFile& xml, void* root) { return prop.Save(&xml, root, nullptr); });
  EXPECT_NE(sst.find("<SSTISA><Network>DH+</Network><StationNumber>1</StationNumber><BaudRate>57.6K</BaudRate>"
                     "<MemoryAddress>655360</MemoryAddress><IOPort>592</IOPort><Interrupt>6</Interrupt></SSTISA>"),
            std::string::npos)
      << sst;
  // A baud rate of the other network is not written.
  prop.Set({kCardKtxd, 1, 1, 0, 0xD4000, 0, -1, 0, 1});
  const std::string ktxd = text.Saved([&](CXmlFile& xml, void* root) { return prop.Save(&xml, root, nullptr); });
  EXPECT_NE(ktxd.find("<KTXD><DH485Network><StationNumber>1</StationNumber><KTMemoryAddress>"), std::string::npos)
      << ktxd;
  // An unknown card writes the empty CardInfo.
  prop.Set({77, 0, 1, 0, 0xD4000, 0, -1, 0, 1});
  const std::string unknown = text.Saved([&](CXmlFile& xml, void* root) { return prop.Save(&xml, root, nullptr); });
  EXPECT_NE(unknown.find("<CardInfo/>"), std::string::npos) << unknown;
}

TEST(CardChannelProp, SettersCompareMarkAndClearTheCardState) {
  CCardChannelProp prop(nullptr, nullptr, QuietCardHost());
  prop.SetCardState(false, 5);
  prop.SetCardState(true, 6);
  EXPECT_EQ(prop.SetCardType(kCardKt), 0);
  EXPECT_FALSE(prop.IsModified());
  EXPECT_EQ(prop.CardState(false), 5u);
  EXPECT_EQ(prop.SetCardType(kCardPktx), 1);
  EXPECT_TRUE(prop.IsModified());
  EXPECT_EQ(prop.CardState(false), 0u);
  EXPECT_EQ(prop.CardState(true), 0u);
  EXPECT_EQ(prop.SetStationAddress(0), 0);
  EXPECT_EQ(prop.SetStationAddress(9), 1);
  EXPECT_EQ(prop.GetStationAddress(), 9);
  EXPECT_EQ(prop.TestAndClearChanged(), 0);
  prop.SetChanged();
  EXPECT_EQ(prop.TestAndClearChanged(), 1);
  EXPECT_EQ(prop.TestAndClearChanged(), 0);
}

TEST(CardChannelProp, BoardNamesAndNames) {
  struct Case {
    S settings;
    bool legacy;
    std::u16string board;
  } cases[] = {
      {{kCardKt, 0, 0, 0, 0xD4000}, false, u"DHPD4000"},        {{kCardKtxd, 0, 0, 0, 0xA0000}, false, u"DHPA0000"},
      {{kCardSstIsa, 0, 0, 0, 0xF8000}, false, u"DHPF8000"},    {{kCardPktx, 0, 0, 0, 0, 0, -1, 2}, true, u"PKTX2"},
      {{kCardPktxd, 0, 0, 0, 0, 0, -1, 1}, true, u"PKTXD1"},    {{kCardPktxd, 0, 0, 0, 0, 0, -1, 1}, false, u"PKTX1"},
      {{kCardSstPci, 0, 0, 0, 0, 0, -1, 0}, false, u"SSTPCI0"}, {{kCardPcmkb, 0, 0, 0, 0, 0, -1, 3}, false, u"PCMK"},
  };
  for (const Case& c : cases) EXPECT_EQ(BoardNameOf(c.settings, c.legacy), c.board);

  CCardChannelProp prop(nullptr, nullptr, QuietCardHost());
  EXPECT_EQ(prop.GetBoardName(), u"DHPD4000");
  prop.SetMemoryAddress(0xC8000);
  EXPECT_EQ(prop.GetBoardName(), u"DHPC8000");
  EXPECT_EQ(prop.PreviousBoardName(), u"DHPD4000");

  EXPECT_EQ(CardTypeName(kCardPktxd), u"PKTX-D");
  EXPECT_EQ(CardTypeName(3), u"");
  EXPECT_EQ(CardTypeFromName(u"PCMK/B"), kCardPcmkb);
  EXPECT_EQ(CardTypeFromName(u"pcmk/b"), kCardKt);
  EXPECT_EQ(NetworkFromName(u"DH-485"), kNetworkDh485);
  EXPECT_EQ(NetworkFromName(u"dh-485"), kNetworkDhPlus);
  EXPECT_EQ(BaudRateFromName(u"1.2K"), 5);
  EXPECT_EQ(BaudRateFromName(u"1200"), 0);
  EXPECT_EQ(InterruptFromName(u"15"), 15);
  EXPECT_EQ(InterruptFromName(u"8"), -1);
  EXPECT_EQ(InterruptName(8), u"");
}

TEST(CardChannelProp, SummaryDescribesTheCardAndRegistersIsaCards) {
  struct Case {
    S settings;
    const char16_t* text;
    int isaRegistrations;
  } cases[] = {
      {{kCardKt, 0, 8, 0, 0xD4000, 0, 5},
       u"\r\nInterface Board Configuration\r\nType: KT\r\nNetwork: DH+\r\nStation Address: 10 (oct)\r\n"
       u"Baud Rate: 57.6K\r\nMemory Address: D4000\r\nInterrupt: 5\r\n",
       1},
      {{kCardSstIsa, 0, 1, 1, 0xA0000, 0x250, 12},
       u"\r\nInterface Board Configuration\r\nType: 5136-SD-ISA\r\nNetwork: DH+\r\nStation Address: 1 (oct)\r\n"
       u"Baud Rate: 115K\r\nMemory Address: A0000\r\nI/O Port Address: 250\r\n",
       1},
      {{kCardPktxd, 1, 12, 9, 0, 0, -1, 1, 2},
       u"\r\nInterface Board Configuration\r\nType: PKTX-D\r\nNetwork: DH-485\r\nStation Address: 12 (dec)\r\n"
       u"Baud Rate: 19.2K\r\nPCI Slot number:1\r\nPKTX Channel : 2",
       0},
      {{kCardPcmkb, 0, 1, 0, 0, 0, -1, 3},
       u"\r\nInterface Board Configuration\r\nType: PCMK/B\r\nNetwork: DH+\r\nStation Address: 1 (oct)\r\n"
       u"Baud Rate: 57.6K\r\nPCI Slot number:3",
       0},
  };
  for (const Case& c : cases) {
    RecordingHost host;
    CCardChannelProp prop(nullptr, nullptr, host);
    prop.Set(c.settings);
    CString text;
    prop.GetSettingsText(text);
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(text)), c.text);
    EXPECT_EQ(static_cast<int>(host.isaBoards.size()), c.isaRegistrations);
  }
}

}  // namespace
}  // namespace nx::cardnet
