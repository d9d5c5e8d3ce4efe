/*
 * Tests what a project does with a client's item once its ID is resolved: activate, write,
 * refresh, change type, release and list properties. The fixture starts the project; Attach ties a
 * RecordingItem to a tag and Write sends it one number. Items with the same tag and type share one
 * client tag, so many checks turn on when the first item arrives and the last one leaves. Results
 * are read from the fake driver's call list, the event texts and the tag counts. TakeCalls also
 * empties the list, so tests call it just before the step they examine.
 */
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "common/contract/tag_group.h"
#include "platform/opc/opc_errors.h"
#include "server/computed/derived_tag.h"
#include "server/model/driver_host/server_strings.h"
#include "server/model/records/record_services.h"
#include "server/model/tags/internal_tag.h"
#include "server/model/tags/scaling.h"
#include "server/model/tags/tag_table.h"
#include "server/project/project_texts.h"
#include "server/project/tests/project_test_support.h"

namespace nx::project::test {
namespace {

using model::test::RecordingItem;

class ItemOperationsTest : public ProjectTest {
 protected:
  // Starting the project may already call the driver and log events, so both records are emptied
  // for the tests to see their own effects alone.
  ItemOperationsTest() {
    project.Start();
    driver.TakeCalls();
    env.events.texts.clear();
  }
  // The items are members of this class and are destroyed before the project in the base class, so
  // they are detached while both still exist. Releasing an item that is not attached just returns
  // false.
  ~ItemOperationsTest() override {
    for (RecordingItem* item : {&first, &second}) project.ReleaseItem(item);
  }
  // ASSERT_TRUE leaves this helper alone, not the calling test, which goes on with an unattached
  // item after a failure.
  void Attach(RecordingItem& item, const WCHAR* itemId = u"Channel1.Device1.Tag1") {
    DATATYPE type = DATATYPE_DEFAULT;
    int writable = -1, complex = 0;
    ASSERT_TRUE(project.ResolveItem(itemId, type, writable, 0, complex, &item)) << Narrow(itemId);
  }
  // Sends a double as a write with transaction number 77, which comes back in the item's
  // writeResults. The odd starting result makes it visible when WriteItem leaves the result unset.
  HRESULT Write(RecordingItem& item, double number, int trusted = 0, BOOL* accepted = nullptr) {
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_R8;
    value.dblVal = number;
    HRESULT result = 0x12345678;
    const BOOL written = project.WriteItem(&item, value, 77, trusted, &result);
    if (accepted != nullptr) *accepted = written;
    return result;
  }

  RecordingItem first, second;
};

TEST_F(ItemOperationsTest, ActivationTellsTheDriverEachTimeAndCountsTheTagOnce) {
  Attach(first);
  Attach(second);
  driver.TakeCalls();
  EXPECT_TRUE(project.ActivateItem(&first, TRUE));
  EXPECT_TRUE(project.ActivateItem(&second, TRUE));
  // Both items share one client tag: the driver hears of each activation, but the tag counts as
  // active once, until the second item is deactivated too.
  EXPECT_EQ(driver.TakeCalls(), "fn_StartScan fn_StartScan");
  EXPECT_EQ(project.GetActiveTagCount(), 1u);
  EXPECT_TRUE(project.ActivateItem(&first, FALSE));
  EXPECT_EQ(driver.TakeCalls(), "fn_StopScan");
  EXPECT_EQ(project.GetActiveTagCount(), 1u);
  EXPECT_TRUE(project.ActivateItem(&second, FALSE));
  EXPECT_EQ(project.GetActiveTagCount(), 0u);
  RecordingItem detached;
  EXPECT_FALSE(project.ActivateItem(&detached, TRUE));
}

TEST_F(ItemOperationsTest, CountsFollowAttachActivateAndReleaseInAnyOrder) {
  // Steps: a/b attach the first/second item, A/B activate, d/e deactivate, r/s release;
  // then the referenced and active tag counts.
  struct Case {
    const char* steps;
    std::vector<std::pair<DWORD, DWORD>> counts;
  };
  // Each pair is {referenced, active} after one step. In "abABders" the count stays at 1 active
  // after 'd', as b is still active, drops to 0 active after 'e', and the tag stays referenced
  // until 's' releases the last item. In "aAAbBeer" the second 'A' adds nothing: a single release
  // of a ends its activity. Steps on a released item, as at the end of "aAbBsrde", change nothing.
  const Case cases[] = {
      {"abABders", {{1, 0}, {1, 0}, {1, 1}, {1, 1}, {1, 1}, {1, 0}, {1, 0}, {0, 0}}},
      {"aAbBsrde", {{1, 0}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {0, 0}, {0, 0}}},
      {"aAAbBeer", {{1, 0}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 0}}},
      {"adAbsBrA", {{1, 0}, {1, 0}, {1, 1}, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {0, 0}}},
      {"aAdrbBes", {{1, 0}, {1, 1}, {1, 0}, {0, 0}, {1, 0}, {1, 1}, {1, 0}, {0, 0}}},
  };
  for (const auto& c : cases) {
    RecordingItem a, b;
    const std::string steps(c.steps);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      switch (steps[i]) {
        case 'a':
          Attach(a);
          break;
        case 'b':
          Attach(b);
          break;
        case 'A':
          project.ActivateItem(&a, TRUE);
          break;
        case 'B':
          project.ActivateItem(&b, TRUE);
          break;
        case 'd':
          project.ActivateItem(&a, FALSE);
          break;
        case 'e':
          project.ActivateItem(&b, FALSE);
          break;
        case 'r':
          project.ReleaseItem(&a);
          break;
        case 's':
          project.ReleaseItem(&b);
          break;
      }
      EXPECT_EQ(project.GetReferencedTagCount(), c.counts[i].first) << c.steps << " step " << i;
      EXPECT_EQ(project.GetActiveTagCount(), c.counts[i].second) << c.steps << " step " << i;
    }
    // "aAAbBeer" ends with b still attached, and the items go out of scope here, so both are
    // released whatever the steps did.
    project.ReleaseItem(&a);
    project.ReleaseItem(&b);
  }
}

