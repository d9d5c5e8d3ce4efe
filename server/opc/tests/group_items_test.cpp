// Item management through IOPCItemMgt: the error of each element, access paths, requested
// types, handles of removed and foreign items, the attribute enumerator and data type changes.
#include "server/opc/tests/group_fixture.h"

namespace nx::opc::testing {
namespace {

using com::ComPtr;

// Each test starts with these tags and one empty group, so the counts of attached and active items
// come from the test's own calls.
class GroupItemsTest : public GroupTest {
 protected:
  GroupItemsTest() {
    tags.AddTag(u"Long", DATATYPE_LONG);
    tags.AddTag(u"Double", DATATYPE_DOUBLE);
    // The dots let the tag be named in two parts, as the access path Channel1 with the item ID
    // Device1.Tag1, which the tests below do.
    tags.AddTag(u"Channel1.Device1.Tag1", DATATYPE_SHORT);
    group = AddGroup<IOPCItemMgt>(u"Items");
  }
  ComPtr<IOPCItemMgt> group;
};

// The canonical type of an accepted item is the tag's own type, whatever type was requested: Long
// asked for as VT_R8 still reports VT_I4. A refused element leaves VT_EMPTY and a zero server
// handle in its result.
TEST_F(GroupItemsTest, AddItemsReportsEachElement) {
  const struct {
    const char16_t* accessPath;
    const char16_t* id;
    VARTYPE requested;
    HRESULT error;
    VARTYPE canonical;
  } cases[] = {
      {nullptr, u"", VT_EMPTY, OPC_E_INVALIDITEMID, VT_EMPTY},
      {nullptr, u"Missing", VT_EMPTY, OPC_E_UNKNOWNITEMID, VT_EMPTY},
      {u"NoSuchPath", u"Long", VT_EMPTY, OPC_E_UNKNOWNPATH, VT_EMPTY},
      {u"Channel1", u"Device1.Tag1", VT_EMPTY, S_OK, VT_I2},
      {nullptr, u"Double", VT_I2, OPC_E_BADTYPE, VT_EMPTY},
      {nullptr, u"Double", VT_BSTR, S_OK, VT_R8},
      {nullptr, u"Long", VT_R8, S_OK, VT_I4},
  };
  std::vector<OPCITEMDEF> definitions;
  for (const auto& c : cases) {
    definitions.push_back(
        OPCITEMDEF{const_cast<LPWSTR>(c.accessPath), const_cast<LPWSTR>(c.id), TRUE, 5, 0, nullptr, c.requested, 0});
  }
  OPCITEMRESULT* results = nullptr;
  HRESULT* errors = nullptr;
  // Four of the seven elements are refused, so the call as a whole is S_FALSE, yet both arrays
  // come back with one entry per definition. ASSERT is used because the loop below reads those
  // arrays.
  ASSERT_EQ(group->AddItems(static_cast<DWORD>(definitions.size()), definitions.data(), &results, &errors), S_FALSE);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(errors[i], cases[i].error) << i;
    EXPECT_EQ(results[i].vtCanonicalDataType, cases[i].canonical) << i;
    EXPECT_EQ(results[i].hServer != 0, SUCCEEDED(cases[i].error)) << i;
    EXPECT_EQ(results[i].dwBlobSize, 0u);
  }
  CoTaskMemFree(results);
  CoTaskMemFree(errors);
  EXPECT_EQ(tags.AttachedCount(), 3u);  // nothing of a refused item stays attached

