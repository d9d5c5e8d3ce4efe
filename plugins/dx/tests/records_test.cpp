// Source server and DX connection records: their stored form, their tags and where they live.
#include <gtest/gtest.h>

#include "platform/com/bstr.h"
#include "platform/opc/opc_errors.h"
#include "platform/text/utf.h"
#include "plugins/dx/connection.h"
#include "plugins/dx/host.h"
#include "plugins/dx/record_table.h"
#include "plugins/dx/server_url.h"
#include "plugins/dx/source_server.h"
#include "plugins/dx/target_registry.h"
#include "plugins/dx/tests/fake_dx_host.h"
#include "plugins/dx/tests/stored_file.h"

namespace nx::dx {
namespace {

using testing::FakeDxHost;
using testing::StoredFile;

// A value's content: a string's text, otherwise its data bytes.
std::u16string Data(const VARIANT& value) {
  // Two copies of a string have different pointers, so strings compare by their text. Other types
  // compare by the 8 bytes of the union, taken as four 16-bit units, which covers numbers of up to
  // 64 bits without a case for each type.
  if (value.vt == VT_BSTR) return value.bstrVal != nullptr ? std::u16string(value.bstrVal) : std::u16string();
  return std::u16string(reinterpret_cast<const char16_t*>(&value.ullVal), 4);
}

// Gives the records a host and a target registry. Records made in a test body are destroyed before
// the fixture, so they can still withdraw their tags and targets; only then does the destructor
// take the host away.
class DxRecords : public ::testing::Test {
 protected:
  DxRecords() { SetHost(&host); }
  ~DxRecords() override { SetHost(nullptr); }

  // Gives null when the stored bytes are refused; the partly loaded connection is then dropped
  // along with whatever it had created.
  std::shared_ptr<CDXConnectionNode> LoadConnection(const StoredFile& stored) {
    ArchiveReader in(stored.Bytes());
    auto connection = std::make_shared<CDXConnectionNode>(targets);
    return connection->Load(in) ? connection : nullptr;
  }

