// A port for drivers whose port the framework owns, in place of a serial port or socket:
// it records every frame the driver sends and hands received bytes to the driver, either
// those a test delivers (Deliver, on the test's thread) or the answers of the factory's
// responder, which the port's own thread delivers after each send, as a port thread would.
// A timed responder answers in pieces, each due some milliseconds of the simulated tick
// after the one before (the first: after the send); the port delivers a piece once the tick
// has reached it, so answers can come late and in pieces as the test moves the tick on.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "drivers/test_host/recorder.h"
#include "drivers/vallib_3/channel_port.h"
#include "platform/sync/ordered_mutex.h"

namespace nx::driver_test {

using Bytes = std::vector<BYTE>;

struct SentFrame {
  Bytes bytes;
  CDevice* device = nullptr;
};

// A change of the RTS line and the tick at which it came.
struct RtsChange {
  bool raised = false;
  DWORD tick = 0;
};

// A line break the driver asked for before its next frame, and the tick at which it asked.
struct BreakRequest {
  DWORD characters = 0;
  DWORD tick = 0;
};

// Answers a sent frame with the bytes the device would send back; nothing for silence.
using Responder = std::function<std::optional<Bytes>(const SentFrame& frame)>;

// One piece of an answer: due `afterMs` of the tick after the piece before it.
struct AnswerPiece {
  DWORD afterMs = 0;
  Bytes bytes;
};
using TimedResponder = std::function<std::vector<AnswerPiece>(const SentFrame& frame)>;

class FakePortFactory;

class FakePort final : public CChannelPort {
 public:
  FakePort(FakePortFactory& factory, PortKind kind, const PortBinding& binding);
  ~FakePort() override;

  PortKind Kind() const { return m_kind; }
  int Slot() const { return m_binding.slot; }
  // Hands bytes to the driver on the calling thread.
  void Deliver(const Bytes& bytes);

  Recorder<SentFrame> sent;
  Recorder<RtsChange> rts;
  Recorder<BreakRequest> breaks;
  std::atomic<int> opens{0};
  std::atomic<int> closes{0};
  std::atomic<bool> connecting{false};

  const _tagCOMPARAMS& GetParams() const override { return m_params; }
  void SetParams(const _tagCOMPARAMS& params) override { m_params = params; }
  bool Open(bool overlapped, void* outsideHandle) override;
  void Close() override;
  bool IsOpen() const override { return m_open.load(); }
  void* GetOutsideHandle() const override { return m_outsideHandle; }
  bool IsConnecting() const override { return connecting.load(); }
  bool IsSerial() const override;
  bool ListensAsConfigured(CChannel*) const override { return true; }
  void Disconnect() override {}
  DWORD Send(const BYTE* data, DWORD length, bool wait, CDevice* device) override;
  bool SetRts(bool raise) override;
  DWORD RequestBreak(DWORD characters) override;
  double GetCharTime() const override;
  void SetReportErrors(bool) override {}

 private:
  void DeliverAnswers();

  FakePortFactory& m_factory;
  const PortKind m_kind;
  const PortBinding m_binding;
  _tagCOMPARAMS m_params;
  std::atomic<bool> m_open{false};
  void* m_outsideHandle = nullptr;

  nx::sync::OrderedMutex m_answersMutex{nx::sync::LockLevel::kDriverLeaf};
  std::condition_variable_any m_answersChanged;
  struct DueAnswer {
    DWORD due = 0;
    bool timed = false;  // false: delivered at once, whatever the tick does
    Bytes bytes;
  };
  std::deque<DueAnswer> m_answers;
  bool m_ending = false;
  std::thread m_answerThread;
};

class FakePortFactory final : public CChannelPortFactory {
 public:
  std::unique_ptr<CChannelPort> Create(PortKind kind, const PortBinding& binding) override;

  // Answers for every port of this factory; empty: nobody answers.
  void SetResponder(Responder responder);
  // Answers in timed pieces instead; replaces the responder.
  void SetTimedResponder(TimedResponder responder);
  std::vector<AnswerPiece> Answer(const SentFrame& frame);
  // Ports built from now on fail to open while this is set.
  std::atomic<bool> refuseOpen{false};
  // The next this many sends on any port are refused (sent 0 bytes), as the framework's port
  // refuses a direct send while a break is still pending; each refused is counted.
  std::atomic<int> refuseSends{0};
  std::atomic<int> refusedSends{0};
  // What the ports' lines take: a break, as the framework's port answers its length, and a
  // character at the line's settings.
  std::atomic<DWORD> breakMs{10};
  std::atomic<double> charTimeMs{1.0};

  // The live port of a driver slot; null when there is none.
  FakePort* PortOfSlot(int slot);
  int Created() const { return m_created.load(); }
  // Every frame sent on any port of this factory, in order.
  Recorder<SentFrame> sent;

 private:
  friend class FakePort;
  void Forget(FakePort* port);

  nx::sync::OrderedMutex m_mutex{nx::sync::LockLevel::kDriverLeaf};
  TimedResponder m_responder;
  std::vector<FakePort*> m_ports;
  std::atomic<int> m_created{0};
};

}  // namespace nx::driver_test
