// The OPC test client's core against the server in the test's process, connected by the
// server's ProgID as any outside client: the auto-build of the default project, each command
// of the client's window, a server that shuts down under it, and the release of every
// reference when it lets go.
#include <gtest/gtest.h>

#include "platform/opc/opc_errors.h"
#include "tests/end_to_end/opctarvel_fixture.h"
#include "tools/opctarvel/core/auto_build.h"
#include "tools/opctarvel/core/value_text.h"

namespace nx::app::test {
namespace {

// The built items are checked against the server's own flat list of item IDs, not against a fixed
// count, so a change of the default project does not break the test. The Ramp's group and handle
// are remembered on the walk and watched afterwards.
TEST_F(OpcTarvelEndToEnd, AutoBuildMakesEveryTagAnItemInAGroupOfItsBranch) {
  ServerConnection& connection = Connect();
  // clientsBefore was taken before the connection was made. A count that did not rise here would
  // let the release check at the end pass without proving anything.
  EXPECT_GT(m_server->app.GetClientCount(), clientsBefore);
  const opctarvel::AutoBuildReport report = opctarvel::AutoBuild(connection);
  EXPECT_EQ(report.error, S_OK) << Utf8(report.failedAt);
  // The message is evaluated only when the expectation fails, so front() is not called on an empty
  // list.
  EXPECT_TRUE(report.refused.empty()) << Utf8(report.refused.front().itemId);

  std::set<std::u16string> items;
  std::set<std::u16string> groups;
  ClientGroup* ramps = nullptr;
  OPCHANDLE ramp = 0;
  for (const auto& group : connection.Groups()) {
    groups.insert(group->Settings().name);
    for (std::size_t row = 0; row < group->Items().Count(); ++row) {
      ItemRecord record;
      ASSERT_TRUE(group->Items().Row(row, record));
      // A set would swallow a tag added twice without a word; the second insert returns false in
      // .second, and that is what reports it.
      EXPECT_TRUE(items.insert(record.itemId).second) << "each tag once: " << Utf8(record.itemId);
      if (record.itemId == u"Simulator.Functions.Ramp") {
        ramps = group.get();
        ramp = record.clientHandle;
        EXPECT_EQ(group->Settings().updateRate, 100u);
        EXPECT_EQ(group->Settings().name, u"Simulator.Functions") << "one group a device";
        EXPECT_EQ(record.canonicalType, VT_R4);
      }
    }
  }
  std::set<std::u16string> tags;
  int hints = 0;
  for (const std::u16string& id : FlatItemIds()) {
    // An ID with "._Hints." inside is only counted, to be compared with report.skipped; every
    // other ID must have become an item.
    if (id.find(u"._Hints.") != std::u16string::npos) {
      ++hints;
    } else {
      tags.insert(id);
    }
  }
  EXPECT_EQ(items, tags) << "every tag of the project is an item";
  EXPECT_EQ(report.skipped, hints) << "the address hints are no items";
  EXPECT_EQ(report.items, static_cast<int>(items.size()));
  // The names were gathered in a set, so two groups with one name would leave it smaller than the
  // number of groups.
  EXPECT_EQ(report.groups, static_cast<int>(groups.size()));
  for (const char16_t* own : {u"_System", u"Simulator._System", u"Simulator.Functions._System"}) {
    EXPECT_EQ(groups.count(own), 1u) << "the system tags are in groups of their own: " << Utf8(own);
  }

  // The Ramp changes with Good quality and rising time stamps.
  ASSERT_NE(ramps, nullptr);
  ASSERT_TRUE(nx::test::WaitUntil([&] { return Record(*ramps, ramp).updateCount >= 1; }, 5s));
  const ItemRecord first = Record(*ramps, ramp);
  // Record returns a copy, so `first` stays as it was while the group goes on receiving. With a
  // first count of 1 this waits for 3, which is two further updates.
  ASSERT_TRUE(nx::test::WaitUntil([&] { return Record(*ramps, ramp).updateCount >= first.updateCount + 2; }, 5s));
  const ItemRecord later = Record(*ramps, ramp);
  // The mask keeps the status bits and drops the substatus and limit bits, so this line tests the
  // status alone.
  EXPECT_EQ(later.quality & OPC_QUALITY_MASK, OPC_QUALITY_GOOD);
  EXPECT_EQ(Utf8(opctarvel::QualityText(later.quality)), "Good");
  // The time stamps are compared as text, which follows time only as long as TimestampText writes
  // its largest fields first and at a fixed width.
  EXPECT_GT(Utf8(opctarvel::TimestampText(later.timestamp)), Utf8(opctarvel::TimestampText(first.timestamp)));

  ExpectEveryReferenceReleased();
}

class OpcTarvelLargeProject : public OpcTarvelEndToEnd {
 protected:
  // Replaces the base SetUp and does not call it, so only the server with the large project is
  // started.
  void SetUp() override { Start(true); }
};

// The build's time is measured in the release build by the client's benchmark; here, with
// the sanitizers, what it makes.
TEST_F(OpcTarvelLargeProject, TenThousandTagsAreBuiltAsItems) {
  ServerConnection& connection = Connect();
  const opctarvel::AutoBuildReport report = opctarvel::AutoBuild(connection);
  EXPECT_EQ(report.error, S_OK);
  EXPECT_TRUE(report.refused.empty());
  int bankItems = 0;
  for (const auto& group : connection.Groups()) {
    // Groups with "._" in their name, such as those ending in "._System", are left out, so that
    // the sum counts the 10,000 generated memory tags and nothing else.
    if (group->Settings().name.starts_with(u"Memory.Bank") &&
        group->Settings().name.find(u"._") == std::u16string::npos)
      bankItems += static_cast<int>(group->Items().Count());
  }
  EXPECT_EQ(bankItems, 10000);
  ExpectEveryReferenceReleased();
}

// The steps build on each other and cannot be reordered freely: the handles come from AddItems,
// and the 42.25 written to the Setpoint is what the later reads and the property list are checked
// for.
TEST_F(OpcTarvelEndToEnd, EachCommandOfTheWindowWorksOnTheServer) {
  ServerConnection& connection = Connect();
  std::vector<std::u16string> roots;
  ASSERT_EQ(connection.Branches(u"", roots), S_OK);
  EXPECT_TRUE(std::set<std::u16string>(roots.begin(), roots.end()).count(u"Memory"));
  std::vector<std::u16string> leaves;
  ASSERT_EQ(connection.Leaves(u"Memory.Setpoints", leaves), S_OK);
  // Compared as sets, so the order in which the server lists the leaves does not matter, but a
  // leaf too many or too few does.
  EXPECT_EQ(std::set<std::u16string>(leaves.begin(), leaves.end()), (std::set<std::u16string>{u"Setpoint", u"Mode"}));
  std::u16string chosen;
  ASSERT_EQ(connection.LeafItemId(u"Memory.Setpoints", u"Mode", chosen), S_OK);
  EXPECT_EQ(chosen, u"Memory.Setpoints.Mode");

  HRESULT error = S_OK;
  ClientGroup* group = connection.AddGroup({u"Mine", 200, 0.0f, true}, error);
  ASSERT_NE(group, nullptr) << std::hex << error;
  // The server may grant another rate than the one asked for; here 200 must come back unchanged.
  EXPECT_EQ(group->RevisedUpdateRate(), 200u);
  std::vector<opctarvel::AddedItem> added;
  // The unknown item stands in the middle on purpose: the results keep the order of the request,
  // so added[2] is still the Ramp although added[1] was refused.
  group->AddItems({{u"Memory.Setpoints.Setpoint", true}, {u"No.Such.Tag", true}, {u"Simulator.Functions.Ramp", true}},
                  added);
  ASSERT_EQ(added.size(), 3u);
  EXPECT_EQ(added[0].error, S_OK);
  EXPECT_EQ(added[1].error, OPC_E_UNKNOWNITEMID) << "an unknown item is refused";
  EXPECT_FALSE(connection.ErrorText(added[1].error).empty());
  EXPECT_EQ(group->Items().Count(), 2u) << "the refused item is not kept";
  const OPCHANDLE setpoint = added[0].clientHandle;
  const OPCHANDLE ramp = added[2].clientHandle;

  // Write in the item's type and read it back from the device, then from the cache.
  VARIANT value;
  VariantInit(&value);
  // The text is converted to the item's own type. The same VARIANT serves for the refused write to
  // the Ramp below and is cleared at the end.
  ASSERT_TRUE(opctarvel::ParseValue(u"42.25", Record(*group, setpoint).canonicalType, value));
  EXPECT_EQ(group->Write(setpoint, value), S_OK);
  std::vector<opctarvel::ItemOutcome> failed;
  // The device is read first, so the value has to come back from the tag itself before the cache
  // is asked for it.
  ASSERT_EQ(group->Read(OPC_DS_DEVICE, {setpoint}, failed), S_OK);
  EXPECT_TRUE(failed.empty());
  EXPECT_EQ(Utf8(opctarvel::ValueText(Record(*group, setpoint).value.Get())), "42.25");
  ASSERT_EQ(group->Read(OPC_DS_CACHE, {setpoint, ramp}, failed), S_OK);
  EXPECT_EQ(Utf8(opctarvel::ValueText(Record(*group, setpoint).value.Get())), "42.25");

  // A write the server refuses is told by its error.
  EXPECT_TRUE(FAILED(group->Write(ramp, value))) << "the Ramp is read-only";

  // Asynchronous reads and the refresh deliver through the callback.
  std::uint32_t seen = Record(*group, setpoint).updateCount;
  // The value stays 42.25 through all three calls, so only the update count can show that
  // something was delivered. `seen` is taken again before each call, or an earlier delivery would
  // satisfy the next wait.
  ASSERT_EQ(group->ReadAsync(OPC_DS_DEVICE, {setpoint}, failed), S_OK);
  EXPECT_TRUE(nx::test::WaitUntil([&] { return Record(*group, setpoint).updateCount > seen; }, 5s));
  seen = Record(*group, setpoint).updateCount;
  ASSERT_EQ(group->ReadAsync(OPC_DS_CACHE, {setpoint}, failed), S_OK);
  EXPECT_TRUE(nx::test::WaitUntil([&] { return Record(*group, setpoint).updateCount > seen; }, 5s));
  seen = Record(*group, setpoint).updateCount;
  ASSERT_EQ(group->Refresh(OPC_DS_DEVICE), S_OK);
  EXPECT_TRUE(nx::test::WaitUntil([&] { return Record(*group, setpoint).updateCount > seen; }, 5s));

  // Deactivated, the items take no more changes; a refresh of an inactive group is refused.
  ASSERT_EQ(group->SetItemsActive({ramp}, false, failed), S_OK);
  EXPECT_FALSE(Record(*group, ramp).active);
  ASSERT_EQ(group->SetActive(false), S_OK);
  EXPECT_FALSE(group->Settings().active);
  EXPECT_TRUE(FAILED(group->Refresh(OPC_DS_CACHE)));
  ASSERT_EQ(group->SetActive(true), S_OK);
  ASSERT_EQ(group->SetItemsActive({ramp}, true, failed), S_OK);

  // The properties of the item.
  std::vector<opctarvel::ItemProperty> properties;
  ASSERT_EQ(connection.Properties(u"Memory.Setpoints.Setpoint", properties), S_OK);
  ASSERT_GE(properties.size(), 6u);
  // The list starts with the standard properties in the order of their IDs, so index 1 holds ID 2,
  // the item's value: the 42.25 written above.
  EXPECT_EQ(properties[1].id, 2u);
  EXPECT_EQ(Utf8(properties[1].value), "42.25");
  EXPECT_TRUE(FAILED(connection.Properties(u"No.Such.Tag", properties)));

  // Removing items and the group.
  ASSERT_EQ(group->RemoveItems({ramp}), S_OK);
  EXPECT_EQ(group->Items().Count(), 1u);
  // `group` must not be used after this; the connection owned it.
  connection.RemoveGroup(group);
  EXPECT_TRUE(connection.Groups().empty());
  VariantClear(&value);
  ExpectEveryReferenceReleased();
}

TEST_F(OpcTarvelEndToEnd, ALayoutIsMadeAgainAsItWasSaved) {
  ServerConnection& connection = Connect();
  HRESULT error = S_OK;
  ClientGroup* group = connection.AddGroup({u"Saved", 500, 1.5f, false}, error);
  ASSERT_NE(group, nullptr);
  std::vector<opctarvel::AddedItem> added;
  group->AddItems({{u"Memory.Setpoints.Setpoint", true}, {u"Memory.Setpoints.Mode", false}}, added);
  // The layout goes through its text and back, so the writer and the reader are both tested, not
  // just the structure in memory.
  const std::string saved = opctarvel::WriteLayout(session.CurrentLayout());

  opctarvel::Layout layout;
  std::string problem;
  ASSERT_TRUE(opctarvel::ReadLayout(saved, layout, problem)) << problem;
  layout.servers.push_back({u"No.Such.Server", {}});
  // The unknown server was appended after the saved one, so index 0 is still the real server, and
  // its group now lists two known items and one unknown.
  layout.servers[0].groups[0].items.push_back({u"No.Such.Tag", true});
  std::vector<std::u16string> messages;
  session.OpenLayout(layout, messages);
  EXPECT_EQ(messages.size(), 2u) << "the unknown server and the unknown item are told";
  // One connection is left, so opening the layout replaced the old one and the unknown server
  // added none. `connection` and `group` from above are not to be used any more.
  ASSERT_EQ(session.Connections().size(), 1u);
  const auto& groups = session.Connections()[0]->Groups();
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0]->Settings().name, u"Saved");
  EXPECT_EQ(groups[0]->Settings().updateRate, 500u);
  EXPECT_FALSE(groups[0]->Settings().active);
  EXPECT_EQ(groups[0]->Items().Count(), 2u);
  ExpectEveryReferenceReleased();
}

