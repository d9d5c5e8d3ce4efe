// The complex tag: the record's bytes, elements sampled by rate and by trigger, records by
// rate and by trigger with complete writes, resets between records, strings, and a client
// that copies and frees the delivered value as an OPC server does.
#include "server/computed/complex_tag.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/com/safearray.h"
#include "server/computed/complex_record.h"
#include "server/computed/computed_tag_group.h"
#include "server/computed/computed_tag_kinds.h"
#include "server/computed/tests/fake_project.h"
#include "server/model/tags/rate.h"

namespace nx::computed::test {
namespace {

// Drives a complex tag from simulated source items and checks the packed records it delivers.
// ComplexTagTest holds one tag in a group and advances time by calling Process with 100 ms per
// pass. Records go from the tag to CopyingClient, which stores copies under a lock until Take
// passes them to Unpack, and Unpack turns the bytes into Sample rows for the assertions. Tests set
// elements, rates and triggers before they activate the tag, and deliver source values after it. A
// separate test compares the byte layout directly, without a tag or client.
struct Sample {
  CString itemId;
  VARTYPE type;
  double number;
  CString text;
  WORD quality;
};

// Reads a packed record; fails the test on a malformed one.
std::vector<Sample> Unpack(const std::vector<std::uint8_t>& record) {
  // The read position shared by take and text. Both advance it, so the order of the calls below is
  // the order of the fields in the record.
  std::size_t at = 0;
  auto take = [&](int bytes) {
    std::uint64_t value = 0;
    EXPECT_LE(at + static_cast<std::size_t>(bytes), record.size());
    // Bytes are little endian: 0xC0, 0 reads as 0x00C0. The bound on the position ends the read at
    // the end of a short record, whose failure the expectation above has already noted.
    for (int i = 0; i < bytes && at < record.size(); ++i) value |= std::uint64_t{record[at++]} << (8 * i);
    return value;
  };
  auto text = [&] {
    CString result;
    // The length counts UTF-16 units, not bytes: "hi" has length 2 and takes 4 bytes. The test on
    // the position ends the loop early when a corrupt length exceeds the record.
    for (std::uint64_t n = take(4); n > 0 && at < record.size(); --n) result += static_cast<WCHAR>(take(2));
    return result;
  };
  std::vector<Sample> samples;
  for (std::uint64_t n = take(4); n > 0 && at < record.size(); --n) {
    Sample sample{};
    sample.itemId = text();
    sample.type = static_cast<VARTYPE>(take(2));
    EXPECT_EQ(take(6), 0u);
    const std::uint64_t payload = take(8);
    // Only doubles are decoded from the eight value bytes. For another type, such as VT_I2, number
    // stays 0 and says nothing about the value.
    if (sample.type == VT_R8) sample.number = std::bit_cast<double>(payload);
    if (sample.type == VT_BSTR) sample.text = text();
    sample.quality = static_cast<WORD>(take(2));
    take(8);
    samples.push_back(sample);
  }
  // Bytes left over after the last element also count as malformed.
  EXPECT_EQ(at, record.size());
  return samples;
}

// A client as an OPC server's item is one: it copies the value it is handed, reads the copy
// after the call, and frees it.
class CopyingClient final : public CItem {
 public:
  void OnUpdate(const VARIANT& value, const WORD*, const FILETIME*) override {
    VARIANT copy;
    VariantInit(&copy);
    // The value belongs to the caller, so only a copy is kept past the call. It is made before the
    // lock is taken, which then covers just the push.
    ASSERT_EQ(VariantCopy(&copy, &value), S_OK);
    std::lock_guard lock(m_lock);
    m_copies.push_back(copy);
  }
  void OnInvalidate(WORD, const FILETIME*) override {}
  void OnWriteComplete(int, DWORD) override {}