  FakeDxHost host;
  TargetRegistry targets;
};

TEST_F(DxRecords, AConnectionReadsItsStoredFieldsIntoItsTags) {
  StoredFile stored;
  stored.DxConnection({.name = u"Pump1",
                       .browsePaths = {u"/Area1/Line2", u"/Other"},
                       .targetName = u"Speed",
                       .queueSize = 5,
                       .overrideType = VT_BSTR,
                       .overrideText = u"manual"});
  auto connection = LoadConnection(stored);
  ASSERT_NE(connection, nullptr);
  // Only the first browse path places the tags.
  const std::u16string own = u"DX.DXConnectionsRoot.Area1.Line2.Pump1";
  EXPECT_NE(host.Find(u"DX.DXConnectionsRoot.Area1.Line2.Pump1"), nullptr);
  EXPECT_NE(host.Find(own + u".Status.DXConnectionState"), nullptr);
  // A stored queue size reads as 1; a BSTR image is followed by its text.
  EXPECT_EQ(host.Value(own + u".QueueSize")->Get().ulVal, 1u);
  EXPECT_EQ(host.Text(own + u".DefaultOverrideValue"), u"manual");
  EXPECT_EQ(host.Text(own + u".TargetItemName"), u"Speed");
  EXPECT_EQ(host.Text(own + u".Status.DXConnectionState"), u"initializing");
  // No write has been tried yet, and the status says so with an error code of its own instead of
  // reporting success.
  EXPECT_EQ(host.Value(own + u".Status.WriteErrorID")->Get().lVal, OPCDX_E_TARGET_NO_WRITES_ATTEMPTED);
  EXPECT_EQ(host.Value(own + u".Status.WriteQuality")->Get().iVal, 8);
  // The connection's own document and its Status document are live tags too, so they are among the
  // items counted.
  EXPECT_EQ(host.LivePaths().size(), static_cast<std::size_t>(CDXConnectionNode::kItemCount));
  // The registry knows the target by its full item ID, not by the bare name "Speed" that the
  // record was given.
  EXPECT_TRUE(targets.Contains(u"Channel1.Device1.Speed"));
  // The configuration document is built from what was read.
  EXPECT_NE(host.Text(own).find(u"<BrowsePath xsi:type=\"ArrayOfString\"><string>/Area1/Line2</string>"),
            std::u16string::npos);

  // What it saves reads back the same, whatever another writer wrote.
  ArchiveWriter out;
  ASSERT_TRUE(connection->Save(out));
  // The first connection has to go before the second is loaded, as both would claim the same tag
  // paths and the same target.
  connection.reset();
  EXPECT_TRUE(host.LivePaths().empty()) << "a connection's tags go with it";
  EXPECT_FALSE(targets.Contains(u"Channel1.Device1.Speed"));
  ArchiveReader again(out.Bytes());
  auto reloaded = std::make_shared<CDXConnectionNode>(targets);
  ASSERT_TRUE(reloaded->Load(again));
  // All saved bytes were consumed. A field that Save writes and Load does not read would leave
  // some over here.
  EXPECT_TRUE(again.AtEnd());
  EXPECT_EQ(host.Text(own + u".DefaultOverrideValue"), u"manual");
}

TEST_F(DxRecords, ConnectionsWithoutAPathLiveAtTheRoot) {
  // An empty list and the single path "/" are two stored forms of the same place, so both have to
  // give the same tag paths.
  for (const std::vector<std::u16string>& paths : {std::vector<std::u16string>{}, std::vector<std::u16string>{u"/"}}) {
    StoredFile stored;
    stored.DxConnection({.name = u"Valve", .browsePaths = paths});
    auto connection = LoadConnection(stored);
    ASSERT_NE(connection, nullptr);
    EXPECT_NE(host.Find(u"DX.DXConnectionsRoot.Valve"), nullptr);
    EXPECT_NE(host.Find(u"DX.DXConnectionsRoot.Valve.Status.Overridden"), nullptr);
    EXPECT_EQ(std::u16string(connection->GetItemName()), u"DX.DXConnectionsRoot.Valve");
  }
}

TEST_F(DxRecords, AnImageThatWouldHoldAPointerFailsTheRecord) {
  StoredFile stored;
  // The data bytes of such a type would be taken for an address, so a value from a file must never
  // be used as one. Load refuses the record by its type.
  stored.DxConnection({.name = u"Bad", .overrideType = VT_DISPATCH, .overrideData = 0x4141414141414141ULL});
  EXPECT_EQ(LoadConnection(stored), nullptr);
  // The int{...} forms give every element the same type, which the loop's braced list needs in
  // order to compile: VT_ARRAY | VT_I4 is already an int, a bare VT_UNKNOWN is not.
  for (const int type : {int{VT_UNKNOWN}, VT_ARRAY | VT_I4, VT_BYREF | VT_I4, int{VT_VARIANT}, int{VT_DECIMAL}}) {
    StoredFile other;
    other.DxConnection({.name = u"Bad", .overrideType = static_cast<std::uint16_t>(type), .overrideData = 1});
    EXPECT_EQ(LoadConnection(other), nullptr) << type;
  }
}

TEST_F(DxRecords, AFailedRecordKeepsThoseBeforeIt) {
  StoredFile stored;
  // The second number announces three records. The second record fails, so loading stops there:
  // the intact third is not taken, and the first stays in the table although Load reports E_FAIL.
  stored.U32(1).U32(3);
  stored.DxConnection({.name = u"First"});
  stored.DxConnection({.name = u"Second", .overrideType = VT_DISPATCH, .overrideData = 1});
  stored.DxConnection({.name = u"Third"});
  RecordTable<CDXConnectionNode> table;
  ArchiveReader in(stored.Bytes());
  EXPECT_EQ(table.Load(
                in, [&] { return std::make_shared<CDXConnectionNode>(targets); }, [](const auto&) {}),
            E_FAIL);
  // RecordsLocked expects the caller to hold this lock for as long as the records are used.
  const std::scoped_lock lock(table.Lock());
  ASSERT_EQ(table.RecordsLocked().size(), 1u);
  EXPECT_EQ(std::u16string(table.RecordsLocked()[0]->GetName()), u"First");
}

TEST_F(DxRecords, ADefaultConnectedTargetAttachesOnLoad) {
  // Named before the load, because the connection attaches its target while loading and the host
  // refuses IDs it has not been told of.
  host.AcceptTarget(u"Channel1.Device1.Speed", VT_R4);
  StoredFile stored;
  stored.DxConnection({.name = u"Pump1", .targetName = u"Speed", .defaultTargetConnected = true});
  auto connection = LoadConnection(stored);
  ASSERT_NE(connection, nullptr);
  EXPECT_TRUE(connection->IsTargetAttached());
  EXPECT_EQ(host.AttachedTargets(), std::set<std::u16string>{u"Channel1.Device1.Speed"});
  connection.reset();
  // Destroying the connection also detaches its target from the host.
  EXPECT_TRUE(host.AttachedTargets().empty());
}

TEST_F(DxRecords, RelocationKeepsEveryValue) {
  StoredFile stored;
  stored.DxConnection({.name = u"Pump1", .browsePaths = {u"/A"}, .targetName = u"Speed"});
  auto connection = LoadConnection(stored);
  ASSERT_NE(connection, nullptr);
  // Gives one status value that differs from what a fresh load sets, so a move that merely rebuilt
  // the tags from defaults would be noticed.
  connection->SetWriteError(E_FAIL);
  const std::vector<std::u16string> before = host.LivePaths();
  std::vector<nx::com::OwnedVariant> values;
  // The paths were listed a moment ago and nothing runs in between, so each has a value to
  // dereference.
  for (const auto& path : before) values.push_back(*host.Value(path));

  const std::vector<CString> moved{CString(u"/B/C")};
  ASSERT_TRUE(connection->Relocate(&moved));
  // The old place has to be empty after the move, not merely doubled at the new one.
  EXPECT_EQ(host.Find(u"DX.DXConnectionsRoot.A.Pump1.Status.WriteErrorID"), nullptr);
  for (std::size_t index = 0; index < before.size(); ++index) {
    std::u16string path = before[index];
    // "DX.DXConnectionsRoot.A" is 22 characters long, so DX.DXConnectionsRoot.A.Pump1.QueueSize
    // becomes DX.DXConnectionsRoot.B.C.Pump1.QueueSize. A path without that prefix would make
    // replace throw, since find then gives npos.
    path.replace(path.find(u"DX.DXConnectionsRoot.A"), 22, u"DX.DXConnectionsRoot.B.C");
    const auto value = host.Value(path);
    ASSERT_TRUE(value.has_value()) << nx::text::Utf16ToUtf8(path);
    if (path.ends_with(u"Pump1") || path.ends_with(u".Status")) continue;  // documents name the new place
    EXPECT_EQ(value->Get().vt, values[index].Get().vt) << nx::text::Utf16ToUtf8(path);
    EXPECT_EQ(Data(value->Get()), Data(values[index].Get())) << nx::text::Utf16ToUtf8(path);
  }
  EXPECT_EQ(host.Value(u"DX.DXConnectionsRoot.B.C.Pump1.Status.WriteErrorID")->Get().lVal, E_FAIL);
}

// Follows tags, target and write handling from one record to the next. The old record is destroyed
// right after the transfer, so anything it still owned would vanish before the checks.
TEST_F(DxRecords, AConnectionHandedToANewRecordKeepsItsTagsAndTarget) {
  host.AcceptTarget(u"Channel1.Device1.Speed", VT_R4);
  StoredFile stored;
  stored.DxConnection({.name = u"Pump1", .targetName = u"Speed", .defaultTargetConnected = true});
  auto old = LoadConnection(stored);
  ASSERT_NE(old, nullptr);
  old->ResetStatusToDefaults();
  // Taken before the transfer, to be compared with the list once the old record is gone.
  const std::vector<std::u16string> paths = host.LivePaths();
  auto next = std::make_shared<CDXConnectionNode>(targets);
  old->TransferTo(*next);
  old.reset();
  EXPECT_EQ(host.LivePaths(), paths) << "the tags stay with the new record";
  EXPECT_TRUE(targets.Contains(u"Channel1.Device1.Speed"));
  EXPECT_TRUE(next->IsTargetAttached());
  EXPECT_EQ(std::u16string(next->GetName()), u"Pump1");

  // The new record answers the writes.
  VARIANT on;
  VariantInit(&on);
  on.vt = VT_BOOL;
  on.boolVal = VARIANT_TRUE;
  // The write goes to the handler kept with the tag. An answer of 1 after the old record's end
  // shows that the handler no longer depends on it.
  EXPECT_EQ(host.ClientWrite(u"DX.DXConnectionsRoot.Pump1.Status.Overridden", on, 3), 1);
  EXPECT_NE(host.Text(u"DX.DXConnectionsRoot.Pump1.Status").find(u"<Overridden>True</Overridden>"),
            std::u16string::npos);
  // A plain copy will do, as a VT_BOOL variant owns no memory.
  VARIANT off = on;
  off.boolVal = VARIANT_FALSE;
  // Clearing the flag does two things at once: it detaches the target item and sets the write
  // error to say that the target is disconnected.
  EXPECT_EQ(host.ClientWrite(u"DX.DXConnectionsRoot.Pump1.Status.TargetItemConnected", off, 4), 1);
  EXPECT_FALSE(next->IsTargetAttached());
  EXPECT_EQ(host.Value(u"DX.DXConnectionsRoot.Pump1.Status.WriteErrorID")->Get().lVal,
            OPCDX_E_TARGET_ITEM_DISCONNECTED);
  // This is the last reference, so now tags and target registration do go.
  next.reset();
  EXPECT_TRUE(host.LivePaths().empty());
  EXPECT_FALSE(targets.Contains(u"Channel1.Device1.Speed"));
}

TEST_F(DxRecords, RefusedTagsFailTheLoad) {
  // A single refused tag, even one below Status, fails the whole record. The refusal has to be in
  // place before the load, which is when the tags are created.
  host.RefuseTag(u"DX.DXConnectionsRoot.Pump1.Status.Overridden");
  StoredFile stored;
  stored.DxConnection({.name = u"Pump1"});
  EXPECT_EQ(LoadConnection(stored), nullptr);
}

TEST_F(DxRecords, ASourceServerKeepsItsStoredNamesAndTakesWritesOfItsConnectedFlagOnly) {
  StoredFile stored;
  stored.SourceServer(u"Local", u"opcda://localhost/Nx.Server/{6A1F0601-1111-4222-8333-444455556661}", true);
  ArchiveReader in(stored.Bytes());
  CSourceServerNode server;
  ASSERT_TRUE(server.Load(in));
  EXPECT_EQ(std::u16string(server.GetItemName()), u"DX.SourceServers.Local");
  EXPECT_EQ(host.Value(u"DX.SourceServers.Local.Status.PingTime")->Get().ulVal, 2000u);
  EXPECT_EQ(host.Text(u"DX.SourceServers.Local.ServerType"), u"COM-DA2.05");
  EXPECT_TRUE(host.Find(u"DX.SourceServers.Local.Status.SourceServerConnected")->writable);

  VARIANT on;
  VariantInit(&on);
  on.vt = VT_BOOL;
  on.boolVal = VARIANT_TRUE;
  // Runs the whole path of a client's write: the handler accepts it, stores the flag in the tag,
  // rebuilds the Status document and reports completion.
  EXPECT_EQ(host.ClientWrite(u"DX.SourceServers.Local.Status.SourceServerConnected", on, 7), 1);
  EXPECT_EQ(host.Value(u"DX.SourceServers.Local.Status.SourceServerConnected")->Get().boolVal, VARIANT_TRUE);
  EXPECT_NE(host.Text(u"DX.SourceServers.Local.Status").find(u"<SourceServerConnected>True<"), std::u16string::npos);
  // Another of its tags given the server as handler: refused.
  EXPECT_EQ(server.WriteTag(server.GetItem(CSourceServerNode::kVersion).Tag(), on, 8), 0);
  const auto completions = host.Completions();
  // A refused write is completed as well, with result 0, so a client waiting on its transaction
  // gets an answer either way.
  ASSERT_EQ(completions.size(), 2u);
  EXPECT_EQ(completions[0].result, 1);
  EXPECT_EQ(completions[0].transaction, 7u);
  EXPECT_EQ(completions[1].result, 0);

  ArchiveWriter out;
  ASSERT_TRUE(server.Save(out));
  // Saving gives back the stored bytes exactly, though a client's write came in between.
  EXPECT_EQ(out.Bytes(), stored.Bytes());
}

// Local and valid are judged separately. A URL is local when its host is empty, "localhost" or the
// computer's own name, whatever the case; it is valid when its last part is a class ID in braces.
// So a URL ending in Nx.Server/Nx.Server on localhost is local but not valid, and an empty URL
// gives the same pair.
TEST(DxServerUrl, HostsAndClasses) {
  const struct {
    const WCHAR* url;
    bool local;
    bool valid;
  } cases[] = {
      {u"opcda://localhost/Nx.Server/{6A1F0601-1111-4222-8333-444455556661}", true, true},
      {u"opcda://LOCALHOST/Nx.Server/{6A1F0601-1111-4222-8333-444455556661}", true, true},
      {u"opcda://plant-pc/Nx.Server/{6A1F0601-1111-4222-8333-444455556661}", true, true},
      {u"opcda:///Nx.Server/{6A1F0601-1111-4222-8333-444455556661}", true, true},
      {u"opcda://other/Nx.Server/{6A1F0601-1111-4222-8333-444455556661}", false, true},
      {u"opcda://localhost/Nx.Server/Nx.Server", true, false},
      {u"opcda://localhost/Nx.Server/6A1F0601-1111-4222-8333-444455556661", true, false},
      {u"", true, false},
  };
  for (const auto& c : cases) {
    // The second argument is the computer's own name. Its case differs from the "plant-pc" in the
    // table on purpose, to show that the comparison ignores case.
    const ServerUrl url = ReadServerUrl(c.url, u"Plant-PC");
    EXPECT_EQ(url.local, c.local) << nx::text::Utf16ToUtf8(c.url);
    EXPECT_EQ(url.valid, c.valid) << nx::text::Utf16ToUtf8(c.url);
  }
  EXPECT_EQ(std::u16string(ReadServerUrl(u"opcda://other/Nx.Server/{6A1F0601-1111-4222-8333-444455556661}", u"").host),
            u"other");
}

}  // namespace
}  // namespace nx::dx
