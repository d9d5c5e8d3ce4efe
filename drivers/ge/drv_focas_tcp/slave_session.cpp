#include "drivers/ge/drv_focas_tcp/slave_session.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/net/interfaces.h"

namespace nx::focas_tcp {
namespace {

constexpr SHORT kBusy = -1;
constexpr SHORT kDataError = 5;
constexpr int kBusyRetries = 5;
constexpr SHORT kSessionNumber = 1;

void Put16(ParameterBlock& block, std::size_t at, std::uint16_t value) {
  block[at] = static_cast<std::uint8_t>(value & 0xFF);
  block[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::string Dotted(DWORD networkOrder) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&networkOrder);
  char text[16];
  std::snprintf(text, sizeof text, "%d.%d.%d.%d", bytes[0], bytes[1], bytes[2], bytes[3]);
  return text;
}

// Calls `call` again while it answers busy, at most kBusyRetries more times, running
// `between` before each retry.
template <typename Call, typename Between>
SHORT WhileBusy(Call call, Between between) {
  SHORT result = call();
  for (int retry = 0; result == kBusy && retry < kBusyRetries; ++retry) {
    between();
    result = call();
  }
  return result;
}

}  // namespace

ParameterBlock MakeParameterBlock(const std::string& host, const DeviceSettings& settings) {
  ParameterBlock block{};
  std::memcpy(block.data(), host.data(), std::min<std::size_t>(host.size(), 15));
  Put16(block, 16, settings.serverPort);
  Put16(block, 18, static_cast<std::uint16_t>(settings.memoryType));
  Put16(block, 20, settings.startAddress);
  Put16(block, 22, settings.retries);
  Put16(block, 24, settings.timeout);
  Put16(block, 26, settings.aliveTime);
  const int count = std::min<int>(settings.areaCount, kMaxDataAreas);
  Put16(block, 28, static_cast<std::uint16_t>(count));
  for (int i = 0; i < count; ++i) {
    const DataArea& area = settings.areas[static_cast<std::size_t>(i)];
    const std::size_t at = 32 + 12 * static_cast<std::size_t>(i);
    Put16(block, at, 1);
    Put16(block, at + 2, static_cast<std::uint16_t>(area.type));
    Put16(block, at + 4, static_cast<std::uint16_t>(area.start));
    Put16(block, at + 6, static_cast<std::uint16_t>(area.end - area.start + 1));
  }
  return block;
}

std::optional<std::string> SlaveHostAddress(DWORD adapter) {
  if (adapter != 0 && adapter != 0xFFFFFFFFu) return Dotted(adapter);
  for (const net::IPv4Interface& item : net::ListIPv4Interfaces()) {
    if (!item.flags.loopback && item.address != 0) return Dotted(item.address);
  }
  return std::nullopt;
}

ConnectOutcome ConnectSlave(const CFocasLibrary& library, const SlaveTarget& target, const DeviceSettings& settings,
                            HWND window, int slot) {
  ConnectOutcome outcome;
  if (!target.host) {
    outcome.step = ConnectStep::Host;
    return outcome;
  }
  USHORT handle = 0;
  outcome.code = library.AllclibHndl3(target.cncAddress.c_str(), target.port, target.connectTimeoutSeconds, &handle);
  if (outcome.code != 0) {
    outcome.step = ConnectStep::Handle;
    return outcome;
  }
  const auto fail = [&](ConnectStep step) {
    outcome.step = step;
    DisconnectSlave(library, handle);
    return outcome;
  };
  outcome.code = library.SetTimeout(handle, target.requestTimeoutSeconds);
  if (outcome.code != 0) return fail(ConnectStep::Timeout);

  ParameterBlock block = MakeParameterBlock(*target.host, settings);
  const auto stop = [&] { library.UnsolicStop(handle, kSessionNumber); };
  outcome.code = WhileBusy([&] { return library.WrUnsolicPrm(handle, kSessionNumber, block.data()); }, stop);
  if (outcome.code != 0) {
    if (outcome.code == kDataError) {
      std::int16_t detail[2] = {0, 0};
      if (library.GetDtailErr(handle, detail) == 0) outcome.detail = detail[0];
    }
    return fail(ConnectStep::Parameters);
  }
  SHORT message = -1;
  const auto alive = static_cast<SHORT>(2 * settings.aliveTime);
  outcome.code =
      WhileBusy([&] { return library.UnsolicStart(handle, kSessionNumber, window, slot, alive, &message); }, stop);
  if (outcome.code != 0) return fail(ConnectStep::Start);
  outcome.step = ConnectStep::Done;
  outcome.handle = handle;
  outcome.message = message;
  return outcome;
}

void DisconnectSlave(const CFocasLibrary& library, USHORT handle) {
  library.UnsolicStop(handle, kSessionNumber);
  library.FreelibHndl(handle);
}

UINT ConnectErrorMessage(const ConnectOutcome& outcome) {
  switch (outcome.step) {
    case ConnectStep::Host:
      return 2521;
    case ConnectStep::Handle:
      return 2522;
    case ConnectStep::Timeout:
      return 2523;
    case ConnectStep::Parameters:
      if (outcome.code != kDataError) return 2537;
      return outcome.detail >= 1 && outcome.detail <= 12 ? static_cast<UINT>(2523 + outcome.detail) : 2536;
    case ConnectStep::Start:
      return 2538;
    case ConnectStep::Done:
      break;
  }
  return 0;
}

SlaveData::SlaveData(const DeviceSettings& settings) : m_count(std::min<int>(settings.areaCount, kMaxDataAreas)) {
  for (int i = 0; i < m_count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    m_areas[at] = settings.areas[at];
    m_buffers[at].assign(static_cast<std::size_t>(std::max(0, m_areas[at].end - m_areas[at].start + 1)), 0);
  }
}

bool SlaveData::StoreMessage(const focas::UnsolicitedMessage& descriptor) {
  bool matches = descriptor.areaCount == m_count;
  for (int i = 0; matches && i < m_count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    // The receive buffers hold kUnsolicitedAreaBytes each: a larger area is never read.
    matches = descriptor.areas[at].size == static_cast<std::int16_t>(m_buffers[at].size()) &&
              m_buffers[at].size() <= static_cast<std::size_t>(focas::kUnsolicitedAreaBytes) &&
              descriptor.areas[at].buffer != nullptr;
  }
  m_valid = matches;
  if (!matches) return false;
  for (int i = 0; i < m_count; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (!m_buffers[at].empty()) std::memcpy(m_buffers[at].data(), descriptor.areas[at].buffer, m_buffers[at].size());
  }
  return true;
}

const BYTE* SlaveData::GetDataPointer(int index, int number) const {
  if (index < 0 || index >= m_count) return nullptr;
  const auto at = static_cast<std::size_t>(index);
  const int offset = number - m_areas[at].start;
  if (offset < 0 || offset >= static_cast<int>(m_buffers[at].size())) return nullptr;
  return m_buffers[at].data() + offset;
}

}  // namespace nx::focas_tcp