  // The records received since the last call, unpacked; the copies are freed.
  std::vector<std::vector<Sample>> Take() {
    std::lock_guard lock(m_lock);
    std::vector<std::vector<Sample>> records;
    for (VARIANT& copy : m_copies) {
      EXPECT_EQ(copy.vt, VT_ARRAY | VT_UI1);
      // Starting at -1 makes the length zero if the bound cannot be read. Unpack then reports an
      // empty record as malformed.
      LONG upper = -1;
      SafeArrayGetUBound(copy.parray, 1, &upper);
      void* data = nullptr;
      SafeArrayAccessData(copy.parray, &data);
      const auto* bytes = static_cast<const std::uint8_t*>(data);
      records.push_back(Unpack(std::vector<std::uint8_t>(bytes, bytes + upper + 1)));
      // The access has to end before VariantClear, which refuses an array that is still locked and
      // would leave it allocated.
      SafeArrayUnaccessData(copy.parray);
      EXPECT_EQ(VariantClear(&copy), S_OK);
    }
    m_copies.clear();
    return records;
  }
  // Frees the copies a test did not collect. They are unpacked on the way, so a malformed leftover
  // still fails the test.
  ~CopyingClient() override { Take(); }

 private:
  // Guards m_copies, which OnUpdate fills and Take empties.
  std::mutex m_lock;
  std::vector<VARIANT> m_copies;
};

// The expected record has 108 bytes: 4 for the count, 40 for the string element and 32 for each of
// the others. The string element is longer by 8, its length field and two characters.
TEST(ComplexRecordTest, BytesOfAStringAResetAndAShortElement) {
  CComplexTagElement text(u"A");
  CComplexTagElement reset(u"B");
  CComplexTagElement number(u"C");
  CValue hi;
  hi.SetString(u"hi");
  // The time stamp's bytes run from 1 to 8, so swapped halves or a different byte order would
  // show.
  text.Store(hi, 0xC0, FILETIME{0x04030201, 0x08070605});
  CValue zero;
  zero.SetDouble(0);
  reset.Store(zero, 0, FILETIME{1, 2});
  CValue minusTwo;
  // As a short, -2 fills two bytes, 0xFE 0xFF. The six after them are expected to be zero, so the
  // value is not sign-extended.
  minusTwo.SetShort(-2);
  number.Store(minusTwo, 0xC0, FILETIME{0, 0});
  const std::vector<std::uint8_t> expected = {
      3,    0, 0, 0,                                                // elements
      1,    0, 0, 0, 'A', 0,                                        // item ID
      8,    0, 0, 0, 0,   0, 0,   0, 0,    0,    0, 0, 0, 0, 0, 0,  // VT_BSTR, no address
      2,    0, 0, 0, 'h', 0, 'i', 0,                                // its text
      0xC0, 0, 1, 2, 3,   4, 5,   6, 7,    8,                       // quality, time stamp
      1,    0, 0, 0, 'B', 0,                                        //
      5,    0, 0, 0, 0,   0, 0,   0, 0,    0,    0, 0, 0, 0, 0, 0,  // VT_R8 0.0
      0,    0, 1, 0, 0,   0, 2,   0, 0,    0,                       //
      1,    0, 0, 0, 'C', 0,                                        //
      2,    0, 0, 0, 0,   0, 0,   0, 0xFE, 0xFF, 0, 0, 0, 0, 0, 0,  // VT_I2 -2
      0xC0, 0, 0, 0, 0,   0, 0,   0, 0,    0,                       //
  };
  EXPECT_EQ(PackComplexRecord({&text, &reset, &number}), expected);
  // No elements still gives the four-byte count, not an empty array.
  EXPECT_EQ(PackComplexRecord({}), (std::vector<std::uint8_t>{0, 0, 0, 0}));
}

// Members are built in declaration order: m_project comes first because the item references are
// initialized from it, and it is destroyed last, after the client and the group.
class ComplexTagTest : public ::testing::Test {
 protected:
  ComplexTagTest() {
    m_root.SetName(u"_AdvancedTags");
    m_tag = static_cast<CAdvancedComplexTag*>(CreateAdvancedTag(CAdvancedTag::kComplex));
    m_tag->SetName(u"Record");
    m_root.AddTag(m_tag, false);
  }
  // Elements sampling the items by rate, in milliseconds.
  void SetElements(std::initializer_list<std::pair<const WCHAR*, DWORD>> elements) {
    CAdvancedComplexTag::Elements map;
    for (const auto& [itemId, rate] : elements) {
      auto element = std::make_unique<CComplexTagElement>(itemId);
      element->Trigger().SetRate(rate, CRate::kMilliseconds);
      map[CString(itemId)] = std::move(element);
    }
    m_tag->SetElements(map);
  }
  // Attaches the client before activation, so the first pass already has a receiver.
  void Start() {
    m_tag->AddClientItem(&m_client);
    m_tag->UpdateActiveRefCount(1);
  }
  void Passes(int count) {
    for (int pass = 0; pass < count; ++pass) m_tag->Process(100);
  }

