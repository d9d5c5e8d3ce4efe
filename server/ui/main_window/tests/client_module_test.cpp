// Commands 40072 and 40058: the data exchange client and the OPC test client opened in this
// process from their modules in the program folder, brought forward when open, and a start
// that fails is logged.
#include "server/ui/main_window/client_module.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/contract/dxclient_entry.h"
#include "common/contract/opctarvel_entry.h"
#include "platform/paths/paths.h"
#include "platform/registry/registry_store.h"
#include "platform/resources/library.h"
#include "platform/ui/ui_thread.h"
#include "tests/support/temp_folder.h"

namespace nx::ui::main_window {
namespace {

// Runs CClientModule against program folders made of symbolic links to the built modules, so that
// a test decides which modules exist. Client() builds the object under test with a callback that
// collects failed starts in failures_. A client that was opened is closed through the function its
// module exports, which CloseClient looks up by name, before the test ends. The program folder is
// switched for the scope of a test before its client is built.
struct Failure {
  std::u16string commandLine;
  DWORD error;
};

class ClientModuleTest : public ::testing::Test {
 protected:
  TempFolder folder_;
  std::vector<Failure> failures_;

  void SetUp() override {
    ::setenv("XDG_RUNTIME_DIR", folder_.Os("").string().c_str(), 1);
    // Registry data goes to a file in the temporary folder, which keeps the tests apart from the
    // user's own settings.
    nx::registry::UseStoreFile(folder_.Wide("registry.reg"));
    nx::ui::RegisterUiThread();
  }
  void TearDown() override { nx::ui::UnregisterUiThread(); }

  CClientModule Client(const std::u16string& programFolder, const ClientModuleNames& names = kExchangeClientNames) {
    // The callback captures the fixture, so the returned client must not be used after the fixture
    // is gone.
    return CClientModule(programFolder, names, [this](const CString& commandLine, DWORD error) {
      failures_.push_back({std::u16string(std::u16string_view(commandLine)), error});
    });
  }

  // The program folder of a server with the client's module and its text module.
  void InstallClient(bool withTexts) const {
    const std::filesystem::path built(NX_PROGRAM_DIR);
    std::filesystem::create_symlink(built / "dxclient.dll", folder_.Os("dxclient.dll"));
    if (withTexts) std::filesystem::create_symlink(built / "dxclient_text.dll", folder_.Os("dxclient_text.dll"));
  }

  static void CloseClient(const std::u16string& modulePath, const char* closeName = kDxClientCloseName) {
    // For a module that is already loaded this gives the same handle and adds a reference;
    // FreeLibrary below gives back just that one.
    HMODULE module = LoadLibrary(modulePath.c_str());
    ASSERT_NE(module, nullptr);
    reinterpret_cast<DxClientCloseFunction>(GetProcAddress(module, closeName))();
    FreeLibrary(module);
  }
};

TEST_F(ClientModuleTest, TheClientOpensInThisProcessAndComesForwardWhenOpenAgain) {
  InstallClient(true);
  nx::paths::ScopedProgramFolder programFolder(folder_.Wide(""));
  CClientModule client = Client(folder_.Wide(""));
  EXPECT_TRUE(client.IsPresent());
  EXPECT_EQ(client.ProgramPath(), folder_.Wide("dxclient"));
  EXPECT_TRUE(client.Open());
  // The second call must report success as well, and the empty failure list below covers both
  // calls.
  EXPECT_TRUE(client.Open()) << "the open client is brought forward";
  EXPECT_TRUE(failures_.empty());
  CloseClient(client.ModulePath());
  // Looked for after the close. The program path has no extension, so "dxclient" gives
  // "dxclient.ini".
  EXPECT_TRUE(std::filesystem::exists(folder_.Os("dxclient.ini"))) << "its ini file is named after its program path";
}

TEST_F(ClientModuleTest, TheTestClientOpensWithItsAutoBuildParameterAndTellsAServerThatIsNotThere) {
  const std::filesystem::path built(NX_PROGRAM_DIR);
  std::filesystem::create_symlink(built / "opctarvel.dll", folder_.Os("opctarvel.dll"));
  std::filesystem::create_symlink(built / "tarvelres.dll", folder_.Os("tarvelres.dll"));
  nx::paths::ScopedProgramFolder programFolder(folder_.Wide(""));
  CClientModule client = Client(folder_.Wide(""), kTestClientNames);
  EXPECT_TRUE(client.IsPresent());
  EXPECT_EQ(client.ProgramPath(), folder_.Wide("opctarvel"));
  // No OPC server is registered here: the client opens and tells it in its event pane.
  EXPECT_TRUE(client.Open({u"-autobuild=\"Nx.Nowhere.1\""}));
  // The arguments belong to one call of Open: this one passes none and still succeeds, because the
  // client is already open.
  EXPECT_TRUE(client.Open()) << "the open client is brought forward";
  EXPECT_TRUE(failures_.empty());
  // The close function has another name in this module, so the default name would not be found.
  CloseClient(client.ModulePath(), kOpcTarvelCloseName);
}

TEST_F(ClientModuleTest, AStartThatFailsIsLogged) {
  struct Case {
    const char* name;
    bool module;
    bool texts;
    bool present;
  };
  // The second case shows that IsPresent looks at the client's module alone: it is true there,
  // although Open fails for want of the text module.
  for (const Case& c : {Case{"no module", false, false, false}, Case{"no text module", true, false, true}}) {
    // A new folder for each case, so no module linked for one case is found by the next.
    TempFolder program;
    if (c.module)
      std::filesystem::create_symlink(std::filesystem::path(NX_PROGRAM_DIR) / "dxclient.dll",
                                      program.Os("dxclient.dll"));
    nx::paths::ScopedProgramFolder programFolder(program.Wide(""));
    // The list belongs to the fixture and would otherwise carry the first case's entry into the
    // count of 1 expected below.
    failures_.clear();
    CClientModule client = Client(program.Wide(""));
    EXPECT_EQ(client.IsPresent(), c.present) << c.name;
    EXPECT_FALSE(client.Open()) << c.name;
    ASSERT_EQ(failures_.size(), 1u) << c.name;
    // Both cases log the path of the client's module, even when the text module is the one that is
    // absent.
    EXPECT_EQ(failures_[0].commandLine, program.Wide("dxclient.dll")) << c.name;
  }
}

}  // namespace
}  // namespace nx::ui::main_window
