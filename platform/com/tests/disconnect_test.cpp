#include "platform/com/disconnect.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/com/com_ptr.h"
#include "platform/com/tests/test_event_source.h"
#include "tests/support/com_test_support.h"

namespace {

using nx::com::ComObject;
using nx::com::ComPtr;
using nx::com::testing::CLSID_TestSource;
using nx::com::testing::ComScope;
using nx::com::testing::EventSourceFactory;
using nx::com::testing::IID_ITestEvents;
using nx::com::testing::IID_ITestSource;
using nx::com::testing::ITestEvents;
using nx::com::testing::ITestSource;
using nx::com::testing::RecordingSink;
using nx::com::testing::WaitUntil;

// A sink whose OnValue waits until it is let go, so that a call stays running.
class BlockingSink final : public ComObject<ITestEvents> {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    return nx::com::AnswerInterface(iid == IID_IUnknown || iid == IID_ITestEvents ? this : nullptr, object);
  }
  HRESULT OnValue(LONG) override {
    std::unique_lock lock(m_mutex);
    m_entered = true;
    m_changed.notify_all();
    m_changed.wait_for(lock, std::chrono::seconds(5), [&] { return m_released; });
    return S_OK;
  }
  bool Entered() {
    std::lock_guard lock(m_mutex);
    return m_entered;
  }
  void LetGo() {
    std::lock_guard lock(m_mutex);
    m_released = true;
    m_changed.notify_all();
  }

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  bool m_entered = false;
  bool m_released = false;
};

class Boundary : public ::testing::Test {
 protected:
  void SetUp() override {
    nx::com::testing::RegisterTestProxies();
    factory_ = ComPtr<EventSourceFactory>::Share(new EventSourceFactory);
    ASSERT_EQ(
        CoRegisterClassObject(CLSID_TestSource, factory_.Get(), CLSCTX_LOCAL_SERVER, REGCLS_MULTIPLEUSE, &cookie_),
        S_OK);
    ASSERT_EQ(CoCreateInstance(CLSID_TestSource, nullptr, CLSCTX_LOCAL_SERVER, IID_ITestSource, source_.ReceiveVoid()),
              S_OK);
  }
  void TearDown() override { CoRevokeClassObject(cookie_); }

  // Advises `sink` through the client's proxies and lets go of the connection point.
  void Advise(IUnknown* sink) {
    ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(source_->QueryInterface(IID_IConnectionPointContainer, container.ReceiveVoid()), S_OK);
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(IID_ITestEvents, point.Receive()), S_OK);
    EXPECT_NE(dynamic_cast<nx::com::ProxyBase*>(point.Get()), nullptr);  // handed back behind the boundary
    DWORD cookie = 0;
    ASSERT_EQ(point->Advise(sink, &cookie), S_OK);
  }

  ComScope com_;
  ComPtr<EventSourceFactory> factory_;
  DWORD cookie_ = 0;
  ComPtr<ITestSource> source_;
};

TEST_F(Boundary, ProxiesForwardCallsAndShareOneIdentity) {
  auto sink = ComPtr<RecordingSink>::Share(new RecordingSink);
  Advise(sink.Get());
  EXPECT_EQ(source_->Fire(5), S_OK);
  EXPECT_EQ(sink->values, std::vector<LONG>{5});

  ComPtr<IUnknown> fromSource;
  ComPtr<IConnectionPointContainer> container;
  ComPtr<IUnknown> fromContainer;
  ASSERT_EQ(source_->QueryInterface(IID_IUnknown, fromSource.ReceiveVoid()), S_OK);
  ASSERT_EQ(source_->QueryInterface(IID_IConnectionPointContainer, container.ReceiveVoid()), S_OK);
  ASSERT_EQ(container->QueryInterface(IID_IUnknown, fromContainer.ReceiveVoid()), S_OK);
  EXPECT_EQ(fromSource.Get(), fromContainer.Get());
  EXPECT_NE(fromSource.Get(), factory_->last);
  ComPtr<ITestEvents> notServed;
  EXPECT_EQ(source_->QueryInterface(IID_ITestEvents, notServed.ReceiveVoid()), E_NOINTERFACE);
}

