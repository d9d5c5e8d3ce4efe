// Browsing the address space through IOPCBrowseServerAddressSpace and IOPCBrowse on a small
// tree: Channel1 with Device1 (a writable and a read-only tag) and Device2 (empty).
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/apartment.h"
#include "platform/com/class_registry.h"
#include "platform/com/com_ptr.h"
#include "platform/com/task_memory.h"
#include "platform/opc/opc_da.h"
#include "platform/opc/opc_errors.h"
#include "server/opc/runtime_opc_module.h"
#include "server/opc/tests/fake_tag_database.h"
#include "server/opc/tests/test_registry_file.h"

namespace nx::opc::testing {
namespace {

using com::ComPtr;

// The fixture builds the module with this class ID and later asks CoCreateInstance for the same
// one, so the two uses must stay equal.
constexpr CLSID kBrowseServer{0x5C1D0A79, 0x1234, 0x4F00, {0x9A, 0x10, 0x00, 0x11, 0x22, 0x33, 0x44, 0x57}};

LeafEntry Tag(const char16_t* name, bool readWrite) {
  LeafEntry entry;
  entry.name = name;
  entry.type = DATATYPE_LONG;
  entry.readWrite = readWrite;
  return entry;
}

// Drains the enumerator one string at a time until Next returns something other than S_OK. Each
// string arrives as task memory that the caller owns, so it is copied and freed before the next
// fetch overwrites the pointer.
std::vector<std::u16string> Strings(IEnumString* enumerator) {
  std::vector<std::u16string> result;
  LPOLESTR text = nullptr;
  ULONG fetched = 0;
  while (enumerator->Next(1, &text, &fetched) == S_OK) {
    result.emplace_back(text);
    CoTaskMemFree(text);
  }
  return result;
}

// Each test gets a fresh tree, module and server object. Two interfaces of that object are used:
// space, whose calls depend on a browse position kept between them, and browse, whose calls name
// their starting branch or items themselves.
class BrowseTest : public ::testing::Test {
 protected:
  BrowseTest() {
    ResetProcessStateForTest();  // the module is the first of a process
    m_file = UseTestRegistryFile("opc_browse_");
    app.strings[CRuntimeOpcModule::kProgIdString] = u"Nexhost.OPC.BrowseTest";
    // Keys are full dotted paths and the empty key is the root, while the values are child names
    // without their path. Every branch has its own entry, even those with no branches below them.
    tags.branches[u""] = {u"Channel1"};
    tags.branches[u"Channel1"] = {u"Device1", u"Device2"};
    tags.branches[u"Channel1.Device1"] = {};
    tags.branches[u"Channel1.Device2"] = {};
    tags.leaves[u"Channel1.Device1"].entries = {Tag(u"Tag1", true), Tag(u"Tag2", false)};
    tags.leaves[u"Channel1.Device2"] = {};
    // Leaves are what a listing shows, tags are what a full ID resolves to. A tag added to one map
    // needs its twin in the other, with the same type and writability.
    tags.tags[u"Channel1.Device1.Tag1"] = FakeTag{DATATYPE_LONG, true, 0};
    tags.tags[u"Channel1.Device1.Tag2"] = FakeTag{DATATYPE_LONG, false, 0};
    // The multithreaded apartment lets the threads of the position test call the same interface
    // pointer directly, with no marshalling.
    CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    module = std::make_unique<CRuntimeOpcModule>(kBrowseServer, false, tags, app, u"/opt/nexhost/nexhost",
                                                 ProgramVersion{3, 14, 159});
    module->Start();
    module->DaSettings().SetSynchronousRequestsWaitPeriod(50);
    EXPECT_EQ(
        CoCreateInstance(kBrowseServer, nullptr, CLSCTX_SERVER, IID_IOPCBrowseServerAddressSpace, space.ReceiveVoid()),
        S_OK);
    // Queried from space rather than created anew, so both pointers refer to one server object.
    EXPECT_EQ(space->QueryInterface(IID_IOPCBrowse, browse.ReceiveVoid()), S_OK);
  }
  // Teardown runs against the order of setup: the interface pointers let go of the server object
  // before the module goes, COM is closed after that, and the registry file is removed last.
  ~BrowseTest() override {
    space.Reset();
    browse.Reset();
    module.reset();
    CoUninitialize();
    std::filesystem::remove(m_file);
  }

