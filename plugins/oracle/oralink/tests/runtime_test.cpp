// The runtime over a fake host and a recording interface layer, with simulated clocks: when
// connections and items register, what of the values the server delivers is sent, and what
// is reported once.
#include <condition_variable>
#include <cstring>
#include <mutex>

#include "platform/com/safearray.h"
#include "platform/files/memory_file.h"
#include "plugins/oracle/oralink/tests/fake_host.h"
#include "tests/support/wait_until.h"

namespace nx::oralink::test {
namespace {

constexpr const WCHAR* kTemp = u"Line1.Oven.Temperature";

VARIANT Real(double value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_R8;
  v.dblVal = value;
  return v;
}

class RuntimeTest : public ConnectorTest {
 protected:
  // The tag must exist in the fake host before an item that refers to it registers.
  RuntimeTest() { host.AddTag(kTemp, {}); }

  // A MOC connection with the one item, registered by the first tick.
  CItem* RegisteredHubItem(bool goodOnly = true, const WCHAR* reference = kTemp) {
    // The result is the host's active item, which is null if the registration did not succeed; the
    // tests therefore check it before they deliver anything.
    COracleConnection* connection = AddMoc(u"Line", goodOnly);
    AddHubItem(connection, reference);
    plugin.Start(0);
    Tick();
    return host.Active(reference);
  }

