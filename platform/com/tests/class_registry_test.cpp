#include "platform/com/class_registry.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/com/categories.h"
#include "platform/com/com_ptr.h"
#include "platform/com/disconnect.h"
#include "platform/com/persist_file.h"
#include "platform/com/task_memory.h"
#include "platform/com/tests/test_event_source.h"
#include "platform/registry/registry.h"
#include "tests/support/com_test_support.h"

namespace {

using nx::com::ComPtr;
using nx::com::testing::CLSID_TestSource;
using nx::com::testing::ComScope;
using nx::com::testing::EventSourceFactory;
using nx::com::testing::IID_ITestSource;
using nx::com::testing::ITestSource;
using nx::com::testing::TemporaryRegistry;

void SetDefault(const std::u16string& path, const std::u16string& text) {
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                           nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueEx(key, u"", 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                static_cast<DWORD>((text.size() + 1) * sizeof(char16_t)));
  RegCloseKey(key);
}

std::u16string Text(REFGUID guid) {
  OLECHAR text[kGuidStringLength];
  StringFromGUID2(guid, text, kGuidStringLength);
  return text;
}

class ClassRegistry : public ::testing::Test {
 protected:
  void SetUp() override {
    nx::com::testing::RegisterTestProxies();
    factory_ = ComPtr<EventSourceFactory>::Share(new EventSourceFactory);
  }
  void TearDown() override {
    if (cookie_ != 0) CoRevokeClassObject(cookie_);
  }
  void Register(DWORD contexts) {
    ASSERT_EQ(CoRegisterClassObject(CLSID_TestSource, factory_.Get(), contexts, REGCLS_MULTIPLEUSE, &cookie_), S_OK);
  }

