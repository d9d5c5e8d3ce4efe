#include "drivers/ab_pccc/tests/sim/cards/sst_card.h"

#include <utility>

#include "drivers/ab_pccc/tests/sim/cards/mailbox_card.h"

namespace nx::sim {

using namespace sst;

VirtualSstCard::VirtualSstCard(SstCardScript script, Responder responder)
    : m_script(std::move(script)), m_responder(std::move(responder)) {}

VirtualSstCard::~VirtualSstCard() { Stop(); }

std::uint8_t VirtualSstCard::Read(std::size_t offset) const {
  if (offset >= kMemoryBytes) return 0xFF;
  if (SharedSelected()) return m_shared[offset].load();
  const std::uint8_t value = m_module[offset].load();
  if (static_cast<int>(offset) == m_script.notReflectedAt) return static_cast<std::uint8_t>(value ^ 0x01);
  return value;
}

void VirtualSstCard::Write(std::size_t offset, std::uint8_t value) {
  if (offset >= kMemoryBytes) return;
  if (SharedSelected()) {
    m_shared[offset].store(value);
  } else if (!m_script.badPort) {
    m_module[offset].store(value);
  }
}

std::uint8_t VirtualSstCard::ReadPort(int, std::size_t offset) const {
  return offset < kPorts ? m_ports[offset].load() : std::uint8_t{0xFF};
}

void VirtualSstCard::WritePort(int space, std::size_t offset, std::uint8_t value) {
  m_lastSpace.store(space);
  if (offset >= kPorts) return;
  m_ports[offset].store(value);
  // Port 0 := 9 resets the card's processor onto the loaded module.
  if (offset == 0 && value == 9) {
    m_running.store(false);
    m_online.store(false);
    m_resetAsked.store(true);
  }
}

void VirtualSstCard::StartModule() {
  // The module answers its start in the shared page, once the PC looks there.
  if (!SharedSelected()) return;
  m_resetAsked.store(false);
  for (std::size_t i = 0; i < kImageMagic.size(); ++i) {
    if (m_module[i].load() != kImageMagic[i]) return;
  }
  if (m_module[kImageMagic.size()].load() != 'S' || m_script.noAnswer) return;
  m_shared[0].store(m_script.executionError ? 1 : 0);
  if (m_script.executionError) return;
  m_shared[kModuleState].store(0x80);
  m_shared[kRequestState].store(kOffline);
  m_shared[kReplyState].store(kOffline);
  m_running.store(true);
}

void VirtualSstCard::Step() {
  std::lock_guard lock(m_stepLock);
  if (m_resetAsked.load()) StartModule();
  if (!m_running.load()) return;
  const std::uint8_t request = m_shared[kRequestState].load();
  if (request == kOffline && m_online.load()) {
    m_online.store(false);
    m_shared[kReplyState].store(kOffline);
  } else if (request == kOnline) {
    m_shared[kRequestOffset].store(kRequestRecord & 0xFF);
    m_shared[kRequestOffset + 1].store(kRequestRecord >> 8);
    m_shared[kReplyOffset].store(kReplyRecord & 0xFF);
    m_shared[kReplyOffset + 1].store(kReplyRecord >> 8);
    m_shared[kReplyState].store(0);
    m_shared[kRequestState].store(kReady);
    m_online.store(true);
  }
  if (!m_online.load()) return;
  if (m_shared[kReplyState].load() == kPost) m_shared[kReplyState].store(0);
  if (m_shared[kRequestState].load() == kPost && !m_script.mailboxBusy) TakeRequest();
}

void VirtualSstCard::TakeRequest() {
  const std::size_t p = kRequestRecord;
  // The length counts the bytes from p + 3: the destination, the source and the message.
  const std::size_t length = (m_shared[p].load() << 8) | m_shared[p + 2].load();
  const std::size_t messageBytes = length >= 2 ? length - 2 : 0;
  std::vector<std::uint8_t> message;
  if (p + 5 + messageBytes <= kReplyRecord) {
    for (std::size_t i = 0; i < messageBytes; ++i) message.push_back(m_shared[p + 5 + i].load());
  }
  const std::uint8_t destination = m_shared[p + 3].load();
  m_requestsTaken.fetch_add(1);
  m_shared[kRequestState].store(kReady);
  if (!m_responder || message.empty()) return;
  const auto reply = m_responder(destination, message);
  if (!reply || kReplyRecord + 5 + reply->size() > kMemoryBytes) return;
  const std::size_t q = kReplyRecord;
  const std::size_t replyLength = reply->size() + 2;
  m_shared[q].store(static_cast<std::uint8_t>(replyLength >> 8));
  m_shared[q + 2].store(static_cast<std::uint8_t>(replyLength & 0xFF));
  m_shared[q + 3].store(0);
  m_shared[q + 4].store(destination);
  for (std::size_t i = 0; i < reply->size(); ++i) m_shared[q + 5 + i].store((*reply)[i]);
  m_shared[kReplyState].store(kReplyWaiting);
  if ((m_shared[kInterrupt].load() & 1) != 0) {
    m_shared[kInterrupt].store(m_shared[kInterrupt].load() | 0x80);
    m_interrupt.store(true);
  }
}

void VirtualSstCard::Start() {
  m_thread.Start([this] { Step(); });
}

void VirtualSstCard::Stop() { m_thread.Stop(); }

}  // namespace nx::sim