TEST_F(OpcTarvelEndToEnd, AServerThatShutsDownUnderTheClientIsToldAndNothingFails) {
  ServerConnection& connection = Connect();
  HRESULT error = S_OK;
  ClientGroup* group = connection.AddGroup({u"Left", 100, 0.0f, true}, error);
  ASSERT_NE(group, nullptr);
  std::vector<opctarvel::AddedItem> added;
  group->AddItems({{u"Simulator.Functions.Ramp", true}}, added);
  // The runtime stops: the OPC server tells its clients and, after its wait, cuts them off.
  m_server->app.StopRuntime(false);
  std::u16string reason;
  EXPECT_TRUE(connection.ShutdownRequested(&reason)) << "the server asked its clients to let go";
  EXPECT_FALSE(reason.empty());
  std::vector<opctarvel::ItemOutcome> failed;
  // The client's objects outlive the server's side: the group can still be called and answers with
  // an error, as do the browse and the new group below.
  EXPECT_EQ(group->Read(OPC_DS_DEVICE, {added[0].clientHandle}, failed), RPC_E_DISCONNECTED);
  std::vector<std::u16string> branches;
  EXPECT_EQ(connection.Branches(u"", branches), RPC_E_DISCONNECTED);
  EXPECT_EQ(connection.AddGroup({u"Late", 100, 0.0f, true}, error), nullptr);
  EXPECT_EQ(error, RPC_E_DISCONNECTED);
  // A client that was cut off must still give back its references, so the counts have to return to
  // their starting values here too.
  ExpectEveryReferenceReleased();
}

}  // namespace
}  // namespace nx::app::test
