// The server's shutdown callback: its connection point, and what the module's shutdown does
// to clients that accept the notice, clients without a callback and their groups.
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/opc/opc_common.h"
#include "server/opc/tests/group_fixture.h"

namespace nx::opc::testing {
namespace {

using com::ComPtr;

// A callback owned by the test, not by its reference count: Release only counts and never deletes.
// The count starts at 1 for the test's own hold, so a later 1 proves that the server has given
// back every reference it took.
class ShutdownSink final : public IOPCShutdown {
 public:
  explicit ShutdownSink(HRESULT answer = S_OK) : m_answer(answer) {}
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = nullptr;
    if (iid != IID_IUnknown && iid != IID_IOPCShutdown) return E_NOINTERFACE;
    *object = static_cast<IOPCShutdown*>(this);
    AddRef();
    return S_OK;
  }
  ULONG AddRef() override { return ++m_references; }
  ULONG Release() override { return --m_references; }
  // The reason is recorded before the answer is returned, so a refused notice can be counted too.
  // The lock covers calls that arrive on another thread than the one reading Reasons.
  HRESULT ShutdownRequest(LPCWSTR reason) override {
    std::lock_guard lock(m_lock);
    m_reasons.push_back(reason);
    return m_answer;
  }
  std::vector<std::u16string> Reasons() {
    std::lock_guard lock(m_lock);
    return m_reasons;
  }
  ULONG References() const { return m_references; }

 private:
  const HRESULT m_answer;
  std::atomic<ULONG> m_references{1};
  std::mutex m_lock;
  std::vector<std::u16string> m_reasons;
};

// Answers only IUnknown.
class PlainSink final : public IUnknown {
 public:
  // Hands itself out without counting, because AddRef and Release return constants and the object
  // lives on the test's stack.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    *object = iid == IID_IUnknown ? this : nullptr;
    return iid == IID_IUnknown ? S_OK : E_NOINTERFACE;
  }
  ULONG AddRef() override { return 2; }
  ULONG Release() override { return 1; }
};

class ShutdownTest : public GroupTest {
 protected:
  // Releases the inherited server while both sinks still exist; they are members of this class and
  // would be gone by the time the base class let go of it.
  ~ShutdownTest() override { server.Reset(); }

  ComPtr<IConnectionPoint> ShutdownPoint() {
    ComPtr<IConnectionPointContainer> container;
    EXPECT_EQ(server->QueryInterface(IID_IConnectionPointContainer, container.ReceiveVoid()), S_OK);
    ComPtr<IConnectionPoint> point;
    EXPECT_EQ(container->FindConnectionPoint(IID_IOPCShutdown, point.Receive()), S_OK);
    return point;
  }

  // A group with one item attached to the tag database.
  ComPtr<IOPCItemMgt> GroupWithItem(const char16_t* name) {
    tags.AddTags(u"T", 1);
    auto group = AddGroup<IOPCItemMgt>(name);
    std::vector<OPCHANDLE> handles;
    EXPECT_EQ(AddItems(group.Get(), {u"T0"}, handles), S_OK);
    return group;
  }

  // The two sinks differ only in how they answer the notice: S_OK here and E_FAIL below.
  ShutdownSink accepting;
  ShutdownSink refusing{E_FAIL};
};

