/*
 * The reconnection worker is tested in two ways. The fixture's tests start its thread, feed its
 * queues and let a message window on the test's thread hand the posted messages back to it, while
 * a simulated tick replaces real waiting. The handler tests start no thread and call the worker's
 * message handlers directly. In both, a scripted server counts the connects and disconnects it
 * receives.
 */
#include "tools/dxclient/core/reconnection.h"

#include <gtest/gtest.h>

#include <mutex>
#include <thread>
#include <vector>

#include "platform/sync/message_queue.h"
#include "platform/sync/message_window.h"
#include "platform/win/clock.h"

namespace nx::dxclient {
namespace {

// A server whose connection attempts succeed or fail as the test says. It also checks how it is
// called: the worker has to connect as an automatic retry and never as a user request.
class ScriptedServer final : public ReconnectableServer {
 public:
  bool IsConnected() const override { return connected; }
  bool IsCancelled() const override { return cancelled; }
  bool Connect(bool automaticRetry, bool userRequest) override {
    ++connects;
    EXPECT_TRUE(automaticRetry);
    EXPECT_FALSE(userRequest);
    connected = connectSucceeds;
    return connectSucceeds;
  }
  void Disconnect(bool userRequest) override {
    EXPECT_FALSE(userRequest);
    ++disconnects;
    connected = false;
  }

  bool connected = true;
  bool cancelled = false;
  bool connectSucceeds = true;
  int connects = 0;
  int disconnects = 0;
};

// One message as the worker posted it, with the simulated tick at that moment. It is recorded when
// posted, so messages that `take` later turns away are counted too.
struct Posted {
  UINT message;
  ReconnectableServer* server;
  DWORD tick;
};

// The user-interface side: a message window of the test's thread that receives the worker's
// messages, on a simulated tick that the test moves. `take` decides whether a delivered
// message reaches the worker's handler (a busy user-interface thread lets it wait).
class ReconnectionTest : public ::testing::Test {
 protected:
  // The window procedure uses `m_worker`, which is built after the window. That works because the
  // procedure passes on posted messages only when Run dispatches them.
  ReconnectionTest()
      : m_tickScope(m_tick),
        m_window(nx::sync::CreateMessageWindow([this](HWND, UINT message, WPARAM, LPARAM lParam) -> LRESULT {
          LRESULT result = 0;
          if (take(message, reinterpret_cast<ReconnectableServer*>(lParam))) {
            m_worker.HandleMessage(message, lParam, result);
          }
          return result;
        })),
        m_worker(
            [this](UINT message, ReconnectableServer* server) {
              {
                // The worker posts from its own thread while the test may be reading the list,
                // hence the lock. It is released before the message is posted.
                std::lock_guard lock(m_postedLock);
                m_posted.push_back({message, server, GetTickCount()});
              }
              PostMessageW(m_window, message, 0, reinterpret_cast<LPARAM>(server));
            },
            [] { return true; }, [this] { ++m_serversChanged; }) {}

  ~ReconnectionTest() override {
    // The worker stops first, since its thread posts to the window and writes to the list of
    // posts. That list and its lock are declared after the worker and so are destroyed before it.
    m_worker.Stop();
    nx::sync::DestroyMessageWindow(m_window);
  }

  // Moves the tick by `ms` in small steps, delivering the messages that arrive meanwhile.
  void Run(DWORD ms) {
    for (DWORD moved = 0; moved < ms; moved += kStepMs) {
      m_tick.Advance(kStepMs);
      // The tick is simulated but the worker is a real thread. Each step of 10 simulated
      // milliseconds gives it a real one to run in.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      MSG message{};
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&message);
      }
    }
  }

  std::vector<Posted> Posts() {
    std::lock_guard lock(m_postedLock);
    return m_posted;
  }

  static constexpr DWORD kStepMs = 10;
  std::function<bool(UINT, ReconnectableServer*)> take = [](UINT, ReconnectableServer*) { return true; };
  nx::win::SimulatedTick m_tick;
  nx::win::ScopedTickSource m_tickScope;
  HWND m_window;
  CReconnectionWorker m_worker;
  int m_serversChanged = 0;
  nx::sync::OrderedMutex m_postedLock{nx::sync::LockLevel::kTool};
  std::vector<Posted> m_posted;
};

