#include "tests/sim/fault_cases.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <thread>

#include "platform/win/clock.h"

namespace nx::sim {

using namespace std::chrono_literals;
using driver_test::TagReport;

namespace {

void RunCase(const FaultRun& run, const FaultCase& c, std::uint16_t expected) {
  Simulator& simulator = run.simulator;
  run.setValue(expected);
  const auto current = [&](const TagReport& r) { return r.good && r.number == expected; };
  ASSERT_TRUE(run.run([&] { return run.value.reports.CountIf(current) > 0; }, 10s)) << "no good read before the case\n"
                                                                                    << simulator.Record().Dump();
  simulator.Record().Clear();
  const std::size_t valueFrom = run.value.reports.Count();
  const std::size_t counterFrom = run.counter.reports.Count();

  const std::uint64_t first = simulator.Requests() + 1;
  FaultPlan plan;
  if (c.atRandom) {
    plan.Random(0, 0.6, c.faults, first);
  } else {
    for (const Fault& fault : c.faults) plan.For(first, static_cast<std::uint64_t>(c.requests), fault);
  }
  plan.Connect(c.connect);
  simulator.SetPlan(plan);
  const std::uint64_t last = first + static_cast<std::uint64_t>(c.requests) - 1;
  ASSERT_TRUE(run.run([&] { return simulator.Requests() >= last; }, 60s)) << simulator.Record().Dump();
  if (c.connect != ConnectFault::None) run.run([] { return false; }, 1s);  // attempts meet the fault
  simulator.SetPlan({});

  // Recovered: a good read of the value after the faulted requests.
  const std::size_t healedFrom = run.value.reports.Count();
  EXPECT_TRUE(run.run(
      [&] {
        const auto reports = run.value.reports.Events();
        return std::any_of(reports.begin() + static_cast<std::ptrdiff_t>(healedFrom), reports.end(), current);
      },
      15s))
      << "the driver did not recover\n"
      << simulator.Record().Dump();

  const auto values = run.value.reports.Events();
  for (std::size_t i = valueFrom; i < values.size(); ++i) {
    if (values[i].good) {
      EXPECT_EQ(values[i].number, expected) << "a wrong value with good quality\n" << simulator.Record().Dump();
    }
  }
  const auto counts = run.counter.reports.Events();
  double highest = 0;
  for (std::size_t i = 0; i < counts.size(); ++i) {
    if (!counts[i].good) continue;
    if (i >= counterFrom) {
      EXPECT_NE(counts[i].number, run.poisoned) << "another request's data\n" << simulator.Record().Dump();
      EXPECT_GE(counts[i].number, highest) << "an older answer's data\n" << simulator.Record().Dump();
    }
    if (counts[i].number != run.poisoned) highest = std::max(highest, counts[i].number);
  }
}

}  // namespace

bool WaitOnTick(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const DWORD until = GetTickCount() + static_cast<DWORD>(limit.count());
  while (!done()) {
    if (static_cast<LONG>(GetTickCount() - until) > 0) return false;
    std::this_thread::sleep_for(1ms);
  }
  return true;
}

std::vector<FaultCase> SerialLineFaultCases() {
  return {
      {"silent", {{.kind = FaultKind::Silent}}, 3},
      {"late within the time-out", {{.kind = FaultKind::Late, .ms = 100}}},
      {"late past the time-out", {{.kind = FaultKind::Late, .ms = 300}}},
      {"split", {{.kind = FaultKind::Split, .ms = 30}}},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 5}}},
      {"data garbled", {{.kind = FaultKind::Garble, .at = 8, .value = 0x01}}},
      {"bad check", {{.kind = FaultKind::BadCheck}}},
      {"another station", {{.kind = FaultKind::OtherStation}}},
      {"noise before", {{.kind = FaultKind::NoiseBefore}}},
      {"hung up mid-frame", {{.kind = FaultKind::HangUp}}},
  };
}

std::vector<FaultCase> SocketFaultCases(bool tcp, std::vector<FaultCase> own, const std::vector<Fault>& atRandom) {
  const Fault cut{.kind = FaultKind::HangUp, .at = tcp ? kMiddle : -3};
  std::vector<FaultCase> cases{
      {"silent", {{.kind = FaultKind::Silent}}, 3},
      {"late within the time-out", {{.kind = FaultKind::Late, .ms = 100}}},
      {"late past the time-out", {{.kind = FaultKind::Late, .ms = 700}}},
      {"split", {{.kind = FaultKind::Split, .at = 4, .ms = 50}}},
      {"byte by byte", {{.kind = FaultKind::ByteByByte, .ms = 5}}},
      {"noise before", {{.kind = FaultKind::NoiseBefore}}},
      {"noise after", {{.kind = FaultKind::NoiseAfter}}},
      {"wrong sequence", {{.kind = FaultKind::WrongSequence}}},
      {"wrong sequence first", {{.kind = FaultKind::WrongSequence, .thenOwn = true}}},
      {"stale answer first", {{.kind = FaultKind::StaleReply}}},
      {"answer twice", {{.kind = FaultKind::RepeatedReply}}},
      {tcp ? "hung up mid-frame" : "cut short", {cut}},
  };
  if (tcp) {
    cases.push_back({"hung up, then refused", {cut}, 1, ConnectFault::Refuse});
    cases.push_back({"hung up, then never accepted", {cut}, 1, ConnectFault::NeverAccept});
  }
  cases.insert(cases.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
  std::vector<Fault> random{{.kind = FaultKind::Silent},
                            {.kind = FaultKind::Late, .ms = 400},
                            {.kind = FaultKind::ByteByByte, .ms = 2},
                            {.kind = FaultKind::NoiseBefore},
                            {.kind = FaultKind::WrongSequence},
                            {.kind = FaultKind::StaleReply},
                            {.kind = FaultKind::RepeatedReply},
                            cut};
  random.insert(random.end(), atRandom.begin(), atRandom.end());
  cases.push_back({"any of them at random", std::move(random), 20, ConnectFault::None, true});
  return cases;
}

void RunFaultCases(const FaultRun& run, const std::vector<FaultCase>& cases) {
  std::uint16_t expected = 1000;
  for (const FaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    RunCase(run, c, ++expected);
    if (::testing::Test::HasFatalFailure()) return;
  }
}

}  // namespace nx::sim