TEST_F(ItemOperationsTest, ActivatingASystemTagItemDeliversItsValueAtOnce) {
  Attach(first, u"_System.Date_Year4");
  // Attaching alone delivers no value; the first update comes with the activation.
  EXPECT_TRUE(first.updates.empty());
  EXPECT_TRUE(project.ActivateItem(&first, TRUE));
  ASSERT_EQ(first.updates.size(), 1u);
  // FILETIME counts from the start of 1601, so a simulated clock near zero falls in that year.
  EXPECT_EQ(first.updates[0].value.GetDWord(), 1601u) << "the simulated wall clock's year";
  project.ActivateItem(&first, FALSE);
}

TEST_F(ItemOperationsTest, ReleasingTheLastItemRemovesTheClientTag) {
  Attach(first);
  Attach(second);
  EXPECT_EQ(project.GetReferencedTagCount(), 1u);
  EXPECT_TRUE(project.ReleaseItem(&first));
  EXPECT_EQ(project.GetReferencedTagCount(), 1u);
  // While the second item remains, the client tag stays in the device's table; the driver is told
  // to remove it when that item goes.
  EXPECT_EQ(device->GetClientTagTable()->GetCount(), 1);
  driver.TakeCalls();
  EXPECT_TRUE(project.ReleaseItem(&second));
  EXPECT_EQ(driver.TakeCalls(), "fn_RemoveTag");
  EXPECT_EQ(project.GetReferencedTagCount(), 0u);
  EXPECT_EQ(device->GetClientTagTable()->GetCount(), 0);
  EXPECT_EQ(second.GetChannel(), nullptr);
  EXPECT_EQ(second.GetDevice(), nullptr);
  EXPECT_FALSE(project.ReleaseItem(&second)) << "no longer attached";
}

// Services whose pause between two attempts to hand a tag back looks whether another
// thread can take the project lock meanwhile.
class LockProbingServices : public model::test::TestTagServices {
 public:
  explicit LockProbingServices(CProject& project) : m_project(project) {}
  void Pause(DWORD milliseconds) override {
    pausedMs.push_back(milliseconds);
    // The lock is tried from a second thread because the question is whether the releasing thread
    // still holds it. The result is true if that thread could take the lock and give it back
    // within five seconds.
    auto taken = std::async(std::launch::async, [this] {
      m_project.Lock();
      m_project.Unlock();
    });
    lockFreeDuringPause.push_back(taken.wait_for(std::chrono::seconds(5)) == std::future_status::ready);
  }
  std::vector<bool> lockFreeDuringPause;

 private:
  CProject& m_project;
};

