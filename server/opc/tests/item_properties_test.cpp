// The properties of an item through IOPCItemProperties: the standard six, the item-specific
// ones of the tag database, values read from a device that answers or not, and item IDs.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "server/opc/groups/opc_item.h"
#include "server/opc/properties/item_property_list.h"
#include "server/opc/tests/group_fixture.h"

namespace nx::opc::testing {
namespace {

// The BSTR is a fresh allocation, so whoever takes the VARIANT must pass it to VariantClear.
// ListProperties does this for its three strings.
VARIANT Text(const char16_t* text) {
  VARIANT value{};
  value.vt = VT_BSTR;
  value.bstrVal = SysAllocString(text);
  return value;
}

// A VT_R8 owns no memory, so these values can be passed as temporaries and dropped without
// VariantClear.
VARIANT Number(double number) {
  VARIANT value{};
  value.vt = VT_R8;
  value.dblVal = number;
  return value;
}

// What the project lists for a tag: description, topic, address; with scaling the nine
// scaling properties between topic and address.
bool ListProperties(COpcItemPropertyList& list, bool scaled) {
  VARIANT description = Text(u"Pump speed");
  VARIANT topic = Text(u"_ddedata");
  VARIANT address = Text(u"40001");
  list.Add(101, description, nullptr);
  list.Add(5003, topic, nullptr);
  if (scaled) {
    // The order matters, because the "Scaled" case expects the IDs back exactly as added here.
    // Each property has its own ID as its value. With the other three this makes 12 entries,
    // within the list's capacity of 16.
    for (const DWORD id : {5000u, 105u, 104u, 103u, 102u, 5002u, 5001u, 100u, 5004u})
      list.Add(id, Number(id), u"scaling");
  }
  list.Add(5005, address, nullptr);
  // The list must hold its own copies by now: GetItemProperties still returns "Pump speed" after
  // these strings are freed.
  VariantClear(&description);
  VariantClear(&topic);
  VariantClear(&address);
  return true;
}

class ItemPropertiesTest : public GroupTest {
 protected:
  ItemPropertiesTest() {
    // Property 101 is added with a null description, so the text that Available() expects for it
    // comes from this string table entry.
    app.strings[COpcItemPropertyList::kDescriptionText] = u"Item Description";
    tags.AddTag(u"Plain", DATATYPE_LONG);
    tags.AddTag(u"Scaled", DATATYPE_FLOAT);
    tags.AddTag(u"Internal", DATATYPE_LONG);
    // "Internal" short-circuits to true with nothing added, so the call succeeds and the item has
    // just the standard six. Every other ID gets the project's list, with the scaling part for
    // "Scaled" alone.
    tags.onProperties = [](const std::u16string& id, COpcItemPropertyList& list) {
      return id == u"Internal" || ListProperties(list, id == u"Scaled");
    };
    // This is the longest a property read waits for the device, in milliseconds. It keeps the test
    // of a silent device short, and that test measures against the same 200.
    module->DaSettings().SetSynchronousRequestsWaitPeriod(200);
    properties = As<IOPCItemProperties>(server, IID_IOPCItemProperties);
  }

  // Returns the listed IDs in server order. On a refused call count is expected to be 0, which
  // makes the vector empty and skips the loop.
  std::vector<DWORD> Available(const char16_t* id, HRESULT expected = S_OK) {
    DWORD count = 0;
    DWORD* ids = nullptr;
    LPWSTR* descriptions = nullptr;
    VARTYPE* types = nullptr;
    EXPECT_EQ(properties->QueryAvailableProperties(const_cast<LPWSTR>(id), &count, &ids, &descriptions, &types),
              expected);
    std::vector<DWORD> result(ids, ids + count);
    for (DWORD i = 0; i < count; ++i) {
      // The value property has no type of its own, since its type depends on the item, so it is
      // reported as VT_EMPTY.
      if (ids[i] == 2) {
        EXPECT_EQ(types[i], VT_EMPTY);
        EXPECT_EQ(std::u16string(descriptions[i]), u"Item Value");
      }
      if (ids[i] == 101) {
        EXPECT_EQ(std::u16string(descriptions[i]), u"Item Description");
      }
      // Each description is a separate allocation and has to go before the array that holds its
      // pointer.
      CoTaskMemFree(descriptions[i]);
    }
    CoTaskMemFree(ids);
    CoTaskMemFree(descriptions);
    CoTaskMemFree(types);
    return result;
  }