TEST_F(ReconnectionTest, DeliversLostServersOneAtATimeUntilEachIsTaken) {
  ScriptedServer first;
  ScriptedServer second;
  int firstDeliveries = 0;
  // The first server's message is taken only on its third delivery.
  take = [&](UINT message, ReconnectableServer* server) {
    // Lets everything through except the first two loss messages of `first`. The count goes up
    // only for that server's loss messages, as the earlier conditions end the test for others.
    return message != kServerLostMessage || server != &first || ++firstDeliveries >= 3;
  };
  m_worker.LostServers().Push(&first);
  m_worker.LostServers().Push(&second);
  ASSERT_TRUE(m_worker.Start());
  Run(15000);

  std::vector<Posted> lost;
  for (const Posted& post : Posts()) {
    if (post.message == kServerLostMessage) lost.push_back(post);
  }
  // Three deliveries of `first` and one of `second`, which has to wait until `first` is taken.
  ASSERT_EQ(lost.size(), 4U);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(lost[i].server, &first) << i;
  EXPECT_EQ(lost[3].server, &second);
  for (std::size_t i = 1; i < lost.size(); ++i) EXPECT_GE(lost[i].tick - lost[i - 1].tick, 2500U) << i;
  // The refused deliveries never reached the handler, so there is one disconnect per server.
  EXPECT_EQ(first.disconnects, 1);
  EXPECT_EQ(second.disconnects, 1);
  EXPECT_EQ(m_serversChanged, 2);
}

TEST_F(ReconnectionTest, ServesTheRetryQueueOnTheSixthPassAndReconnects) {
  ScriptedServer server;
  server.connected = false;
  m_worker.RetryServers().Push(&server);
  ASSERT_TRUE(m_worker.Start());
  Run(9000);
  const std::vector<Posted> posts = Posts();
  ASSERT_EQ(posts.size(), 1U);
  EXPECT_EQ(posts[0].message, kRetryServerMessage);
  // The retry queue is not looked at on every pass: the first message may come no earlier than six
  // pass lengths after the start.
  EXPECT_GE(posts[0].tick, 6 * CReconnectionWorker::kPassMs);
  EXPECT_EQ(server.connects, 1);
  EXPECT_EQ(m_worker.RetryServers().GetCount(), 0);
  EXPECT_EQ(m_serversChanged, 1);
}

TEST_F(ReconnectionTest, RetriesWaitWhileServersAreBeingLost) {
  ScriptedServer waiting;
  ScriptedServer flapping;
  waiting.connected = false;
  m_worker.RetryServers().Push(&waiting);
  // Every lost server handled brings the next loss, so the lost-server queue is never empty
  // when the worker looks.
  take = [&](UINT message, ReconnectableServer*) {
    // This runs before the handler, so the next loss is already queued when the current one is
    // taken.
    if (message == kServerLostMessage) m_worker.LostServers().Push(&flapping);
    return true;
  };
  m_worker.LostServers().Push(&flapping);
  ASSERT_TRUE(m_worker.Start());
  // More than twice the 9000 ms in which the test above sees a retry served, so a retry that was
  // not held back would show.
  Run(20000);
  for (const Posted& post : Posts()) EXPECT_EQ(post.message, kServerLostMessage);
  EXPECT_EQ(waiting.connects, 0);
}

TEST(ReconnectionHandlers, RetryHandlerDropsConnectedAndCancelledServersAndKeepsFailingOnes) {
  struct Case {
    const char* name;
    bool connected;
    bool connectSucceeds;
    bool cancelled;
    LRESULT result;
    int connects;
    int queuedAgain;
  };
  // Only a successful reconnection returns 0. A server already connected is dropped without an
  // attempt; a failed one is queued again unless the user cancelled, and even then one attempt is
  // made.
  const Case cases[] = {
      {"connected by hand meanwhile", true, true, false, -1, 0, 0},
      {"reconnects", false, true, false, 0, 1, 0},
      {"fails again", false, false, false, -1, 1, 1},
      {"fails after the user cancelled", false, false, true, -1, 1, 0},
  };
  for (const Case& c : cases) {
    CReconnectionWorker worker([](UINT, ReconnectableServer*) {}, [] { return true; }, [] {});
    ScriptedServer server;
    server.connected = c.connected;
    server.connectSucceeds = c.connectSucceeds;
    server.cancelled = c.cancelled;
    EXPECT_EQ(worker.OnRetryServer(&server), c.result) << c.name;
    EXPECT_EQ(server.connects, c.connects) << c.name;
    EXPECT_EQ(worker.RetryServers().GetCount(), c.queuedAgain) << c.name;
    // A repeat before the worker saw the first taken changes nothing.
    EXPECT_EQ(worker.OnRetryServer(&server), 0) << c.name;
    EXPECT_EQ(server.connects, c.connects) << c.name;
  }
}

TEST(ReconnectionHandlers, LostHandlerIgnoresRepeats) {
  CReconnectionWorker worker([](UINT, ReconnectableServer*) {}, [] { return true; }, [] {});
  ScriptedServer server;
  EXPECT_EQ(worker.OnServerLost(&server), 0);
  EXPECT_EQ(worker.OnServerLost(&server), 0);
  EXPECT_EQ(server.disconnects, 1);
  // A lost server goes on to the retry queue, and the repeated message does not put it there
  // twice.
  EXPECT_EQ(worker.RetryServers().GetCount(), 1);
}

}  // namespace
}  // namespace nx::dxclient