TEST_F(ItemOperationsTest, TheHandBackRetriesWithoutTheProjectLock) {
  LockProbingServices probe(project);
  model::ScopedTagServices installed(&probe);
  Attach(first);
  // Three refusals mean four fn_RemoveTag calls with three pauses between them, hence three probe
  // results.
  driver.SetRemoveTagRefusals(3);
  driver.TakeCalls();
  EXPECT_TRUE(project.ReleaseItem(&first));
  EXPECT_EQ(driver.TakeCalls(), "fn_RemoveTag fn_RemoveTag fn_RemoveTag fn_RemoveTag");
  EXPECT_EQ(probe.lockFreeDuringPause, std::vector<bool>(3, true));
}

TEST_F(ItemOperationsTest, WriteResults) {
  CTag* readOnly = AddTag(*device, u"ReadOnly", u"R2", DATATYPE_WORD);
  readOnly->SetReadWrite(0);
  Attach(first);
  Attach(second, u"Channel1.Device1.ReadOnly");
  driver.TakeCalls();
  BOOL accepted = FALSE;
  EXPECT_EQ(Write(first, 5, 0, &accepted), S_OK);
  EXPECT_TRUE(accepted);
  EXPECT_EQ(driver.TakeCalls(), "fn_WriteTag");

  EXPECT_EQ(Write(second, 5, 0, &accepted), OPC_E_BADRIGHTS);
  EXPECT_FALSE(accepted);
  // The event names the client tag by its address, R2, and not by the tag name ReadOnly in the
  // item ID.
  EXPECT_EQ(env.events.texts, std::vector<std::u16string>{EventText(kEvtWriteReadOnly, u"Channel1.Device1.R2")});
  env.events.texts.clear();

  // VT_EMPTY carries no value. Unlike the read-only case, this yields E_FAIL and the "not
  // accepted" event.
  VARIANT empty;
  VariantInit(&empty);
  HRESULT result = 0;
  EXPECT_FALSE(project.WriteItem(&first, empty, 1, 0, &result)) << "the channel refuses an empty value";
  EXPECT_EQ(result, E_FAIL);
  EXPECT_EQ(env.events.texts, std::vector<std::u16string>{EventText(kEvtWriteRefused, u"Channel1.Device1.R1")});
  env.events.texts.clear();

  device->SetEnabled(false);
  // Drops whatever disabling the device may have logged, so that the write's own event is
  // compared.
  env.events.texts.clear();
  EXPECT_EQ(Write(first, 5, 0, &accepted), E_FAIL);
  EXPECT_EQ(env.events.texts, std::vector<std::u16string>{EventText(kEvtWriteDeviceDisabled, u"Channel1.Device1.R1")});
  device->SetEnabled(true);

  RecordingItem detached;
  EXPECT_EQ(Write(detached, 5, 0, &accepted), E_FAIL);
  EXPECT_FALSE(accepted);
  // The caller may pass no result pointer; the return value still reports the failure.
  EXPECT_FALSE(project.WriteItem(&detached, empty, 1, 0, nullptr)) << "no result asked for";
}

TEST_F(ItemOperationsTest, ARefreshOfAScannedDeviceTagAsksItsDriverToReadItNow) {
  Attach(first);
  driver.TakeCalls();
  // Attached but not active is not enough: a refresh reaches the driver once the tag is scanned.
  EXPECT_FALSE(project.RefreshItem(&first)) << "not scanned: the driver would not read it";
  EXPECT_EQ(driver.TakeCalls(), "");
  ASSERT_TRUE(project.ActivateItem(&first, TRUE));
  driver.TakeCalls();
  EXPECT_TRUE(project.RefreshItem(&first));
  EXPECT_EQ(driver.TakeCalls(), "fn_Rescan");

  device->SetEnabled(false);
  EXPECT_FALSE(project.RefreshItem(&first));
  device->SetEnabled(true);
  // Taken after the device is enabled again, so this covers the refused refresh and both changes
  // of the enabled state.
  EXPECT_EQ(driver.TakeCalls(), "");
  EXPECT_FALSE(project.RefreshItem(nullptr));
  EXPECT_TRUE(project.ActivateItem(&first, FALSE));
}

TEST_F(ItemOperationsTest, AdvancedAndSystemTagsAreNotWrittenByClients) {
  auto* derived = new CAdvancedDerivedTag();
  derived->SetName(u"Sum");
  project.GetAdvancedTagRoot().AddTag(derived, false);
  Attach(first, u"_AdvancedTags.Sum");
  EXPECT_EQ(Write(first, 1), OPC_E_BADRIGHTS);
  EXPECT_EQ(env.events.texts, std::vector<std::u16string>{EventText(kEvtWriteReadOnly, u"_AdvancedTags.Sum")});
  env.events.texts.clear();

  // The item ID leaves out the tag's leading underscore and still resolves; the event shows the
  // full name "_System._Time".
  Attach(second, u"_System.Time");
  EXPECT_EQ(Write(second, 1), OPC_E_BADRIGHTS) << "system tags are read only";
  EXPECT_EQ(env.events.texts, std::vector<std::u16string>{EventText(kEvtWriteReadOnly, u"_System._Time")});
}

