// The engine through the module's entry points, with a fake host on a simulated tick.
#include "plugins/dx/engine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/opc/opc_dx.h"
#include "platform/opc/opc_errors.h"
#include "platform/text/utf.h"
#include "platform/win/clock.h"
#include "plugins/dx/entry_points.h"
#include "plugins/dx/tests/engine_fixture.h"
#include "plugins/dx/tests/fake_dx_host.h"
#include "plugins/dx/tests/stored_file.h"

namespace nx::dx {
namespace {

using namespace std::chrono_literals;
using testing::DxEngine;
using testing::FakeDxHost;
using testing::kServerClsid;
using testing::kStatus;
using testing::ReadBytes;
using testing::StoredFile;
using testing::WaitFor;

// Initialize returns only after the worker has published its first status document, so each check
// below can read its tag at once, without polling.
TEST_F(DxEngine, StartsWithItsGroupsAndStatusItemsAndCreatesAMissingFileEmpty) {
  ASSERT_TRUE(Initialize());
  for (const WCHAR* group : {u"DX", u"DX.ServerStatus", u"DX.SourceServers", u"DX.DXConnectionsRoot"}) {
    EXPECT_TRUE(host.Groups().contains(group)) << nx::text::Utf16ToUtf8(group);
  }
  // Every live tag counts here, the document tag at DX.ServerStatus itself included, so a status
  // item added to or taken from the engine changes this number.
  EXPECT_EQ(host.LivePaths().size(), 10u);
  EXPECT_EQ(host.Text(kStatus + u"ConfigurationVersion"), u"{00000000-0000-0000-0000-000000000000}");
  EXPECT_EQ(host.Text(kStatus + u"ServerState"), u"noConfig");
  EXPECT_EQ(host.Value(kStatus + u"MaxDXConnections")->Get().ulVal, 0xFFFFFFFFu);
  const auto queueSize = host.Value(kStatus + u"MaxQueueSize");
  EXPECT_EQ(queueSize->Get().vt, VT_UI4);
  EXPECT_EQ(queueSize->Get().ulVal, 1u);
  EXPECT_EQ(host.Find(kStatus + u"SourceServerTypes")->texts,
            (std::vector<std::u16string>{u"COM-DA1.0", u"COM-DA2.04", u"COM-DA2.05"}));
  // The tag holds the maximum unsigned, while the document writes the same 32 bits as a signed
  // number: 0xFFFFFFFF reads as -1.
  EXPECT_NE(host.Text(u"DX.ServerStatus").find(u"<MaxDXConnections>-1</MaxDXConnections>"), std::u16string::npos);
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
}

TEST_F(DxEngine, QueriesReachTheEngineOnlyWhileItRuns) {
  // Starts out non-null so that the null check below proves that the refused query cleared the
  // pointer.
  void* object = reinterpret_cast<void*>(1);
  EXPECT_EQ(DXQueryInterface(&IID_IOPCConfiguration, &object), E_NOINTERFACE);
  EXPECT_EQ(object, nullptr);
  ASSERT_TRUE(Initialize());
  ASSERT_EQ(DXQueryInterface(&IID_IOPCConfiguration, &object), S_OK);
  // A successful query hands over a counted reference; it is given back before the engine is
  // stopped below.
  static_cast<IOPCConfiguration*>(object)->Release();
  EXPECT_EQ(DXQueryInterface(&IID_IOPCConfiguration, nullptr), E_INVALIDARG);
  // The fixture's destructor calls DXUninitialize a second time, so stopping an engine that is
  // already stopped has to do no harm.
  DXUninitialize();
  EXPECT_EQ(DXQueryInterface(&IID_IOPCConfiguration, &object), E_NOINTERFACE);
  EXPECT_TRUE(host.LivePaths().empty()) << "the status items go with the engine";
}

// Drives the save by the simulated tick alone: many changes, one version, and nothing in the file
// until a full minute of passes has gone by.
TEST_F(DxEngine, ChangesWithinAMinuteAreSavedOnceAtTheNextCheck) {
  ASSERT_TRUE(Initialize());
  for (int change = 0; change < 10; ++change) Engine()->MarkModified();
  const std::u16string latest = host.Text(kStatus + u"ConfigurationVersion");
  // A GUID in braces: 32 hex digits, 4 hyphens and 2 braces make 38 characters.
  EXPECT_EQ(latest.size(), 38u);
  // Eleven passes of 5 seconds come to 55 seconds, still short of the minute, so the flag stays
  // set and the file empty. The twelfth pass below reaches 60.
  for (int pass = 0; pass < 11; ++pass) FiveSeconds();
  EXPECT_EQ(host.Value(kStatus + u"DirtyFlag")->Get().boolVal, VARIANT_TRUE);
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  FiveSeconds();
  // The worker saves on its own thread, and the status update that FiveSeconds waits for does not
  // prove the save is finished. File, flag and backup are therefore polled one after the other.
  ASSERT_TRUE(WaitFor([&] { return SavedVersion() == latest; }));
  EXPECT_TRUE(WaitFor([&] { return host.Value(kStatus + u"DirtyFlag")->Get().boolVal == VARIANT_FALSE; }));
  EXPECT_TRUE(WaitFor([&] { return ReadBytes(path + ".bak") == ReadBytes(path); }));
  EXPECT_EQ(host.Value(kStatus + u"ErrorID")->Get().lVal, 0);
}

TEST_F(DxEngine, StoppingWithUnsavedChangesSavesOnce) {
  ASSERT_TRUE(Initialize());
  Engine()->MarkModified();
  // Read before the stop, because the status tags go with the engine and Text would then give an
  // empty string.
  const std::u16string latest = host.Text(kStatus + u"ConfigurationVersion");
  DXUninitialize();
  // No tick was advanced, so the save can only come from the stop itself. It is complete when
  // DXUninitialize returns, which is why the file is read without waiting.
  EXPECT_EQ(SavedVersion(), latest);
}

TEST_F(DxEngine, AForeignFormatTagIsWrittenBackAndRecordsLoad) {
  StoredFile stored;
  stored.U32(0x12345678).U32(7).Text(u"{CONFIG}");
  stored.U32(1).U32(1).SourceServer(u"Local", u"opcda://localhost/Nx.Server/{6A1F0601-1111-4222-8333-444455556661}",
                                    false);
  stored.U32(1).U32(1).DxConnection({.name = u"Pump1", .targetName = u"Speed", .sourceServer = u"Local"});
  stored.WriteTo(path);
  ASSERT_TRUE(Initialize());
  EXPECT_EQ(host.Text(kStatus + u"ConfigurationVersion"), u"{CONFIG}");
  EXPECT_EQ(host.Text(kStatus + u"ServerState"), u"running");
  EXPECT_EQ(host.Value(kStatus + u"DXConnectionCount")->Get().ulVal, 1u);
  EXPECT_NE(host.Find(u"DX.SourceServers.Local.ServerURL"), nullptr);
  // Defaults went to the status: the source item is connected by default.
  EXPECT_EQ(host.Value(u"DX.DXConnectionsRoot.Pump1.Status.SourceItemConnected")->Get().boolVal, VARIANT_TRUE);
  Engine()->MarkModified();
  const std::u16string latest = host.Text(kStatus + u"ConfigurationVersion");
  DXUninitialize();
  const auto saved = ReadBytes(path);
  // Guards the fixed indexes below, which read the two leading 32-bit numbers byte by byte, lowest
  // byte first.
  ASSERT_GE(saved.size(), 8u);
  EXPECT_EQ(saved[0] | saved[1] << 8 | saved[2] << 16 | saved[3] << 24, 0x12345678);
  EXPECT_EQ(saved[4], 7);
  EXPECT_EQ(SavedVersion(), latest);
  // The rest is what was read.
  StoredFile expected;
  expected.U32(0x12345678).U32(7).Text(latest);
  const auto& head = expected.Bytes();
  // Only the version text differs in length, so both sides skip their own header. The stored one
  // is 8 bytes of numbers, a 4-byte length and 8 characters of 2 bytes, 28 in all; the saved one
  // has 38 characters and takes 8 + 4 + 76 = 88.
  EXPECT_EQ(std::vector<std::uint8_t>(saved.begin() + static_cast<long>(head.size()), saved.end()),
            std::vector<std::uint8_t>(stored.Bytes().begin() + 8 + 4 + 16, stored.Bytes().end()));
}

TEST_F(DxEngine, AMalformedFileReportsItselfAndKeepsWhatWasRead) {
  StoredFile stored;
  stored.Header(u"{CONFIG}");
  // The table announces two servers; the first is whole and has to survive the failure of the
  // second.
  stored.U32(1).U32(2).SourceServer(u"A", u"opcda://localhost/X/{6A1F0601-1111-4222-8333-444455556661}", false);
  stored.U32(1).Text(u"B").U32(70000);  // a string length past 65535
  stored.WriteTo(path);
  ASSERT_TRUE(Initialize());
  EXPECT_EQ(host.Value(kStatus + u"ErrorID")->Get().lVal, OPCDX_E_INVALID_CONFIG_FILE);
  EXPECT_NE(host.Find(u"DX.SourceServers.A"), nullptr);
  EXPECT_EQ(host.Find(u"DX.SourceServers.B"), nullptr);
}

TEST_F(DxEngine, AFileThatCannotBeWrittenLeavesPersistFailed) {
  ASSERT_TRUE(Initialize());
  Engine()->MarkModified();
  // A new configuration file is saved at once; this one opens but takes no bytes.
  DXOnConfigurationFileChange(u"/dev/full");
  ASSERT_TRUE(WaitFor([&] { return host.Value(kStatus + u"ErrorID")->Get().lVal == OPCDX_E_PERSIST_FAILED; }));
  // The flag is false after a failed save as well as after a good one, so ErrorID is what tells
  // the two apart.
  EXPECT_EQ(host.Value(kStatus + u"DirtyFlag")->Get().boolVal, VARIANT_FALSE);
  EXPECT_FALSE(std::filesystem::exists("/dev/full.bak"));
  // Back on a writable file the next change saves and clears the error.
  DXOnConfigurationFileChange(nx::text::Utf8ToUtf16(path).c_str());
  ASSERT_TRUE(WaitFor([&] { return host.Value(kStatus + u"ErrorID")->Get().lVal == 0; }));
}

TEST_F(DxEngine, ARefusedStatusItemFailsTheStart) {
  // Set before the start, since the tags are created during it. One refused tag is enough to fail
  // the whole start, which then leaves neither an engine nor a live tag behind.
  host.RefuseTag(kStatus + u"ErrorID");
  EXPECT_FALSE(Initialize());
  EXPECT_EQ(Engine(), nullptr);
  EXPECT_TRUE(host.LivePaths().empty());
}

}  // namespace
}  // namespace nx::dx
