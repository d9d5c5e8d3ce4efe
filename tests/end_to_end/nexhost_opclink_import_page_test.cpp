// An OPC DA client channel made by a user in a real browser: the server's application object
// runs in this process, its OPC DA server registered a second time under a test ProgID in the
// OPC DA categories (so that this computer's server list offers it) beside this computer's
// server list object, while nexhost_opclink_import_page_test.mjs, in chromium, makes a channel
// of the OPC DA client driver with the channel wizard, picking that server in "Select OPC
// Server", and a device with the new-device wizard, importing two of the server's memory tags
// through "Select Items to Import"; the page shows the imported tags. Then an OPC client of
// this process reads a value written to the memory tag through the imported one.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/com/categories.h"
#include "platform/com/class_registry.h"
#include "platform/com/com_ptr.h"
#include "platform/opc/opc_categories.h"
#include "platform/opc/opc_server_list.h"
#include "platform/ui/message_pump.h"
#include "tests/end_to_end/opc_group_client.h"
#include "tests/end_to_end/registered_nexhost.h"
#include "tests/support/com_test_support.h"

namespace nx::app::test {
namespace {

using namespace std::chrono_literals;

// The skip code of the browser tests (no chromium, no puppeteer-core).
constexpr int kSkipped = 77;

VARIANT FloatValue(float value) {
  VARIANT variant{};
  variant.vt = VT_R4;
  variant.fltVal = value;
  return variant;
}

// The value of the item read from the server's cache once it is good; nothing after 10 s.
std::optional<double> GoodValue(OpcGroupClient& client, OPCHANDLE item, double wanted) {
  for (auto until = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < until;) {
    ui::PumpMessages();
    OPCITEMSTATE state{};
    if (SUCCEEDED(client.Read(item, OPC_DS_CACHE, &state))) {
      VARIANT number{};
      const bool read = VariantChangeType(&number, &state.vDataValue, 0, VT_R8) == S_OK;
      VariantClear(&state.vDataValue);
      if (read && number.dblVal == wanted && (state.wQuality & OPC_QUALITY_MASK) == OPC_QUALITY_GOOD) {
        return number.dblVal;
      }
    }
    std::this_thread::sleep_for(50ms);
  }
  return std::nullopt;
}

TEST(NexhostOpclinkImportPageTest, AUserPicksTheServerAndImportsTwoOfItsItemsAsTags) {
  RegisteredNexhost server;
  ASSERT_TRUE(server.Started());
  const std::u16string clsid = com::testing::ClsidText(kTestNexhostClsid);
  com::testing::SetClassesRootDefault(u"CLSID\\" + clsid + u"\\ProgID", kTestNexhostProgId);
  com::ComPtr<ICatRegister> categories;
  ASSERT_EQ(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER, IID_ICatRegister,
                             categories.ReceiveVoid()),
            S_OK);
  CATID implemented[] = {CATID_OPCDAServer20};
  ASSERT_EQ(categories->RegisterClassImplCategories(kTestNexhostClsid, 1, implemented), S_OK);
  DWORD listCookie = 0;
  ASSERT_EQ(opc::RegisterServerList(&listCookie), S_OK);

  std::filesystem::create_directories(NX_ARTIFACTS_DIR);
  ServerProcess browser(NX_NODE, {NX_OPCLINK_IMPORT_PAGE_SCRIPT, server.App().GetPageAddress(), NX_ARTIFACTS_DIR});
  const int exit = browser.WaitForExit(170s, [] { ui::PumpMessages(); });
  browser.WaitForLine("\n", 1s);
  if (exit == kSkipped) {
    CoRevokeClassObject(listCookie);
    GTEST_SKIP() << browser.Output();
  }
  EXPECT_EQ(exit, 0) << browser.Output();

  if (exit == 0) {
    // A value written to the memory tag reaches the imported tag through the channel.
    OpcGroupClient client(server.App().GetAppClsid());
    const std::vector<OPCHANDLE> items =
        client.AddItems({{u"Memory.Setpoints.Setpoint"}, {u"Plant.Line.Memory.Setpoints.Setpoint"}});
    ASSERT_EQ(items.size(), 2u);
    ASSERT_EQ(client.Write(items[0], FloatValue(21.5f)), S_OK);
    EXPECT_EQ(GoodValue(client, items[1], 21.5), 21.5);
  }
  CoRevokeClassObject(listCookie);
}

}  // namespace
}  // namespace nx::app::test
