// The device's configuration: the XML load's checks with their messages, the binary record and
// XML round trips, copies, the lists replaced only while the device is not in use, address
// resolution and the summary.
#include "drivers/ge/drv_ge_egd/device_prop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/contract/device.h"
#include "common/xml/xml_file.h"
#include "drivers/ge/drv_ge_egd/references.h"
#include "platform/files/memory_file.h"
#include "platform/text/utf.h"
#include "tests/support/temp_folder.h"

namespace nx::ge::egd {
namespace {

// A device "Device1" of channel "Channel1", the names the messages carry.
class NamedDevice final : public CDevice {
 public:
  NamedDevice() : CDevice(false, kDeviceRecordVersion) {
    SetName(u"Device1");
    m_channel.SetName(u"Channel1");
  }
  CTableObj* GetParent() override { return &m_channel; }

 private:
  CTableObj m_channel{0, false, 0};
};

class EgdDevicePropTest : public ::testing::Test {
 protected:
  // Loads the body of an element "Device"; whether the load succeeded.
  bool LoadXml(const std::u16string& body) {
    CXmlFile xml;
    EXPECT_TRUE(xml.OpenFragment((u"<Device>" + body + u"</Device>").c_str()));
    return prop_.Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr);
  }

  NamedDevice device_;
  std::vector<std::u16string> messages_;
  CEgdDeviceProp prop_{&device_, nullptr, [this](const std::u16string& text) { messages_.push_back(text); }};
};

std::u16string Number(int value) { return nx::text::Utf8ToUtf16(std::to_string(value)); }

std::u16string Consumer(int id, int number, const char16_t* producer, const std::u16string& ranges = u"") {
  return u"<ConsumerExchange><ID>" + Number(id) + u"</ID><ExchangeNumber>" + Number(number) +
         u"</ExchangeNumber><ProducerID>" + producer +
         u"</ProducerID><GroupID>0</GroupID><ConsumedPeriod>100</ConsumedPeriod><UpdateTimeout>500</UpdateTimeout>"
         u"<RangeList>" +
         ranges + u"</RangeList></ConsumerExchange>";
}
std::u16string Range(const char16_t* reference, const char16_t* low, const char16_t* high) {
  return std::u16string(u"<Range><Reference>") + reference + u"</Reference><LowPoint>" + low +
         u"</LowPoint><HighPoint>" + high + u"</HighPoint></Range>";
}
std::u16string ConsumerList(const std::u16string& consumers) {
  return u"<ExchangeConfiguration><ConsumerExchangeList>" + consumers +
         u"</ConsumerExchangeList></ExchangeConfiguration>";
}
std::u16string Producer(int number, const char16_t* type, const char16_t* address) {
  return u"<ProducerExchange><ID>1</ID><ExchangeNumber>" + Number(number) + u"</ExchangeNumber><ConsumedType>" + type +
         u"</ConsumedType><ConsumedAddress>" + address +
         u"</ConsumedAddress><ProducerInterval>100</ProducerInterval><RangeList/></ProducerExchange>";
}
std::u16string ProducerList(const std::u16string& aliases, const std::u16string& producers) {
  return aliases + u"<ExchangeConfiguration><ProducerExchangeList>" + producers +
         u"</ProducerExchangeList></ExchangeConfiguration>";
}

TEST_F(EgdDevicePropTest, AnEmptyElementLoadsAsAnEmptyConfiguration) {
  EXPECT_TRUE(LoadXml(u""));
  EXPECT_TRUE(prop_.CopyConsumers().empty());
  EXPECT_TRUE(messages_.empty());
}

TEST_F(EgdDevicePropTest, XmlLoadsRefuseWhatThePagesNeverKeepWithTheirMessages) {
  struct Case {
    std::u16string body;
    std::u16string message;  // empty: refused without one
  };
  const std::u16string in = u" found for device 'Device1' on channel 'Channel1' in file ''.";
  const std::vector<Case> cases{
      {ConsumerList(Consumer(1, 5, u"10.0.0.1", Range(u"%I", u"2", u"16"))),
       u"Invalid low point address ('2') for a bit reference" + in +
           u" Valid low point addresses are multiples of 8 starting at 1 (e.g., 1, 9, 17...)"},
      {ConsumerList(Consumer(1, 5, u"10.0.0.1", Range(u"%I", u"1", u"12"))),
       u"Invalid high point address ('12') for a bit reference" + in +
           u"  Valid high point addresses are multiples of 8 starting at 8 (e.g., 8, 16, 24...)"},
      {ConsumerList(Consumer(1, 5, u"10.0.0.1", Range(u"%R", u"10", u"5"))),
       u"Invalid high point('5')/low point('10') pair" + in +
           u" The high point must be equal or greater than the low point."},
      {ConsumerList(Consumer(1, 5, u"10.0.0.1") + Consumer(1, 6, u"10.0.0.2")),
       u"Duplicate ID '1' for Consumer Exchanges" + in},
      {ConsumerList(Consumer(1, 5, u"10.0.0.1") + Consumer(2, 5, u"10.0.0.1")),
       u"Duplicate combination of exchange number ('5') and producer ID ('10.0.0.1') for Consumer Exchanges" + in},
      {ConsumerList(Consumer(1, 5, u"0.0.0.0")), u"Invalid producer ID ('0.0.0.0') for Consumer Exchanges" + in},
      {ConsumerList(Consumer(1, 5, u"255.255.255.255")),
       u"Invalid producer ID ('255.255.255.255') for Consumer Exchanges" + in},
      {ConsumerList(Consumer(1, 5, u"1.2.3")), u"Invalid producer ID ('1.2.3') for Consumer Exchanges" + in},
      {ConsumerList(Consumer(1, 5, u"1.2.3.256")), u"Invalid producer ID ('1.2.3.256') for Consumer Exchanges" + in},
      {u"<AliasList><Alias><Name>Plant-1</Name><IPAddress>10.0.0.1</IPAddress></Alias></AliasList>",
       u"The xml file contains an alias name which has illegal characters.  Only alphanumeric and underscore "
       u"characters are valid."},
      {u"<AliasList><Alias><Name>Plant_1</Name><IPAddress>10.0.0</IPAddress></Alias></AliasList>",
       u"Invalid IP Address '10.0.0'" + in},
      {ProducerList(u"", Producer(3, u"IP", u"10.0.0.1") + Producer(3, u"Group ID", u"4")),
       u"Duplicate exchange number ('3') for Producer Exchanges" + in},
      {ProducerList(u"<AliasList><Alias><Name>A</Name><IPAddress>10.0.0.1</IPAddress></Alias></AliasList>",
                    Producer(3, u"Name", u"B")),
       u""},
      {ProducerList(u"", Producer(3, u"Multicast", u"4")), u""},
      {ProducerList(u"", Producer(3, u"Group ID", u"33")), u""},
      {u"<ExchangeConfiguration><ConsumerExchangeList><ConsumerExchange><ID>1</ID></ConsumerExchange>"
       u"</ConsumerExchangeList></ExchangeConfiguration>",
       u""},
  };
  for (const Case& c : cases) {
    messages_.clear();
    EXPECT_FALSE(LoadXml(c.body));
    if (c.message.empty()) {
      EXPECT_TRUE(messages_.empty());
    } else {
      EXPECT_EQ(messages_, std::vector<std::u16string>{c.message});
    }
  }
}

TEST_F(EgdDevicePropTest, XmlLoadsTakeWhatThePagesKeep) {
  ASSERT_TRUE(
      LoadXml(ConsumerList(Consumer(1, 5, u" 10.0.0.1 ", Range(u"%i", u"1", u"16") + Range(u"%R", u"1", u"10")) +
                           Consumer(2, 5, u"10.0.0.2"))));
  const Consumers consumers = prop_.CopyConsumers();
  ASSERT_EQ(consumers.size(), 2u);
  EXPECT_EQ(consumers[0]->DataLength(), 22);
  EXPECT_EQ(consumers[0]->GetRange(0)->reference, FindReference(u"%I"));

  ASSERT_TRUE(LoadXml(ProducerList(u"", Producer(3, u"name", u"Plant"))))
      << "a name stays unresolved while there are no aliases";
  EXPECT_EQ(prop_.CopyProducers()[0]->destination, 0u);
  EXPECT_EQ(prop_.CopyProducers()[0]->replyRate, -1);

  ASSERT_TRUE(
      LoadXml(ProducerList(u"<AliasList><Alias><Name>Plant</Name><IPAddress>10.0.0.9</IPAddress></Alias></AliasList>",
                           Producer(3, u"NAME", u"plant") + Producer(4, u"group id", u"032"))));
  const Producers producers = prop_.CopyProducers();
  EXPECT_EQ(producers[0]->destination, 0x0900000Au);
  EXPECT_EQ(producers[1]->destination, 32u);
  EXPECT_TRUE(messages_.empty());
}

TEST_F(EgdDevicePropTest, RecordAndXmlGiveBackWhatWasSaved) {
  ASSERT_TRUE(LoadXml(u"<AliasList><Alias><Name>Plant</Name><IPAddress>10.0.0.9</IPAddress></Alias></AliasList>" +
                      std::u16string(u"<ExchangeConfiguration><ConsumerExchangeList>") +
                      Consumer(7, 5, u"10.0.0.1", Range(u"%R", u"1", u"2")) +
                      u"</ConsumerExchangeList><ProducerExchangeList>" + Producer(3, u"Name", u"Plant") +
                      u"</ProducerExchangeList></ExchangeConfiguration>"));
  CString summary;
  prop_.GetSettingsText(summary);

  CMemFile record;
  ASSERT_EQ(prop_.Save(&record), 1);
  record.SeekToBegin();
  CEgdDeviceProp loaded(&device_);
  ASSERT_EQ(loaded.Load(&record), 1);
  CString again;
  loaded.GetSettingsText(again);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(again)), std::u16string(static_cast<const WCHAR*>(summary)));
  EXPECT_EQ(loaded.CopyProducers()[0]->destination, 0x0900000Au) << "the resolved destination comes from the file";

  const TempFolder dir;
  std::string text;
  {
    CXmlFile written;
    ASSERT_TRUE(written.Open(dir.Wide("saved.xml").c_str(), IXmlFile::modeWrite, nullptr));
    ASSERT_TRUE(prop_.Save(&written, written.WriteElement(nullptr, nullptr, u"Device", false, u""), nullptr));
    text = written.Text().value_or("");
  }
  CXmlFile xml;
  ASSERT_TRUE(xml.OpenFragment(nx::text::Utf8ToUtf16(text).c_str()));
  CEgdDeviceProp fromXml(&device_);
  ASSERT_TRUE(fromXml.Load(&xml, xml.GetElement(nullptr, nullptr, u"Device", false), nullptr));
  CString third;
  fromXml.GetSettingsText(third);
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(third)), std::u16string(static_cast<const WCHAR*>(summary)));

  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(summary)),
            u"\r\nName Resolution:\r\n\tPlant (10.0.0.9)\r\n"
            u"\r\nConsumer Exchange No. 5:\r\n\tProducer ID - 10.0.0.1\r\n\tGroup ID - 0\r\n\tConsumed Period - 100\r\n"
            u"\tTimeout - 500\r\n\r\n\tRange 0:\r\n\t\tOffset - 0\r\n\t\tReference - %R\r\n\t\tLow Point - 1\r\n"
            u"\t\tHigh Point - 2\r\n"
            u"\r\nProducer Exchange No. 3:\r\n\tConsumed Type - Name\r\n\tConsumed Address - Plant\r\n"
            u"\tInterval - 100\r\n");
}