// The logged-in user may write system tags.
class AllRights final : public model::RecordServices {
 public:
  // All bits set grants whatever right a tag asks for.
  DWORD GetCurrentUserRights() override { return ~DWORD{0}; }
  std::optional<std::vector<CString>> GetNetworkAdapterNames() override { return std::nullopt; }
  DWORD FindNetworkAdapter(CString&) override { return ~DWORD{0}; }
};

TEST_F(ItemOperationsTest, AnUntrustedWriteToAWritableSystemTagFails) {
  // With all rights granted, the first write fails for being untrusted: the result is E_FAIL and
  // not OPC_E_BADRIGHTS as for a read-only tag. The item still gets a completion for transaction
  // 77, and the device stays enabled. The same write with trusted set to 1 disables it.
  AllRights rights;
  model::ScopedRecordServices installed(&rights);
  Attach(first, u"Channel1.Device1._System._Enabled");
  BOOL accepted = TRUE;
  EXPECT_EQ(Write(first, 0, 0, &accepted), E_FAIL);
  EXPECT_FALSE(accepted);
  ASSERT_EQ(first.writeResults.size(), 1u);
  EXPECT_EQ(first.writeResults[0], std::make_pair(0, DWORD{77})) << "completed as failed";
  EXPECT_TRUE(device->IsEnabled());
  EXPECT_EQ(Write(first, 0, 1, &accepted), S_OK) << "the server's own writers may";
  EXPECT_TRUE(accepted);
  EXPECT_FALSE(device->IsEnabled());
}

TEST_F(ItemOperationsTest, ValidateItemMovesTheItemToTheClientTagOfTheNewType) {
  Attach(first);
  CTag* wordTag = first.GetTag();
  VARTYPE type = VT_UI2;
  EXPECT_TRUE(project.ValidateItem(&first, type));
  EXPECT_EQ(type, VT_UI2);
  EXPECT_EQ(first.GetTag(), wordTag) << "the same type changes nothing";
  driver.TakeCalls();

  type = VT_R4;
  EXPECT_TRUE(project.ValidateItem(&first, type));
  EXPECT_EQ(type, VT_R4);
  ASSERT_NE(first.GetTag(), nullptr);
  // The client tag's name includes the data type, so another type means another client tag on the
  // same address R1: 5 in the old name, 8 in the new one.
  EXPECT_EQ(CString(first.GetTag()->GetName()), CString(u"!R1!8,1,100"));
  EXPECT_EQ(first.GetTag()->GetRawDataType(), DATATYPE_FLOAT);
  EXPECT_EQ(device->FindClientTag(u"!R1!5,1,100"), nullptr) << "the old client tag lost its only item";
  // The new client tag is added before the old one is removed.
  EXPECT_EQ(driver.TakeCalls(), "fn_IsAddressValid fn_AddTag fn_RemoveTag");
  EXPECT_EQ(project.GetReferencedTagCount(), 1u);

  type = VT_UNKNOWN;
  EXPECT_FALSE(project.ValidateItem(&first, type)) << "a VARTYPE that names no data type";
  // On failure the type is set to the one the item has, so the caller can read what it got.
  EXPECT_EQ(type, VT_R4);
}

TEST_F(ItemOperationsTest, AMoveTheNewClientTagRefusesLeavesTheItemDetached) {
  Attach(first);
  // The second item keeps the Word client tag alive, so the counts below show what became of the
  // first item alone.
  Attach(second);
  // The driver now refuses new tags. The move has already taken the item off its old tag and does
  // not put it back, so it ends with no tag and a later release returns false.
  driver.SetAddTagResult(0);
  VARTYPE type = VT_R4;
  EXPECT_FALSE(project.ValidateItem(&first, type));
  EXPECT_EQ(first.GetTag(), nullptr);
  EXPECT_EQ(device->GetClientTagTable()->GetCount(), 1) << "only the Word tag, which keeps the second item";
  EXPECT_EQ(project.GetReferencedTagCount(), 1u);
  EXPECT_FALSE(project.ReleaseItem(&first));
}