  void Deliver(CItem* item, const VARIANT& value, WORD quality) {
    // The time stamp is the same for each delivery, so two deliveries with equal value and quality
    // count as the same reading. It and the quality live on this stack frame: an item that holds a
    // value back must keep copies of both.
    const FILETIME time{1, 2};
    item->OnUpdate(value, &quality, &time);
  }
};

TEST_F(RuntimeTest, NothingRegistersBeforeTheFirstTickFiveSecondsAfterTheStart) {
  AddHubItem(AddMoc(u"Line"), kTemp);
  plugin.Start(0);
  // One millisecond short of five seconds, neither the layer nor the host has been asked for
  // anything.
  AdvanceTick(4999);
  EXPECT_TRUE(layer.Calls("connection").empty());
  EXPECT_TRUE(host.Calls().empty());
  Tick();
  ASSERT_EQ(layer.Calls("connection").size(), 1u);
  const LayerCall connection = layer.Calls("connection")[0];
  EXPECT_EQ(connection.userName, "scott");
  EXPECT_EQ(connection.password, "tiger") << "the layer gets the clear password";
  EXPECT_EQ(connection.type, vextdbconfig::MTH);
  EXPECT_FALSE(connection.convertsTime) << "no time zone";
  // The order is a rule: the layer is initialised with the storage folder, then the connection is
  // registered, then its item. On the host's side the item is added before it is activated.
  EXPECT_EQ(layer.Sequence(), (std::vector<std::string>{"initialize " + nx::text::Utf16ToUtf8(plugin.StorageFolder()),
                                                        "connection", "item Line1.Oven.Temperature"}));
  EXPECT_EQ(host.Calls(), (std::vector<std::string>{"add Line1.Oven.Temperature", "activate Line1.Oven.Temperature"}));
  EXPECT_EQ(layer.Prefix(), u"\\\\PC\\Server\\");
}

// The zone table answers a zone's key and, for projects made on Windows, its Windows name.
TEST_F(RuntimeTest, AMocConnectionTakesItsZoneFromTheZoneTableAndGoesWithoutOneThatIsGone) {
  // The bias is the number of minutes to add to local time to get UTC: -60 for Berlin, 300 for New
  // York. The connection whose zone is unknown registers all the same, without a conversion and
  // without a message.
  AddMoc(u"Berlin")->SetTimeZone(u"W. Europe Standard Time");
  AddMoc(u"Gone")->SetTimeZone(u"Removed Standard Time");
  AddMoc(u"NewYork")->SetTimeZone(u"America/New_York");
  plugin.Start(0);
  Tick();
  const auto connections = layer.Calls("connection");
  ASSERT_EQ(connections.size(), 3u);
  EXPECT_TRUE(connections[0].convertsTime);
  EXPECT_EQ(connections[0].bias, -60);
  EXPECT_FALSE(connections[1].convertsTime) << "registered without a destination zone";
  EXPECT_TRUE(connections[2].convertsTime);
  EXPECT_EQ(connections[2].bias, 300);
  EXPECT_TRUE(host.Events().empty());
}

// At most one value per half second is sent: one within the spacing of the last sent is held
// back, in place of one held before, and sent when the spacing ends, taking the slot then.
TEST_F(RuntimeTest, AValueWithinHalfASecondOfTheLastSentIsSentWhenTheSpacingEnds) {
  CItem* item = RegisteredHubItem();
  ASSERT_NE(item, nullptr);
  // Polls for up to ten seconds, because a held value leaves with the runtime's own pass and not
  // within the delivering call.
  const auto sent = [&](std::size_t count) {
    return nx::test::WaitUntil([&] { return Updates().size() >= count; }, std::chrono::seconds(10));
  };
  // On the wall clock: 1 is sent at 0 ms, 2 is held at 300, and 3 replaces it at 400. The pass at
  // 400 sends nothing; the one at 500 sends 3, which starts a new spacing. So 4, delivered at 700,
  // waits until 1000.
  Deliver(item, Real(1), 0xC0);
  wall.AdvanceMs(300);
  Deliver(item, Real(2), 0xC0);
  wall.AdvanceMs(100);
  Deliver(item, Real(3), 0xC0);
  // Two clocks are at work: the wall clock measures the spacing, and the tick clock makes the pass
  // over the held values run. Both have to move before a held value goes out.
  AdvanceTick(COraclePlugin::kHeldValuesMs);
  EXPECT_EQ(Updates().size(), 1u) << "the spacing has not ended";
  wall.AdvanceMs(100);
  AdvanceTick(COraclePlugin::kHeldValuesMs);
  ASSERT_TRUE(sent(2));
  wall.AdvanceMs(200);
  Deliver(item, Real(4), 0xC0);
  AdvanceTick(COraclePlugin::kHeldValuesMs);
  EXPECT_EQ(Updates().size(), 2u) << "within the spacing of the held value sent";
  wall.AdvanceMs(300);
  AdvanceTick(COraclePlugin::kHeldValuesMs);
  ASSERT_TRUE(sent(3));
  const auto updates = Updates();
  ASSERT_EQ(updates.size(), 3u);
  EXPECT_EQ(updates[0].values[0].value.dblVal, 1);
  EXPECT_EQ(updates[1].values[0].value.dblVal, 3);
  EXPECT_EQ(updates[2].values[0].value.dblVal, 4);
  // An update names its connection and item by the handles the layer gave out at registration. The
  // recorder keeps an item's handle in the same field as a connection's.
  EXPECT_EQ(updates[0].connection, layer.Calls("connection")[0].connection);
  EXPECT_EQ(updates[0].values[0].itemHandle, layer.Calls("item")[0].connection);
  EXPECT_EQ(updates[1].values[0].timestamp.dwHighDateTime, 2u) << "the held value keeps its time stamp";
}

// A value that is not sent (bad, with good updates only) takes no slot and drops no held value.
TEST_F(RuntimeTest, OnlyAValueThatIsSentTakesTheSlot) {
  CItem* item = RegisteredHubItem();
  ASSERT_NE(item, nullptr);
  // 1 is bad and is dropped without starting a spacing, so 2 is sent at once. At 100 ms 3 is held;
  // 4 is bad and must not push it out, so the pass at 500 ms sends 3.
  Deliver(item, Real(1), 0x1C);
  Deliver(item, Real(2), 0xC0);
  ASSERT_EQ(Updates().size(), 1u);
  EXPECT_EQ(Updates()[0].values[0].value.dblVal, 2);
  wall.AdvanceMs(100);
  Deliver(item, Real(3), 0xC0);
  Deliver(item, Real(4), 0x1C);
  wall.AdvanceMs(400);
  AdvanceTick(COraclePlugin::kHeldValuesMs);
  ASSERT_TRUE(nx::test::WaitUntil([&] { return Updates().size() == 2; }, std::chrono::seconds(10)));
  EXPECT_EQ(Updates()[1].values[0].value.dblVal, 3);
}

TEST_F(RuntimeTest, AnInvalidationDropsTheValueHeldBeforeIt) {
  // Good updates only is off here, since with it on an invalidation sends nothing.
  CItem* item = RegisteredHubItem(false);
  ASSERT_NE(item, nullptr);
  Deliver(item, Real(5), 0xC0);
  Deliver(item, Real(6), 0xC0);
  // The invalidation does not wait for the spacing: it is sent at once and discards the held 6.
  // The passes after the half second would send 6 if it were still held, and make three updates.
  item->OnInvalidate(0x18, nullptr);
  wall.AdvanceMs(500);
  AdvanceTick(COraclePlugin::kHeldValuesMs);
  AdvanceTick(COraclePlugin::kHeldValuesMs);
  const auto updates = Updates();
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[0].values[0].value.dblVal, 5);
  EXPECT_EQ(updates[1].values[0].value.vt, VT_R4) << "the invalidation, not the value held before it";
}

// The server may deliver the reading sent last once more (same value, quality and time stamp):
// held back, it is not sent again when the spacing ends, and takes no slot.
TEST_F(RuntimeTest, AHeldValueThatIsTheReadingSentLastIsNotSentAgain) {
  CItem* item = RegisteredHubItem();
  ASSERT_NE(item, nullptr);
  Deliver(item, Real(7), 0xC0);
  wall.AdvanceMs(100);
  // The same reading as before, held at 100 ms. At 500 ms the pass finds it equal to the last one
  // sent and drops it. Had it been sent, there would be two sevens, and 8 would have to wait for a
  // new spacing.
  Deliver(item, Real(7), 0xC0);
  wall.AdvanceMs(400);
  AdvanceTick(COraclePlugin::kHeldValuesMs);
  AdvanceTick(COraclePlugin::kHeldValuesMs);
  Deliver(item, Real(8), 0xC0);
  const auto updates = Updates();
  ASSERT_EQ(updates.size(), 2u);
  EXPECT_EQ(updates[0].values[0].value.dblVal, 7);
  EXPECT_EQ(updates[1].values[0].value.dblVal, 8) << "sent at once: the slot was free";
}

TEST_F(RuntimeTest, GoodUpdatesOnlyFiltersByQualityAndInvalidations) {
  struct Case {
    bool goodOnly;
    WORD quality;
    bool sent;
  };
  // The two qualities that pass the filter, 0xC0 and 0xD8, both have their top two bits set, and
  // 0x1C has neither. Comparing with 0xC0 alone would therefore lose 0xD8.
  const Case cases[] = {{true, 0x1C, false}, {true, 0xC0, true},  {true, 0xD8, true},
                        {false, 0x1C, true}, {false, 0xC0, true}, {false, 0xD8, true}};
  for (const Case& c : cases) {
    // Each case records into a layer of its own, so its counts start at zero. The runtime is
    // stopped and the table emptied before the case adds its connection with the other setting.
    RecordingLayer caseLayer;
    ScopedLayer scope(caseLayer);
    plugin.Stop();
    plugin.Connections().DeleteAll();
    CItem* item = RegisteredHubItem(c.goodOnly);
    ASSERT_NE(item, nullptr);
    Deliver(item, Real(5), c.quality);
    EXPECT_EQ(caseLayer.Calls("update").size(), c.sent ? 1u : 0u) << c.goodOnly << " " << c.quality;
    // No clock has moved since the delivery, yet the second update is there without good updates
    // only: an invalidation is not rate limited. It carries a zero of type VT_R4 and the quality
    // it was given.
    item->OnInvalidate(0x18, nullptr);
    const auto updates = caseLayer.Calls("update");
    if (c.goodOnly) {
      EXPECT_EQ(updates.size(), c.sent ? 1u : 0u) << "an invalidation sends nothing";
    } else {
      ASSERT_EQ(updates.size(), 2u);
      EXPECT_EQ(updates[1].values[0].value.vt, VT_R4);
      EXPECT_EQ(updates[1].values[0].value.fltVal, 0.0f);
      EXPECT_EQ(updates[1].values[0].quality, 0x18);
    }
    wall.AdvanceMs(1000);
  }
}

TEST_F(RuntimeTest, ArraysOfOneDimensionAreSentAndOthersReportedOnce) {
  CItem* item = RegisteredHubItem();
  ASSERT_NE(item, nullptr);
  // A grid of two by two, that is, two dimensions.
  SAFEARRAYBOUND bounds[2] = {{2, 0}, {2, 0}};
  VARIANT grid;
  VariantInit(&grid);
  grid.vt = VT_ARRAY | VT_R8;
  grid.parray = SafeArrayCreate(VT_R8, 2, bounds);
  // The deliveries are 600 ms apart, so the spacing between values cannot be why the second one
  // goes unreported. The item remembers that it has reported the failure.
  for (int i = 0; i < 2; ++i) {
    Deliver(item, grid, 0xC0);
    wall.AdvanceMs(600);
  }
  EXPECT_TRUE(Updates().empty());
  EXPECT_EQ(host.EventCount(u"Multidimensional arrays are not supported."), 1u);
  EXPECT_EQ(host.Events()[0],
            u"Failed to send update for MOC item 'Line1.Oven.Temperature' on connection 'Line'.  "
            u"Multidimensional arrays are not supported.");
  VariantClear(&grid);

  VARIANT row;
  VariantInit(&row);
  row.vt = VT_ARRAY | VT_R8;
  // Two elements with indexes 3 and 4. The unusual lower bound shows that the array is passed on
  // with its bounds and not rebuilt from zero.
  row.parray = SafeArrayCreateVector(VT_R8, 3, 2);
  Deliver(item, row, 0xC0);
  // The source array is destroyed before the recorded update is read, so the recording has to own
  // a copy of it.
  VariantClear(&row);
  const auto updates = Updates();
  ASSERT_EQ(updates.size(), 1u);
  const VARIANT& sent = updates[0].values[0].value;
  ASSERT_EQ(sent.vt, VT_ARRAY | VT_R8);
  LONG low = 0;
  SafeArrayGetLBound(sent.parray, 1, &low);
  EXPECT_EQ(low, 3);
  EXPECT_EQ(SafeArrayElementCount(*sent.parray), 2u);
}

// The memory file a complex tag hands its items.
class ComplexStream {
 public:
  ComplexStream& Count(uint32_t count) { return Put(count); }
  // An element is its name as a counted text, a 16-byte VARIANT image with the double at offset 8,
  // a 2-byte quality and an 8-byte time stamp. The reader relies on exactly these sizes, as
  // nothing marks where an element ends.
  ComplexStream& Element(const std::u16string& name, double value, WORD quality) {
    Text(name);
    VARIANT v = Real(value);
    BYTE image[16];
    std::memcpy(image, &v, sizeof image);
    m_file.Write(image, sizeof image);
    Put(quality);
    return Put(uint64_t{0x0102030405060708});
  }
  // A pointer would mean nothing in a file, so the image gives just the type VT_BSTR and the
  // characters follow it as a counted text, before the quality and the time.
  ComplexStream& TextElement(const std::u16string& name, const std::u16string& text) {
    Text(name);
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BSTR;
    BYTE image[16];
    std::memcpy(image, &v, sizeof image);
    m_file.Write(image, sizeof image);
    Text(text);
    Put(WORD{0xC0});
    return Put(uint64_t{0});
  }
  VARIANT Value() {
    // The writing left the position at the end, and the item reads from the start.
    m_file.SeekToBegin();
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_UNKNOWN;
    // The pointer is no COM object but the memory file, cast to CFile first so that the reader can
    // cast it back to that base. It must not be released or cleared as a variant; the stream keeps
    // ownership and has to outlive the call.
    v.punkVal = reinterpret_cast<IUnknown*>(static_cast<CFile*>(&m_file));
    return v;
  }

