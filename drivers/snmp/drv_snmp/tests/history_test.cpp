// What the driver derives from received values: a monitored object's history ((PV), (DT),
// (MA) and table instances), the network analyst's utilisation figures and statuses, value
// conversion by data type, and the texts of trap records and events.
#include <gtest/gtest.h>

#include "common/values/datatype.h"
#include "drivers/snmp/drv_snmp/addresses.h"
#include "drivers/snmp/drv_snmp/analyst.h"
#include "drivers/snmp/drv_snmp/registry.h"
#include "drivers/snmp/drv_snmp/settings.h"
#include "drivers/snmp/drv_snmp/tag_info.h"
#include "drivers/snmp/drv_snmp/traps.h"
#include "drivers/snmp/drv_snmp/values.h"

namespace nx::snmp {
namespace {

// A signed 32-bit sample. The type tag and the union member have to match, since readers choose
// the member by vt.
CVariantValue Long(LONG n) {
  CVariantValue value;
  value.vt = VT_I4;
  value.lVal = n;
  return value;
}

// A tag that asks for a derived value by its suffix kind; points is the number of samples a moving
// average wants and means nothing to the other kinds.
CSnmpTagInfo Tag(std::int32_t suffix, std::uint32_t points = 5) {
  CSnmpTagInfo info;
  info.suffixKind = static_cast<std::uint32_t>(suffix);
  info.averagePoints = points;
  return info;
}

TEST(SnmpHistory, PreviousValueDeltaTimeAndMovingAverageFollowTheSamples) {
  CSnmpMonitoredObject object(1, {1, 3, 6});
  const CSnmpTagInfo plain = Tag(kDerivedNone);
  const CSnmpTagInfo previous = Tag(kDerivedPreviousValue);
  const CSnmpTagInfo delta = Tag(kDerivedDeltaTime);
  const CSnmpTagInfo average = Tag(kDerivedMovingAverage, 10);
  CVariantValue value;
  EXPECT_FALSE(object.GetDerivedValue(plain, value));
  // The depth is raised before the first sample, so that the ten values the average needs are kept
  // as they arrive.
  object.RaiseInstanceDepth(1, average.averagePoints);

  object.StampSample(5000);
  object.StoreSample(Long(1));
  EXPECT_TRUE(object.GetDerivedValue(plain, value));
  EXPECT_EQ(value.GetLong(), 1);
  EXPECT_FALSE(object.GetDerivedValue(previous, value)) << "one sample only";
  ASSERT_TRUE(object.GetDerivedValue(delta, value));
  // With a single sample the time difference reads as 0 and succeeds, whereas the previous value
  // fails.
  EXPECT_EQ(value.GetDWord(), 0u) << "no sample before";

  object.StampSample(8500);
  object.StoreSample(Long(2));
  ASSERT_TRUE(object.GetDerivedValue(previous, value));
  EXPECT_EQ(value.GetLong(), 1);
  ASSERT_TRUE(object.GetDerivedValue(delta, value));
  // The stamps are in milliseconds and the result in whole seconds, cut off: 8500 - 5000 = 3500
  // gives 3.
  EXPECT_EQ(value.GetDWord(), 3u);
  ASSERT_TRUE(object.GetDerivedValue(average, value));
  // The average divides by the samples there are, (1 + 2) / 2, not by the ten asked for.
  EXPECT_DOUBLE_EQ(value.GetDouble(), 1.5);

  for (LONG n = 3; n <= 12; ++n) object.StoreSample(Long(n));
  ASSERT_TRUE(object.GetDerivedValue(average, value));
  EXPECT_DOUBLE_EQ(value.GetDouble(), 7.5) << "the newest ten: 3 to 12";
  EXPECT_EQ(object.Depth(1), 10u);
  object.RaiseInstanceDepth(1, 4);
  EXPECT_EQ(object.Depth(1), 10u) << "depths never shrink";
}

TEST(SnmpHistory, TableInstancesAreKeptAsTheWalkReadThem) {
  CSnmpMonitoredObject object(2, {1, 3, 6, 1, 2, 1, 1, 9, 1, 3});
  CSnmpTagInfo third = Tag(kDerivedNone);
  third.kind = TagKind::Instance;
  third.instanceNumber = 3;
  object.AddRequestedInstance(3);
  object.AddRequestedInstance(1);
  EXPECT_EQ(object.HighestRequestedInstance(), 3u);
  // Instance 2 is stored although only 1 and 3 were requested, since a walk passes it on the way
  // to the highest one.
  for (std::uint32_t i = 1; i <= 3; ++i) object.StoreInstanceSample(i, Long(static_cast<LONG>(i * 10)));
  CVariantValue value;
  ASSERT_TRUE(object.GetDerivedValue(third, value));
  EXPECT_EQ(value.GetLong(), 30);
  object.TrimInstances(2);
  EXPECT_FALSE(object.GetDerivedValue(third, value)) << "a walk that read two instances keeps two";
  // Without 3 the highest request falls back to 1, so the object keeps all requests and not just a
  // running maximum.
  object.RemoveRequestedInstance(3);
  EXPECT_EQ(object.HighestRequestedInstance(), 1u);
}

TEST(SnmpAnalyst, UtilisationAndCounterDeltas) {
  struct Case {
    std::uint64_t unicast, nonUnicast, octets;
    double seconds, speed, percent;
  };
  // First case: 62,500,000 octets are 500 million bits, half of what 100 Mbit/s carries in 10
  // seconds. The 50,000 packets add 160 bits each, 8 million in all or 0.8 %.
  const Case kCases[] = {
      {50000, 0, 62500000, 10, 100000000, 51},  // 50.8 rounds to 51
      {50000, 0, 62500000, 10, 0, 51},          // no speed: 100 Mbit/s
      {0, 0, 0, 1, 1000000, 0},
      {0, 0, 1000000000, 1, 1000000, 100},  // at most 100
  };
  for (const Case& c : kCases) {
    EXPECT_EQ(UtilisationPercent(c.unicast, c.nonUnicast, c.octets, c.seconds, c.speed), c.percent) << c.octets;
  }
  EXPECT_EQ(CounterDelta(20, 5), 15u);
  EXPECT_EQ(CounterDelta(5, 0xFFFFFFF0u), 0u) << "a 32-bit counter that wrapped";
}

TEST(SnmpAnalyst, AveragesDivideByTheWindowAndTheSwitchStatusSkipsExcludedPorts) {
  CNetworkAnalyst analyst(3);
  analyst.SetWindow(30);
  analyst.SetPortCount(3);
  // 7.5 million octets a second on 100 Mbit/s is 60 %.
  for (int second = 1; second <= 3; ++second) {
    // The octets are a running counter, not a rate: 7.5, 15 and 22.5 million. The first sample
    // already yields a figure of 60 %.
    analyst.AddSample(1, {.inOctets = 7500000ull * second, .speed = 100000000}, static_cast<DWORD>(second * 1000));
  }
  CSnmpTagInfo in;
  in.kind = TagKind::Analyst;
  in.analystItem = kAnalystInbound;
  in.port = 1;
  double value = 0;
  ASSERT_TRUE(analyst.Read(in, {}, value));
  EXPECT_EQ(value, 60);
  in.suffixKind = kDerivedMovingAverage;
  ASSERT_TRUE(analyst.Read(in, {}, value));
  // The sum is divided by the whole window even while it is not full: 3 x 60 / 30 = 6.
  EXPECT_EQ(value, 6);

  CNetworkAnalyst statuses(4);
  // Over a window of two, 40 % averages 20 and 24 % averages 12.
  statuses.SetWindow(2);
  statuses.SetPortCount(3);
  statuses.AddSample(1, {.inOctets = 5000000, .speed = 100000000}, 1000);
  statuses.AddSample(3, {.inOctets = 3000000, .speed = 100000000}, 1000);
  CSnmpTagInfo status;
  status.kind = TagKind::Analyst;
  status.analystItem = kAnalystStatus;
  // The limits are compared with the averages: 20 is above both and gives status 2, while 12 lies
  // between 10 and 15 and gives 1. Port 3's current 24 % would have passed both.
  status.statusLimit0 = 10;
  status.statusLimit1 = 15;
  for (std::uint32_t port : {1u, 3u}) {
    status.port = port;
    ASSERT_TRUE(statuses.Read(status, {}, value));
    EXPECT_EQ(value, port == 1 ? 2 : 1);
  }
  CSnmpTagInfo whole;
  whole.analystItem = kAnalystSwitchStatus;
  // Leaving out ports 1 and 2 leaves the 1 of port 3. With no port excluded, the higher status of
  // port 1 decides.
  ASSERT_TRUE(statuses.Read(whole, ParseExcludedPorts(u"1-2"), value));
  EXPECT_EQ(value, 1);
  ASSERT_TRUE(statuses.Read(whole, {}, value));
  EXPECT_EQ(value, 2);
  statuses.MarkFailed();
  EXPECT_FALSE(statuses.Read(whole, {}, value));
}

// Builds a received variable: octet types use bytes, number types use integer. The fixed name
// shows up again as .1.3.6.1.4.1.99.1 in the trap event texts.
SnmpVar Var(std::uint8_t type, std::vector<std::uint8_t> bytes = {}, std::int64_t integer = 0) {
  SnmpVar var;
  var.name = {1, 3, 6, 1, 4, 1, 99, 1};
  var.type = type;
  var.hasValue = true;
  var.bytes = std::move(bytes);
  var.integer = integer;
  return var;
}

TEST(SnmpValues, ConversionByDataTypeAndTypeLetter) {
  SnmpVar counter = Var(kAsnCounter64);
  // A Counter64 arrives in two halves: high 1 and low 0 make 2^32, which a double holds exactly.
  counter.high = 1;
  counter.low = 0;
  EXPECT_EQ(ConvertValue(counter, DATATYPE_DOUBLE, 'C').GetDouble(), 4294967296.0);

  const SnmpVar bell = Var(kAsnOctetString, {0x07});
  // An unprintable byte makes the octet string a hex one, shown as 07; printable text is learned
  // as a string.
  EXPECT_EQ(LearnedLetter(bell), 'x');
  EXPECT_EQ(std::u16string(ConvertValue(bell, DATATYPE_STRING, 'x').bstrVal), u"07");
  const SnmpVar text = Var(kAsnOctetString, {'o', 'k'});
  EXPECT_EQ(LearnedLetter(text), 's');
  EXPECT_EQ(std::u16string(ConvertValue(text, DATATYPE_STRING, 's').bstrVal), u"ok");
  EXPECT_EQ(std::u16string(ConvertValue(Var(kAsnIpAddress, {10, 0, 0, 7}), DATATYPE_STRING, 'a').bstrVal),
            u"010.000.000.007");
  // A short keeps the low 16 bits, so 0x12345 becomes 0x2345 and is not clamped.
  EXPECT_EQ(ConvertValue(Var(kAsnInteger, {}, 0x12345), DATATYPE_SHORT, 'i').GetShort(), 0x2345);
  EXPECT_EQ(ConvertValue(Var(kAsnGauge32, {}, 0xFFFFFFFF), DATATYPE_DWORD, 'u').GetDWord(), 0xFFFFFFFFu);
  EXPECT_EQ(ConvertValue(Var(kAsnInteger, {}, -5), DATATYPE_LONG, 'i').GetLong(), -5);
  EXPECT_EQ(ConvertValue(Var(kAsnInteger, {}, 1), DATATYPE_BOOLEAN, 'i').vt, VT_EMPTY);
  SnmpVar none = Var(kAsnInteger, {}, 9);
  // The stored 9 must not come through: a variable without a value converts to 0.
  none.hasValue = false;
  EXPECT_EQ(ConvertValue(none, DATATYPE_LONG, 'i').GetLong(), 0);
}

TEST(SnmpValues, TrapValueTextsAndEvents) {
  // One unprintable byte turns the whole text to hex, the printable 41 and 42 included. Addresses
  // are written without the zero padding that ConvertValue uses.
  EXPECT_EQ(TrapValueText(Var(kAsnOctetString, {0x41, 0x42, 0x00})), "41 42 00");
  EXPECT_EQ(TrapValueText(Var(kAsnOctetString, {0x41, 0x42})), "AB");
  EXPECT_EQ(TrapValueText(Var(kAsnIpAddress, {10, 1, 2, 3})), "10.1.2.3");
  EXPECT_EQ(TrapValueText(Var(kAsnTimeTicks, {}, 4000000000)), "4000000000");
  EXPECT_EQ(TrapValueText(Var(kAsnOpaque, {1})), "");

  SnmpPdu pdu;
  pdu.version = 0;
  pdu.enterprise = {1, 3, 6, 1, 4, 1, 9};
  pdu.genericTrap = 6;
  pdu.specificTrap = 17;
  pdu.vars = {Var(kAsnInteger, {}, 5), Var(kAsnInteger, {}, 6)};
  // The limit of 2 is below the minimum of three heading fields and one binding, so four fields
  // remain and the second binding is dropped. A limit of 10 lets both in, which gives five.
  const CTrapEvent event = BuildTrapEvent(pdu, 2, "1/2/2026  3:04:05");
  ASSERT_EQ(event.fields.size(), 4u) << "the heading fields and the first binding always";
  EXPECT_EQ(event.fields[1], "Enterprise - Specific type: 17");
  EXPECT_EQ(event.fields[2], "Enterprise OID: .1.3.6.1.4.1.9");
  EXPECT_EQ(event.fields[3], ".1.3.6.1.4.1.99.1:5");
  // Every field is followed by a semicolon and a space, the last one too.
  EXPECT_EQ(event.text,
            "1/2/2026  3:04:05; Enterprise - Specific type: 17; Enterprise OID: .1.3.6.1.4.1.9; .1.3.6.1.4.1.99.1:5; ");
  EXPECT_EQ(BuildTrapEvent(pdu, 10, "t").fields.size(), 5u);
}

}  // namespace
}  // namespace nx::snmp
