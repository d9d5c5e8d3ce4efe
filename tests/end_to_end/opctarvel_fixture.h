// The server in the test's process for the OPC test client's tests: the default project (or
// one of 10,000 memory tags), the server's ProgID, and the check that the client let go of
// every reference it took.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/com/class_registry.h"
#include "platform/com/enumerators.h"
#include "platform/com/task_memory.h"
#include "platform/paths/paths.h"
#include "platform/text/utf.h"
#include "server/project/project.h"
#include "tests/end_to_end/generated_project.h"
#include "tests/end_to_end/nexhost_fixture.h"
#include "tests/support/wait_until.h"
#include "tools/opctarvel/core/client_session.h"

namespace nx::app::test {

using namespace std::chrono_literals;
using opctarvel::ClientGroup;
using opctarvel::ItemRecord;
using opctarvel::ServerConnection;

inline constexpr UINT kProgIdText = 20014;

inline std::string Utf8(const std::u16string& text) { return text::Utf16ToUtf8(text); }

class OpcTarvelEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override { Start(false); }
  // The server on the default project, or on one of 10,000 memory tags.
  void Start(bool large) {
    m_folder = std::make_unique<ProgramFolder>(true);
    m_programFolder = std::make_unique<paths::ScopedProgramFolder>(paths::FromOs(m_folder->Path().string()));
    std::filesystem::path project = m_folder->Path() / "projects/large.xml";
    if (large) {
      WriteGeneratedProject(project, GeneratedTags::kMemoryWords, 10, 1000, 100);
    } else {
      project = CopyDefaultProject(*m_folder, "tarvel.opf");
    }
    m_server = std::make_unique<InProcessServer>(std::vector<std::string>{project.string()});
    ASSERT_TRUE(m_server->started);
    ASSERT_TRUE(m_server->app.IsReady());
    progId = std::u16string(std::u16string_view(m_server->app.LoadText(kProgIdText)));
    clientsBefore = m_server->app.GetClientCount();
    tagsBefore = m_server->app.GetProject().GetReferencedTagCount();
  }
  void TearDown() override {
    session.ReleaseAll();
    m_server.reset();
    m_programFolder.reset();
    m_folder.reset();
  }

  ServerConnection& Connect() {
    HRESULT error = S_OK;
    ServerConnection* connection = session.Connect(progId, error);
    EXPECT_EQ(error, S_OK);
    if (connection == nullptr) throw std::runtime_error("no connection");
    return *connection;
  }

  // Every item ID of the server's address space, listed flat by the server itself.
  std::set<std::u16string> FlatItemIds() {
    CLSID clsid{};
    com::ComPtr<IOPCBrowseServerAddressSpace> browse;
    com::ComPtr<IEnumString> ids;
    std::set<std::u16string> result;
    if (FAILED(CLSIDFromProgID(progId.c_str(), &clsid)) ||
        FAILED(
            CoCreateInstance(clsid, nullptr, CLSCTX_SERVER, IID_IOPCBrowseServerAddressSpace, browse.ReceiveVoid())) ||
        FAILED(browse->BrowseOPCItemIDs(OPC_FLAT, u"", VT_EMPTY, 0, ids.Receive()))) {
      return result;
    }
    LPOLESTR id = nullptr;
    ULONG fetched = 0;
    while (ids->Next(1, &id, &fetched) == S_OK && fetched == 1) {
      result.emplace(id);
      CoTaskMemFree(id);
    }
    return result;
  }

  static ItemRecord Record(const ClientGroup& group, OPCHANDLE handle) {
    ItemRecord record;
    group.Items().Find(handle, record);
    return record;
  }

  // The connection made, and the server's references taken by it, are let go again.
  void ExpectEveryReferenceReleased() {
    session.ReleaseAll();
    EXPECT_TRUE(nx::test::WaitUntil([&] { return m_server->app.GetClientCount() == clientsBefore; }, 5s))
        << "clients left: " << m_server->app.GetClientCount();
    EXPECT_TRUE(
        nx::test::WaitUntil([&] { return m_server->app.GetProject().GetReferencedTagCount() == tagsBefore; }, 5s))
        << "tags still referenced: " << m_server->app.GetProject().GetReferencedTagCount();
  }

  std::unique_ptr<ProgramFolder> m_folder;
  std::unique_ptr<paths::ScopedProgramFolder> m_programFolder;
  std::unique_ptr<InProcessServer> m_server;
  std::u16string progId;
  DWORD clientsBefore = 0;
  DWORD tagsBefore = 0;
  opctarvel::ClientSession session;
};

}  // namespace nx::app::test
