#include "drivers/modbus/common/mbplus/global_data.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "drivers/modbus/common/mbplus/transaction.h"
#include "platform/sync/wait.h"

namespace nx::mbplus {
namespace {

std::uint32_t Le32(const BYTE* bytes) {
  return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (std::uint32_t{bytes[3]} << 24);
}

// Where the adapter's statistics keep its own node and the masks of the nodes 1-32 and 33-64
// that publish global data.
constexpr std::size_t kOwnNodeAt = 6;
constexpr std::size_t kLowMaskAt = 64;
constexpr std::size_t kHighMaskAt = 68;

}  // namespace

CMbpGlobalData::CMbpGlobalData(CMbpNetwork& network, int adapter, std::shared_ptr<nx::sync::Event> enable)
    : m_network(network), m_adapter(adapter), m_enable(std::move(enable)) {}

CMbpGlobalData::~CMbpGlobalData() {
  m_stop->Set();
  m_thread.Join(INFINITE);
  if (m_handle != nullptr) m_network.MbxClose(m_handle);
}

std::unique_ptr<CMbpGlobalData> CMbpGlobalData::ForCard(CMbpNetwork& network, int adapter) {
  auto cache = std::make_unique<CMbpGlobalData>(network, adapter, nullptr);
  cache->m_card = true;
  std::array<BYTE, kHilTaskParameterBytes> parameters{};
  if (network.HilGetTaskParameter(adapter, 1, static_cast<DWORD>(parameters.size()), parameters.data()) == 0) {
    cache->m_ownNode = parameters[0];
    // The own node's words as the card has them, written back so that the card publishes them.
    std::array<BYTE, kNodeBytes> words{};
    if (cache->Read(parameters[0], words.data(), kNodeBytes) > 0) {
      cache->CardExchange(101, parameters[0], cache->m_ownCopy, {});
    }
  }
  return cache;
}

int CMbpGlobalData::CardExchange(std::uint8_t function, int node, std::span<const BYTE> data, std::span<BYTE> reply) {
  MbpTransaction tx;
  tx.request = {0, function, 0, 1, 0, static_cast<std::uint8_t>(kNodeBytes)};
  tx.length = 6;
  const std::size_t bytes = std::min<std::size_t>(data.size(), kNodeBytes);
  std::copy_n(data.begin(), bytes, tx.request.begin() + 6);
  tx.length += bytes;
  const std::uint16_t routing[5] = {static_cast<std::uint16_t>(node), 0, 0, 0, 0};
  const MbpHilMessage request = BuildHilRequest(tx, routing, 0);
  if (m_network.HilPutMessage(m_adapter, request.data(), kReadTimeoutMs) != 0) return -1;
  MbpHilMessage message{};
  if (m_network.HilGetMessage(m_adapter, static_cast<DWORD>(message.size()), message.data(), kReadTimeoutMs) != 0) {
    return -1;
  }
  if (message[0] != 16 || message[1] != 1 || message[5] != 0 || message[15] != function) return -1;
  const std::size_t received = std::min<std::size_t>(message[2] >= 16 ? message[2] - 16u : 0, kNodeBytes);
  std::copy_n(message.begin() + 24, std::min(received, reply.size()), reply.begin());
  return static_cast<int>(received);
}

bool CMbpGlobalData::Start() {
  if (m_network.MbxOpen(m_adapter, &m_handle) != 0 || m_handle == nullptr) {
    m_handle = nullptr;
    return false;
  }
  return m_thread.Start([this] { Poll(); });
}

void CMbpGlobalData::Poll() {
  // The adapter publishes nothing until a tag writes.
  m_network.MbxWriteGlobalData(m_handle, 0, nullptr, 0);
  std::vector<std::shared_ptr<nx::sync::WaitableObject>> waits{m_stop};
  if (m_enable != nullptr) waits.push_back(m_enable);
  const std::array<std::shared_ptr<nx::sync::WaitableObject>, 1> stop{m_stop};
  for (;;) {
    if (nx::sync::WaitForObjects(waits, false, INFINITE) == WAIT_OBJECT_0) return;
    PollRound();
    if (nx::sync::WaitForObjectsOnTick(stop, false, kPollPauseMs) == WAIT_OBJECT_0) return;
  }
}

void CMbpGlobalData::PollRound() {
  std::array<BYTE, kMbxStatsBytes> stats{};
  DWORD statsLength = stats.size();
  std::uint64_t publishing = 0;
  if (m_network.MbxGetDeviceStats(m_handle, stats.data(), &statsLength) == 0 && statsLength >= kHighMaskAt + 4) {
    if (m_ownNode.load() < 0) m_ownNode = stats[kOwnNodeAt] | (stats[kOwnNodeAt + 1] << 8);
    publishing = Le32(&stats[kLowMaskAt]) | (std::uint64_t{Le32(&stats[kHighMaskAt])} << 32);
  }
  for (int node = 1; node <= kNodes; ++node) {
    if ((publishing & (std::uint64_t{1} << (node - 1))) == 0) continue;
    std::array<BYTE, kNodeBytes> data{};
    DWORD length = data.size();
    const bool read = m_network.MbxReadGlobalDataWait(m_handle, node, data.data(), &length, kReadTimeoutMs) == 0;
    std::lock_guard lock(m_lock);
    Entry& entry = m_entries[static_cast<std::size_t>(node)];
    entry.valid = read;
    entry.length = !read ? 0 : (node == m_ownNode.load() ? kNodeBytes : length);
    // A length the library gives beyond the buffer copies no more than the buffer holds.
    if (read) std::copy_n(data.begin(), std::min<DWORD>(length, kNodeBytes), entry.data.begin());
  }
}

bool CMbpGlobalData::IsValid(int node) {
  if (node < 1 || node > kNodes) return false;
  if (m_card) return true;
  std::lock_guard lock(m_lock);
  return m_entries[static_cast<std::size_t>(node)].valid;
}

int CMbpGlobalData::Read(int node, void* buffer, DWORD size) {
  if (node < 1 || node > kNodes || buffer == nullptr) return -1;
  if (m_card) {
    std::array<BYTE, kNodeBytes> words{};
    const int received = CardExchange(102, node, {}, words);
    if (received < 0) return -1;
    std::memcpy(buffer, words.data(), std::min<DWORD>(size, kNodeBytes));
    if (node == m_ownNode.load()) m_ownCopy = words;
    return received;
  }
  std::lock_guard lock(m_lock);
  const Entry& entry = m_entries[static_cast<std::size_t>(node)];
  std::memcpy(buffer, entry.data.data(), std::min(size, kNodeBytes));
  return static_cast<int>(entry.length);
}

bool CMbpGlobalData::Write(int node, DWORD startWord, std::span<const BYTE> data) {
  if (node < 1 || node != m_ownNode.load() || (!m_card && m_handle == nullptr)) return false;
  if (startWord * 2 + data.size() > kNodeBytes || data.empty()) return false;
  if (m_card) {
    // The words go into the own copy, and the whole copy to the card.
    std::copy(data.begin(), data.end(), m_ownCopy.begin() + startWord * 2);
    std::array<BYTE, kNodeBytes> reply{};
    return CardExchange(101, node, m_ownCopy, reply) >= 0;
  }
  return m_network.MbxWriteGlobalData(m_handle, startWord * 2, data.data(), static_cast<DWORD>(data.size())) == 0;
}

}  // namespace nx::mbplus
