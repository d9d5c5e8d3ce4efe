// An OPC server's registration in the registry store: its classes in the OPC Data Access
// component categories, then its nine keys; and the unregistration that deletes the nine
// keys again once the class has left its categories.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/class_registry.h"
#include "platform/com/com_ptr.h"
#include "platform/opc/opc_categories.h"
#include "platform/opc/opc_common.h"
#include "platform/opc/opc_da.h"
#include "platform/registry/registry.h"
#include "tests/support/com_test_support.h"

namespace {

using nx::com::ComPtr;
using nx::com::testing::ComScope;
using nx::com::testing::TemporaryRegistry;

constexpr CLSID kServer{0x6A1F0400, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x40}};
const std::u16string kProgId = u"Nx.TestOpcServer.1";

std::u16string Text(REFGUID guid) {
  OLECHAR text[kGuidStringLength];
  StringFromGUID2(guid, text, kGuidStringLength);
  return text;
}

LONG Write(const std::u16string& path, const char16_t* name, const std::u16string* text) {
  HKEY key = nullptr;
  LONG error = RegCreateKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                              nullptr, &key, nullptr);
  if (error != ERROR_SUCCESS || text == nullptr) return error;
  error = RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text->c_str()),
                        static_cast<DWORD>((text->size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
  return error;
}

bool Exists(const std::u16string& path) {
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

CATID kDataAccess[] = {CATID_OPCDAServer10, CATID_OPCDAServer20, CATID_OPCDAServer30};

class OpcRegistration : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER, IID_ICatRegister,
                               categories_.ReceiveVoid()),
              S_OK);
  }

  void RegisterServer() {
    CATEGORYINFO infos[3] = {};
    const char16_t* names[] = {u"OPC Data Access Servers Version 1.0", u"OPC Data Access Servers Version 2.0",
                               u"OPC Data Access Servers Version 3.0"};
    for (int i = 0; i < 3; ++i) {
      infos[i].catid = kDataAccess[i];
      infos[i].lcid = 1033;
      std::u16string_view name = names[i];
      std::copy(name.begin(), name.end(), infos[i].szDescription);
    }
    ASSERT_EQ(categories_->RegisterCategories(3, infos), S_OK);
    ASSERT_EQ(categories_->RegisterClassImplCategories(kServer, 3, kDataAccess), S_OK);

    const std::u16string clsidKey = u"CLSID\\" + Text(kServer);
    const std::u16string description = u"Test OPC Server";
    const std::u16string clsidText = Text(kServer);
    const std::u16string command = u"/opt/nexhost/nexhost -opcrun";
    const std::u16string vendor = u"Test Vendor";
    ASSERT_EQ(Write(clsidKey, u"", &description), ERROR_SUCCESS);
    ASSERT_EQ(Write(clsidKey + u"\\ProgID", u"", &kProgId), ERROR_SUCCESS);
    ASSERT_EQ(Write(clsidKey, u"AppID", &clsidText), ERROR_SUCCESS);
    ASSERT_EQ(Write(clsidKey + u"\\LocalServer32", u"", &command), ERROR_SUCCESS);
    ASSERT_EQ(Write(clsidKey, u"AppID", &clsidText), ERROR_SUCCESS);
    ASSERT_EQ(Write(kProgId, u"", &description), ERROR_SUCCESS);
    ASSERT_EQ(Write(kProgId + u"\\CLSID", u"", &clsidText), ERROR_SUCCESS);
    ASSERT_EQ(Write(kProgId + u"\\OPC", nullptr, nullptr), ERROR_SUCCESS);
    ASSERT_EQ(Write(kProgId + u"\\OPC\\Vendor", u"", &vendor), ERROR_SUCCESS);
    ASSERT_EQ(Write(u"AppID\\" + clsidText, u"", &description), ERROR_SUCCESS);
  }

  // The nine deletions, in order; the result of each.
  std::vector<LONG> UnregisterServer() {
    categories_->UnRegisterClassImplCategories(kServer, 3, kDataAccess);
    const std::u16string clsidKey = u"CLSID\\" + Text(kServer);
    const std::u16string keys[] = {kProgId + u"\\OPC\\Vendor",
                                   kProgId + u"\\OPC",
                                   kProgId + u"\\CLSID",
                                   kProgId,
                                   clsidKey + u"\\LocalServer32",
                                   clsidKey + u"\\ProgID",
                                   clsidKey + u"\\Implemented Categories",
                                   clsidKey,
                                   u"AppID\\" + Text(kServer)};
    std::vector<LONG> results;
    for (const auto& key : keys) {
      results.push_back(RegDeleteKey(HKEY_CLASSES_ROOT, key.c_str()));
      if (results.back() != ERROR_SUCCESS) break;
    }
    return results;
  }

  std::vector<GUID> ServersOf(REFCATID category) {
    ComPtr<ICatInformation> information;
    EXPECT_EQ(categories_->QueryInterface(IID_ICatInformation, information.ReceiveVoid()), S_OK);
    ComPtr<IEnumGUID> found;
    CATID wanted[] = {category};
    EXPECT_EQ(information->EnumClassesOfCategories(1, wanted, 1, wanted, found.Receive()), S_OK);
    std::vector<GUID> servers;
    GUID clsid{};
    while (found->Next(1, &clsid, nullptr) == S_OK) servers.push_back(clsid);
    return servers;
  }

  ComScope com_;
  TemporaryRegistry registry_;
  ComPtr<ICatRegister> categories_;
};

