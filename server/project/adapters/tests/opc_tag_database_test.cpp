// The project as the OPC server's tag database, on a project whose channel runs on the
// stand-in driver: item operations reach the driver, browsing lists the project's tables.
#include "server/project/adapters/opc_tag_database.h"

#include <gtest/gtest.h>

#include "platform/opc/opc_errors.h"
#include "server/computed/computed_tag_kinds.h"
#include "server/computed/derived_tag.h"
#include "server/opc/properties/item_property_list.h"
#include "server/project/adapters/adapter_texts.h"
#include "server/project/tests/project_test_support.h"

namespace nx::project::adapters::test {
namespace {

using model::test::RecordingItem;
using opc::ItemResolution;
using opc::LeafEntry;
using opc::NamedObject;

// The constructor adds the tags that the tests name, starts the project, and then empties the
// driver's call record and the event list, so a test sees only the calls and events it causes
// itself. Adding a tag there also changes the leaf lists and counts that the browsing test
// compares exactly.
class OpcTagDatabaseTest : public project::test::ProjectTest {
 protected:
  OpcTagDatabaseTest() {
    // Access 0 is what the resolution test reads back for this tag, and what makes the write in
    // the driver test fail.
    CTag* readOnly = AddTag(*device, u"ReadOnly", u"R2", DATATYPE_LONG);
    readOnly->SetReadWrite(0);
    auto* complex = CreateAdvancedTag(CAdvancedTag::kComplex);
    complex->SetName(u"Record");
    project.GetAdvancedTagRoot().AddTag(complex, false);
    auto* derived = static_cast<CAdvancedDerivedTag*>(CreateAdvancedTag(CAdvancedTag::kDerived));
    derived->SetName(u"Twice");
    derived->SetDataType(DATATYPE_DOUBLE);
    project.GetAdvancedTagRoot().AddTag(derived, false);
    project.Start();
    driver.TakeCalls();
    env.events.texts.clear();
  }
  ~OpcTagDatabaseTest() override {
    // The items are members of this class and are destroyed before the base fixture with its
    // project, so they are detached while both sides still exist. A test need not release what it
    // resolved.
    for (RecordingItem* item : {&first, &second}) project.ReleaseItem(item);
  }
  // The resolution of the ID for the item (null: a reference only), as the OPC item add
  // presets it.
  ItemResolution Resolve(const WCHAR* itemId, RecordingItem* item, bool* resolved = nullptr) {
    // Fields that the database does not set keep their initial values, which is how a test can see
    // access -1 for an advanced tag.
    ItemResolution resolution;
    const bool found = item != nullptr ? database.ResolveItem(item, itemId, resolution, 0)
                                       : database.AddItemReference(itemId, resolution, 0);
    if (resolved != nullptr) *resolved = found;
    return resolution;
  }
  // A VT_R8 value owns no memory, so the callers need no VariantClear.
  VARIANT Number(double number) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R8;
    value.dblVal = number;
    return value;
  }

