/*
 * Drives the service layer directly, with a fake tag database behind it and no COM activation.
 * Each test fills the fake's tags, branches or leaves, calls the services, and checks the results
 * together with what the fake recorded, such as unresolved names and released items. The fixture
 * is built anew for each test, so nothing carries over. The wildcard matcher is tested on its own,
 * and the same patterns then appear as filters when browsing.
 */
#include <gtest/gtest.h>

#include "platform/opc/opc_errors.h"
#include "server/opc/match_pattern.h"
#include "server/opc/runtime_opc_services.h"
#include "server/opc/tests/fake_tag_database.h"

namespace nx::opc {
namespace {

using testing::FakeApplication;
using testing::FakeTagDatabase;

class RuntimeServicesTest : public ::testing::Test {
 protected:
  RuntimeServicesTest() {
    // The fields are the data type, whether the tag can be written, and an error code. Writable
    // tags report access 3 and the others 1, and a code other than 0 makes adding the item fail
    // although the tag exists.
    tags.tags[u"Ch.Dev.Short"] = {DATATYPE_SHORT, true, 0};
    tags.tags[u"Ch.Dev.ReadOnly"] = {DATATYPE_FLOAT, false, 0};
    tags.tags[u"Ch.Dev.Broken"] = {DATATYPE_WORD, true, 1};
  }
  FakeTagDatabase tags;
  FakeApplication app;
  // Must stay below tags and app, because members are initialised in the order of declaration and
  // the services are built from both.
  CRuntimeOpcServices services{tags, app, false};
  // A made-up address that serves purely as an identity to pass and compare. Nothing may
  // dereference it.
  CItem* const item = reinterpret_cast<CItem*>(0x1000);
};

// Rates are rounded down to a multiple of 10 and are at least 10: 19 gives 10 and 1234 gives 1230.
// Rounding down also keeps the largest DWORD from overflowing, 4294967295 becoming 4294967290.
TEST_F(RuntimeServicesTest, ReviseUpdateRate) {
  const struct {
    DWORD in, out;
  } cases[] = {{0, 10}, {5, 10}, {9, 10}, {10, 10}, {19, 10}, {1234, 1230}, {0xFFFFFFFF, 0xFFFFFFFA}};
  for (const auto& c : cases) EXPECT_EQ(services.ReviseUpdateRate(c.in), c.out) << c.in;
}

TEST_F(RuntimeServicesTest, AddItemTypesAndOutcomes) {
  // A requested type that cannot be served, such as VT_DATE or VT_CY, is not an error but falls
  // back to the tag's own type, VT_I2 here. VT_R8 can be served and is kept. VT_BYREF is refused
  // outright.
  const struct {
    const char16_t* id;
    VARTYPE requested;
    HRESULT result;
    VARTYPE revised;
    DWORD access;
  } cases[] = {
      {u"Ch.Dev.Short", VT_DATE, S_OK, VT_I2, 3},
      {u"Ch.Dev.Short", VT_CY, S_OK, VT_I2, 3},
      {u"Ch.Dev.Short", VT_EMPTY, S_OK, VT_I2, 3},
      {u"Ch.Dev.Short", VT_R8, S_OK, VT_R8, 3},
      {u"Ch.Dev.ReadOnly", VT_EMPTY, S_OK, VT_R4, 1},
      {u"Ch.Dev.Short", VT_BSTR | VT_BYREF, OPC_E_BADTYPE, VT_BSTR | VT_BYREF, 0},
      {u"Ch.Dev.Missing", VT_EMPTY, E_FAIL, VT_EMPTY, 0},
      {u"Ch.Dev.Broken", VT_EMPTY, E_FAIL, VT_EMPTY, 0},
  };
  for (const auto& c : cases) {
    VARTYPE type = c.requested;
    DWORD access = 0;
    EXPECT_EQ(services.AddItem(item, c.id, type, access, 100), c.result) << std::string(c.id, c.id + 5);
    // The revised type and the access rights count for successful rows alone.
    if (c.result == S_OK) {
      EXPECT_EQ(type, c.revised);
      EXPECT_EQ(access, c.access);
    }
  }
  // Just the name that does not exist is recorded. The broken tag was found, and the row with the
  // bad type leaves no trace in either list.
  EXPECT_EQ(tags.unresolved, std::vector<std::u16string>{u"Ch.Dev.Missing"});
  EXPECT_EQ(tags.released, std::vector<CItem*>{item});  // the resolved item with an error is detached again
}

TEST_F(RuntimeServicesTest, ValidateItemGivesTheCanonicalType) {
  VARTYPE type = VT_EMPTY;
  DWORD access = 0;
  EXPECT_EQ(services.ValidateItem(u"Ch.Dev.ReadOnly", type, access, 0), S_OK);
  EXPECT_EQ(type, VT_R4);
  EXPECT_EQ(access, 1u);
  // An existing tag with an error is refused here too, as in AddItem.
  EXPECT_EQ(services.ValidateItem(u"Ch.Dev.Broken", type, access, 0), E_FAIL);
  EXPECT_TRUE(tags.unresolved.empty());
}

TEST_F(RuntimeServicesTest, ItemCallsMapTheirResults) {
  VARIANT value;
  VariantInit(&value);
  EXPECT_EQ(services.RemoveItem(item), S_OK);
  EXPECT_EQ(services.ReadItem(item), S_OK);
  EXPECT_EQ(services.WriteItem(item, value, 0, 0), 0);  // refused without a reason
  EXPECT_EQ(services.ActivateItem(item, true), E_FAIL);
  // An explicit change to VT_CY fails, whereas AddItem accepts the same request and falls back to
  // the tag's type.
  EXPECT_EQ(services.SetItemDataType(item, VT_CY), E_FAIL);
  EXPECT_EQ(services.SetItemDataType(item, VT_R8), S_OK);
}

// The pattern must cover the whole text, and case is ignored. # stands for one digit, ? for
// exactly one character and * for any run, even an empty one. [a-c] and [xyz] match one character
// of the set, and ! inverts it. A bracket that is not closed matches nothing.
TEST(MatchPattern, OpcRules) {
  // "abcabd" against "*abd" needs a second try: the star first stops at the leading "ab", fails on
  // "c", and has to move on to the "ab" at position 3.
  const struct {
    const char16_t* text;
    const char16_t* pattern;
    bool match;
  } cases[] = {
      {u"Tag1", u"TAG#", true}, {u"Tag10", u"TAG#", false}, {u"TagA", u"TAG#", false},  {u"Tag1", u"*", true},
      {u"", u"*", true},        {u"abc", u"a?c", true},     {u"ac", u"a?c", false},     {u"abc", u"a*", true},
      {u"abc", u"*c", true},    {u"abc", u"*b*", true},     {u"abc", u"*d*", false},    {u"b", u"[a-c]", true},
      {u"B", u"[a-c]", true},   {u"d", u"[a-c]", false},    {u"d", u"[!a-c]", true},    {u"a", u"[!a-c]", false},
      {u"x", u"[xyz]", true},   {u"a", u"[a", false},       {u"aXbXc", u"a*b*c", true}, {u"abcabd", u"*abd", true},
      {u"abc", u"abc", true},   {u"abcd", u"abc", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MatchPattern(c.text, c.pattern), c.match)
        << std::string(c.text, c.text + std::char_traits<char16_t>::length(c.text)) << " ~ "
        << std::string(c.pattern, c.pattern + std::char_traits<char16_t>::length(c.pattern));
  }
}

TEST_F(RuntimeServicesTest, BranchesFilterAndHideTheInternalBranch) {
  tags.branches[u""] = {u"Channel1", u"Channel2", u"_internal", u"Other"};
  StringList names;
  services.GetBranches(u"", u"", false, names);
  EXPECT_EQ(names, (StringList{u"Channel1", u"Channel2", u"Other"}));
  // The third argument lets the internal branch through. names still holds the result of the
  // previous call, and the expected lists show that it is replaced, not appended to.
  services.GetBranches(u"", u"*", true, names);
  EXPECT_EQ(names, (StringList{u"Channel1", u"Channel2", u"_internal", u"Other"}));
  services.GetBranches(u"", u"channel#", true, names);
  EXPECT_EQ(names, (StringList{u"Channel1", u"Channel2"}));
}

// Tag2 is marked invalid and Calc0 is an advanced tag with 0 in its fourth field; neither appears
// in any row. Avg, an advanced tag with 3 there, is listed.
TEST_F(RuntimeServicesTest, LeavesFilterByNameTypeAccessAndProperties) {
  LeafEntry tag1{LeafEntry::Kind::kTag, u"Tag1", true, 1, DATATYPE_SHORT, true, {{u"_Raw", DATATYPE_WORD}}};
  LeafEntry tag10{LeafEntry::Kind::kTag, u"Tag10", true, 1, DATATYPE_SHORT_ARRAY, false, {}};
  LeafEntry invalid{LeafEntry::Kind::kTag, u"Tag2", false, 1, DATATYPE_SHORT, true, {}};
  LeafEntry complex{LeafEntry::Kind::kAdvancedTag, u"Calc0", true, 0, DATATYPE_SHORT, false, {}};
  LeafEntry average{LeafEntry::Kind::kAdvancedTag, u"Avg", true, 3, DATATYPE_FLOAT, false, {}};
  tags.leaves[u"Ch.Dev"].entries = {tag1, tag10, invalid, complex, average};
  // A scalar type also admits arrays of it, so VT_I2 gives Tag1 and Tag10, while VT_ARRAY | VT_I2
  // gives Tag10 alone. Access 2 keeps writable tags. Properties follow their tag and are filtered
  // by their joined name, so "*._*" drops the tag but keeps Tag1._Raw. In the last row the filter
  // applies to the full ID, yet the short name is returned.
  const struct {
    const char16_t* filter;
    VARTYPE type;
    DWORD access;
    bool properties;
    bool full;
    StringList expected;
  } cases[] = {
      {u"", VT_EMPTY, 0, false, false, {u"Tag1", u"Tag10", u"Avg"}},
      {u"*", VT_EMPTY, 0, false, false, {u"Tag1", u"Tag10", u"Avg"}},
      {u"TAG#", VT_EMPTY, 0, false, false, {u"Tag1"}},
      {u"", VT_I2, 0, false, false, {u"Tag1", u"Tag10"}},
      {u"", VT_ARRAY | VT_I2, 0, false, false, {u"Tag10"}},
      {u"", VT_EMPTY, 2, false, false, {u"Tag1"}},
      {u"", VT_EMPTY, 0, true, false, {u"Tag1", u"Tag1._Raw", u"Tag10", u"Avg"}},
      {u"*._*", VT_EMPTY, 0, true, false, {u"Tag1._Raw"}},
      {u"Ch.Dev.Tag#", VT_EMPTY, 0, false, true, {u"Tag1"}},
  };
  for (const auto& c : cases) {
    StringList names;
    EXPECT_EQ(services.GetLeaves(u"Ch.Dev", c.filter, c.type, c.access, c.properties, names, c.full), S_OK);
    EXPECT_EQ(names, c.expected);
  }
  // An unknown branch is not an error, but the old content must be gone.
  StringList none{u"stale"};
  EXPECT_EQ(services.GetLeaves(u"Nowhere", u"", VT_EMPTY, 0, false, none, false), S_OK);
  EXPECT_TRUE(none.empty());
}

TEST_F(RuntimeServicesTest, FlatItemIdsWalkBranchesFromTheLast) {
  // The internal branch is written _Internal here and _internal in the branch test, and both are
  // hidden, so its case does not matter.
  tags.branches[u""] = {u"A", u"_Internal"};
  tags.branches[u"A"] = {u"B"};
  tags.leaves[u"A"].entries = {{LeafEntry::Kind::kTag, u"X", true, 1, DATATYPE_SHORT, true, {}},
                               {LeafEntry::Kind::kTag, u"Y", true, 1, DATATYPE_SHORT, true, {}}};
  tags.leaves[u"A.B"].entries = {{LeafEntry::Kind::kTag, u"Z", true, 1, DATATYPE_SHORT, true, {}}};
  tags.leaves[u"_Internal"].entries = {{LeafEntry::Kind::kTag, u"Hidden", true, 1, DATATYPE_SHORT, true, {}}};
  StringList ids;
  EXPECT_EQ(services.GetFlatItemIDs(u"", u"", VT_EMPTY, 0, false, false, ids), S_OK);
  // Within A the leaves come last to first, Y before X, and before those of the child branch B.
  EXPECT_EQ(ids, (StringList{u"A.Y", u"A.X", u"A.B.Z"}));
  ids.clear();
  EXPECT_EQ(services.GetFlatItemIDs(u"", u"", VT_EMPTY, 0, true, false, ids), S_OK);
  // At the root the last branch is also taken first, so the internal one now leads.
  EXPECT_EQ(ids, (StringList{u"_Internal.Hidden", u"A.Y", u"A.X", u"A.B.Z"}));
}

TEST_F(RuntimeServicesTest, ItemIdsOfLeaves) {
  LeafEntry tag{LeafEntry::Kind::kTag, u"Tag1", true, 1, DATATYPE_SHORT, true, {{u"_Raw", DATATYPE_WORD}}};
  tags.leaves[u"Ch.Dev.Grp"].entries = {tag};
  // With false as the first field the branch does not show in item IDs: Tag1 below Ch.Dev.Hidden
  // becomes Ch.Dev.Tag1.
  tags.leaves[u"Ch.Dev.Hidden"] = {false, {tag}};
  // The ID is built from the stored spelling, so "tag1._raw" gives Ch.Dev.Grp.Tag1._Raw. A
  // property that the tag does not list, such as _Scaled, fails like an unknown tag or branch.
  const struct {
    const char16_t* path;
    const char16_t* leaf;
    HRESULT result;
    const char16_t* id;
  } cases[] = {
      {u"Ch.Dev.Grp", u"Tag1", S_OK, u"Ch.Dev.Grp.Tag1"}, {u"Ch.Dev.Grp", u"tag1._raw", S_OK, u"Ch.Dev.Grp.Tag1._Raw"},
      {u"Ch.Dev.Hidden", u"Tag1", S_OK, u"Ch.Dev.Tag1"},  {u"Ch.Dev.Grp", u"Tag2", E_FAIL, u""},
      {u"Ch.Dev.Grp", u"Tag1._Scaled", E_FAIL, u""},      {u"Nowhere", u"Tag1", E_FAIL, u""},
  };
  for (const auto& c : cases) {
    std::u16string id;
    EXPECT_EQ(services.GetItemID(c.path, c.leaf, id), c.result);
    if (c.result == S_OK) {
      EXPECT_EQ(id, c.id);
    }
  }
}

TEST_F(RuntimeServicesTest, BranchChecksAndClientCount) {
  // The name of a tag is refused as a branch, while a name that matches no tag passes, even the
  // malformed one below.
  EXPECT_EQ(services.CheckBranchName(u"Ch.Dev.Short"), E_FAIL);
  EXPECT_EQ(services.CheckBranchName(u"Ch.Dev"), S_OK);
  EXPECT_EQ(services.CheckBranchName(u"bad..name"), S_OK);
  // Starts with the other value, so that the check shows the call has written it.
  OPCNAMESPACETYPE organization = OPC_NS_FLAT;
  EXPECT_EQ(services.QueryOrganization(organization), S_OK);
  EXPECT_EQ(organization, OPC_NS_HIERARCHIAL);
  services.ClientConnected();
  services.ClientConnected();
  services.ClientDisconnected();
  EXPECT_EQ(services.ClientCount(), 1);
  EXPECT_EQ(services.GetEditionCode(), 3);
}

}  // namespace
}  // namespace nx::opc
