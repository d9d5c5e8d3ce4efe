#include "drivers/test_host/fake_port.h"

#include <algorithm>
#include <chrono>
#include <cstdint>

#include "platform/win/clock.h"

namespace nx::driver_test {

FakePort::FakePort(FakePortFactory& factory, PortKind kind, const PortBinding& binding)
    : m_factory(factory), m_kind(kind), m_binding(binding), m_answerThread([this] { DeliverAnswers(); }) {}

FakePort::~FakePort() {
  {
    std::lock_guard lock(m_answersMutex);
    m_ending = true;
  }
  m_answersChanged.notify_all();
  m_answerThread.join();
  m_factory.Forget(this);
}

void FakePort::Deliver(const Bytes& bytes) {
  if (!bytes.empty()) m_binding.receiver->OnBytesReceived(bytes.data(), static_cast<DWORD>(bytes.size()));
}

bool FakePort::Open(bool, void* outsideHandle) {
  if (m_factory.refuseOpen.load()) return false;
  m_outsideHandle = outsideHandle;
  m_open.store(true);
  ++opens;
  return true;
}

void FakePort::Close() {
  if (!m_open.exchange(false)) return;
  ++closes;
  std::lock_guard lock(m_answersMutex);
  m_answers.clear();
}

bool FakePort::IsSerial() const {
  return m_kind == PortKind::Modem || (m_params.nPort >= kPortFirstCom && m_params.nPort <= kPortLastCom);
}

bool FakePort::SetRts(bool raise) {
  if (!IsSerial()) return false;
  rts.Add(RtsChange{.raised = raise, .tick = GetTickCount()});
  return true;
}

DWORD FakePort::RequestBreak(DWORD characters) {
  if (!IsSerial()) return 0;
  breaks.Add(BreakRequest{.characters = characters, .tick = GetTickCount()});
  return m_factory.breakMs.load();
}

double FakePort::GetCharTime() const { return m_factory.charTimeMs.load(); }

DWORD FakePort::Send(const BYTE* data, DWORD length, bool, CDevice* device) {
  if (!m_open.load() || data == nullptr || length == 0) return 0;
  if (m_factory.refuseSends.load() > 0) {
    --m_factory.refuseSends;
    ++m_factory.refusedSends;
    return 0;
  }
  const SentFrame frame{.bytes = Bytes(data, data + length), .device = device};
  sent.Add(frame);
  m_factory.sent.Add(frame);
  std::vector<AnswerPiece> answer = m_factory.Answer(frame);
  if (!answer.empty()) {
    {
      std::lock_guard lock(m_answersMutex);
      DWORD due = GetTickCount();
      bool timed = false;
      for (AnswerPiece& piece : answer) {
        due += piece.afterMs;
        timed = timed || piece.afterMs > 0;
        m_answers.push_back({.due = due, .timed = timed, .bytes = std::move(piece.bytes)});
      }
    }
    m_answersChanged.notify_all();
  }
  return length;
}

// The port's thread: hands each answer to the driver once it is due, as a port's read thread
// does. The simulated tick tells nobody when it moves, so a piece not yet due is looked at
// again every millisecond.
void FakePort::DeliverAnswers() {
  std::unique_lock lock(m_answersMutex);
  for (;;) {
    m_answersChanged.wait(lock, [this] { return m_ending || !m_answers.empty(); });
    if (m_ending) return;
    if (m_answers.front().timed && static_cast<std::int32_t>(GetTickCount() - m_answers.front().due) < 0) {
      m_answersChanged.wait_for(lock, std::chrono::milliseconds(1));
      continue;
    }
    Bytes answer = std::move(m_answers.front().bytes);
    m_answers.pop_front();
    lock.unlock();
    Deliver(answer);
    lock.lock();
  }
}

std::unique_ptr<CChannelPort> FakePortFactory::Create(PortKind kind, const PortBinding& binding) {
  auto port = std::make_unique<FakePort>(*this, kind, binding);
  std::lock_guard lock(m_mutex);
  m_ports.push_back(port.get());
  ++m_created;
  return port;
}

void FakePortFactory::SetResponder(Responder responder) {
  TimedResponder timed;
  if (responder) {
    timed = [responder = std::move(responder)](const SentFrame& frame) {
      std::optional<Bytes> answer = responder(frame);
      return answer ? std::vector<AnswerPiece>{{.afterMs = 0, .bytes = std::move(*answer)}}
                    : std::vector<AnswerPiece>{};
    };
  }
  SetTimedResponder(std::move(timed));
}

void FakePortFactory::SetTimedResponder(TimedResponder responder) {
  std::lock_guard lock(m_mutex);
  m_responder = std::move(responder);
}

std::vector<AnswerPiece> FakePortFactory::Answer(const SentFrame& frame) {
  TimedResponder responder;
  {
    std::lock_guard lock(m_mutex);
    responder = m_responder;
  }
  return responder ? responder(frame) : std::vector<AnswerPiece>{};
}

FakePort* FakePortFactory::PortOfSlot(int slot) {
  std::lock_guard lock(m_mutex);
  const auto it = std::find_if(m_ports.begin(), m_ports.end(), [slot](FakePort* port) { return port->Slot() == slot; });
  return it != m_ports.end() ? *it : nullptr;
}

void FakePortFactory::Forget(FakePort* port) {
  std::lock_guard lock(m_mutex);
  std::erase(m_ports, port);
}

}  // namespace nx::driver_test