  ComScope com_;
  ComPtr<EventSourceFactory> factory_;
  DWORD cookie_ = 0;
};

TEST_F(ClassRegistry, ProgIdsComeFromTheRegistryStore) {
  TemporaryRegistry registry;
  SetDefault(u"Test.Source\\CLSID", Text(CLSID_TestSource));
  SetDefault(u"CLSID\\" + Text(CLSID_TestSource) + u"\\ProgID", u"Test.Source");

  CLSID clsid{};
  ASSERT_EQ(CLSIDFromProgID(u"Test.Source", &clsid), S_OK);
  EXPECT_EQ(clsid, CLSID_TestSource);
  EXPECT_EQ(CLSIDFromProgID(u"No.Such.Server", &clsid), CO_E_CLASSSTRING);
  EXPECT_EQ(clsid, CLSID_NULL);

  LPOLESTR progId = nullptr;
  ASSERT_EQ(ProgIDFromCLSID(CLSID_TestSource, &progId), S_OK);
  EXPECT_EQ(std::u16string(progId), u"Test.Source");
  CoTaskMemFree(progId);
  EXPECT_EQ(ProgIDFromCLSID(IID_ITestSource, &progId), REGDB_E_CLASSNOTREG);
}

TEST_F(ClassRegistry, EachRequestedInterfaceHasItsOwnResult) {
  Register(CLSCTX_INPROC_SERVER);
  const IID* asked[] = {&IID_ITestSource, &IID_IPersistFile, &IID_IConnectionPointContainer};
  MULTI_QI results[3] = {{asked[0], nullptr, 0}, {asked[1], nullptr, 0}, {asked[2], nullptr, 0}};
  ASSERT_EQ(CoCreateInstanceEx(CLSID_TestSource, nullptr, CLSCTX_INPROC_SERVER, nullptr, 3, results),
            CO_S_NOTALLINTERFACES);
  EXPECT_EQ(results[0].hr, S_OK);
  EXPECT_EQ(results[1].hr, E_NOINTERFACE);
  EXPECT_EQ(results[1].pItf, nullptr);
  EXPECT_EQ(results[2].hr, S_OK);
  EXPECT_EQ(results[0].pItf, factory_->last);  // in-process: the object itself
  results[0].pItf->Release();
  results[2].pItf->Release();
  EXPECT_EQ(factory_->destroyed, 1);

  // The object is made even when it lacks the first interface asked for.
  MULTI_QI firstMissing[2] = {{&IID_IPersistFile, nullptr, 0}, {&IID_ITestSource, nullptr, 0}};
  EXPECT_EQ(CoCreateInstanceEx(CLSID_TestSource, nullptr, CLSCTX_ALL, nullptr, 2, firstMissing), CO_S_NOTALLINTERFACES);
  EXPECT_EQ(firstMissing[0].hr, E_NOINTERFACE);
  EXPECT_EQ(firstMissing[0].pItf, nullptr);
  EXPECT_EQ(firstMissing[1].hr, S_OK);
  ASSERT_NE(firstMissing[1].pItf, nullptr);
  firstMissing[1].pItf->Release();
  EXPECT_EQ(factory_->destroyed, 2);

  MULTI_QI none[2] = {{&IID_IPersistFile, nullptr, 0}, {&IID_IClassFactory, nullptr, 0}};
  EXPECT_EQ(CoCreateInstanceEx(CLSID_TestSource, nullptr, CLSCTX_ALL, nullptr, 2, none), E_NOINTERFACE);
  EXPECT_EQ(none[0].hr, E_NOINTERFACE);
  EXPECT_EQ(none[1].hr, E_NOINTERFACE);
  EXPECT_EQ(none[1].pItf, nullptr);
  EXPECT_EQ(factory_->destroyed, 3);  // made, asked, and let go
}

TEST_F(ClassRegistry, ContextsDecideWhetherTheClientGetsProxies) {
  Register(CLSCTX_LOCAL_SERVER);
  ComPtr<ITestSource> source;
  EXPECT_EQ(CoCreateInstance(CLSID_TestSource, nullptr, CLSCTX_INPROC_SERVER, IID_ITestSource, source.ReceiveVoid()),
            REGDB_E_CLASSNOTREG);
  ASSERT_EQ(CoCreateInstance(CLSID_TestSource, nullptr, CLSCTX_SERVER, IID_ITestSource, source.ReceiveVoid()), S_OK);
  EXPECT_NE(static_cast<IUnknown*>(source.Get()), factory_->last);
  EXPECT_NE(dynamic_cast<nx::com::ProxyBase*>(source.Get()), nullptr);
  EXPECT_EQ(source->Fire(1), S_OK);

  ComPtr<IUnknown> outer;
  EXPECT_EQ(CoCreateInstance(CLSID_TestSource, source.Get(), CLSCTX_LOCAL_SERVER, IID_IUnknown, outer.ReceiveVoid()),
            CLASS_E_NOAGGREGATION);
}

TEST_F(ClassRegistry, RemoteMachinesAreOutOfReach) {
  Register(CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER);
  char16_t otherName[] = u"plant-server-7";
  COSERVERINFO other{0, otherName, nullptr, 0};
  MULTI_QI results[2] = {{&IID_ITestSource, nullptr, 0}, {&IID_IUnknown, nullptr, 0}};
  EXPECT_EQ(CoCreateInstanceEx(CLSID_TestSource, nullptr, CLSCTX_REMOTE_SERVER, &other, 2, results),
            HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE));
  EXPECT_EQ(results[1].hr, HRESULT_FROM_WIN32(RPC_S_SERVER_UNAVAILABLE));
  EXPECT_EQ(factory_->made, 0);

  char16_t localName[] = u"LocalHost";
  COSERVERINFO local{0, localName, nullptr, 0};
  ASSERT_EQ(CoCreateInstanceEx(CLSID_TestSource, nullptr, CLSCTX_REMOTE_SERVER, &local, 2, results), S_OK);
  results[0].pItf->Release();
  results[1].pItf->Release();
}