 private:
  // The argument's type decides how many bytes are written, which is why callers spell out WORD
  // and uint64_t: a plain 0 would write an int and shift what follows.
  template <typename T>
  ComplexStream& Put(T value) {
    m_file.Write(&value, sizeof value);
    return *this;
  }
  void Text(const std::u16string& text) {
    Put(static_cast<uint32_t>(text.size()));
    m_file.Write(text.data(), static_cast<UINT>(text.size() * 2));
  }
  CMemFile m_file;
};

TEST_F(RuntimeTest, AComplexTagIsOneCallOfItsElementsAndADamagedOneSendsNothing) {
  host.AddTag(u"Recipe", FakeTag{VT_UNKNOWN, {u"Speed", u"Name"}});
  CItem* item = RegisteredHubItem(true, u"Recipe");
  ASSERT_NE(item, nullptr);
  // A complex tag registers a layer item for its elements, named by tag and element with a slash
  // between them.
  EXPECT_EQ(layer.Sequence().back(), "item Recipe/Name");

  ComplexStream good;
  // Each element carries its own quality, so the filter works per element: Speed is bad and drops
  // out, and Name is still sent. The quality and time of the whole update may be null for that
  // reason.
  good.Count(2).Element(u"Speed", 12.5, 0x1C).TextElement(u"Name", u"Bread");
  item->OnUpdate(good.Value(), nullptr, nullptr);
  auto updates = Updates();
  ASSERT_EQ(updates.size(), 1u);
  ASSERT_EQ(updates[0].values.size(), 1u) << "the bad-quality element is filtered";
  EXPECT_EQ(updates[0].values[0].value.vt, VT_BSTR);
  EXPECT_EQ(std::u16string(updates[0].values[0].value.bstrVal), u"Bread");

  ComplexStream noneGood;
  // With both elements filtered out, the call is still made, with no values. No clock has moved
  // since the first call, so the half-second spacing does not apply to complex tags.
  noneGood.Count(2).Element(u"Speed", 1, 0x1C).Element(u"Name", 2, 0x00);
  item->OnUpdate(noneGood.Value(), nullptr, nullptr);
  ASSERT_EQ(Updates().size(), 2u) << "a call also when no element passed";
  EXPECT_TRUE(Updates()[1].values.empty());

  // A stream is checked as a whole before anything is sent: in the second and third, Speed is
  // valid and good, but it is not sent either. In the last, the count of about a billion must be
  // refused before memory is set aside for it.
  ComplexStream damaged[4];
  damaged[0].Count(1).Element(u"Speed", 1, 0xC0);                             // count differs
  damaged[1].Count(2).Element(u"Speed", 1, 0xC0).Element(u"Other", 2, 0xC0);  // unknown name
  damaged[2].Count(2).Element(u"Speed", 1, 0xC0);                             // cut short
  damaged[3].Count(0x40000000);                                               // count beyond the file
  for (ComplexStream& stream : damaged) item->OnUpdate(stream.Value(), nullptr, nullptr);
  EXPECT_EQ(Updates().size(), 2u);
  EXPECT_TRUE(host.Events().empty()) << "dropped without a message";
}

TEST_F(RuntimeTest, AnMesItemOnAnArrayTagIsReportedOnceAndRetriedSilently) {
  // An array tag, which an MES item may not refer to, and a simple tag with an empty description.
  // The refused item must not keep the other one on the same connection from registering.
  host.AddTag(u"Line1.Oven.Profile", FakeTag{VT_ARRAY | VT_R8});
  host.AddTag(u"Line1.Oven.Count", FakeTag{VT_I4, {}, u""});
  COracleConnection* connection = AddMes(u"Plant");
  AddMesItem(connection, u"Line1.Oven.Profile");
  AddMesItem(connection, u"Line1.Oven.Count");
  plugin.Start(0);
  // Three ticks give the refused item three attempts, with one message among them. The good item
  // is defined once, as later ticks find it registered.
  Tick();
  Tick();
  Tick();
  EXPECT_EQ(host.EventCount(u"references to complex or array tags are not allowed"), 1u);
  EXPECT_EQ(host.Events()[0],
            u"Failed to register MES item 'Line1.Oven.Profile' on connection 'Plant' with the "
            u"Oracle interface (references to complex or array tags are not allowed).");
  EXPECT_EQ(layer.Calls("connection")[0].type, vextdbconfig::MES);
  EXPECT_EQ(layer.Calls("connection")[0].mesUser, "mesapp");
  const auto defined = layer.Calls("mes");
  ASSERT_EQ(defined.size(), 1u) << "the simple tag is defined once";
  EXPECT_EQ(defined[0].name, u"Line1.Oven.Count");
  EXPECT_EQ(defined[0].mesUser, "Line1.Oven.Count") << "no description: the reference";
  // The default expiry of one minute, handed to the layer in milliseconds.
  EXPECT_EQ(defined[0].expiryMs, 60000u);
  EXPECT_EQ(host.Active(u"Line1.Oven.Profile"), nullptr) << "each attempt detaches it again";

  CItem* count = host.Active(u"Line1.Oven.Count");
  ASSERT_NE(count, nullptr);
  // Three calls in a row without moving a clock all go through, the invalidation with its bad
  // quality among them. Where the server gives no quality or time, 0xC0 and the wall clock's
  // present time take their place.
  count->OnUpdate(Real(1), nullptr, nullptr);
  count->OnUpdate(Real(2), nullptr, nullptr);
  count->OnInvalidate(0x1C, nullptr);
  EXPECT_EQ(Updates().size(), 3u) << "no rate limit and no filter";
  EXPECT_EQ(Updates()[0].values[0].quality, 0xC0) << "no quality given: good";
  EXPECT_EQ(Updates()[0].values[0].timestamp.dwLowDateTime, static_cast<DWORD>(wall.Now()));
}

TEST_F(RuntimeTest, RegistrationFailuresAreReportedOncePerRunOfFailures) {
  AddHubItem(AddMoc(u"Line"), kTemp);
  // The failure stays set until Succeed is called, so both ticks fail and the second one must stay
  // silent.
  layer.Fail("connection", "ORA-12541: TNS:no listener");
  plugin.Start(0);
  Tick();
  Tick();
  EXPECT_EQ(host.Events(), (std::vector<std::u16string>{u"Failed to register MOC connection 'Line' with the Oracle "
                                                        u"interface (ORA-12541: TNS:no listener)."}));
  layer.Succeed("connection");
  // The connection recovers without a restart, and its item is attached in the same tick.
  Tick();
  ASSERT_NE(host.Active(kTemp), nullptr);
  // Disabled: deregistered at the next tick; enabled again and failing: reported again.
  static_cast<COracleConnection*>(plugin.Connections().GetAt(0))->SetEnabled(false);
  Tick();
  EXPECT_EQ(host.Active(kTemp), nullptr);
  EXPECT_EQ(layer.Calls("-connection").size(), 1u);
  static_cast<COracleConnection*>(plugin.Connections().GetAt(0))->SetEnabled(true);
  layer.Fail("connection", "ORA-12541: TNS:no listener");
  // The registration that succeeded in between ended the first run of failures, so the same text
  // is reported a second time.
  Tick();
  EXPECT_EQ(host.EventCount(u"Failed to register MOC connection 'Line'"), 2u);
}

TEST_F(RuntimeTest, StopDetachesEveryItemAndDeregistersEveryConnectionBeforeItReturns) {
  host.AddTag(u"Line1.Oven.Count", FakeTag{VT_I4});
  AddHubItem(AddMoc(u"Line"), kTemp);
  AddMesItem(AddMes(u"Plant"), u"Line1.Oven.Count");
  plugin.Start(0);
  Tick();
  // Both items must be attached beforehand, or finding none after the stop would prove nothing.
  ASSERT_NE(host.Active(kTemp), nullptr);
  ASSERT_NE(host.Active(u"Line1.Oven.Count"), nullptr);
  plugin.Stop();
  EXPECT_EQ(host.Active(kTemp), nullptr);
  EXPECT_EQ(host.Active(u"Line1.Oven.Count"), nullptr);
  EXPECT_EQ(layer.Calls("-connection").size(), 2u);
  EXPECT_EQ(layer.Calls("-item").size(), 2u);
  const auto sequence = layer.Sequence();
  // An item's handle belongs to its connection, so items go first: for the MOC connection its item
  // and then itself, for the MES connection its item, the item's definition and then itself.
  EXPECT_EQ(std::vector<std::string>(sequence.end() - 5, sequence.end()),
            (std::vector<std::string>{"-item", "-connection", "-item", "-mes Line1.Oven.Count", "-connection"}));
  EXPECT_FALSE(plugin.IsRunning());
  plugin.Stop();  // no runtime: returns at once
}

TEST_F(RuntimeTest, DeletedRecordsAreDeregisteredByTheNextTickAndARenamedConnectionRestarts) {
  COracleConnection* line = AddMoc(u"Line");
  CHubItem* item = AddHubItem(line, kTemp);
  plugin.Start(0);
  Tick();
  // The record leaves the table at once, but the host and the layer let go of it at the next tick,
  // where the runtime does its registering. The pointer must not be used after this call.
  plugin.DeleteObject(item);
  EXPECT_EQ(line->Items().GetCount(), 0);
  Tick();
  EXPECT_EQ(host.Active(kTemp), nullptr);
  EXPECT_EQ(layer.Calls("-item").size(), 1u);
  // A restart takes two ticks, one to deregister and one to register again, and the connection's
  // record stays in the table throughout.
  line->RequestRestart();
  Tick();
  EXPECT_EQ(layer.Calls("-connection").size(), 1u) << "deregistered at the next tick";
  Tick();
  EXPECT_EQ(layer.Calls("connection").size(), 2u) << "registered at the one after";
  plugin.DeleteObject(line);
  Tick();
  EXPECT_EQ(layer.Calls("-connection").size(), 2u);
  EXPECT_EQ(plugin.Connections().GetCount(), 0);
}

TEST_F(RuntimeTest, TheLayersLinesAndMessagesReachTheLogAsOneLine) {
  ASSERT_NE(layer.LogFunction(), nullptr);
  // Line breaks are removed and not replaced by a space: the two spaces in the result were in the
  // text already, while "first\nsecond" becomes "firstsecond".
  layer.LogFunction()(u"data purge: serious error with data point.\r\n  data loss occurs.");
  plugin.LogError(u"first\nsecond\r");
  EXPECT_EQ(host.Events(), (std::vector<std::u16string>{
                               u"data purge: serious error with data point.  data loss occurs.", u"firstsecond"}));
}

// A layer whose connection registration waits until it is let go.
class BlockingLayer final : public OracleLayer {
 public:
  uint32_t RegisterConnection(const vextdbconfig&) override {
    std::unique_lock lock(m_lock);
    // The flag is set under the lock and announced before the wait, so the test can be sure that
    // the tick is inside this call. The wait lets go of the lock, which Release needs.
    m_entered = true;
    m_changed.notify_all();
    m_changed.wait(lock, [&] { return m_released; });
    return 1;
  }
  void DeregisterConnection(uint32_t) override {}
  void WaitEntered() {
    std::unique_lock lock(m_lock);
    m_changed.wait(lock, [&] { return m_entered; });
  }
  void Release() {
    std::lock_guard lock(m_lock);
    // The flag stays set, so registrations after the release pass through without waiting.
    m_released = true;
    m_changed.notify_all();
  }