  FakeProject m_project;
  CInternalTag& m_a = m_project.AddSource(u"C.D.A", DATATYPE_DOUBLE);
  CInternalTag& m_b = m_project.AddSource(u"C.D.B", DATATYPE_DOUBLE);
  CInternalTag& m_text = m_project.AddSource(u"C.D.Text", DATATYPE_STRING);
  CInternalTag& m_trigger = m_project.AddSource(u"C.D.Trigger", DATATYPE_BOOLEAN);
  CAdvancedTagGroup m_root;
  CAdvancedComplexTag* m_tag = nullptr;
  CopyingClient m_client;
};

// At 100 ms a pass, a 2 second record is due on pass 20: nothing may arrive in the first 19, and
// exactly one record on the next.
TEST_F(ComplexTagTest, RecordsHoldTheLatestSamplesAndResetTheElements) {
  SetElements({{u"C.D.A", 1000}, {u"C.D.B", 1000}});
  m_tag->SetRate(2, CRate::kSeconds);
  Start();
  Deliver(m_a, 1.5);
  Deliver(m_b, 2.5);
  Passes(19);
  EXPECT_TRUE(m_client.Take().empty());
  Passes(1);
  std::vector<std::vector<Sample>> records = m_client.Take();
  ASSERT_EQ(records.size(), 1u);
  ASSERT_EQ(records[0].size(), 2u);
  EXPECT_EQ(records[0][0].itemId, CString(u"C.D.A"));
  EXPECT_EQ(records[0][0].type, VT_R8);
  EXPECT_EQ(records[0][0].number, 1.5);
  EXPECT_EQ(records[0][0].quality, 0xC0);
  EXPECT_EQ(records[0][1].itemId, CString(u"C.D.B"));
  EXPECT_EQ(records[0][1].number, 2.5);
  EXPECT_EQ(records[0][1].quality, 0xC0);
  std::vector<CString> names;
  m_tag->GetElementNames(names);
  EXPECT_EQ(names, (std::vector<CString>{CString(u"C.D.A"), CString(u"C.D.B")}));
}

// Records fall due at 1, 2, 3 and 4 seconds, samples at 2 and 4. Record 0 is therefore empty,
// records 1 and 3 hold 7, and record 2 holds the reset value: the sample's type with zero and
// quality 0.
TEST_F(ComplexTagTest, AnElementSlowerThanTheRecordAlternatesWithItsResetValue) {
  SetElements({{u"C.D.A", 2000}});
  m_tag->SetRate(1, CRate::kSeconds);
  Start();
  Deliver(m_a, 7);
  Passes(40);
  std::vector<std::vector<Sample>> records = m_client.Take();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0][0].type, VT_EMPTY) << "before the first sample";
  EXPECT_EQ(records[0][0].quality, 0);
  for (int i : {1, 3}) {
    EXPECT_EQ(records[i][0].number, 7);
    EXPECT_EQ(records[i][0].quality, 0xC0);
  }
  EXPECT_EQ(records[2][0].type, VT_R8);
  EXPECT_EQ(records[2][0].number, 0);
  EXPECT_EQ(records[2][0].quality, 0);
}

TEST_F(ComplexTagTest, AStringSampleCarriesItsText) {
  SetElements({{u"C.D.Text", 100}});
  // Element and record fall due in the same pass. The record must already hold that pass's sample,
  // so sampling has to come before packing.
  m_tag->SetRate(100, CRate::kMilliseconds);
  Start();
  CValue text;
  text.SetString(u"batch 42");
  m_text.SetValue(text);
  Passes(1);
  std::vector<std::vector<Sample>> records = m_client.Take();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0][0].type, VT_BSTR);
  EXPECT_EQ(records[0][0].text, CString(u"batch 42"));
}

