// The OPC server list over the registry store and the component categories, on this computer
// and on a test's other computer.
#include "platform/opc/opc_server_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/com/categories.h"
#include "platform/com/class_registry.h"
#include "platform/com/com_ptr.h"
#include "platform/com/guid.h"
#include "platform/com/task_memory.h"
#include "platform/opc/opc_categories.h"
#include "platform/opc/opc_common.h"
#include "platform/registry/registry.h"
#include "tests/support/com_test_support.h"

namespace {

using nx::com::ComPtr;
using nx::com::testing::ClsidText;
using nx::com::testing::SetClassesRootDefault;

constexpr CLSID kBoth{0x6A1F0500, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x50}};
constexpr CLSID kOld{0x6A1F0501, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x51}};

void RegisterServer(REFCLSID clsid, const std::u16string& progId, const std::u16string& description,
                    std::vector<CATID> categories) {
  SetClassesRootDefault(progId + u"\\CLSID", ClsidText(clsid));
  SetClassesRootDefault(u"CLSID\\" + ClsidText(clsid), description);
  SetClassesRootDefault(u"CLSID\\" + ClsidText(clsid) + u"\\ProgID", progId);
  ComPtr<ICatRegister> registrar;
  ASSERT_EQ(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER, IID_ICatRegister,
                             registrar.ReceiveVoid()),
            S_OK);
  ASSERT_EQ(registrar->RegisterClassImplCategories(clsid, static_cast<ULONG>(categories.size()), categories.data()),
            S_OK);
}

class OpcServerList : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterServer(kBoth, u"Nx.Both.2", u"Both kinds", {CATID_OPCDAServer10, CATID_OPCDAServer20});
    RegisterServer(kOld, u"Nx.Old.1", u"Old kind", {CATID_OPCDAServer10});
    SetClassesRootDefault(u"CLSID\\" + ClsidText(kBoth) + u"\\VersionIndependentProgID", u"Nx.Both");
    ASSERT_EQ(nx::opc::RegisterServerList(&cookie_), S_OK);
  }
  void TearDown() override { CoRevokeClassObject(cookie_); }

  static std::vector<GUID> Drain(IOPCEnumGUID* classes) {
    std::vector<GUID> found;
    GUID next{};
    ULONG fetched = 0;
    while (classes->Next(1, &next, &fetched) == S_OK && fetched == 1) found.push_back(next);
    return found;
  }

  nx::com::testing::ComScope com_;
  nx::com::testing::TemporaryRegistry registry_;
  DWORD cookie_ = 0;
};

TEST_F(OpcServerList, ListsTheServersOfTheCategoriesWithTheirDetails) {
  ComPtr<IOPCServerList2> list;
  ASSERT_EQ(
      CoCreateInstance(CLSID_OpcServerList, nullptr, CLSCTX_LOCAL_SERVER, IID_IOPCServerList2, list.ReceiveVoid()),
      S_OK);
  CATID both[] = {CATID_OPCDAServer10, CATID_OPCDAServer20};
  ComPtr<IOPCEnumGUID> classes;
  ASSERT_EQ(list->EnumClassesOfCategories(2, both, 0, nullptr, classes.Receive()), S_OK);
  std::vector<GUID> found = Drain(classes.Get());
  EXPECT_EQ(found.size(), 2u) << "a server in both categories once";
  CATID newer[] = {CATID_OPCDAServer20};
  ASSERT_EQ(list->EnumClassesOfCategories(1, newer, 0, nullptr, classes.Receive()), S_OK);
  found = Drain(classes.Get());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_TRUE(found[0] == kBoth);

  LPOLESTR progId = nullptr;
  LPOLESTR userType = nullptr;
  LPOLESTR independent = nullptr;
  ASSERT_EQ(list->GetClassDetails(kBoth, &progId, &userType, &independent), S_OK);
  EXPECT_EQ(std::u16string(progId), u"Nx.Both.2");
  EXPECT_EQ(std::u16string(userType), u"Both kinds");
  EXPECT_EQ(std::u16string(independent), u"Nx.Both");
  for (LPOLESTR text : {progId, userType, independent}) CoTaskMemFree(text);
  ASSERT_EQ(list->GetClassDetails(kOld, &progId, &userType, &independent), S_OK);
  EXPECT_EQ(std::u16string(independent), u"Nx.Old.1") << "no version-independent ProgID: the ProgID";
  for (LPOLESTR text : {progId, userType, independent}) CoTaskMemFree(text);
  const CLSID unknown{0x6A1F05FF, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x5F}};
  EXPECT_TRUE(FAILED(list->GetClassDetails(unknown, &progId, &userType, &independent)));

  CLSID clsid{};
  ASSERT_EQ(list->CLSIDFromProgID(u"Nx.Old.1", &clsid), S_OK);
  EXPECT_TRUE(clsid == kOld);
  EXPECT_TRUE(FAILED(list->CLSIDFromProgID(u"Nx.None.1", &clsid)));

  ComPtr<IOPCServerList> first;
  ASSERT_EQ(list->QueryInterface(IID_IOPCServerList, first.ReceiveVoid()), S_OK);
  ComPtr<IEnumGUID> old;
  ASSERT_EQ(first->EnumClassesOfCategories(1, newer, 0, nullptr, old.Receive()), S_OK);
}

TEST_F(OpcServerList, AnotherComputerIsReachedOnlyThroughItsTestHookAsARemoteServer) {
  COSERVERINFO info{0, const_cast<LPWSTR>(u"PC1"), nullptr, 0};
  MULTI_QI query{&IID_IOPCServerList, nullptr, S_OK};
  EXPECT_EQ(CoCreateInstanceEx(CLSID_OpcServerList, nullptr, CLSCTX_REMOTE_SERVER, &info, 1, &query),
            HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE));
  nx::com::ScopedRemoteMachine machine(u"PC1");
  machine.Register(CLSID_OpcServerList, nx::opc::ServerListClassObject());
  EXPECT_EQ(CoCreateInstanceEx(CLSID_OpcServerList, nullptr, CLSCTX_LOCAL_SERVER, &info, 1, &query),
            HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE))
      << "only as a remote server";
  info.pwszName = const_cast<LPWSTR>(u"\\\\pc1");
  ASSERT_EQ(CoCreateInstanceEx(CLSID_OpcServerList, nullptr, CLSCTX_ALL, &info, 1, &query), S_OK);
  auto list = ComPtr<IOPCServerList>::Adopt(static_cast<IOPCServerList*>(query.pItf));
  CLSID clsid{};
  ASSERT_EQ(list->CLSIDFromProgID(u"Nx.Both.2", &clsid), S_OK);
  EXPECT_TRUE(clsid == kBoth);
}

}  // namespace
