#include "drivers/test_host/fake_port.h"

#include <algorithm>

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

DWORD FakePort::Send(const BYTE* data, DWORD length, bool, CDevice* device) {
  if (!m_open.load() || data == nullptr || length == 0) return 0;
  const SentFrame frame{.bytes = Bytes(data, data + length), .device = device};
  sent.Add(frame);
  m_factory.sent.Add(frame);
  if (auto answer = m_factory.Answer(frame)) {
    {
      std::lock_guard lock(m_answersMutex);
      m_answers.push_back(std::move(*answer));
    }
    m_answersChanged.notify_all();
  }
  return length;
}

// The port's thread: hands each answer to the driver, as a port's read thread does.
void FakePort::DeliverAnswers() {
  std::unique_lock lock(m_answersMutex);
  for (;;) {
    m_answersChanged.wait(lock, [this] { return m_ending || !m_answers.empty(); });
    if (m_ending) return;
    Bytes answer = std::move(m_answers.front());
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
  std::lock_guard lock(m_mutex);
  m_responder = std::move(responder);
}

std::optional<Bytes> FakePortFactory::Answer(const SentFrame& frame) {
  Responder responder;
  {
    std::lock_guard lock(m_mutex);
    responder = m_responder;
  }
  return responder ? responder(frame) : std::nullopt;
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
