#include "drivers/ab_pccc/tests/sim/cards/mailbox_card.h"

#include <utility>

namespace nx::sim {

using namespace mailbox;

VirtualMailboxCard::VirtualMailboxCard(MailboxCardScript script, Responder responder)
    : m_script(std::move(script)), m_responder(std::move(responder)), m_busy(m_script.mailboxBusy) {}

VirtualMailboxCard::~VirtualMailboxCard() { Stop(); }

std::uint8_t VirtualMailboxCard::Read(std::size_t offset) const {
  return offset < kMemoryBytes ? m_memory[offset].load() : std::uint8_t{0xFF};
}

void VirtualMailboxCard::Write(std::size_t offset, std::uint8_t value) {
  if (offset >= kMemoryBytes) return;
  m_memory[offset].store(value);
  if (offset == kKeyLow || offset == kKeyHigh) {
    // The key register reads back what was written; a KTX(D) answers 0xFF for the 0x55 high byte.
    const std::uint8_t high = Read(kKeyHigh);
    m_memory[kKeyReadBack].store(Read(kKeyLow));
    m_memory[kKeyReadBack + 1].store(m_script.ktxKey && high == 0x55 ? std::uint8_t{0xFF} : high);
  }
}

std::uint16_t VirtualMailboxCard::ReadWord(std::size_t offset) const {
  return static_cast<std::uint16_t>(Read(offset) | (Read(offset + 1) << 8));
}

void VirtualMailboxCard::WriteWord(std::size_t offset, std::uint16_t value) {
  Write(offset, static_cast<std::uint8_t>(value & 0xFF));
  Write(offset + 1, static_cast<std::uint8_t>(value >> 8));
}

void VirtualMailboxCard::SetMailboxBusy(bool busy) { m_busy.store(busy); }

std::vector<std::uint16_t> VirtualMailboxCard::Chunks() const {
  std::lock_guard lock(m_chunksLock);
  return m_chunks;
}

VirtualMailboxCard::Loaded VirtualMailboxCard::LoadedImage() const {
  for (std::size_t i = 0; i < kImageMagic.size(); ++i) {
    if (Read(i) != kImageMagic[i]) return Loaded::Nothing;
  }
  switch (static_cast<ImageRole>(Read(kImageMagic.size()))) {
    case ImageRole::Test:
      return Loaded::Test;
    case ImageRole::Key:
      return Loaded::Key;
    case ImageRole::Loader:
      return Loaded::Loader;
  }
  return Loaded::Nothing;
}

void VirtualMailboxCard::Step() {
  std::lock_guard lock(m_stepLock);
  if (m_memory[kStop].exchange(0) != 0) {
    m_online.store(false);
    m_loaderRunning.store(false);
  }
  if (Read(kHaltRequest) == 1 && m_script.answersHalt) {
    m_memory[kHaltRequest].store(0);
    m_memory[kHaltAck].store(0xFF);
    m_online.store(false);
    m_loaderRunning.store(false);
  }
  if (m_memory[kRun].exchange(0) != 0) RunProcessor();
  if (m_loaderRunning.load() && Read(kLoaderHandshake) == 0) TakeChunk();
  if (m_online.load()) TakeRequest();
}

void VirtualMailboxCard::RunProcessor() {
  if (m_loaderRunning.load()) {  // the first chunk of a pass starts the loader again
    TakeChunk();
    return;
  }
  if (Read(0) == kLoadBlockMark && Read(kEnableResult) == 0xFF) {
    if (!m_script.answersEnable) return;
    m_memory[kEnableResult].store(0);
    m_memory[kRequestState].store(1);
    m_memory[kRequestState + 1].store(1);
    m_online.store(true);
    return;
  }
  switch (LoadedImage()) {
    case Loaded::Test:
      m_memory[kTestResult].store(m_script.testImageResult);
      m_memory[kTestDone].store(1);
      break;
    case Loaded::Key:
      m_memory[kKeyImageResult].store(m_script.keyImageResult);
      break;
    case Loaded::Loader:
      m_loaderRunning.store(true);
      TakeChunk();
      break;
    case Loaded::Nothing:
      break;
  }
}

void VirtualMailboxCard::TakeChunk() {
  std::size_t index = 0;
  {
    std::lock_guard lock(m_chunksLock);
    index = m_chunks.size();
    m_chunks.push_back(ReadWord(kChunkLength));
  }
  const std::uint8_t status = index < m_script.loaderStatuses.size() ? m_script.loaderStatuses[index] : 0;
  m_memory[kLoaderStatus].store(status);
  m_memory[kLoaderHandshake].store(1);
}

void VirtualMailboxCard::TakeRequest() {
  if (Read(kRequestState) != 0 || Read(kRequestState + 1) != 0) return;
  if (m_busy.load()) return;
  // The length counts the bytes from offset 132: two zero bytes, the destination, three link
  // bytes, then the message from CMD on.
  const std::size_t length = ReadWord(kRequestLength);
  const std::size_t messageBytes = length >= 6 ? length - 6 : 0;
  std::vector<std::uint8_t> message;
  if (messageBytes <= kLargestRequest) {
    message.reserve(messageBytes);
    for (std::size_t i = 0; i < messageBytes; ++i) message.push_back(Read(kRequestMessage + i));
  }
  const std::uint8_t destination = Read(kRequestDestination);
  m_requestsTaken.fetch_add(1);
  m_memory[kRequestState].store(1);
  m_memory[kRequestState + 1].store(1);
  if (!m_responder || message.empty()) return;
  if (auto reply = m_responder(destination, message)) PostReply(*reply);
}

void VirtualMailboxCard::PostReply(std::span<const std::uint8_t> message) {
  // A reply still waiting is overwritten, as a card that is not served would lose it.
  const bool dhPlus = m_script.network == CardNetwork::DhPlus;
  const std::size_t start = dhPlus ? kReplyMessageDhPlus : kReplyMessageDh485;
  if (start + message.size() > kSharedBytes) return;
  for (std::size_t i = kReplySourceDhPlus; i < start; ++i) m_memory[i].store(0);
  m_memory[dhPlus ? kReplySourceDhPlus : kReplySourceDh485].store(Read(kRequestDestination));
  for (std::size_t i = 0; i < message.size(); ++i) m_memory[start + i].store(message[i]);
  // The length counts the bytes from offset 1156.
  WriteWord(kReplyLength, static_cast<std::uint16_t>(start - kReplySourceDhPlus + message.size()));
  m_memory[kReplyState + 1].store(1);
  m_memory[kReplyState].store(1);
  m_interrupt.store(true);
}

bool VirtualMailboxCard::PostReplyNow(std::span<const std::uint8_t> message) {
  if (ReplyWaiting()) return false;
  PostReply(message);
  return true;
}

void VirtualMailboxCard::Start() {
  m_thread.Start([this] { Step(); });
}

void VirtualMailboxCard::Stop() { m_thread.Stop(); }

}  // namespace nx::sim