  // Owns the returned VARIANTs. It is filled through a reference, because a member-wise copy would
  // have two destructors clearing the same BSTRs.
  struct Values {
    HRESULT call = E_FAIL;
    std::vector<VARIANT> values;
    std::vector<HRESULT> errors;
    ~Values() {
      for (VARIANT& value : values) VariantClear(&value);
    }
  };
  // Fills out from one GetItemProperties call. An empty ids vector becomes a count of 0, which the
  // refusal test relies on.
  void Get(const char16_t* id, std::vector<DWORD> ids, Values& out) {
    VARIANT* values = nullptr;
    HRESULT* errors = nullptr;
    out.call = properties->GetItemProperties(const_cast<LPWSTR>(id), static_cast<DWORD>(ids.size()), ids.data(),
                                             &values, &errors);
    // A call refused as a whole returns no arrays, so out keeps its empty vectors and just the
    // HRESULT is set.
    if (values == nullptr) return;
    // The VARIANTs are copied bit by bit, so any BSTR now belongs to out. That is why just the
    // arrays are freed below, without VariantClear on their elements.
    out.values.assign(values, values + ids.size());
    out.errors.assign(errors, errors + ids.size());
    CoTaskMemFree(values);
    CoTaskMemFree(errors);
  }

  com::ComPtr<IOPCItemProperties> properties;
};

TEST_F(ItemPropertiesTest, AvailablePropertiesAreTheStandardSixThenTheTagsOwn) {
  const struct {
    const char16_t* id;
    std::vector<DWORD> expected;
  } cases[] = {
      {u"Plain", {1, 2, 3, 4, 5, 6, 101, 5003, 5005}},
      {u"Scaled", {1, 2, 3, 4, 5, 6, 101, 5003, 5000, 105, 104, 103, 102, 5002, 5001, 100, 5004, 5005}},
      {u"Internal", {1, 2, 3, 4, 5, 6}},
  };
  for (const auto& c : cases) EXPECT_EQ(Available(c.id), c.expected) << std::string(c.id, c.id + 3);
  // Listing properties leaves no item attached to the tag database.
  EXPECT_EQ(tags.AttachedCount(), 0u);
}

TEST_F(ItemPropertiesTest, UnknownItemsAndMissingArgumentsAreRefused) {
  EXPECT_TRUE(Available(u"Nothing", OPC_E_INVALIDITEMID).empty());
  DWORD count = 7;
  DWORD* ids = nullptr;
  LPWSTR* descriptions = nullptr;
  // The missing argument is the last one, the array of types; the other outputs are valid.
  EXPECT_EQ(properties->QueryAvailableProperties(const_cast<LPWSTR>(u"Plain"), &count, &ids, &descriptions, nullptr),
            E_INVALIDARG);
  Values none;
  Get(u"Plain", {}, none);
  EXPECT_EQ(none.call, E_INVALIDARG);
  Values unknown;
  Get(u"Nothing", {1}, unknown);
  EXPECT_EQ(unknown.call, OPC_E_INVALIDITEMID);
  EXPECT_TRUE(unknown.values.empty());
  LPWSTR* newIds = nullptr;
  HRESULT* errors = nullptr;
  DWORD id = 1;
  EXPECT_EQ(properties->LookupItemIDs(const_cast<LPWSTR>(u"Plain"), 0, &id, &newIds, &errors), E_INVALIDARG);
}

TEST_F(ItemPropertiesTest, ValuesWithoutTheCurrentValueDoNotReadTheDevice) {
  Values v;
  // IDs 1, 5 and 6 are data type, access rights and scan rate, which are known without asking the
  // device. 9999 does not exist, so its own error is E_FAIL and the whole call gives S_FALSE while
  // the other four still succeed.
  Get(u"Plain", {1, 5, 6, 101, 9999}, v);
  EXPECT_EQ(v.call, S_FALSE);
  EXPECT_EQ(tags.reads, 0);
  EXPECT_EQ(v.values[0].vt, VT_I2);
  // The data type property carries a VARTYPE as a number: DATATYPE_LONG is reported as VT_I4
  // inside a VT_I2.
  EXPECT_EQ(v.values[0].iVal, VT_I4);
  EXPECT_EQ(v.values[1].vt, VT_I4);
  // Access rights are bits, 1 for read and 2 for write, so 3 means both.
  EXPECT_EQ(v.values[1].lVal, 3);
  EXPECT_EQ(v.values[2].vt, VT_R4);
  EXPECT_EQ(v.values[2].fltVal, 10.0f);
  EXPECT_EQ(v.values[3].vt, VT_BSTR);
  EXPECT_EQ(std::u16string(v.values[3].bstrVal), u"Pump speed");
  EXPECT_EQ(v.errors, (std::vector<HRESULT>{S_OK, S_OK, S_OK, S_OK, E_FAIL}));
  EXPECT_EQ(v.values[4].vt, VT_EMPTY);
}

TEST_F(ItemPropertiesTest, ValueQualityAndTimeAreReadFromTheDeviceOnce) {
  // The value is published inside the read request itself, so the answer is there before the wait
  // can run out.
  tags.onRead = [this](const std::u16string& id) {
    tags.PublishLong(id, 42);
    return true;
  };
  Values v;
  Get(u"Plain", {2, 3, 4}, v);
  ASSERT_EQ(v.call, S_OK);
  // Value, quality and time are three properties but come from a single read.
  EXPECT_EQ(tags.reads, 1);
  EXPECT_EQ(v.values[0].vt, VT_I4);
  EXPECT_EQ(v.values[0].lVal, 42);
  EXPECT_EQ(v.values[1].iVal, static_cast<SHORT>(kQualityGood));
  EXPECT_EQ(v.values[2].vt, VT_DATE);
  // A DATE counts days from the end of 1899, and 40000 falls in 2009, so a time left at zero would
  // fail here.
  EXPECT_GT(v.values[2].date, 40000.0);
  // The item used for the read must be deactivated and detached again before the call returns.
  EXPECT_EQ(tags.ActiveCount(), 0u);
  EXPECT_EQ(tags.AttachedCount(), 0u);
}

TEST_F(ItemPropertiesTest, ValuesAreTracedOnlyWhileCaptured) {
  tags.onRead = [this](const std::u16string& id) {
    tags.PublishLong(id, 42);
    return true;
  };
  Values quiet;
  Get(u"Plain", {2}, quiet);
  EXPECT_TRUE(app.TraceLines().empty());
  app.capturing = true;
  Values traced;
  Get(u"Plain", {2, 9999}, traced);
  app.capturing = false;
  const auto lines = app.TraceLines();
  ASSERT_FALSE(lines.empty());
  // Just the end is compared, because the line starts with a prefix that the test does not fix.
  EXPECT_TRUE(lines[0].ends_with(u"] IOPCItemProperties::GetItemProperties ()"));
  // Result 0x00000001 is S_FALSE, caused by the unknown ID 9999. Its index is 1 in both the input
  // and the error lines, and 0x80004005 is E_FAIL.
  for (const std::u16string expected :
       {u"[in] ItemID = Plain", u"[in] PropertyID [1] = 9999", u"Unable to get property value for ID = 9999.",
        u"Function succeeded.  Result = 0x00000001", u"[out] Value [0] = 42", u"[out] Error [1] = 0x80004005"}) {
    EXPECT_NE(std::find(lines.begin(), lines.end(), expected), lines.end())
        << std::string(expected.begin(), expected.end());
  }
}

// No onRead handler is set, so no value is ever published. The timeout is not a failure of the
// call: it returns S_OK and reports the problem as the quality.
TEST_F(ItemPropertiesTest, ADeviceThatDoesNotAnswerGivesBadQualityAfterTheWait) {
  Values v;
  const auto start = std::chrono::steady_clock::now();
  Get(u"Plain", {3}, v);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  ASSERT_EQ(v.call, S_OK);
  EXPECT_EQ(v.values[0].iVal, static_cast<SHORT>(kQualityBad));
}

TEST_F(ItemPropertiesTest, NoPropertyHasAnItemIdOfItsOwn) {
  std::vector<DWORD> ids{1, 101, 9999};
  LPWSTR* newIds = nullptr;
  HRESULT* errors = nullptr;
  ASSERT_EQ(properties->LookupItemIDs(const_cast<LPWSTR>(u"Plain"), 3, ids.data(), &newIds, &errors), S_FALSE);
  // 101 is a property of the tag but has no item ID, hence E_FAIL. The standard property 1 and the
  // unknown 9999 are both answered as invalid property IDs.
  EXPECT_EQ(std::vector<HRESULT>(errors, errors + 3),
            (std::vector<HRESULT>{OPC_E_INVALID_PID, E_FAIL, OPC_E_INVALID_PID}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(newIds[i], nullptr);
  CoTaskMemFree(newIds);
  CoTaskMemFree(errors);
}

TEST(ItemPropertyList, HoldsSixteenEntriesInOrder) {
  COpcItemPropertyList list;
  const VARIANT value = Number(1.5);
  for (DWORD id = 1; id <= COpcItemPropertyList::kCapacity; ++id) EXPECT_TRUE(list.Add(id, value, u"d"));
  // The seventeenth entry is refused and leaves the list unchanged: the count stays 16 and 99 is
  // not found afterwards.
  EXPECT_FALSE(list.Add(99, value, u"d"));
  EXPECT_EQ(list.GetCount(), 16u);
  DWORD id = 0;
  std::u16string description;
  VARTYPE type = VT_EMPTY;
  list.ResetCursor();
  for (DWORD expected = 1; expected <= 16; ++expected) {
    ASSERT_TRUE(list.GetNext(id, description, type));
    EXPECT_EQ(id, expected);
    // The type is not passed to Add; it is that of the value, here VT_R8.
    EXPECT_EQ(type, VT_R8);
  }
  EXPECT_FALSE(list.GetNext(id, description, type));
  EXPECT_FALSE(list.Contains(99));
}

}  // namespace
}  // namespace nx::opc::testing
