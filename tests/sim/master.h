// A peer that speaks first: a simulated master (a client) that sends requests to a slave
// driver, shaped by the same fault plan a simulated device uses for its answers (split, byte by
// byte, garbled, a bad check code, noise, for another station, a hang-up mid-frame, silent),
// and reads the answers, every frame in its recorder (ToDevice: the master's requests).
//
//   RtuMasterCodec codec;                         // the requests' check code and station
//   sim::FakePortLink link(host, 0);              // the slave driver's port in the test host
//   sim::Master master(codec, link);
//   master.SetPlan(sim::FaultPlan().On(1, {.kind = sim::FaultKind::BadCheck}));
//   std::optional<sim::Bytes> answer = master.Ask(request, 500);
//
// RunMasterFaultCases goes through a table of such faults on one master: a faulted write must
// never change the slave's data to anything but the value it meant to write, and the slave
// must answer the good request that follows.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "drivers/test_host/driver_host.h"
#include "platform/net/socket.h"
#include "tests/sim/simulator.h"

namespace nx::sim {

// The master's side of a protocol: the frame hooks of Codec (check code, station) work on its
// requests, and an answer's end is found in what came back.
class MasterCodec : public Codec {
 public:
  // The length of the answer at the head of `input`, once it has all arrived; 0 while more is
  // needed.
  virtual std::size_t AnswerLength(std::span<const std::uint8_t> input) const = 0;
  // A master answers nothing.
  Frames Answer(std::span<const std::uint8_t>) override { return {}; }
};

// The line or connection a master talks over, with the time it runs on.
class MasterLink {
 public:
  virtual ~MasterLink() = default;
  virtual void Send(std::span<const std::uint8_t> bytes) = 0;
  // What arrived since the last call.
  virtual Bytes Take() = 0;
  // Lets `ms` of the link's time pass (the slave runs meanwhile).
  virtual void Pass(unsigned ms) = 0;
  virtual std::uint64_t NowMs() const = 0;
  // The master hangs up (a serial line just stops; a connection is closed).
  virtual void HangUp() {}
  // What a master does after an exchange it spoiled: a TCP master closes the connection (a
  // byte stream out of step stays so) and connects again; a serial line needs nothing.
  virtual void Restart() {}
};

// A slave driver's port in the driver test host, on the simulated tick.
class FakePortLink final : public MasterLink {
 public:
  FakePortLink(driver_test::DriverHost& host, int slot, unsigned passMs = 10)
      : m_host(host), m_slot(slot), m_passMs(passMs) {}
  void Send(std::span<const std::uint8_t> bytes) override;
  Bytes Take() override;
  void Pass(unsigned ms) override;
  std::uint64_t NowMs() const override;

 private:
  driver_test::FakePort& Port();

  driver_test::DriverHost& m_host;
  const int m_slot;
  const unsigned m_passMs;
  std::size_t m_taken = 0;
  driver_test::FakePort* m_port = nullptr;
};

// One end of a serial line (a pseudo-terminal pair's), raw, on steady time; `pass` lets the
// slave run while time goes by (the test host's passes), a sleep when none is given.
class SerialLink final : public MasterLink {
 public:
  explicit SerialLink(const std::string& path, std::function<void(unsigned ms)> pass = {});
  ~SerialLink() override;
  SerialLink(const SerialLink&) = delete;
  SerialLink& operator=(const SerialLink&) = delete;
  bool IsOpen() const { return m_fd >= 0; }
  void Send(std::span<const std::uint8_t> bytes) override;
  Bytes Take() override;
  void Pass(unsigned ms) override;
  std::uint64_t NowMs() const override;

 private:
  int m_fd = -1;
  std::function<void(unsigned ms)> m_pass;
};

// A TCP connection to a slave, on steady time; connected again on Restart and after a hang-up.
class TcpClientLink final : public MasterLink {
 public:
  explicit TcpClientLink(net::Endpoint server);
  bool Connected() const { return m_socket.IsOpen(); }
  void Send(std::span<const std::uint8_t> bytes) override;
  Bytes Take() override;
  void Pass(unsigned ms) override;
  std::uint64_t NowMs() const override;
  void HangUp() override { m_socket.Close(); }
  void Restart() override;

 private:
  const net::Endpoint m_server;
  net::Socket m_socket;
};

class Master {
 public:
  Master(MasterCodec& codec, MasterLink& link) : m_codec(codec), m_link(link) {}

  void SetPlan(FaultPlan plan) { m_plan = std::move(plan); }
  // Sends `request` as the plan shapes it (requests are counted from 1), then waits up to
  // `answerMs` for an answer; none when it did not come whole.
  std::optional<Bytes> Ask(std::span<const std::uint8_t> request, unsigned answerMs);
  std::uint64_t Requests() const { return m_requests; }
  MasterLink& Link() { return m_link; }
  FrameRecorder& Record() { return m_frames; }

 private:
  MasterCodec& m_codec;
  MasterLink& m_link;
  FaultPlan m_plan;
  std::uint64_t m_requests = 0;
  FrameRecorder m_frames;
};

// Whether a faulted write may reach the slave's data.
enum class Applied {
  Never,   // it must not (a bad check code, another station, cut short, never sent)
  Maybe,   // either way, as long as nothing else is written (noise ahead of the frame)
  Always,  // it must (split, byte by byte, late: the frame is whole and good)
};

struct MasterFaultCase {
  const char* name;
  std::vector<Fault> faults;
  Applied applied;
};

struct MasterFaultRun {
  Master& master;
  // A request that writes `value` to the slave's data.
  std::function<Bytes(std::uint16_t value)> write;
  // A request that reads it back, and the value in a good answer to it.
  Bytes read;
  std::function<std::optional<std::uint16_t>(const Bytes& answer)> readValue;
  unsigned answerMs = 500;  // how long the master waits for an answer
  // How long it stays quiet after a faulted request, before it restarts its link and asks
  // again.
  unsigned quietMs = 500;
};

// Goes through `cases` in order, with gtest failures naming the case and the recorder's dump.
void RunMasterFaultCases(const MasterFaultRun& run, const std::vector<MasterFaultCase>& cases);

}  // namespace nx::sim