  HRESULT Move(OPCBROWSEDIRECTION direction, const char16_t* to) { return space->ChangeBrowsePosition(direction, to); }
  // Checks the result code but returns whatever names came, because S_FALSE also brings an
  // enumerator. A null enumerator gives an empty vector as well.
  std::vector<std::u16string> List(OPCBROWSETYPE type, HRESULT expected, DWORD access = 0) {
    ComPtr<IEnumString> names;
    EXPECT_EQ(space->BrowseOPCItemIDs(type, u"", VT_EMPTY, access, names.Receive()), expected);
    return names ? Strings(names.Get()) : std::vector<std::u16string>{};
  }
  // An empty string asks for the ID of the current position. A call that leaves id null returns
  // "<null>", which keeps a failure apart from the root, whose ID is empty; CoTaskMemFree accepts
  // the null.
  std::u16string ItemId(const char16_t* data, HRESULT expected = S_OK) {
    LPWSTR id = nullptr;
    EXPECT_EQ(space->GetItemID(const_cast<LPWSTR>(data), &id), expected);
    const std::u16string result = id != nullptr ? id : u"<null>";
    CoTaskMemFree(id);
    return result;
  }

  // Plain copies of one Browse answer, so tests can compare vectors after the server's task memory
  // is freed. Entry i of each vector describes the same element.
  struct Page {
    HRESULT call = E_FAIL;
    std::vector<std::u16string> names;
    std::vector<std::u16string> ids;
    std::vector<DWORD> flags;
    std::vector<DWORD> propertyCounts;
    std::u16string next;
  };
  // Fetches one page of the children of `at`, starting at `point`, or at the first child when that
  // is empty. A `max` of 0 sets no limit. `all` asks for every property of each element; the FALSE
  // after it declines their values.
  Page Browse(const char16_t* at, const char16_t* point, DWORD max, OPCBROWSEFILTER filter = OPC_BROWSE_FILTER_ALL,
              BOOL all = FALSE) {
    Page page;
    // The continuation point goes in and out through the same pointer: afterwards it holds the
    // point for the next page, so it is copied to page.next before being freed.
    LPWSTR continuation = point[0] != 0 ? TaskCopy(point) : const_cast<LPWSTR>(u"");
    BOOL more = TRUE;
    DWORD count = 0;
    OPCBROWSEELEMENT* elements = nullptr;
    DWORD none = 0;
    page.call = browse->Browse(const_cast<LPWSTR>(at), &continuation, max, filter, const_cast<LPWSTR>(u""),
                               const_cast<LPWSTR>(u""), all, FALSE, 0, &none, &more, &count, &elements);
    // Preset to TRUE so the check proves the call wrote it. It is FALSE even for a page cut short
    // by `max`, where the continuation point alone tells that elements remain.
    EXPECT_EQ(more, FALSE);
    if (continuation != nullptr) page.next = continuation;
    CoTaskMemFree(continuation);
    for (DWORD i = 0; i < count; ++i) {
      page.names.emplace_back(elements[i].szName);
      page.ids.emplace_back(elements[i].szItemID != nullptr ? elements[i].szItemID : u"<null>");
      page.flags.push_back(elements[i].dwFlagValue);
      page.propertyCounts.push_back(elements[i].ItemProperties.dwNumProperties);
      CoTaskMemFree(elements[i].szName);
      CoTaskMemFree(elements[i].szItemID);
      // Ownership is nested, so freeing goes from the inside out: descriptions and values, then
      // the property array, then the element array after the loop.
      for (DWORD k = 0; k < elements[i].ItemProperties.dwNumProperties; ++k) {
        CoTaskMemFree(elements[i].ItemProperties.pItemProperties[k].szDescription);
        VariantClear(&elements[i].ItemProperties.pItemProperties[k].vValue);
      }
      CoTaskMemFree(elements[i].ItemProperties.pItemProperties);
    }
    CoTaskMemFree(elements);
    return page;
  }
  // The size counts the terminating zero: "device2" has 7 characters, so (7 + 1) * 2 = 16 bytes
  // are copied.
  static LPWSTR TaskCopy(const char16_t* text) {
    const std::size_t bytes = (std::char_traits<char16_t>::length(text) + 1) * sizeof(char16_t);
    auto* copy = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    std::memcpy(copy, text, bytes);
    return copy;
  }

