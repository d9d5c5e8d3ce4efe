// The device link against the controller simulator over loopback TCP: the communication start
// before the first request, subscriptions and their pushes, acknowledgements and the tool's
// disabling, refusals, keep-alives on the simulated tick, target changes, and the fault plan's
// merged, split, garbled and late messages.
#include "drivers/weather_host_tools/drv_torque_tcp/torque_link.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "drivers/protocols/open_protocol/message.h"
#include "drivers/protocols/open_protocol/mids.h"
#include "drivers/weather_host_tools/drv_torque_tcp/stored_values.h"
#include "drivers/weather_host_tools/tests/sim/torque_controller_codec.h"
#include "platform/win/clock.h"
#include "tests/sim/sockets.h"

namespace nx::torque {
namespace {

using namespace std::chrono_literals;
namespace mid = open_protocol::mid;
using sim::ControllerMessage;

// Records what the link reports. The callbacks arrive on the link's thread while the test thread
// reads, so the lists and the settings are guarded by one mutex.
class Owner final : public TorqueLinkOwner {
 public:
  TorqueSettings Settings() override {
    std::lock_guard lock(m_mutex);
    return settings;
  }
  bool InUse() override { return inUse.load(); }
  void OnJobDone(const LinkJob& job, const JobOutcome& outcome) override {
    std::lock_guard lock(m_mutex);
    m_outcomes.push_back({job.id, outcome});
    m_changed.notify_all();
  }
  void OnDeviceError(bool inError) override {
    std::lock_guard lock(m_mutex);
    m_errors.push_back(inError);
    m_changed.notify_all();
  }

  // The outcome of job `id` once it is done.
  std::optional<JobOutcome> WaitFor(std::uint64_t id) {
    std::unique_lock lock(m_mutex);
    std::optional<JobOutcome> found;
    // The predicate is checked before the first wait, so an outcome reported before this call is
    // found too. After 10 s without one the result is empty.
    m_changed.wait_for(lock, 10s, [&] {
      for (const auto& [job, outcome] : m_outcomes) {
        if (job == id) found = outcome;
      }
      return found.has_value();
    });
    return found;
  }
  std::vector<bool> Errors() {
    std::lock_guard lock(m_mutex);
    return m_errors;
  }

  TorqueSettings settings;  // under m_mutex once the link runs
  std::atomic<bool> inUse{true};