TEST_F(ItemOperationsTest, AMovedActiveItemStaysActive) {
  Attach(first);
  project.ActivateItem(&first, TRUE);
  driver.TakeCalls();
  VARTYPE type = VT_I4;
  EXPECT_TRUE(project.ValidateItem(&first, type));
  // The old tag's scan stops before the new tag is added and started, and the old tag is removed
  // last. The active count is 1 again afterwards.
  EXPECT_EQ(driver.TakeCalls(), "fn_IsAddressValid fn_StopScan fn_AddTag fn_StartScan fn_RemoveTag");
  EXPECT_EQ(project.GetActiveTagCount(), 1u);
  EXPECT_TRUE(first.GetTag()->IsActive());
  EXPECT_TRUE(project.ReleaseItem(&first));
  EXPECT_EQ(project.GetActiveTagCount(), 0u) << "releasing an active item deactivates it";
}

TEST_F(ItemOperationsTest, ValidateItemKeepsTheTypeOfTagsThatInsistOnIt) {
  Attach(first, u"_System.Time_Hour");
  VARTYPE type = VT_R8;
  EXPECT_FALSE(project.ValidateItem(&first, type));
  // The refused request reports the tag's own type instead: _Time_Hour is a DWORD, so VT_R8 comes
  // back as VT_UI4.
  EXPECT_EQ(type, VT_UI4);
  auto* derived = new CAdvancedDerivedTag();
  derived->SetName(u"Sum");
  project.GetAdvancedTagRoot().AddTag(derived, false);
  Attach(second, u"_AdvancedTags.Sum");
  type = VT_I2;
  EXPECT_FALSE(project.ValidateItem(&second, type));
  EXPECT_EQ(type, DataTypeToVarType(derived->GetDataType()));
}

TEST_F(ItemOperationsTest, ItemPropertiesOfAClientTag) {
  Attach(first);
  std::vector<ItemProperty> properties;
  project.ResolveDdeItem(&first, properties);
  // A tag without scaling has three properties; the scaled one below has twelve. Both checks
  // depend on the order of the list, not just its content.
  ASSERT_EQ(properties.size(), 3u);
  EXPECT_EQ(properties[0].id, DWORD{kPropertyItemDescription});
  EXPECT_EQ(properties[1].id, DWORD{kPropertyTopic});
  EXPECT_EQ(properties[2].id, DWORD{kPropertyAddress});

  CTag* scaled = AddTag(*device, u"Scaled", u"R4", DATATYPE_WORD);
  CScaling scaling;
  scaling.Type = CScaling::kLinear;
  scaled->SetScaling(&scaling);
  Attach(second, u"Channel1.Device1.Scaled");
  properties.clear();
  project.ResolveDdeItem(&second, properties);
  std::vector<DWORD> ids;
  for (const auto& property : properties) ids.push_back(property.id);
  EXPECT_EQ(ids, (std::vector<DWORD>{101, 5003, 5000, 105, 104, 103, 102, 5002, 5001, 100, 5004, 5005}));
  // Index 2 is the property with ID 5000 in the list above.
  EXPECT_EQ(properties[2].description, model::host::ServerText(kTextScalingType));
}

// The DDE topic of a device tag whose name holds ".!" is the alias name, with underscores,
// when that alias exists; "_ddedata" otherwise.
TEST_F(ItemOperationsTest, TheDdeTopicPropertyOfATagBehindAnAliasIsTheAliasName) {
  // The leading '!' puts ".!" into the full path, Channel1.Device1.!Level, which is the case this
  // test needs.
  CTag* tag = AddTag(*device, u"!Level", u"R2", DATATYPE_WORD);
  RecordingItem item;
  item.SetTag(tag);  // the item of the tag as a client sees it; the driver plays no part
  // Resolves the properties anew on each call, so an alias added between two calls takes effect.
  // "(none)" remains if there is no topic property, which tells that apart from an empty topic.
  const auto topic = [&] {
    std::vector<ItemProperty> properties;
    project.ResolveDdeItem(&item, properties);
    CString text(u"(none)");
    for (const ItemProperty& property : properties) {
      if (property.id == DWORD{kPropertyTopic}) CValue::ValueToText(property.value, text);
    }
    return Narrow(text);
  };
  EXPECT_EQ(topic(), "_ddedata");
  // The alias name is the device path with the dot replaced by an underscore.
  AddAlias(u"Channel1_Device1", u"Channel1.Device1");
  EXPECT_EQ(topic(), "Channel1_Device1");
  // The tag was set directly, without ResolveItem, so it is cleared by hand and not through
  // ReleaseItem.
  item.SetTag(nullptr);
}

}  // namespace
}  // namespace nx::project::test