  OpcProjectTagDatabase database{project};
  RecordingItem first, second;
};

// Each ID is resolved twice, as a bare reference and then attached to an item, and both ways must
// report the same. DATATYPE_DEFAULT in a case means that the type is not compared; for an ID that
// does not resolve, only the result itself is checked.
TEST_F(OpcTagDatabaseTest, ResolutionsReportTypeAccessAndTheComplexFlag) {
  struct Case {
    const WCHAR* itemId;
    bool resolved;
    DATATYPE type;
    long access;
    // Carries the complex flag rather than a failure: 1 for Record, 0 for the other tags that
    // resolve.
    long error;
  };
  const Case cases[] = {
      {u"Channel1.Device1.Tag1", true, DATATYPE_WORD, 1, 0},
      {u"Channel1.Device1.ReadOnly", true, DATATYPE_LONG, 0, 0},
      {u"_AdvancedTags.Twice", true, DATATYPE_DOUBLE, -1, 0},  // the preset access stays
      {u"_AdvancedTags.Record", true, DATATYPE_DEFAULT, -1, 1},
      {u"Channel1.Device1.Missing", false, DATATYPE_DEFAULT, -1, 0},
  };
  for (const Case& c : cases) {
    for (RecordingItem* item : {static_cast<RecordingItem*>(nullptr), &first}) {
      SCOPED_TRACE(project::test::Narrow(c.itemId) + (item != nullptr ? " attached" : " reference"));
      bool resolved = false;
      const ItemResolution resolution = Resolve(c.itemId, item, &resolved);
      EXPECT_EQ(resolved, c.resolved);
      if (!resolved) continue;
      if (c.type != DATATYPE_DEFAULT) {
        EXPECT_EQ(resolution.type, c.type);
      }
      EXPECT_EQ(resolution.access, c.access);
      EXPECT_EQ(resolution.error, c.error);
      // Frees the item for the next ID. The 1 confirms that it was attached, just as the second
      // release after the loop must give 0.
      if (item != nullptr) {
        EXPECT_EQ(database.ReleaseItem(item), 1);
      }
    }
  }
  EXPECT_EQ(database.ReleaseItem(&first), 0) << "no longer attached";
  database.LogUnresolvedItem(u"Channel1.Device1.Missing");
  // The whole list is compared, so the two failed resolutions of the same ID in the loop must not
  // have logged anything; the one entry comes from the explicit call.
  EXPECT_EQ(env.events.texts,
            std::vector<std::u16string>{project::test::EventText(kEvtItemNotResolved, u"Channel1.Device1.Missing")});
}

// The steps build on each other: the first read is refused because no scan runs yet, and the
// activation starts it. TakeCalls also empties the driver's record, so each comparison covers just
// the calls since the previous one.
TEST_F(OpcTagDatabaseTest, ActivationReadsAndWritesReachTheDriver) {
  Resolve(u"Channel1.Device1.Tag1", &first);
  driver.TakeCalls();
  EXPECT_FALSE(database.ReadItem(&first)) << "an unscanned tag has no read to wait for";
  EXPECT_EQ(database.ActivateItem(&first, true), 1);
  EXPECT_EQ(driver.TakeCalls(), "fn_StartScan");
  EXPECT_TRUE(database.ReadItem(&first)) << "the driver reads the tag now";
  EXPECT_EQ(driver.TakeCalls(), "fn_Rescan");

  HRESULT error = 0x12345678;
  EXPECT_TRUE(database.WriteItem(&first, Number(5), 9, 0, error));
  EXPECT_EQ(driver.TakeCalls(), "fn_WriteTag");
  EXPECT_EQ(driver.LastWrite().second, 5.0);

  Resolve(u"Channel1.Device1.ReadOnly", &second);
  // The refusal comes back at once, as false with the error code filled in.
  EXPECT_FALSE(database.WriteItem(&second, Number(5), 9, 0, error));
  EXPECT_EQ(error, OPC_E_BADRIGHTS);
  // Drops whatever resolving the second item caused, so that the next comparison shows the
  // deactivation alone.
  driver.TakeCalls();

  EXPECT_EQ(database.ActivateItem(&first, false), 1);
  EXPECT_EQ(driver.TakeCalls(), "fn_StopScan");
  // The result tells whether the item is attached, not whether its state changed: a repeated
  // deactivation still gives 1, while an item that was never resolved gets 0.
  EXPECT_EQ(database.ActivateItem(&first, false), 1) << "already inactive changes nothing";
  RecordingItem detached;
  EXPECT_EQ(database.ActivateItem(&detached, true), 0);
  EXPECT_FALSE(database.ReadItem(&detached));

  // Tag1 is configured as Word and client tags are kept per data type, so asking for VT_R8 calls
  // for a different one.
  EXPECT_TRUE(database.ValidateItemType(&first, VT_R8)) << "the item moves to a Double client tag";
  EXPECT_FALSE(database.ValidateItemType(&detached, VT_R8));
}

// Unlike the device tag in the driver test, neither tag has to be activated before a read
// succeeds.
TEST_F(OpcTagDatabaseTest, InternalAndAdvancedTagsTakeReadsAndSystemTagsOnlyTrustedWrites) {
  Resolve(u"Channel1.Device1._System._Enabled", &first);
  // Counted after the resolution, so an update delivered by attaching is not mistaken for the one
  // that the read must add.
  const std::size_t before = first.updates.size();
  EXPECT_TRUE(database.ReadItem(&first)) << "an internal tag delivers its value again";
  EXPECT_EQ(first.updates.size(), before + 1);
  Resolve(u"_AdvancedTags.Twice", &second);
  EXPECT_TRUE(database.ReadItem(&second)) << "a derived tag refreshes itself";
  HRESULT error = 0;
  EXPECT_FALSE(database.WriteItem(&first, Number(1), 3, 0, error)) << "a client without the trust flag";
  // The system tag's refusal is E_FAIL, whereas the read-only device tag answers OPC_E_BADRIGHTS.
  EXPECT_EQ(error, E_FAIL);
}

TEST_F(OpcTagDatabaseTest, BrowsingListsTheProjectsBranchesAndTables) {
  const std::vector<std::u16string> root = database.GetBranches(u"");
  EXPECT_NE(std::find(root.begin(), root.end(), u"Channel1"), root.end());
  // Compared as a whole, order included, while the root list above is only searched for one name.
  EXPECT_EQ(database.GetBranches(u"Channel1"), (std::vector<std::u16string>{u"_System", u"Device1"}));
  EXPECT_TRUE(database.IsValidBranch(u"Channel1.Device1"));
  EXPECT_FALSE(database.IsValidBranch(u"Channel9"));

  opc::LeafTable table;
  ASSERT_TRUE(database.GetLeaves(u"Channel1.Device1", table));
  EXPECT_TRUE(table.inQualifiedPath);
  // The indexes below rely on the order of the entries: ReadOnly comes before Tag1 here, and
  // Record before Twice in the advanced tag table.
  ASSERT_EQ(table.entries.size(), 2u);
  const LeafEntry& readOnly = table.entries[0];
  EXPECT_EQ(readOnly.name, u"ReadOnly");
  EXPECT_EQ(readOnly.kind, LeafEntry::Kind::kTag);
  EXPECT_EQ(readOnly.type, DATATYPE_LONG);
  EXPECT_FALSE(readOnly.readWrite);
  EXPECT_FALSE(readOnly.properties.empty()) << "a device tag lists its property tags";
  EXPECT_TRUE(table.entries[1].readWrite);

  // The table still holds the device's two leaves. A count of 2 with advanced tags in it shows
  // that the call replaces the entries and does not append.
  ASSERT_TRUE(database.GetLeaves(u"_AdvancedTags", table));
  ASSERT_EQ(table.entries.size(), 2u);
  EXPECT_EQ(table.entries[0].kind, LeafEntry::Kind::kAdvancedTag);
  EXPECT_EQ(table.entries[0].advancedKind, CAdvancedTag::kComplex);
  EXPECT_EQ(table.entries[1].type, DATATYPE_DOUBLE);
  EXPECT_FALSE(database.GetLeaves(u"Channel9", table));

  EXPECT_EQ(database.FindObject(u"Channel1.Device1.Tag1"), NamedObject::kTag);
  EXPECT_EQ(database.FindObject(u"_AdvancedTags.Twice"), NamedObject::kAdvancedTag);
  // An existing container is kOther, which keeps it apart from a path that leads nowhere.
  EXPECT_EQ(database.FindObject(u"Channel1.Device1"), NamedObject::kOther);
  EXPECT_EQ(database.FindObject(u"Channel9"), NamedObject::kNothing);
}

TEST_F(OpcTagDatabaseTest, ItemPropertiesListTheTagsDescriptionTopicAndAddress) {
  Resolve(u"Channel1.Device1.Tag1", &first);
  opc::COpcItemPropertyList list;
  ASSERT_TRUE(database.GetItemProperties(&first, list));
  EXPECT_EQ(list.GetCount(), 3u);
  DWORD id = 0;
  std::u16string description = u"x";
  VARTYPE type = VT_EMPTY;
  const DWORD expected[] = {101, 5003, 5005};
  // GetNext hands out one property per call, so the IDs must come in exactly this order. The
  // description texts are fetched but not compared.
  for (const DWORD want : expected) {
    ASSERT_TRUE(list.GetNext(id, description, type));
    EXPECT_EQ(id, want);
    EXPECT_EQ(type, VT_BSTR);
  }
  Resolve(u"Channel1.Device1._System._Enabled", &second);
  opc::COpcItemPropertyList internal;
  // Having no extra properties is still a success: the call returns true and the list stays empty.
  EXPECT_TRUE(database.GetItemProperties(&second, internal));
  EXPECT_EQ(internal.GetCount(), 0u) << "internal tags have only the standard properties";
}

}  // namespace
}  // namespace nx::project::adapters::test
