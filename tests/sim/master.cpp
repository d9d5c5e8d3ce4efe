/*
 * Plays the requesting side against a slave driver, over a test host's port on simulated time or
 * over a serial line or TCP connection on steady time. Master::Ask drains the link, sends the
 * request in the pieces the fault plan makes of it, then polls until the codec finds a whole
 * answer. RunMasterFaultCases writes a known value, spoils the next write, lets the link settle
 * and restart, then judges the value read back.
 */
#include "tests/sim/master.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/win/clock.h"
#include "tests/sim/sockets.h"

namespace nx::sim {

using namespace std::chrono_literals;

// Looks the port up on each call, since the driver opens it only as the host runs and may open it
// again. Up to 100 passes are tried, one second of simulated time at the default 10 ms.
driver_test::FakePort& FakePortLink::Port() {
  for (int i = 0; i < 100; ++i) {
    driver_test::FakePort* port = m_host.Ports().PortOfSlot(m_slot);
    if (port != nullptr) {
      if (port != m_port) m_taken = port->sent.Count();  // a port opened again starts afresh
      m_port = port;
      return *port;
    }
    m_host.Advance(m_passMs);
  }
  ADD_FAILURE() << "the driver never opened its port";
  throw std::runtime_error("no port");
}

void FakePortLink::Send(std::span<const std::uint8_t> bytes) { Port().Deliver(Bytes(bytes.begin(), bytes.end())); }

// m_taken counts send events, not bytes, so each call joins whole events from where the last one
// stopped.
Bytes FakePortLink::Take() {
  driver_test::FakePort& port = Port();
  const auto sent = port.sent.Events();
  Bytes taken;
  for (; m_taken < sent.size(); ++m_taken)
    taken.insert(taken.end(), sent[m_taken].bytes.begin(), sent[m_taken].bytes.end());
  return taken;
}

// Time moves in whole passes and is rounded up: 25 ms with passes of 10 advances the host three
// times, 30 ms.
void FakePortLink::Pass(unsigned ms) {
  for (unsigned passed = 0; passed < ms; passed += m_passMs) m_host.Advance(m_passMs);
}

std::uint64_t FakePortLink::NowMs() const { return GetTickCount(); }

SerialLink::SerialLink(const std::string& path, std::function<void(unsigned ms)> pass) : m_pass(std::move(pass)) {
  // Non-blocking, so that Take returns at once when nothing has arrived; O_NOCTTY keeps the line
  // from becoming the process's controlling terminal. After a failed open m_fd stays negative, and
  // Send and Take do nothing.
  m_fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (m_fd < 0) return;
  termios settings{};
  tcgetattr(m_fd, &settings);
  // Raw mode turns off echo, line editing and character translation, which would alter binary
  // frames.
  cfmakeraw(&settings);
  tcsetattr(m_fd, TCSANOW, &settings);
}

SerialLink::~SerialLink() {
  if (m_fd >= 0) close(m_fd);
}

void SerialLink::Send(std::span<const std::uint8_t> bytes) {
  std::size_t sent = 0;
  while (m_fd >= 0 && sent < bytes.size()) {
    const ssize_t n = write(m_fd, bytes.data() + sent, bytes.size() - sent);
    if (n <= 0) break;
    sent += static_cast<std::size_t>(n);
  }
}

Bytes SerialLink::Take() {
  Bytes taken;
  std::uint8_t buffer[512];
  for (ssize_t n; m_fd >= 0 && (n = read(m_fd, buffer, sizeof buffer)) > 0;)
    taken.insert(taken.end(), buffer, buffer + n);
  return taken;
}

void SerialLink::Pass(unsigned ms) {
  if (m_pass) {
    m_pass(ms);
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
}

std::uint64_t SerialLink::NowMs() const { return SteadyMs(); }

TcpClientLink::TcpClientLink(net::Endpoint server) : m_server(server) { Restart(); }

void TcpClientLink::Restart() {
  m_socket.Close();
  if (net::Socket::Create(net::Protocol::Tcp, m_socket) != 0 || m_socket.Connect(m_server, 2s, nullptr) != 0) {
    m_socket.Close();
  }
}

void TcpClientLink::Send(std::span<const std::uint8_t> bytes) {
  if (!m_socket.IsOpen()) Restart();
  std::size_t sent = 0;
  m_socket.SendAll(bytes.data(), bytes.size(), sent, 2s, nullptr);
}

Bytes TcpClientLink::Take() {
  Bytes taken;
  std::uint8_t buffer[512];
  while (m_socket.IsOpen()) {
    std::size_t received = 0;
    // The zero time-out keeps this from waiting for more; any error ends the loop with what was
    // gathered so far.
    const int error = m_socket.Receive(buffer, sizeof buffer, received, net::Timeout(0), nullptr);
    if (error != 0) break;
    if (received == 0) {  // closed by the slave
      m_socket.Close();
      break;
    }
    taken.insert(taken.end(), buffer, buffer + received);
  }
  return taken;
}

void TcpClientLink::Pass(unsigned ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

std::uint64_t TcpClientLink::NowMs() const { return SteadyMs(); }

std::optional<Bytes> Master::Ask(std::span<const std::uint8_t> request, unsigned answerMs) {
  const std::vector<Fault> faults = m_plan.FaultsOf(++m_requests);
  std::string note;
  for (const Fault& fault : faults) note += (note.empty() ? "" : ", ") + Describe(fault);
  m_link.Take();  // what came late for an earlier request is not this one's answer
  const Schedule schedule = Shape(m_codec, request, {Bytes(request.begin(), request.end())}, {}, faults);
  if (schedule.empty())
    m_frames.Add({.direction = Direction::ToDevice, .ms = m_link.NowMs(), .bytes = {}, .note = note});
  for (const Piece& piece : schedule) {
    if (piece.afterMs > 0) m_link.Pass(piece.afterMs);
    m_link.Send(piece.bytes);
    m_frames.Add({.direction = Direction::ToDevice, .ms = m_link.NowMs(), .bytes = piece.bytes, .note = note});
    note.clear();
    if (piece.hangUp) {
      m_link.HangUp();
      break;
    }
  }
  Bytes answer;
  constexpr unsigned kStepMs = 10;
  // The bound is inclusive, so an answer that arrives in the last step is still seen: with 500 ms
  // the link is polled up to 51 times, at 0, 10 and so on to 500.
  for (unsigned waited = 0; waited <= answerMs; waited += kStepMs) {
    const Bytes more = m_link.Take();
    answer.insert(answer.end(), more.begin(), more.end());
    if (const std::size_t length = m_codec.AnswerLength(answer); length > 0) {
      answer.resize(length);
      m_frames.Add({.direction = Direction::FromDevice, .ms = m_link.NowMs(), .bytes = answer, .note = {}});
      return answer;
    }
    m_link.Pass(kStepMs);
  }
  if (!answer.empty()) {
    m_frames.Add({.direction = Direction::FromDevice, .ms = m_link.NowMs(), .bytes = answer, .note = "cut short"});
  }
  return std::nullopt;
}

namespace {

const char* Named(Applied applied) {
  switch (applied) {
    case Applied::Never:
      return "must not be written";
    case Applied::Maybe:
      return "may be written";
    case Applied::Always:
      return "must be written";
  }
  return "";
}

}  // namespace

void RunMasterFaultCases(const MasterFaultRun& run, const std::vector<MasterFaultCase>& cases) {
  Master& master = run.master;
  std::uint16_t value = 2000;
  // The value the slave holds, read back with a good request.
  const auto readBack = [&]() -> std::optional<std::uint16_t> {
    const std::optional<Bytes> answer = master.Ask(run.read, run.answerMs);
    return answer ? run.readValue(*answer) : std::nullopt;
  };
  for (const MasterFaultCase& c : cases) {
    SCOPED_TRACE(c.name);
    master.SetPlan({});
    // Each write gets a fresh value, so a leftover of an earlier case can't pass for this one's:
    // the first case uses 2001 and 2002, the second 2003 and 2004.
    const std::uint16_t before = ++value;
    // A failed ASSERT returns from the function, so the cases after it are not run.
    ASSERT_TRUE(master.Ask(run.write(before), run.answerMs).has_value()) << "no answer before the case\n"
                                                                         << master.Record().Dump();
    ASSERT_EQ(readBack(), before) << master.Record().Dump();
    master.Record().Clear();

    const std::uint16_t meant = ++value;
    FaultPlan plan;
    // Ask raises the count before it consults the plan, so the coming write is Requests() + 1; all
    // the case's faults land on that one request.
    for (const Fault& fault : c.faults) plan.On(master.Requests() + 1, fault);
    master.SetPlan(plan);
    const std::optional<Bytes> faulted = master.Ask(run.write(meant), run.answerMs);
    master.SetPlan({});
    // The quiet time comes first, so the slave can deal with what it was sent; restarting a TCP
    // link then leaves any late answer behind on the old connection.
    master.Link().Pass(run.quietMs);
    master.Link().Restart();

    // The next good request is answered, and the data holds what was meant or what was there.
    const std::optional<std::uint16_t> after = readBack();
    ASSERT_TRUE(after.has_value()) << "the slave did not answer the good request after the fault\n"
                                   << master.Record().Dump();
    // Here the write must be answered as well as applied; the other outcomes leave the answer
    // itself unjudged.
    if (c.applied == Applied::Always) {
      EXPECT_TRUE(faulted.has_value()) << "a whole request not answered\n" << master.Record().Dump();
      EXPECT_EQ(*after, meant) << Named(c.applied) << "\n" << master.Record().Dump();
    } else if (c.applied == Applied::Never) {
      EXPECT_EQ(*after, before) << Named(c.applied) << "\n" << master.Record().Dump();
    } else {
      EXPECT_TRUE(*after == before || *after == meant) << "a wrong write: " << *after << "\n" << master.Record().Dump();
    }
  }
}

}  // namespace nx::sim