// A second Advise is turned away with a zero cookie and does not replace the first sink. The
// connection point also refuses an object that lacks IOPCShutdown, and has nothing to enumerate
// once the sink is gone.
TEST_F(ShutdownTest, OneCallbackPerServer) {
  const auto point = ShutdownPoint();
  DWORD cookie = 0, second = 0;
  ASSERT_EQ(point->Advise(&accepting, &cookie), S_OK);
  EXPECT_NE(cookie, 0u);
  EXPECT_EQ(point->Advise(&refusing, &second), CONNECT_E_ADVISELIMIT);
  EXPECT_EQ(second, 0u);
  ComPtr<IEnumConnections> connections;
  ASSERT_EQ(point->EnumConnections(connections.Receive()), S_OK);
  CONNECTDATA data{};
  ASSERT_EQ(connections->Next(1, &data, nullptr), S_OK);
  EXPECT_EQ(data.pUnk, static_cast<IUnknown*>(&accepting));  // the first one stays
  // Next returned a counted reference that belongs to the caller. It and the enumerator have to be
  // released before the count is checked, or References would not be back at 1 after Unadvise.
  data.pUnk->Release();
  connections.Reset();
  // Cookie 0 is never a valid connection and fails, whereas repeating Unadvise with a cookie that
  // was once issued succeeds.
  EXPECT_EQ(point->Unadvise(0), CONNECT_E_NOCONNECTION);
  EXPECT_EQ(point->Unadvise(cookie), S_OK);
  EXPECT_EQ(accepting.References(), 1u);
  EXPECT_EQ(point->Unadvise(cookie), S_OK);  // nothing held: still a success

  PlainSink plain;
  EXPECT_EQ(point->Advise(&plain, &cookie), CONNECT_E_CANNOTCONNECT);
  EXPECT_EQ(point->EnumConnections(connections.Receive()), CONNECT_E_NOCONNECTION);
  IID iid{};
  EXPECT_EQ(point->GetConnectionInterface(&iid), S_OK);
  EXPECT_EQ(iid, IID_IOPCShutdown);
}

TEST_F(ShutdownTest, NotifiedClientKeepsItsGroupsForTheWaitPeriod) {
  module->DaSettings().SetShutdownWaitPeriod(1000);
  const auto group = GroupWithItem(u"Kept");
  DWORD cookie = 0;
  ASSERT_EQ(ShutdownPoint()->Advise(&accepting, &cookie), S_OK);

  const auto started = std::chrono::steady_clock::now();
  std::atomic<std::size_t> attachedDuringTheWait{0};
  // Stop blocks this thread for the whole wait, so a second thread looks at the database. It does
  // so after 500 ms, halfway through the 1000 ms period, when the group should still have its item
  // attached.
  std::thread watcher([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    attachedDuringTheWait = tags.AttachedCount();
  });
  ASSERT_TRUE(module->Stop(false));
  // Joined before the checks, so the watcher's reading is complete and the thread no longer uses
  // tags.
  watcher.join();
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
  EXPECT_EQ(accepting.Reasons(), std::vector<std::u16string>{u"Server is shutting down"});
  EXPECT_EQ(attachedDuringTheWait.load(), 1u) << "the group keeps its item for the wait period";
  // Then the client is cut off: the group it still holds lives on, empty, until it lets go,
  // and no item of it is left on a tag that the project may destroy after the stop.
  EXPECT_EQ(tags.AttachedCount(), 0u);
}

TEST_F(ShutdownTest, ClientWithoutCallbackLosesItsGroupsAtTheNotice) {
  // The period is far longer than the 1000 ms bound below, so a Stop that waited for this client
  // could not pass.
  module->DaSettings().SetShutdownWaitPeriod(5000);
  const auto group = GroupWithItem(u"Dropped");
  // The container is available, but nothing is advised on it, so the server has no callback to
  // notify.
  ComPtr<IConnectionPointContainer> container;
  ASSERT_EQ(server->QueryInterface(IID_IConnectionPointContainer, container.ReceiveVoid()), S_OK);

  const auto started = std::chrono::steady_clock::now();
  ASSERT_TRUE(module->Stop(false));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(1000));
  EXPECT_EQ(tags.AttachedCount(), 0u);
}

// The sink receives the notice once and answers E_FAIL. Its group is then detached from the tag
// database just as for a client that never connected a callback.
TEST_F(ShutdownTest, RefusedNoticeIsLikeNoCallback) {
  const auto group = GroupWithItem(u"Refused");
  DWORD cookie = 0;
  ASSERT_EQ(ShutdownPoint()->Advise(&refusing, &cookie), S_OK);
  ASSERT_TRUE(module->Stop(false));
  EXPECT_EQ(refusing.Reasons().size(), 1u);
  EXPECT_EQ(tags.AttachedCount(), 0u);
}

}  // namespace
}  // namespace nx::opc::testing