TEST_F(OpcRegistration, RegistrationPutsTheServerInTheDataAccessCategories) {
  RegisterServer();
  for (REFCATID category : kDataAccess) EXPECT_EQ(ServersOf(category), std::vector<GUID>{kServer});
  EXPECT_TRUE(ServersOf(CATID_OPCDXServer10).empty());
  EXPECT_TRUE(Exists(u"Component Categories\\{63D5F432-CFE4-11D1-B2C8-0060083BA1FB}"));
  EXPECT_TRUE(Exists(u"CLSID\\" + Text(kServer) + u"\\Implemented Categories\\{CC603642-66D7-48F1-B69A-B625E73652D7}"));

  ComPtr<ICatInformation> information;
  ASSERT_EQ(categories_->QueryInterface(IID_ICatInformation, information.ReceiveVoid()), S_OK);
  LPWSTR text = nullptr;
  ASSERT_EQ(information->GetCategoryDesc(CATID_OPCDAServer20, 1033, &text), S_OK);
  EXPECT_EQ(std::u16string(text), u"OPC Data Access Servers Version 2.0");
  CoTaskMemFree(text);

  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(kProgId.c_str(), &clsid), S_OK);
  EXPECT_EQ(clsid, kServer);
}

TEST_F(OpcRegistration, UnregistrationDeletesAllNineKeysAndKeepsTheCategories) {
  RegisterServer();
  EXPECT_EQ(UnregisterServer(), std::vector<LONG>(9, ERROR_SUCCESS));
  EXPECT_FALSE(Exists(u"CLSID\\" + Text(kServer)));
  EXPECT_FALSE(Exists(kProgId));
  EXPECT_TRUE(ServersOf(CATID_OPCDAServer20).empty());
  EXPECT_TRUE(Exists(u"Component Categories\\{63D5F430-CFE4-11D1-B2C8-0060083BA1FB}"));
}

TEST_F(OpcRegistration, UnregisteringAServerNeverRegisteredStopsAtTheFirstKey) {
  EXPECT_EQ(UnregisterServer(), std::vector<LONG>{ERROR_FILE_NOT_FOUND});
}

TEST(OpcIdentifiers, AreThePublishedOnes) {
  EXPECT_EQ(Text(IID_IOPCServer), u"{39C13A4D-011E-11D0-9675-0020AFD8ADB3}");
  EXPECT_EQ(Text(IID_IOPCDataCallback), u"{39C13A70-011E-11D0-9675-0020AFD8ADB3}");
  EXPECT_EQ(Text(IID_IOPCShutdown), u"{F31DFDE1-07B6-11D2-B2D8-0060083BA1FB}");
  EXPECT_EQ(Text(CATID_OPCDAServer30), u"{CC603642-66D7-48F1-B69A-B625E73652D7}");
  EXPECT_EQ(Text(CATID_OPCDXServer10), u"{A0C85BB8-4161-4FD6-8655-BB584601C9E0}");
  EXPECT_EQ(Text(CLSID_OpcServerList), u"{13486D51-4821-11D2-A494-3CB306C10000}");
}

}  // namespace
