#include "drivers/modbus/common/mbplus/global_data.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/sync/wait.h"

namespace mbplus {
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
  std::lock_guard lock(m_lock);
  return m_entries[static_cast<std::size_t>(node)].valid;
}

int CMbpGlobalData::Read(int node, void* buffer, DWORD size) {
  if (node < 1 || node > kNodes || buffer == nullptr) return -1;
  std::lock_guard lock(m_lock);
  const Entry& entry = m_entries[static_cast<std::size_t>(node)];
  std::memcpy(buffer, entry.data.data(), std::min(size, kNodeBytes));
  return static_cast<int>(entry.length);
}

bool CMbpGlobalData::Write(int node, DWORD startWord, std::span<const BYTE> data) {
  if (node < 1 || node != m_ownNode.load() || m_handle == nullptr) return false;
  if (startWord * 2 + data.size() > kNodeBytes || data.empty()) return false;
  return m_network.MbxWriteGlobalData(m_handle, startWord * 2, data.data(), static_cast<DWORD>(data.size())) == 0;
}

}  // namespace mbplus