TEST_F(EgdDevicePropTest, CopiesAreDeepAndListsChangeOnlyWhileTheDeviceIsNotInUse) {
  ASSERT_TRUE(LoadXml(ConsumerList(Consumer(1, 5, u"10.0.0.1", Range(u"%R", u"1", u"2")))));
  EXPECT_TRUE(prop_.TakeConsumersChanged());
  EXPECT_FALSE(prop_.TakeConsumersChanged()) << "the read clears it";

  CEgdDeviceProp copy(&device_, &prop_);
  Consumers edited = copy.CopyConsumers();
  edited[0]->Image()[0] = 0x55;
  ASSERT_TRUE(copy.SetConsumers(edited));
  EXPECT_EQ(prop_.CopyConsumers()[0]->Image()[0], 0) << "the copy has exchanges of its own";
  EXPECT_TRUE(copy.TakeConsumersChanged());
  EXPECT_TRUE(copy.IsModified());

  device_.AddRef();
  EXPECT_FALSE(prop_.SetConsumers({}));
  EXPECT_FALSE(prop_.SetAliases({{u"A", u"10.0.0.1"}}));
  EXPECT_EQ(prop_.CopyConsumers().size(), 1u);
  device_.Release();
}

TEST_F(EgdDevicePropTest, ConsumedAddressesResolveByTheirType) {
  ASSERT_TRUE(prop_.SetAliases({{u"Plant", u"10.0.0.9"}}));
  EXPECT_EQ(prop_.ResolveConsumedAddress(ConsumedType::Group, u"0"), 0u);
  EXPECT_EQ(prop_.ResolveConsumedAddress(ConsumedType::Group, u"32"), 32u);
  EXPECT_FALSE(prop_.ResolveConsumedAddress(ConsumedType::Group, u"33"));
  EXPECT_FALSE(prop_.ResolveConsumedAddress(ConsumedType::Group, u" 3"));
  EXPECT_FALSE(prop_.ResolveConsumedAddress(ConsumedType::Group, u""));
  EXPECT_EQ(prop_.ResolveConsumedAddress(ConsumedType::Address, u"10.0.0.1"), 0x0100000Au);
  EXPECT_EQ(prop_.FindAlias(u"PLANT"), 0x0900000Au);
  EXPECT_FALSE(prop_.FindAlias(u"Other"));
}

}  // namespace
}  // namespace nx::ge::egd
