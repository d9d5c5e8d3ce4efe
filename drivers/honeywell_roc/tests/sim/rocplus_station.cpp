#include "drivers/honeywell_roc/tests/sim/rocplus_station.h"

#include "drivers/protocols/roc/device_identity.h"

namespace nx::sim {
namespace {

namespace roc = protocols::roc;

constexpr std::size_t kConfigurationBytes = 230;
constexpr std::size_t kClockBytes = 7;
constexpr std::uint8_t kBadRequest = 1;

bool IsVersionRead(std::span<const std::uint8_t> request) {
  return request.size() >= roc::kHeaderBytes + 4 && request[4] == roc::kOpReadParameters &&
         request[6] == roc::kVersionPointType && request[7] == 0 && request[9] == roc::kVersionParameter;
}

// The framework's requests: reads and writes of parameters, the version text's read aside.
bool IsDataRequest(std::span<const std::uint8_t> request) {
  if (request.size() < roc::kHeaderBytes) return false;
  return (request[4] == roc::kOpReadParameters && !IsVersionRead(request)) || request[4] == roc::kOpWriteParameters;
}

}  // namespace

RocPlusStation::RocPlusStation(const nx::roc::PointTables& catalogue, roc::Route route)
    : m_points(catalogue, route), m_route(route), m_configuration(kConfigurationBytes) {}

void RocPlusStation::SetConfiguration(std::vector<std::uint8_t> bytes) {
  std::lock_guard lock(m_mutex);
  m_configuration = std::move(bytes);
}

void RocPlusStation::SetIoMap(std::vector<std::uint8_t> entries) {
  std::lock_guard lock(m_mutex);
  m_ioMap = std::move(entries);
}

void RocPlusStation::SetVersionText(const std::string& text) {
  m_points.SetBytes({roc::kVersionPointType, 0, roc::kVersionParameter},
                    std::vector<std::uint8_t>(text.begin(), text.end()));
}

std::vector<std::uint8_t> RocPlusStation::LastClock() const {
  std::lock_guard lock(m_mutex);
  return m_clock;
}

int RocPlusStation::ClockSets() const {
  std::lock_guard lock(m_mutex);
  return m_clockSets;
}

std::vector<std::uint8_t> RocPlusStation::Opcodes() const {
  std::lock_guard lock(m_mutex);
  return m_opcodes;
}

void RocPlusStation::Note(std::uint8_t opcode) {
  std::lock_guard lock(m_mutex);
  m_opcodes.push_back(opcode);
}

std::size_t RocPlusStation::RequestLength(std::span<const std::uint8_t> input) const {
  return m_points.RequestLength(input);
}

bool RocPlusStation::Addressed(std::span<const std::uint8_t> request) const { return m_points.Addressed(request); }

sim::Bytes RocPlusStation::IoMapReply() {
  std::lock_guard lock(m_mutex);
  const std::uint8_t kind = m_configuration.size() > roc::kIoMapKindByte ? m_configuration[roc::kIoMapKindByte] : 0;
  const auto frame = roc::IoMapFrameBytes(kind);
  if (!frame) {
    const std::uint8_t pair[] = {kBadRequest, 1};
    return roc::Reply(m_route, roc::kOpError, pair);
  }
  std::vector<std::uint8_t> map = m_ioMap;
  map.resize(*frame - roc::kHeaderBytes - roc::kCrcBytes);
  return roc::Reply(m_route, roc::kOpReadIoMap, map);
}

Frames RocPlusStation::Answer(std::span<const std::uint8_t> request) {
  if (roc::CheckRequest(request, m_route.deviceUnit, m_route.deviceGroup).cause != roc::ReplyCause::Ok) return {};
  const std::uint8_t opcode = request[4];
  Note(opcode);
  switch (opcode) {
    case roc::kOpGeneralConfig: {
      std::lock_guard lock(m_mutex);
      return {roc::Reply(m_route, opcode, m_configuration)};
    }
    case roc::kOpReadIoMap:
      return {IoMapReply()};
    case roc::kOpSetTime: {
      std::lock_guard lock(m_mutex);
      const auto data = request.subspan(roc::kHeaderBytes, request[5]);
      if (data.size() != kClockBytes) {
        const std::uint8_t pair[] = {kBadRequest, 1};
        return {roc::Reply(m_route, roc::kOpError, pair)};
      }
      m_clock.assign(data.begin(), data.end());
      ++m_clockSets;
      return {roc::Reply(m_route, opcode, {})};
    }
    default:
      return m_points.Answer(request);
  }
}

void RocPlusStation::FixCheck(sim::Bytes& frame) const { m_points.FixCheck(frame); }

bool RocPlusStation::ToOtherStation(sim::Bytes& frame) const { return m_points.ToOtherStation(frame); }

std::optional<Frames> RocPlusStation::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  if (!IsDataRequest(request)) return Answer(request);
  std::optional<Frames> instead = m_points.AnswerInstead(kind, argument, request);
  if (instead) Note(request[4]);
  return instead;
}

bool RocPlusStation::ApplyOwnFault(int kind, int argument, std::span<const std::uint8_t> request,
                                   sim::Bytes& frame) const {
  return m_points.ApplyOwnFault(kind, argument, request, frame);
}

}  // namespace nx::sim