TEST_F(Boundary, TheLastClientReleaseDestroysTheObject) {
  ComPtr<IUnknown> second;
  ASSERT_EQ(source_->QueryInterface(IID_IUnknown, second.ReceiveVoid()), S_OK);
  source_.Reset();
  EXPECT_EQ(factory_->destroyed, 0);
  second.Reset();
  EXPECT_EQ(factory_->destroyed, 1);
}

TEST_F(Boundary, ADisconnectedObjectIsDestroyedAndItsClientPointersAnswerDisconnected) {
  ComPtr<IUnknown> identity;
  ASSERT_EQ(source_->QueryInterface(IID_IUnknown, identity.ReceiveVoid()), S_OK);
  ASSERT_EQ(CoDisconnectObject(factory_->last, 0), S_OK);
  EXPECT_EQ(factory_->destroyed, 1);

  EXPECT_EQ(source_->Fire(1), RPC_E_DISCONNECTED);
  ComPtr<IConnectionPointContainer> container;
  EXPECT_EQ(source_->QueryInterface(IID_IConnectionPointContainer, container.ReceiveVoid()), RPC_E_DISCONNECTED);
  ComPtr<IUnknown> again;
  EXPECT_EQ(source_->QueryInterface(IID_IUnknown, again.ReceiveVoid()), S_OK);  // already held: still answers
  EXPECT_EQ(CoDisconnectObject(identity.Get(), 0), S_OK);                       // nothing left to cut
}

TEST_F(Boundary, ARunningCallCompletesBeforeTheReferencesGo) {
  auto sink = ComPtr<BlockingSink>::Share(new BlockingSink);
  Advise(sink.Get());
  HRESULT fired = E_FAIL;
  std::thread caller([&] {
    ComScope com;
    fired = source_->Fire(3);
  });
  ASSERT_TRUE(WaitUntil([&] { return sink->Entered(); }));
  ASSERT_EQ(CoDisconnectObject(factory_->last, 0), S_OK);
  EXPECT_EQ(factory_->destroyed, 0);  // still in use by the running call
  sink->LetGo();
  caller.join();
  EXPECT_EQ(fired, S_OK);
  EXPECT_EQ(factory_->destroyed, 1);
  EXPECT_EQ(source_->Fire(4), RPC_E_DISCONNECTED);
}

TEST_F(Boundary, AnObjectMayCutItselfOffDuringACall) {
  EXPECT_EQ(source_->CutOff(), S_OK);
  EXPECT_EQ(factory_->destroyed, 1);
  EXPECT_EQ(source_->CutOff(), RPC_E_DISCONNECTED);
}

TEST_F(Boundary, ManyClientsAndADisconnectRaceWithoutHarm) {
  std::vector<std::thread> clients;
  std::atomic<int> served{0};
  for (int t = 0; t < 4; ++t) {
    clients.emplace_back([&] {
      ComScope com;
      for (int i = 0; i < 500; ++i) {
        ComPtr<IUnknown> extra;
        EXPECT_TRUE(SUCCEEDED(source_->QueryInterface(IID_IUnknown, extra.ReceiveVoid())));
        const HRESULT fired = source_->Fire(i);
        EXPECT_TRUE(fired == S_OK || fired == RPC_E_DISCONNECTED);
        if (fired == S_OK) ++served;
      }
    });
  }
  ASSERT_TRUE(WaitUntil([&] { return served > 100; }));
  CoDisconnectObject(factory_->last, 0);
  for (auto& client : clients) client.join();
  EXPECT_EQ(factory_->destroyed, 1);
  EXPECT_EQ(source_->Fire(0), RPC_E_DISCONNECTED);
}

}  // namespace
