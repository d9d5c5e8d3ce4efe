// The item operations of the callback tables, on the small test server: attach, validate,
// write, the client counts behind the last-client-gone notice, topics, the Oracle details
// and the OPC UA settings.
#include <gtest/gtest.h>

#include "server/runtime/plugin_hosts/io_server_host_callback.h"
#include "server/runtime/plugin_hosts/logger_host_callback.h"
#include "server/runtime/plugin_hosts/nio_host_callback.h"
#include "server/runtime/plugin_hosts/oracle_host_callback.h"
#include "server/runtime/plugin_hosts/plugin_texts.h"
#include "server/runtime/plugin_hosts/tests/plugin_test_support.h"
#include "server/runtime/plugin_hosts/ua_host_callback.h"

namespace nx::plugins::test {
namespace {

// Puts two tags under Line1.Tank on the test server: Level, which can be attached, and Locked,
// which exists but is refused. Together with names that were never added, they let the tests tell
// an unknown tag from a rejected one.
class ItemCallbacksTest : public PlugInHostTest {
 protected:
  ItemCallbacksTest() {
    // The 250 is the scan rate that the Nio and Oracle tests expect back from AddItem.
    level = server.AddTag(u"Line1.Tank.Level", DATATYPE_LONG, true, 250);
    server.AddTag(u"Line1.Tank.Locked", DATATYPE_BOOLEAN, true);
    server.rejectedIds.push_back(u"Line1.Tank.Locked");
  }
  // Kept so that tests can check that an item is attached to this very tag, not just to some tag.
  CInternalTag* level = nullptr;
};

TEST_F(ItemCallbacksTest, LoggerItemsAttachValidateAndRefresh) {
  CLoggerHostCallback callback(server, u"help.chm");
  // Calls go through the interface, as a plug-in's do, so it is the table's virtual operations
  // that are tested.
  ILoggerHostCallback& table = callback;
  RecordingItem item;
  VARTYPE type = VT_EMPTY;
  // Three different refusals follow: an empty name, a name the server does not have, and a tag
  // that is found but rejected. After the last one the item must hold no tag.
  EXPECT_FALSE(table.AddItem(&item, u"", &type, 1000));
  EXPECT_FALSE(table.AddItem(&item, u"Line1.Tank.Missing", &type, 1000));
  EXPECT_FALSE(table.AddItem(&item, u"Line1.Tank.Locked", &type, 1000)) << "a rejected item is released";
  EXPECT_EQ(item.GetTag(), nullptr);
  ASSERT_TRUE(table.AddItem(&item, u"Line1.Tank.Level", &type, 1000));
  EXPECT_EQ(type, VT_I4);
  EXPECT_EQ(item.GetTag(), level);

  // A fresh variable, because type already holds VT_I4 from AddItem and would hide a ValidateItem
  // that wrote nothing.
  VARTYPE validated = VT_EMPTY;
  EXPECT_TRUE(table.ValidateItem(u"Line1.Tank.Level", &validated));
  EXPECT_EQ(validated, VT_I4);
  EXPECT_FALSE(table.ValidateItem(u"Line1.Tank.Locked", &validated));

  EXPECT_TRUE(table.RefreshItem(&item)) << "an internal tag delivers its value again";
  // One update in total, so neither attaching nor validating delivered a value by itself.
  EXPECT_EQ(item.updates.size(), 1u);
  // A null item is answered with FALSE by both operations.
  EXPECT_FALSE(table.RefreshItem(nullptr));
  EXPECT_FALSE(table.ActivateItem(nullptr, TRUE));
  EXPECT_TRUE(table.ActivateItem(&item, TRUE));
  EXPECT_TRUE(table.RemoveItem(&item));
}

TEST_F(ItemCallbacksTest, WritesConvertScalarsToTheTagsTypeAndAreTrusted) {
  CLoggerHostCallback callback(server, u"help.chm");
  ILoggerHostCallback& table = callback;
  RecordingItem item;
  VARTYPE type = VT_EMPTY;
  ASSERT_TRUE(table.AddItem(&item, u"Line1.Tank.Level", &type, 0));

  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"42");
  EXPECT_TRUE(table.WriteItem(&item, &text, 5));
  ASSERT_EQ(server.writes.size(), 1u);
  // The string "42" has become the 32-bit integer 42 by the time the server receives it, since
  // Level is a long.
  EXPECT_EQ(server.writes[0].value.vt, VT_I4);
  EXPECT_EQ(server.writes[0].value.lVal, 42);
  EXPECT_TRUE(server.writes[0].trusted);
  // The variant is reused, so its first string is freed by hand; the VariantClear below frees only
  // the second.
  SysFreeString(text.bstrVal);
  text.bstrVal = SysAllocString(u"not a number");
  EXPECT_FALSE(table.WriteItem(&item, &text, 6)) << "a value that does not convert is not written";
  VariantClear(&text);
  // Still the one write from before: the failed conversion ended the call ahead of the server.
  EXPECT_EQ(server.writes.size(), 1u);
  table.RemoveItem(&item);
}

TEST_F(ItemCallbacksTest, NioClientsAndTheLastClientGoneTest) {
  CNioHostCallback callback(server, counts);
  INioHostCallback& table = callback;
  table.AddClient();
  table.AddClient();
  table.RemoveClient();
  // Two clients were added and one removed, so the count is 1 and no notice is due.
  EXPECT_TRUE(server.lastClientGone.empty());
  table.RemoveClient();
  ASSERT_EQ(server.lastClientGone.size(), 1u);
  EXPECT_EQ(server.lastClientGone[0], 0u);
  // The count is already 0 here. It stays there, yet the check for remaining clients runs again
  // and gives a second notice.
  table.RemoveClient();
  EXPECT_EQ(counts.nioClients.load(), 0) << "the count never goes below 0";
  EXPECT_EQ(server.lastClientGone.size(), 2u) << "the test runs again at 0";

  // Each row sets all three of the other client counts, and the Nio count is 0 throughout, so the
  // expected notice depends on the row alone. Any single remaining kind of client is enough to
  // hold it back.
  struct Case {
    const char* name;
    int other, ua, items;
    bool gone;
  };
  const Case cases[] = {{"an OPC or DDE client left", 1, 0, 0, false},
                        {"a UA client left", 0, 1, 0, false},
                        {"a FastDDE item left", 0, 0, 3, false},
                        {"nobody", 0, 0, 0, true}};
  for (const Case& c : cases) {
    // Cleared per row, so that a size of 1 can only come from this row's RemoveClient.
    server.lastClientGone.clear();
    server.otherClients = c.other;
    counts.uaClients = c.ua;
    counts.ioServerItems = c.items;
    table.RemoveClient();
    EXPECT_EQ(server.lastClientGone.size(), c.gone ? 1u : 0u) << c.name;
  }
  table.AddClient();
  // Drops the count from 1 to 0 in one call, without a RemoveClient for each client.
  table.ResetClients();
  EXPECT_EQ(counts.nioClients.load(), 0);
}

TEST_F(ItemCallbacksTest, NioItemsAndProjectPath) {
  CNioHostCallback callback(server, counts);
  INioHostCallback& table = callback;
  // The type goes both ways: on entry it is the type asked for, on return the type the item will
  // have.
  VARTYPE type = VT_EMPTY;
  EXPECT_TRUE(table.ValidateItem(u"Line1.Tank.Level", &type)) << "VT_EMPTY asks for the tag's own type";
  EXPECT_EQ(type, VT_I4);
  type = VT_ERROR;
  EXPECT_FALSE(table.ValidateItem(u"Line1.Tank.Level", &type)) << "a VARTYPE without a data type";

  RecordingItem item;
  DWORD rate = 1000;
  EXPECT_FALSE(table.AddItem(&item, u"Nowhere.Tag", &type, &rate));
  // A failed attach leaves the item's name in the event log.
  EXPECT_TRUE(log.Contains(u"Nowhere.Tag"));
  ASSERT_TRUE(table.AddItem(&item, u"Line1.Tank.Level", &type, &rate));
  EXPECT_EQ(type, VT_I4);
  // The rate is also in and out: 1000 is requested and the tag's 250 comes back.
  EXPECT_EQ(rate, 250u) << "a configured tag gives its own scan rate";
  EXPECT_TRUE(table.ReleaseItem(&item));
  EXPECT_EQ(std::u16string(table.GetProjectPath()), u"/projects/plant.opf");
  EXPECT_EQ(table.Reserved(), nullptr);
  int category = 0;
  table.RegisterSettingsCategory(&category);
  EXPECT_EQ(server.registeredCategories.size(), 1u);
}

TEST_F(ItemCallbacksTest, FastDdeTopicsAreAliases) {
  // The topic is replaced by the alias's path and joined to the item name: "Tank" with "Level"
  // becomes "Line1.Tank.Level".
  server.aliases[u"Tank"] = {u"Line1.Tank", 500};
  CIoServerHostCallback callback(server, counts);
  IIoServerHostCallback& table = callback;
  // With TRUE as the second argument any topic passes; with FALSE it must be a known alias.
  EXPECT_TRUE(table.IsValidTopic(u"anything", TRUE));
  EXPECT_TRUE(table.IsValidTopic(u"Tank", FALSE));
  EXPECT_FALSE(table.IsValidTopic(u"Pump", FALSE));

  RecordingItem viaTopic, direct, unknown;
  VARTYPE type = VT_EMPTY;
  ASSERT_TRUE(table.AddItem(&viaTopic, u"Tank", u"Level", &type));
  EXPECT_EQ(viaTopic.GetTag(), level);
  EXPECT_EQ(type, VT_I4);
  // Without a topic, the item name is taken as the full tag name.
  ASSERT_TRUE(table.AddItem(&direct, nullptr, u"Line1.Tank.Level", &type));
  EXPECT_FALSE(table.AddItem(&unknown, u"Pump", u"Speed", &type));
  EXPECT_TRUE(log.Contains(u"[Pump] Speed"));
  EXPECT_FALSE(table.AddItem(&unknown, u"", u"", &type));
  // Only the two successful attaches count; the refused ones must not, or the count could not
  // return to 0 and the notice would be held back.
  EXPECT_EQ(counts.ioServerItems.load(), 2);

  table.OnClientDisconnected();
  EXPECT_TRUE(server.lastClientGone.empty()) << "items are still attached";
  EXPECT_TRUE(table.RemoveItem(&viaTopic));
  EXPECT_TRUE(table.RemoveItem(&direct));
  table.OnClientDisconnected();
  ASSERT_EQ(server.lastClientGone.size(), 1u);
  // This callback reports 1 where the Nio callback reports 0.
  EXPECT_EQ(server.lastClientGone[0], 1u);
}

TEST_F(ItemCallbacksTest, OracleDetailsOfConfiguredAndComputedTags) {
  ComputedTagInfo average;
  average.dataType = DATATYPE_DOUBLE;
  average.valid = false;
  average.description = u"hourly average";
  server.computedTags[u"_AdvancedTags.Average"] = average;
  COracleHostCallback callback(server, u"Oracle Connector", u"oralink.chm");
  IOracleHostCallback& table = callback;

  VARTYPE type = VT_EMPTY;
  // Starts as TRUE, so the FALSE expected for the configured tag proves that the call wrote it.
  BOOL unavailable = TRUE;
  EXPECT_TRUE(table.GetItemInfo(u"Line1.Tank.Level", &type, &unavailable));
  EXPECT_EQ(type, VT_I4);
  EXPECT_FALSE(unavailable);
  // An invalid computed tag still returns TRUE with its type; its state is reported through the
  // flag, not the result.
  EXPECT_TRUE(table.GetItemInfo(u"_AdvancedTags.Average", &type, &unavailable));
  EXPECT_EQ(type, VT_R8);
  EXPECT_TRUE(unavailable);
  EXPECT_FALSE(table.GetItemInfo(u"", &type, &unavailable));

  RecordingItem configured, computed, missing;
  DWORD rate = 0;
  BOOL rejected = TRUE;
  CString description;
  ASSERT_TRUE(table.AddItem(&configured, u"Line1.Tank.Level", &type, &rate, &rejected, &description));
  EXPECT_EQ(rate, 250u);
  EXPECT_FALSE(rejected);
  EXPECT_EQ(std::u16string(description), u"configured");
  ASSERT_TRUE(table.AddItem(&computed, u"_AdvancedTags.Average", &type, &rate, &rejected, &description));
  EXPECT_TRUE(rejected) << "an invalid computed tag stays attached, rejected";
  EXPECT_EQ(std::u16string(description), u"hourly average");
  EXPECT_TRUE(table.IsComputedTagItem(&computed));
  EXPECT_FALSE(table.IsComputedTagItem(&configured));
  CStringArray elements;
  EXPECT_FALSE(table.GetComplexTagElements(&computed, &elements));
  // The description pointer may be null.
  EXPECT_FALSE(table.AddItem(&missing, u"Nowhere", &type, &rate, &rejected, nullptr));
  EXPECT_TRUE(log.Contains(u"Nowhere"));
  table.ReleaseItem(&configured);
  table.ReleaseItem(&computed);

  CString browsed;
  EXPECT_FALSE(table.BrowseItem(nullptr, &browsed));
  server.browsedPath = u"Line1.Tank.Level";
  EXPECT_TRUE(table.BrowseItem(nullptr, &browsed));
  EXPECT_EQ(std::u16string(browsed), u"Line1.Tank.Level");
}

TEST_F(ItemCallbacksTest, OracleEventTextIsNeverAFormat) {
  COracleHostCallback callback(server, u"Oracle Connector", u"oralink.chm");
  IOracleHostCallback& table = callback;
  // Removes earlier events so that the count below covers this call alone.
  log.Clear();
  table.LogEvent(2, u"%s lost its connection (%n %d %s %%)");
  ASSERT_EQ(log.Events().size(), 1u);
  // Only the first %s is replaced, by the display name. The later %n, %d, %s and %% come through
  // letter for letter; a printf-style call would look for arguments that do not exist and shorten
  // %% to %.
  EXPECT_EQ(log.Events()[0].text, u"Oracle Connector lost its connection (%n %d %s %%)");
  EXPECT_EQ(log.Events()[0].source, u"Oracle Connector");
  EXPECT_EQ(log.Events()[0].type, 2);
}

TEST_F(ItemCallbacksTest, UaBrowsingItemsClientsAndSettings) {
  CUaHostCallback callback(server, counts, uaSettings, u"OPC UA");
  IUaHostCallback& table = callback;
  EXPECT_TRUE(table.IsValidNode(u"Line1"));
  EXPECT_TRUE(table.IsValidNode(u"Line1.Tank.Level"));
  EXPECT_FALSE(table.IsValidNode(u"Line2"));
  CStringArray names;
  // An entry left from earlier use: a size of 1 after GetBranches shows that the array was emptied
  // before Line1 was added.
  names.Add(u"stale");
  EXPECT_TRUE(table.GetBranches(u"", &names));
  ASSERT_EQ(names.GetSize(), 1);
  EXPECT_FALSE(table.GetLeaves(u"Line2", &names));
  // The array is emptied on failure too, so a caller does not see the previous node's names.
  EXPECT_EQ(names.GetSize(), 0);

  RecordingItem item;
  DATATYPE type = DATATYPE_DEFAULT;
  // Neither 0 nor 1, so the 1 below must have been written by AddItem.
  int writable = -1;
  ASSERT_TRUE(table.AddItem(&item, u"Line1.Tank.Level", &type, &writable, 0));
  EXPECT_EQ(type, DATATYPE_LONG);
  EXPECT_EQ(writable, 1);
  VARIANT value;
  VariantInit(&value);
  value.vt = VT_BSTR;  // passed on unconverted
  value.bstrVal = SysAllocString(u"7");
  EXPECT_TRUE(table.WriteItem(&item, &value, 3));
  // Unlike the data logger's WriteItem, which converts first, this one hands the server the string
  // itself.
  EXPECT_EQ(server.writes.back().value.vt, VT_BSTR);
  VariantClear(&value);
  EXPECT_TRUE(table.ReleaseItem(&item));

  table.AddClient();
  EXPECT_EQ(counts.uaClients.load(), 1);
  table.RemoveClient();
  // One removal more than there were clients; the count stops at 0.
  table.RemoveClient();
  EXPECT_EQ(counts.uaClients.load(), 0);

  EXPECT_EQ(table.GetMaxSessionCount(), 100u);
  EXPECT_EQ(table.GetMaxNotificationsPerPublish(), 65536u);
  EXPECT_EQ(table.GetEndpointCount(), 1);
  CString text;
  table.GetEndpointUrl(0, &text);
  EXPECT_EQ(std::u16string(text), u"opc.tcp://plant:49320");
  // The same string is passed as the endpoint and as the output, so the endpoint must be read
  // before the result is stored.
  table.GetSecurityMode(text, u"Basic256", 1, &text);
  EXPECT_EQ(std::u16string(text), u"SignAndEncrypt");
  table.LogEvent(0, u"session opened 100%");
  EXPECT_EQ(log.Events().back().source, u"OPC UA");
}

}  // namespace
}  // namespace nx::plugins::test