  // A zero count, missing definitions or a missing result pointer refuses the whole call, with no
  // errors per element.
  EXPECT_EQ(group->AddItems(0, definitions.data(), &results, &errors), E_INVALIDARG);
  EXPECT_EQ(group->AddItems(1, nullptr, &results, &errors), E_INVALIDARG);
  EXPECT_EQ(group->AddItems(1, definitions.data(), nullptr, &errors), E_INVALIDARG);
}

// In contrast to AddItems, the canonical type reported here is the requested one: VT_R8 for Long,
// where AddItems gives VT_I4. The server handle stays 0 because no item is created.
TEST_F(GroupItemsTest, ValidateReportsTheRequestedTypeAndAttachesNothing) {
  OPCITEMDEF definition{nullptr, const_cast<LPWSTR>(u"Long"), TRUE, 1, 0, nullptr, VT_R8, 0};
  OPCITEMRESULT* results = nullptr;
  HRESULT* errors = nullptr;
  ASSERT_EQ(group->ValidateItems(1, &definition, FALSE, &results, &errors), S_OK);
  EXPECT_EQ(results[0].vtCanonicalDataType, VT_R8);
  EXPECT_EQ(results[0].hServer, 0u);
  CoTaskMemFree(results);
  CoTaskMemFree(errors);
  EXPECT_EQ(tags.AttachedCount(), 0u);

  // One definition for each way to fail. The first has both an unknown path and an unknown ID, and
  // the path decides the error.
  OPCITEMDEF bad[] = {{const_cast<LPWSTR>(u"Nowhere"), const_cast<LPWSTR>(u"X"), TRUE, 1, 0, nullptr, VT_EMPTY, 0},
                      {nullptr, const_cast<LPWSTR>(u""), TRUE, 1, 0, nullptr, VT_EMPTY, 0},
                      {nullptr, const_cast<LPWSTR>(u"Missing"), TRUE, 1, 0, nullptr, VT_EMPTY, 0},
                      {nullptr, const_cast<LPWSTR>(u"Double"), TRUE, 1, 0, nullptr, VT_I1, 0}};
  ASSERT_EQ(group->ValidateItems(4, bad, FALSE, &results, &errors), S_FALSE);
  EXPECT_EQ(errors[0], OPC_E_UNKNOWNPATH);
  EXPECT_EQ(errors[1], OPC_E_INVALIDITEMID);
  EXPECT_EQ(errors[2], OPC_E_UNKNOWNITEMID);
  EXPECT_EQ(errors[3], OPC_E_BADTYPE);
  CoTaskMemFree(results);
  CoTaskMemFree(errors);
}

TEST_F(GroupItemsTest, HandlesOfRemovedAndForeignItemsAreInvalid) {
  const auto other = AddGroup<IOPCItemMgt>(u"Other");
  std::vector<OPCHANDLE> mine, theirs;
  ASSERT_EQ(AddItems(group.Get(), {u"Long", u"Double"}, mine), S_OK);
  ASSERT_EQ(AddItems(other.Get(), {u"Long"}, theirs), S_OK);
  HRESULT* errors = nullptr;
  ASSERT_EQ(group->RemoveItems(1, &mine[0], &errors), S_OK);
  CoTaskMemFree(errors);
  // In order: a handle already removed, a handle of the other group, a valid one and zero. A bad
  // entry does not stop the ones after it, so mine[1] is still removed.
  OPCHANDLE again[] = {mine[0], theirs[0], mine[1], 0};
  ASSERT_EQ(group->RemoveItems(4, again, &errors), S_FALSE);
  EXPECT_EQ(errors[0], OPC_E_INVALIDHANDLE);
  EXPECT_EQ(errors[1], OPC_E_INVALIDHANDLE);
  EXPECT_EQ(errors[2], S_OK);
  EXPECT_EQ(errors[3], OPC_E_INVALIDHANDLE);
  CoTaskMemFree(errors);
  EXPECT_EQ(tags.AttachedCount(), 1u);  // the other group's item is left alone

  // The same handle is accepted by the group that owns it and refused by the other, so validity
  // depends on the group that is asked and not just on the value.
  OPCHANDLE clients[] = {42};
  ASSERT_EQ(other->SetClientHandles(1, theirs.data(), clients, &errors), S_OK);
  CoTaskMemFree(errors);
  ASSERT_EQ(group->SetClientHandles(1, theirs.data(), clients, &errors), S_FALSE);
  EXPECT_EQ(errors[0], OPC_E_INVALIDHANDLE);
  CoTaskMemFree(errors);
  ASSERT_EQ(group->SetActiveState(1, theirs.data(), FALSE, &errors), S_FALSE);
  EXPECT_EQ(errors[0], OPC_E_INVALIDHANDLE);
  CoTaskMemFree(errors);
}

TEST_F(GroupItemsTest, EnumeratorWalksASnapshot) {
  ComPtr<IEnumOPCItemAttributes> enumerator;
  // Calls Receive() afresh for every use, so each CreateEnumerator call gets a pointer to the
  // current, replaceable content of enumerator.
  auto receive = [&] { return reinterpret_cast<LPUNKNOWN*>(enumerator.Receive()); };
  // A group without items answers S_FALSE and hands out no object, so callers must not take
  // success as proof of an enumerator.
  EXPECT_EQ(group->CreateEnumerator(IID_IEnumOPCItemAttributes, receive()), S_FALSE);
  EXPECT_FALSE(enumerator);
  EXPECT_EQ(group->CreateEnumerator(IID_IEnumString, receive()), E_INVALIDARG);

  std::vector<OPCHANDLE> handles;
  ASSERT_EQ(AddItems(group.Get(), {u"Long", u"Double"}, handles), S_OK);
  ASSERT_EQ(AddItems(group.Get(), {u"Device1.Tag1"}, handles, nullptr, VT_EMPTY, u"Channel1", 3), S_OK);
  ASSERT_EQ(group->CreateEnumerator(IID_IEnumOPCItemAttributes, receive()), S_OK);
  // With three items, skipping 3 is answered with S_FALSE and leaves the position at 0. Skip(1)
  // then moves it to 1, which is the position the clone takes over.
  EXPECT_EQ(enumerator->Skip(3), S_FALSE);
  EXPECT_EQ(enumerator->Skip(1), S_OK);
  ComPtr<IEnumOPCItemAttributes> copy;
  ASSERT_EQ(enumerator->Clone(copy.Receive()), S_OK);
  enumerator->Reset();
  OPCITEMATTRIBUTES* attributes = nullptr;
  ULONG fetched = 0;
  ASSERT_EQ(enumerator->Next(3, &attributes, &fetched), S_OK);
  ASSERT_EQ(fetched, 3u);
  // Items come newest first: Device1.Tag1, then Double, then Long, which was added first and has
  // client handle 1.
  EXPECT_EQ(std::u16string(attributes[0].szItemID), u"Device1.Tag1");
  EXPECT_EQ(std::u16string(attributes[0].szAccessPath), u"Channel1");
  EXPECT_EQ(attributes[1].szAccessPath, nullptr);
  EXPECT_EQ(std::u16string(attributes[2].szItemID), u"Long");
  EXPECT_EQ(attributes[2].hClient, 1u);
  EXPECT_EQ(attributes[2].dwEUType, OPC_NOENUM);
  // Each element owns its strings, so they are freed before the array. The access path may be
  // null, which CoTaskMemFree accepts.
  for (ULONG i = 0; i < fetched; ++i) {
    CoTaskMemFree(attributes[i].szItemID);
    CoTaskMemFree(attributes[i].szAccessPath);
  }
  CoTaskMemFree(attributes);
  EXPECT_EQ(enumerator->Next(1, &attributes, &fetched), S_FALSE);
  // The fetched count may be left out only when a single element is asked for, as the caller could
  // not tell otherwise how many were filled.
  EXPECT_EQ(enumerator->Next(2, &attributes, nullptr), E_POINTER);

  // The clone kept its own position and outlives the original.
  enumerator.Reset();
  // The clone stands at 1 of 3, so a request for 5 yields the remaining 2 and S_FALSE.
  ASSERT_EQ(copy->Next(5, &attributes, &fetched), S_FALSE);
  EXPECT_EQ(fetched, 2u);
  for (ULONG i = 0; i < fetched; ++i) {
    CoTaskMemFree(attributes[i].szItemID);
    CoTaskMemFree(attributes[i].szAccessPath);
  }
  CoTaskMemFree(attributes);
}

TEST_F(GroupItemsTest, RefusedDataTypeKeepsTheRequestAndStopsConverting) {
  std::vector<OPCHANDLE> handles;
  // The item starts with a working conversion from VT_R8 to VT_BSTR, which the refused VT_I2 below
  // must affect in the way the attributes then show.
  ASSERT_EQ(AddItems(group.Get(), {u"Double"}, handles, nullptr, VT_BSTR), S_OK);
  VARTYPE types[] = {VT_I2};
  HRESULT* errors = nullptr;
  ASSERT_EQ(group->SetDatatypes(1, handles.data(), types, &errors), S_FALSE);
  EXPECT_EQ(errors[0], OPC_E_BADTYPE);
  CoTaskMemFree(errors);
  ComPtr<IEnumOPCItemAttributes> enumerator;
  ASSERT_EQ(group->CreateEnumerator(IID_IEnumOPCItemAttributes, reinterpret_cast<LPUNKNOWN*>(enumerator.Receive())),
            S_OK);
  OPCITEMATTRIBUTES* attributes = nullptr;
  ULONG fetched = 0;
  ASSERT_EQ(enumerator->Next(1, &attributes, &fetched), S_OK);
  EXPECT_EQ(attributes[0].vtRequestedDataType, VT_BSTR);
  EXPECT_EQ(attributes[0].vtCanonicalDataType, VT_R8);  // no longer converted
  CoTaskMemFree(attributes[0].szItemID);
  CoTaskMemFree(attributes);

  // Asking again for the type that is still stored is a real change here, because the refusal had
  // switched the conversion off.
  types[0] = VT_BSTR;
  ASSERT_EQ(group->SetDatatypes(1, handles.data(), types, &errors), S_OK);
  CoTaskMemFree(errors);
  EXPECT_EQ(tags.ActiveCount(), 1u);  // reactivated after the change
}

}  // namespace
}  // namespace nx::opc::testing