 private:
  std::mutex m_lock;
  std::condition_variable m_changed;
  bool m_entered = false;
  bool m_released = false;
};

TEST_F(RuntimeTest, AStopWhileATickHangsIsBoundedAndSaysWhatItGaveUp) {
  BlockingLayer blocking;
  ScopedLayer scope(blocking);
  AddMoc(u"Line");
  // A bound of 300 ms keeps the test short; the three seconds checked below leave room for a slow
  // machine.
  plugin.SetStopBoundMs(300);
  plugin.Start(0);
  tick.Advance(COraclePlugin::kTickMs);
  // Without this wait, the stop could come before the tick has entered the layer, and there would
  // be nothing to give up.
  blocking.WaitEntered();
  const auto started = std::chrono::steady_clock::now();
  plugin.Stop();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
  EXPECT_EQ(host.EventCount(u"did not end its tick in time"), 1u);
  EXPECT_FALSE(plugin.IsRunning());
  // The abandoned tick is still waiting inside this layer, which lives on the test's stack. It has
  // to be let go and to have ended before the test returns.
  blocking.Release();
  // The abandoned tick ends on its own; the next start runs a new runtime.
  ASSERT_TRUE(nx::test::WaitUntil([&] { return plugin.TickCount() == 1; }));
  plugin.Start(0);
  plugin.Stop();
}

TEST(ConnectorLifecycle, TheStorageFolderIsMadeAndAFailingLayerStartIsReported) {
  TempFolder folder;
  FakeOracleHost host;
  RecordingLayer layer;
  ScopedLayer scope(layer);
  // The folder of the module exists, but not the storage folder inside it, which Initialize has to
  // make.
  std::filesystem::create_directories(folder.Os("plugins"));
  {
    COraclePlugin plugin(nullptr);
    // There can be one connector at a time. The second constructor throws, and the pointer to the
    // first is not disturbed.
    EXPECT_THROW(COraclePlugin(nullptr), std::logic_error);
    EXPECT_EQ(COraclePlugin::Instance(), &plugin) << "the first stays";
    plugin.SetModulePath(folder.Wide("plugins/oralink.dll"));
    // The storage folder is made before the layer starts, so it exists although the layer fails.
    // The failed call leaves the connector usable: the same object initialises once the layer
    // succeeds.
    layer.Fail("initialize", "storage folder is not writable");
    EXPECT_EQ(plugin.Initialize(&host, u"\\\\PC\\S\\"), 0);
    EXPECT_EQ(
        host.Events(),
        (std::vector<std::u16string>{u"Failed to initialize Oracle interface (storage folder is not writable)."}));
    EXPECT_TRUE(std::filesystem::is_directory(folder.Os("plugins/oralink")));
    layer.Succeed("initialize");
    EXPECT_EQ(plugin.Initialize(&host, u"\\\\PC\\S\\"), 1) << "an existing folder is no error";
    // After this the connector no longer has a host to report to, so the message is dropped and
    // the count stays at the one from the failed start.
    plugin.Uninitialize();
    plugin.LogError(u"dropped");
    EXPECT_EQ(host.Events().size(), 1u) << "no host callback after uninitialising";
  }
  // Destroying the connector clears the pointer, which is what allows another one to be made.
  EXPECT_EQ(COraclePlugin::Instance(), nullptr);
}

}  // namespace
}  // namespace nx::oralink::test