 private:
  std::mutex m_mutex;
  std::condition_variable m_changed;
  std::vector<std::pair<std::uint64_t, JobOutcome>> m_outcomes;
  std::vector<bool> m_errors;
};

// Polls conditions that signal no condition variable, such as the simulator's message counts. The
// bound runs on steady_clock, so a test that holds the simulated tick still can fail here instead
// of hanging.
template <class Ready>
bool WaitUntil(Ready ready, std::chrono::milliseconds bound = 5s) {
  const auto end = std::chrono::steady_clock::now() + bound;
  while (!ready()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// Owner, codec, simulator and server for one test. The simulator refers to the codec and the
// server to the simulator, so their declaration order matters. Tests declare the link after the
// rig, so the link's thread has ended before the owner and the server go.
struct Rig {
  explicit Rig(TorqueSettings settings = {}) { owner.settings = settings; }
  kit::LinkTarget Target() const {
    return {.peer = {.remote = server.Endpoint()}, .timeoutMs = 1000, .connectTimeoutMs = 1000};
  }
  // The revisions are read when the job is built, so a test that wants another revision sets it
  // before calling this. The group must have a read request, as the result is dereferenced
  // unchecked.
  LinkJob Job(std::uint64_t id, TagGroup group, RequestKind kind = RequestKind::Read, int attempts = 1,
              DWORD timeoutMs = 1000) {
    return {.id = id,
            .kind = kind,
            .request = *ReadRequest(group, revisions),
            .timeoutMs = timeoutMs,
            .attempts = kit::RequestAttempts(attempts)};
  }
  // Fit for text tags only: the tag is read as a string whatever its own type is. The marker tells
  // a tag without a value from an empty text.
  std::string Read(CTorqueLink& link, std::string_view tag) {
    const TagRead read = ReadStoredValue(link.Store(), {*FindTag(tag), -1, -1, false, DATATYPE_STRING});
    return read.result == StoreRead::Value ? std::get<std::string>(read.value) : "<none>";
  }

  Owner owner;
  Revisions revisions;
  sim::TorqueControllerCodec codec;
  sim::Simulator simulator{codec};
  sim::TcpServer server{simulator, sim::TestLoopbackAddress()};
};

TEST(TorqueLink, TheFirstRequestOfAConnectionIsACommunicationStart) {
  Rig rig;
  rig.codec.Serve(mid::kTimeRequest, "2026-12-30:23:10:00");
  CTorqueLink link(rig.owner, rig.Target());
  ASSERT_TRUE(link.Started());
  link.Submit(rig.Job(1, TagGroup::Time));
  const auto outcome = rig.owner.WaitFor(1);
  ASSERT_TRUE(outcome);
  EXPECT_TRUE(outcome->success);
  EXPECT_EQ(rig.codec.Mids(), (std::vector<std::uint32_t>{mid::kCommunicationStart, mid::kTimeRequest}));
  EXPECT_EQ(rig.Read(link, "TIME"), "2026-12-30:23:10:00");
  // The second job finds the communication started and sends its own request alone, so the count
  // of starts stays at one.
  link.Submit(rig.Job(2, TagGroup::Time));
  ASSERT_TRUE(rig.owner.WaitFor(2));
  EXPECT_EQ(rig.codec.Count(mid::kCommunicationStart), 1u) << "started once per connection";
}

TEST(TorqueLink, ALinkThatGoesStopsTheCommunicationAtOnce) {
  Rig rig;
  rig.codec.Serve(mid::kTimeRequest, "2026-12-30:23:10:00");
  // The plan counts the requests the controller receives: 1 is the communication start, 2 the
  // first time request, and 3 the second, which stays unanswered.
  rig.simulator.SetPlan(sim::FaultPlan().On(3, {.kind = sim::FaultKind::Silent}));
  const auto started = std::chrono::steady_clock::now();
  {
    CTorqueLink link(rig.owner, rig.Target());
    link.Submit(rig.Job(1, TagGroup::Time));
    ASSERT_TRUE(rig.owner.WaitFor(1));
    link.Submit(rig.Job(2, TagGroup::Time, RequestKind::Read, 1, 20000));  // never answered
    // The request must be on its way before the link goes. Otherwise the destructor could find the
    // job still queued, and the interruption of a waiting request would go untested.
    ASSERT_TRUE(WaitUntil([&] { return rig.codec.Count(mid::kTimeRequest) == 2; }));
  }
  // The job alone would wait 20 s, so a time under 5 s shows that the destructor interrupted it.
  EXPECT_LT(std::chrono::steady_clock::now() - started, 5s) << "the unanswered request does not hold the stop";
  ASSERT_TRUE(WaitUntil([&] { return rig.codec.Count(mid::kCommunicationStop) == 1; }));
}

TEST(TorqueLink, ALastResultSubscriptionStoresAndAcknowledgesItsPushes) {
  Rig rig(TorqueSettings{.disableOnLastResult = true});
  rig.revisions.lastResult = kLastResultRevisionAny;
  CTorqueLink link(rig.owner, rig.Target());
  link.Submit(rig.Job(1, TagGroup::Ltr, RequestKind::Subscribe));
  ASSERT_TRUE(rig.owner.WaitFor(1)->success);
  const auto messages = rig.codec.Messages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].mid, mid::kLastResultSubscribe);
  EXPECT_EQ(messages[1].revision, "999");

  std::string result(101, ' ');
  result.replace(0, 3, "VIN");
  rig.server.SendUnasked({{.bytes = ControllerMessage(mid::kLastResult, result)}});
  // The disabling is the last message of the sequence, so once it has arrived the acknowledgement
  // can be counted without another wait.
  ASSERT_TRUE(WaitUntil([&] { return rig.codec.Count(mid::kDisableTool) == 1; }));
  EXPECT_EQ(rig.codec.Count(mid::kLastResult + 1), 1u);
  EXPECT_EQ(rig.Read(link, "LTR_VIN"), "VIN");
  const auto mids = rig.codec.Mids();
  // The link sends queued acknowledgements before it looks at the disable flag, within one pass of
  // its loop. The last message is therefore the disabling and the one before it the
  // acknowledgement.
  EXPECT_EQ(mids[mids.size() - 2], mid::kLastResult + 1) << "the acknowledgement before the tool is disabled";
}

TEST(TorqueLink, MergedAndSplitPushesAreAllTaken) {
  Rig rig;
  CTorqueLink link(rig.owner, rig.Target());
  link.Submit(rig.Job(1, TagGroup::Ltr, RequestKind::Subscribe));
  ASSERT_TRUE(rig.owner.WaitFor(1)->success);
  sim::Bytes two = ControllerMessage(mid::kLastResult, sim::LastResultRevision1("001530", 1));
  const sim::Bytes second = ControllerMessage(mid::kVin, "ABC");
  // Both messages go out in one piece, so the framer has to find the second behind the end of the
  // first.
  two.insert(two.end(), second.begin(), second.end());
  rig.server.SendUnasked({{.bytes = two}});
  // Acknowledgements leave in the order of arrival, so the one for the second message implies that
  // the first has been sent.
  ASSERT_TRUE(WaitUntil([&] { return rig.codec.Count(mid::kVin + 1) == 1; }));
  EXPECT_EQ(rig.codec.Count(mid::kLastResult + 1), 1u);

  const sim::Bytes split = ControllerMessage(mid::kLastResult, sim::LastResultRevision1("002000", 2));
  // The first cut falls inside the header and the second inside the data, so neither of the first
  // two pieces completes a message.
  rig.server.SendUnasked({{.bytes = sim::Bytes(split.begin(), split.begin() + 7)},
                          {.afterMs = 30, .bytes = sim::Bytes(split.begin() + 7, split.begin() + 150)},
                          {.afterMs = 30, .bytes = sim::Bytes(split.begin() + 150, split.end())}});
  ASSERT_TRUE(WaitUntil([&] { return rig.codec.Count(mid::kLastResult + 1) == 2; }));
  const TagRead torque = ReadStoredValue(link.Store(), {TagIndex("LTR_TORQUE_VALUE"), -1, -1, false, DATATYPE_FLOAT});
  ASSERT_EQ(torque.result, StoreRead::Value);
  // The digits 002000 carry two implied decimals. Reading 20.0 rather than 15.3 shows that the
  // split message replaced the merged one in the store.
  EXPECT_FLOAT_EQ(std::get<float>(torque.value), 20.0f);
}

TEST(TorqueLink, RefusalsFailOrCountAsSubscribed) {
  Rig rig;
  rig.codec.Refuse(mid::kLastResultSubscribe, 9);
  rig.codec.Refuse(mid::kParameterSetIdsRequest, 2);
  CTorqueLink link(rig.owner, rig.Target());
  link.Submit(rig.Job(1, TagGroup::Ltr, RequestKind::Subscribe));
  EXPECT_TRUE(rig.owner.WaitFor(1)->success) << "code 9: subscribed already";
  link.Submit(rig.Job(2, TagGroup::Psn, RequestKind::Read, 2));
  const auto refused = rig.owner.WaitFor(2);
  ASSERT_TRUE(refused);
  EXPECT_FALSE(refused->success);
  // The controller's own code is passed on unchanged. The link's own codes start at 100, which
  // keeps the two apart.
  EXPECT_EQ(refused->error, 2);
  EXPECT_EQ(rig.codec.Count(mid::kParameterSetIdsRequest), 2u) << "each attempt";
}

TEST(TorqueLink, FaultsLoseAndMisreadNothing) {
  Rig rig;
  rig.codec.Serve(mid::kTimeRequest, "2026-12-30:23:10:00");
  rig.codec.Serve(mid::kToolDataRequest, std::string(61, '1'));
  sim::FaultPlan plan;
  // XOR with this value turns a '0' into an 'x', which the framer cannot read as a length digit.
  // The try fails, and the retry goes out as request 3.
  plan.On(2, {.kind = sim::FaultKind::Garble, .at = 1, .value = 'x' ^ '0'})  // the length field
      .On(4, {.kind = sim::FaultKind::Split, .at = 10, .ms = 40})
      .On(5, {.kind = sim::FaultKind::Late, .ms = 400});
  rig.simulator.SetPlan(plan);
  CTorqueLink link(rig.owner, rig.Target());
  link.Submit(rig.Job(1, TagGroup::Time, RequestKind::Read, 2));  // requests 1 and 2, then 3
  const auto first = rig.owner.WaitFor(1);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->success) << "the garbled length failed one try";
  link.Submit(rig.Job(2, TagGroup::Time));  // request 4, split
  EXPECT_TRUE(rig.owner.WaitFor(2)->success);
  // The answer comes after 400 ms but the wait ends at 300, so a second request follows. Two tool
  // data answers are then due for one job, and the surplus one can meet the time request of job 4,
  // which drops it for its MID.
  link.Submit(rig.Job(3, TagGroup::ToolData, RequestKind::Read, 2, 300));  // request 5 late, 6 again
  EXPECT_TRUE(rig.owner.WaitFor(3)->success);
  link.Submit(rig.Job(4, TagGroup::Time));
  EXPECT_TRUE(rig.owner.WaitFor(4)->success) << "the late tool data is no answer to the time";
  EXPECT_EQ(rig.Read(link, "TIME"), "2026-12-30:23:10:00");
  EXPECT_EQ(rig.Read(link, "TOOLDATA_TSERIAL"), "11111111111111");
}

TEST(TorqueLink, AKeepAliveAnsweredLaterThanItsTimeoutIsNoAnswerToWhatFollows) {
  Rig rig(TorqueSettings{.keepAlivePollTime = 1, .keepAliveTimeout = 200, .keepAliveAttempts = 3});
  rig.codec.Serve(mid::kTimeRequest, "2026-12-30:23:10:00");
  // The first keep-alive gives up at 200 ms and the second goes out. At 300 ms the late answer
  // arrives and satisfies the second, because a keep-alive accepts any frame that is not a push.
  // The second's own answer is then left over for the time request to drop.
  rig.simulator.SetPlan(sim::FaultPlan().On(3, {.kind = sim::FaultKind::Late, .ms = 300}));
  CTorqueLink link(rig.owner, rig.Target());
  link.Submit(rig.Job(1, TagGroup::Time));  // requests 1 and 2; the keep-alive is the third
  ASSERT_TRUE(rig.owner.WaitFor(1));
  ASSERT_TRUE(WaitUntil([&] { return !rig.owner.Errors().empty(); }, 10s));
  EXPECT_FALSE(rig.owner.Errors()[0]) << "the second keep-alive took the late answer";
  EXPECT_EQ(rig.codec.Count(mid::kKeepAlive), 2u);
  link.Submit(rig.Job(2, TagGroup::Time));
  const auto outcome = rig.owner.WaitFor(2);
  ASSERT_TRUE(outcome);
  EXPECT_TRUE(outcome->success);
  EXPECT_EQ(rig.Read(link, "TIME"), "2026-12-30:23:10:00");
}

TEST(TorqueLink, ATargetChangeClosesWithAStopAndStartsAgain) {
  Rig rig;
  rig.codec.Serve(mid::kTimeRequest, "2026-12-30:23:10:00");
  CTorqueLink link(rig.owner, rig.Target());
  link.Submit(rig.Job(1, TagGroup::Time));
  ASSERT_TRUE(rig.owner.WaitFor(1));
  kit::LinkTarget moved = rig.Target();
  // A different connect time-out is enough to count as a changed target, so the same server sees a
  // second connection.
  moved.connectTimeoutMs = 2000;
  link.UpdateTarget(moved);
  link.Submit(rig.Job(2, TagGroup::Time));
  ASSERT_TRUE(rig.owner.WaitFor(2));
  EXPECT_EQ(rig.codec.Mids(),
            (std::vector<std::uint32_t>{mid::kCommunicationStart, mid::kTimeRequest, mid::kCommunicationStop,
                                        mid::kCommunicationStart, mid::kTimeRequest}));
  EXPECT_EQ(rig.server.connections.load(), 2);
}

TEST(TorqueLink, KeepAlivesFollowTheQuietTimeAndFailOnce) {
  // Installed before the link, whose constructor already reads the tick, and declared first so
  // that it outlives the link's thread.
  win::SimulatedTick tick(1000);
  win::ScopedTickSource scoped(tick);
  Rig rig(TorqueSettings{.keepAlivePollTime = 10, .keepAliveTimeout = 1000, .keepAliveAttempts = 3});
  rig.codec.Serve(mid::kTimeRequest, "2026-12-30:23:10:00");
  CTorqueLink link(rig.owner, rig.Target());
  link.Submit(rig.Job(1, TagGroup::Time));
  ASSERT_TRUE(rig.owner.WaitFor(1));
  const auto keepAlives = [&] { return rig.codec.Count(mid::kKeepAlive); };
  tick.Advance(9990);
  // Real time, longer than the 100 ms the link idles at most between two looks, so a keep-alive
  // sent too early would show.
  std::this_thread::sleep_for(150ms);
  EXPECT_EQ(keepAlives(), 0u) << "not before 10 s of silence";
  // Now 10010 ms have passed since the last send, more than the 10000 of the poll time.
  tick.Advance(20);
  ASSERT_TRUE(WaitUntil([&] { return keepAlives() == 1; }));
  ASSERT_TRUE(WaitUntil([&] { return rig.owner.Errors().size() == 1; }));
  EXPECT_FALSE(rig.owner.Errors()[0]) << "answered";

  rig.codec.SilentKeepAlives(true);
  tick.Advance(10010);
  // The first keep-alive was answered, so the three silent ones bring the count to 2, 3 and 4.
  // Each pass waits for the message and then lets its 1000 ms time-out run out on the simulated
  // tick.
  for (std::size_t sent = 2; sent <= 4; ++sent) {
    ASSERT_TRUE(WaitUntil([&] { return keepAlives() == sent; })) << sent;
    tick.Advance(1000);
  }
  ASSERT_TRUE(WaitUntil([&] { return rig.owner.Errors().size() == 2; }));
  EXPECT_TRUE(rig.owner.Errors()[1]) << "three keep-alives unanswered";
  std::this_thread::sleep_for(100ms);
  // Each try renewed the time of the last send, and the tick now stands still, so no new cycle
  // falls due.
  EXPECT_EQ(keepAlives(), 4u) << "no more before the next quiet time";
}

TEST(TorqueLink, ADeviceNotInUseHoldsNoConnection) {
  Rig rig;
  rig.codec.Serve(mid::kTimeRequest, "2026-12-30:23:10:00");
  CTorqueLink link(rig.owner, rig.Target());
  link.Submit(rig.Job(1, TagGroup::Time));
  ASSERT_TRUE(rig.owner.WaitFor(1));
  // Nothing wakes the link here. It asks the owner on its next idle pass and closes the connection
  // itself.
  rig.owner.inUse = false;
  ASSERT_TRUE(WaitUntil([&] { return rig.codec.Count(mid::kCommunicationStop) == 1; }));
  // The controller may see the stop before the link has marked its communication ended.
  EXPECT_TRUE(WaitUntil([&] { return !link.CommunicationStarted(); }));
}

}  // namespace
}  // namespace nx::torque