  // Declared ahead of module, which is constructed from tags and app, so both exist before it and
  // are destroyed after it.
  FakeTagDatabase tags;
  FakeApplication app;
  std::unique_ptr<CRuntimeOpcModule> module;
  ComPtr<IOPCBrowseServerAddressSpace> space;
  ComPtr<IOPCBrowse> browse;

 private:
  std::filesystem::path m_file;
};

// Channel1.Device1 lies two levels down, so after the jump two moves up succeed and a third fails
// at the root.
TEST_F(BrowseTest, ThePositionMovesUpDownAndToBranchesWithItsDepth) {
  EXPECT_EQ(Move(OPC_BROWSE_UP, u""), E_FAIL) << "at the root";
  EXPECT_EQ(Move(OPC_BROWSE_TO, u"Channel1.Device1"), S_OK);
  EXPECT_EQ(ItemId(u""), u"Channel1.Device1");
  EXPECT_EQ(Move(OPC_BROWSE_UP, u""), S_OK);
  EXPECT_EQ(Move(OPC_BROWSE_UP, u""), S_OK);
  EXPECT_EQ(Move(OPC_BROWSE_UP, u""), E_FAIL);
  EXPECT_EQ(Move(OPC_BROWSE_DOWN, u"Channel1"), S_OK);
  // A refused move leaves the position alone: the next line still finds Device2 under Channel1.
  EXPECT_EQ(Move(OPC_BROWSE_DOWN, u"Device9"), E_INVALIDARG);
  EXPECT_EQ(Move(OPC_BROWSE_DOWN, u"Device2"), S_OK);
  EXPECT_EQ(ItemId(u""), u"Channel1.Device2");
  EXPECT_EQ(Move(OPC_BROWSE_TO, u""), S_OK);
  EXPECT_EQ(ItemId(u""), u"");
  // Null is refused for every direction, even for the move up, which needs no name.
  for (const auto direction : {OPC_BROWSE_UP, OPC_BROWSE_DOWN, OPC_BROWSE_TO})
    EXPECT_EQ(Move(direction, nullptr), E_INVALIDARG);
  // The valid directions are 1 to 3, so 4 is the first value past them.
  EXPECT_EQ(Move(static_cast<OPCBROWSEDIRECTION>(4), u""), E_INVALIDARG);
}

// Moves one object into Channel1 and then tries to go up on a second object of the same class.
// With a shared position that move would succeed instead of failing.
TEST_F(BrowseTest, EachServerObjectHasItsOwnPosition) {
  ComPtr<IOPCBrowseServerAddressSpace> other;
  ASSERT_EQ(
      CoCreateInstance(kBrowseServer, nullptr, CLSCTX_SERVER, IID_IOPCBrowseServerAddressSpace, other.ReceiveVoid()),
      S_OK);
  EXPECT_EQ(Move(OPC_BROWSE_TO, u"Channel1"), S_OK);
  EXPECT_EQ(other->ChangeBrowsePosition(OPC_BROWSE_UP, u""), E_FAIL) << "the other object is still at the root";
}

// Two threads jump to their own branch and step up again, 300 times each, on one shared object.
// Single results are not checked, since the other thread may move the position between any two
// calls.
TEST_F(BrowseTest, ThreadsMovingOneObjectsPositionLeaveItConsistent) {
  std::vector<std::thread> threads;
  for (const char16_t* branch : {u"Channel1.Device1", u"Channel1.Device2"}) {
    threads.emplace_back([&, branch] {
      for (int i = 0; i < 300; ++i) {
        space->ChangeBrowsePosition(OPC_BROWSE_TO, branch);
        space->ChangeBrowsePosition(OPC_BROWSE_UP, u"");
        LPWSTR id = nullptr;
        if (SUCCEEDED(space->GetItemID(const_cast<LPWSTR>(u""), &id))) CoTaskMemFree(id);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Each move is whole: the position is a branch at its depth, so the way up ends at the root.
  int ups = 0;
  while (Move(OPC_BROWSE_UP, u"") == S_OK) ++ups;
  // No branch is deeper than two levels. Two jumps followed by two ups end at the root, for
  // example, while two jump-and-up pairs in turn end at Channel1.
  EXPECT_LE(ups, 2);
  EXPECT_EQ(ItemId(u""), u"");
}

// Branch and leaf listings give short names directly below the position, whereas the flat listing
// gives full IDs from the whole tree, here with Tag2 first.
TEST_F(BrowseTest, ListingsFollowTheFilterTypeAndAccessRules) {
  // Starts as the other organization, so the check below fails unless the call writes its answer.
  OPCNAMESPACETYPE type = OPC_NS_FLAT;
  EXPECT_EQ(space->QueryOrganization(&type), S_OK);
  EXPECT_EQ(type, OPC_NS_HIERARCHIAL);
  // In the order the tag database lists them.
  EXPECT_EQ(List(OPC_FLAT, S_OK), (std::vector<std::u16string>{u"Channel1.Device1.Tag2", u"Channel1.Device1.Tag1"}));
  ASSERT_EQ(Move(OPC_BROWSE_TO, u"Channel1"), S_OK);
  EXPECT_EQ(List(OPC_BRANCH, S_OK), (std::vector<std::u16string>{u"Device1", u"Device2"}));
  // Channel1 holds only branches. An empty result is reported as S_FALSE, not as an error.
  EXPECT_TRUE(List(OPC_LEAF, S_FALSE).empty()) << "an empty listing still hands out an enumerator";
  ASSERT_EQ(Move(OPC_BROWSE_DOWN, u"Device1"), S_OK);
  // Tag2 is read-only, so asking for writable items drops it; with the compliance option set
  // below, the same request lists both tags.
  EXPECT_EQ(List(OPC_LEAF, S_OK, OPC_WRITEABLE), (std::vector<std::u16string>{u"Tag1"}));
  module->ComplianceSettings().Set(ComplianceOption::kAllBrowseItemsRegardlessOfAccessFilter, true);
  EXPECT_EQ(List(OPC_LEAF, S_OK, OPC_WRITEABLE), (std::vector<std::u16string>{u"Tag1", u"Tag2"}));
  ComPtr<IEnumString> names;
  // An unknown browse type gives E_FAIL, unlike the E_INVALIDARG of an unknown move direction, and
  // the out pointer stays null.
  EXPECT_EQ(space->BrowseOPCItemIDs(static_cast<OPCBROWSETYPE>(4), nullptr, VT_EMPTY, 0, names.Receive()), E_FAIL);
  EXPECT_FALSE(names);
  EXPECT_EQ(space->BrowseAccessPaths(u"Tag1", names.Receive()), E_NOTIMPL);
  // The null out pointer is noticed before the call answers that access paths are not implemented.
  EXPECT_EQ(space->BrowseAccessPaths(u"Tag1", nullptr), E_INVALIDARG);
}

// A name is accepted either as a full ID or relative to the position. "Tag2" resolves at
// Channel1.Device1, and "Device2" resolves once the position is back at Channel1.
TEST_F(BrowseTest, ItemIdsAreFoundFromThePositionOrTheRoot) {
  EXPECT_EQ(ItemId(u"Channel1.Device1.Tag1"), u"Channel1.Device1.Tag1");
  EXPECT_EQ(ItemId(u"Channel1"), u"Channel1") << "a branch";
  EXPECT_EQ(ItemId(u"Nothing", OPC_E_UNKNOWNITEMID), u"<null>");
  ASSERT_EQ(Move(OPC_BROWSE_TO, u"Channel1.Device1"), S_OK);
  EXPECT_EQ(ItemId(u"Tag2"), u"Channel1.Device1.Tag2");
  ASSERT_EQ(Move(OPC_BROWSE_UP, u""), S_OK);
  EXPECT_EQ(ItemId(u"Device2"), u"Channel1.Device2");
}

TEST_F(BrowseTest, AContinuationPointNamesTheNextElement) {
  const Page first = Browse(u"Channel1", u"", 1);
  ASSERT_EQ(first.call, S_OK);
  EXPECT_EQ(first.names, std::vector<std::u16string>{u"Device1"});
  EXPECT_EQ(first.ids, std::vector<std::u16string>{u"Channel1.Device1"});
  EXPECT_EQ(first.flags, std::vector<DWORD>{OPC_BROWSE_HASCHILDREN});
  // The point is the name of the first element not yet returned, so it can be passed straight back
  // to fetch the next page.
  EXPECT_EQ(first.next, u"Device2");
  // The lower-case spelling still finds Device2, so points are matched without regard to case.
  const Page second = Browse(u"Channel1", u"device2", 1);
  ASSERT_EQ(second.call, S_OK);
  EXPECT_EQ(second.names, std::vector<std::u16string>{u"Device2"});
  EXPECT_EQ(second.next, u"");
  // A point must name an existing child; the unknown branch in the next call gets a different
  // error.
  EXPECT_EQ(Browse(u"Channel1", u"Device7", 1).call, OPC_E_INVALIDCONTINUATIONPOINT);
  EXPECT_EQ(Browse(u"Channel9", u"", 0).call, OPC_E_UNKNOWNITEMID);
  // An unknown filter matches nothing and still succeeds, so callers see an empty page rather than
  // an error.
  const Page invalidFilter = Browse(u"Channel1", u"", 0, static_cast<OPCBROWSEFILTER>(4));
  EXPECT_EQ(invalidFilter.call, S_OK);
  EXPECT_TRUE(invalidFilter.names.empty());
  const Page root = Browse(u"", u"", 0);
  EXPECT_EQ(root.ids, std::vector<std::u16string>{u"Channel1"});
}

// Asks for all properties in both calls. The tags, writable or not, carry six each, while the
// branches carry none.
TEST_F(BrowseTest, OnlyItemElementsCarryProperties) {
  const Page items = Browse(u"Channel1.Device1", u"", 0, OPC_BROWSE_FILTER_ALL, TRUE);
  ASSERT_EQ(items.call, S_OK);
  EXPECT_EQ(items.ids, (std::vector<std::u16string>{u"Channel1.Device1.Tag1", u"Channel1.Device1.Tag2"}));
  EXPECT_EQ(items.flags, (std::vector<DWORD>{OPC_BROWSE_ISITEM, OPC_BROWSE_ISITEM}));
  EXPECT_EQ(items.propertyCounts, (std::vector<DWORD>{6, 6}));
  const Page branches = Browse(u"Channel1", u"", 0, OPC_BROWSE_FILTER_ALL, TRUE);
  EXPECT_EQ(branches.propertyCounts, (std::vector<DWORD>{0, 0}));
}

TEST_F(BrowseTest, PropertiesOfSeveralItemsReportEachItemsError) {
  LPWSTR ids[] = {const_cast<LPWSTR>(u"Channel1.Device1.Tag1"), const_cast<LPWSTR>(u"Nothing")};
  // Two properties that Tag1 has and one that it lacks, so a single record mixes successes and a
  // failure.
  DWORD wanted[] = {1, 5, 9999};
  OPCITEMPROPERTIES* records = nullptr;
  // S_FALSE tells the caller to look at the records: each item has its own error, and within an
  // item each property has its own.
  ASSERT_EQ(browse->GetProperties(2, ids, TRUE, 3, wanted, &records), S_FALSE);
  EXPECT_EQ(records[0].hrErrorID, S_FALSE);
  ASSERT_EQ(records[0].dwNumProperties, 3u);
  const OPCITEMPROPERTY* properties = records[0].pItemProperties;
  EXPECT_EQ(properties[0].hrErrorID, S_OK);
  EXPECT_EQ(properties[0].vValue.vt, VT_I2);
  EXPECT_EQ(std::u16string(properties[1].szDescription), u"Item Access Rights");
  // Tag1 can be read and written, so its rights are OPC_READABLE (1) plus OPC_WRITEABLE (2).
  EXPECT_EQ(properties[1].vValue.lVal, 3);
  EXPECT_EQ(properties[2].hrErrorID, OPC_E_INVALID_PID);
  // The unknown item still gets a record, holding only its error, so records stay aligned with the
  // ids passed in.
  EXPECT_EQ(records[1].hrErrorID, OPC_E_INVALIDITEMID);
  EXPECT_EQ(records[1].dwNumProperties, 0u);
  for (DWORD k = 0; k < records[0].dwNumProperties; ++k) CoTaskMemFree(records[0].pItemProperties[k].szDescription);
  CoTaskMemFree(records[0].pItemProperties);
  CoTaskMemFree(records);
  EXPECT_EQ(browse->GetProperties(0, ids, TRUE, 0, wanted, &records), E_INVALIDARG);
}

}  // namespace
}  // namespace nx::opc::testing