TEST_F(ClassRegistry, RevokedOrUnknownClassesAreNotRegistered) {
  ComPtr<IUnknown> object;
  EXPECT_EQ(CoCreateInstance(CLSID_TestSource, nullptr, CLSCTX_ALL, IID_IUnknown, object.ReceiveVoid()),
            REGDB_E_CLASSNOTREG);
  Register(CLSCTX_INPROC_SERVER);
  ASSERT_EQ(CoRevokeClassObject(cookie_), S_OK);
  EXPECT_EQ(CoRevokeClassObject(cookie_), CO_E_OBJNOTREG);
  cookie_ = 0;
  EXPECT_EQ(CoCreateInstance(CLSID_TestSource, nullptr, CLSCTX_ALL, IID_IUnknown, object.ReceiveVoid()),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(factory_->AddRef(), 2u);  // the table let go of its reference
  factory_->Release();
}

TEST_F(ClassRegistry, ClassObjectsComeAsTheyAreInProcessAndBehindTheBoundaryOtherwise) {
  Register(CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER);
  ComPtr<IClassFactory> direct;
  ASSERT_EQ(CoGetClassObject(CLSID_TestSource, CLSCTX_INPROC_SERVER, nullptr, IID_IClassFactory, direct.ReceiveVoid()),
            S_OK);
  EXPECT_EQ(direct.Get(), static_cast<IClassFactory*>(factory_.Get()));
  ComPtr<IClassFactory> remote;
  ASSERT_EQ(CoGetClassObject(CLSID_TestSource, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory, remote.ReceiveVoid()),
            S_OK);
  EXPECT_NE(remote.Get(), static_cast<IClassFactory*>(factory_.Get()));
  ComPtr<ITestSource> source;
  ASSERT_EQ(remote->CreateInstance(nullptr, IID_ITestSource, source.ReceiveVoid()), S_OK);
  EXPECT_NE(dynamic_cast<nx::com::ProxyBase*>(source.Get()), nullptr);  // made behind the boundary too
}

TEST_F(ClassRegistry, AClassObjectFromBehindTheBoundaryRegistersAndActivatesUnderAnotherClass) {
  // A proxy counts its references under locks of its own: the table takes and gives its
  // reference outside its lock.
  Register(CLSCTX_LOCAL_SERVER);
  ComPtr<IClassFactory> proxy;
  ASSERT_EQ(CoGetClassObject(CLSID_TestSource, CLSCTX_LOCAL_SERVER, nullptr, IID_IClassFactory, proxy.ReceiveVoid()),
            S_OK);
  const CLSID other{0x6A1F0700, 0x1111, 0x4222, {0x83, 0x33, 0x44, 0x44, 0x55, 0x55, 0x66, 0x70}};
  DWORD cookie = 0;
  ASSERT_EQ(CoRegisterClassObject(other, proxy.Get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie), S_OK);
  ComPtr<ITestSource> source;
  EXPECT_EQ(CoCreateInstance(other, nullptr, CLSCTX_LOCAL_SERVER, IID_ITestSource, source.ReceiveVoid()), S_OK);
  EXPECT_EQ(CoRevokeClassObject(cookie), S_OK);
}

TEST_F(ClassRegistry, ThreadsOutsideComCannotActivate) {
  Register(CLSCTX_INPROC_SERVER);
  CoUninitialize();  // the fixture's entry
  std::thread([this] {
    ComPtr<IUnknown> object;
    EXPECT_EQ(CoCreateInstance(CLSID_TestSource, nullptr, CLSCTX_ALL, IID_IUnknown, object.ReceiveVoid()),
              CO_E_NOTINITIALIZED);
    DWORD cookie = 0;
    EXPECT_EQ(
        CoRegisterClassObject(CLSID_TestSource, factory_.Get(), CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &cookie),
        CO_E_NOTINITIALIZED);
  }).join();
  CoInitializeEx(nullptr, COINIT_MULTITHREADED);  // for the fixture's exit
}

TEST_F(ClassRegistry, TheCategoriesManagerIsAlwaysThere) {
  ComPtr<IUnknown> manager;
  EXPECT_EQ(CoCreateInstance(CLSID_StdComponentCategoriesMgr, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             manager.ReceiveVoid()),
            S_OK);
}

}  // namespace