TEST_F(ComplexTagTest, ByTagOneRecordPerRisingEdgeThenComplete) {
  SetElements({{u"C.D.A", 100}});
  m_tag->SetTriggerTag(u"C.D.Trigger");
  m_tag->SetCompleteTag(u"C.D.B");
  Start();
  Deliver(m_a, 3);
  // Sets the trigger low first, so that the later true is a rising edge.
  DeliverBool(m_trigger, false);
  Passes(3);
  EXPECT_TRUE(m_client.Take().empty());
  DeliverBool(m_trigger, true);
  // The trigger stays true for three passes, yet only the edge makes a record and a complete
  // write; the level does not repeat them.
  Passes(3);
  EXPECT_EQ(m_client.Take().size(), 1u);
  std::vector<FakeProject::Write> writes = m_project.TakeWrites();
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].itemId, CString(u"C.D.B"));
  EXPECT_EQ(writes[0].value, 1.0);
}

// The record goes out on each of three passes. In the first the trigger is low and nothing is
// sampled, in the second the edge takes the 5, and in the third the trigger is merely still high,
// so the element is back at its reset quality.
TEST_F(ComplexTagTest, ElementsTriggeredByTagSampleOnTheirEdgeAndWriteComplete) {
  CAdvancedComplexTag::Elements map;
  auto element = std::make_unique<CComplexTagElement>(u"C.D.A");
  element->Trigger().SetTriggerItemId(u"C.D.Trigger");
  element->Trigger().SetCompleteItemId(u"C.D.B");
  map[CString(u"C.D.A")] = std::move(element);
  m_tag->SetElements(map);
  m_tag->SetRate(100, CRate::kMilliseconds);
  Start();
  Deliver(m_a, 5);
  DeliverBool(m_trigger, false);
  Passes(1);
  DeliverBool(m_trigger, true);
  Passes(2);
  std::vector<std::vector<Sample>> records = m_client.Take();
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0][0].quality, 0);
  EXPECT_EQ(records[1][0].number, 5);
  EXPECT_EQ(records[1][0].quality, 0xC0);
  EXPECT_EQ(records[2][0].quality, 0);
  EXPECT_EQ(m_project.TakeWrites().size(), 1u);
}

// A tag without elements still sends a record at its rate, one that holds only the count.
TEST_F(ComplexTagTest, WithoutElementsRecordsHoldTheCountZero) {
  m_tag->SetRate(100, CRate::kMilliseconds);
  Start();
  Passes(2);
  std::vector<std::vector<Sample>> records = m_client.Take();
  ASSERT_EQ(records.size(), 2u);
  EXPECT_TRUE(records[0].empty());
  EXPECT_EQ(m_tag->Refresh(), 0);
  EXPECT_FALSE(m_tag->References(u"C.D.A"));
}

// Activates the tag without Start, because the client must arrive late. The ten passes before it
// leave neither a sample nor a queued record, and they do not make the element due on the eleventh
// pass.
TEST_F(ComplexTagTest, WithoutClientsElementsTakeNoSamples) {
  SetElements({{u"C.D.A", 1000}});
  m_tag->SetRate(100, CRate::kMilliseconds);
  m_tag->UpdateActiveRefCount(1);
  Deliver(m_a, 9);
  Passes(10);  // would have sampled at 1000 ms
  m_tag->AddClientItem(&m_client);
  Passes(1);
  std::vector<std::vector<Sample>> records = m_client.Take();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0][0].type, VT_EMPTY);
}

TEST_F(ComplexTagTest, AnElementThatCannotConnectSendsItsResetValue) {
  // Refused before the element exists, so no earlier connection to the item can succeed.
  m_project.RefuseItem(u"C.D.B");
  SetElements({{u"C.D.A", 100}, {u"C.D.B", 100}});
  m_tag->SetRate(100, CRate::kMilliseconds);
  Start();
  EXPECT_TRUE(m_tag->IsActive());
  Deliver(m_a, 1);
  Passes(1);
  std::vector<std::vector<Sample>> records = m_client.Take();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0][0].quality, 0xC0);
  // The refused element keeps its place in the record with a typed zero, unlike an element still
  // waiting for its first sample, which is VT_EMPTY.
  EXPECT_EQ(records[0][1].type, VT_R8);
  EXPECT_EQ(records[0][1].quality, 0);
}

}  // namespace
}  // namespace nx::computed::test
