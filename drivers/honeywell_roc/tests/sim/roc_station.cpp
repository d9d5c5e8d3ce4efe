#include "drivers/honeywell_roc/tests/sim/roc_station.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace nx::sim {
namespace {

namespace roc = protocols::roc;
namespace tables = nx::roc;

constexpr std::uint8_t kNoSuchParameter = 3;
constexpr std::uint8_t kBadRequest = 1;
constexpr std::uint8_t kIoMapType = 24;
constexpr std::size_t kIoMapBytes = 136;  // behind the read's echo: a 148-byte reply
constexpr std::uint8_t kOtherUnit = 77;

}  // namespace

RocStation::RocStation(const tables::PointTables& tables, roc::Route route) : m_tables(tables), m_route(route) {}

void RocStation::SetBytes(Parameter p, std::vector<std::uint8_t> bytes) {
  std::lock_guard lock(m_mutex);
  m_values[p] = std::move(bytes);
}

void RocStation::SetWord(Parameter p, std::uint16_t value) {
  SetBytes(p, {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8)});
}

void RocStation::SetFloat(Parameter p, float value) {
  const auto bits = std::bit_cast<std::uint32_t>(value);
  SetBytes(p, {static_cast<std::uint8_t>(bits), static_cast<std::uint8_t>(bits >> 8),
               static_cast<std::uint8_t>(bits >> 16), static_cast<std::uint8_t>(bits >> 24)});
}

std::vector<std::uint8_t> RocStation::Bytes(Parameter p) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_values.find(p);
  return found != m_values.end() ? found->second : std::vector<std::uint8_t>{};
}

std::uint16_t RocStation::Word(Parameter p) const {
  const auto b = Bytes(p);
  return b.size() >= 2 ? static_cast<std::uint16_t>(b[0] | b[1] << 8) : 0;
}

float RocStation::Float(Parameter p) const {
  const auto b = Bytes(p);
  if (b.size() < 4) return 0;
  return std::bit_cast<float>(static_cast<std::uint32_t>(b[0] | b[1] << 8 | b[2] << 16 | b[3] << 24));
}

void RocStation::CountRequestsIn(Parameter p) {
  std::lock_guard lock(m_mutex);
  m_counter = p;
}

void RocStation::SetOperator(std::string id, std::uint16_t password, std::uint8_t refusalCode) {
  std::lock_guard lock(m_mutex);
  m_operator = std::move(id);
  m_password = password;
  m_refusalCode = refusalCode;
}

void RocStation::SetConfigurationBytes(std::size_t count) {
  std::lock_guard lock(m_mutex);
  m_configurationBytes = count;
  m_configuration.reset();
}

void RocStation::SetConfiguration(std::vector<std::uint8_t> bytes) {
  std::lock_guard lock(m_mutex);
  m_configuration = std::move(bytes);
}

void RocStation::SetIoMap(std::vector<std::uint8_t> map) {
  map.resize(kIoMapBytes);
  std::lock_guard lock(m_mutex);
  m_ioMap = std::move(map);
}

std::vector<std::uint8_t> RocStation::LastClock() const {
  std::lock_guard lock(m_mutex);
  return m_clock;
}

int RocStation::ClockSets() const {
  std::lock_guard lock(m_mutex);
  return m_clockSets;
}

int RocStation::Logins() const {
  std::lock_guard lock(m_mutex);
  return m_logins;
}

std::vector<std::uint8_t> RocStation::Opcodes() const {
  std::lock_guard lock(m_mutex);
  return m_opcodes;
}

std::vector<int> RocStation::WriteSizes() const {
  std::lock_guard lock(m_mutex);
  return m_writeSizes;
}

std::size_t RocStation::RequestLength(std::span<const std::uint8_t> input) const {
  const std::size_t length = roc::FrameLength(input);
  return length != 0 && input.size() >= length ? length : 0;
}

bool RocStation::Addressed(std::span<const std::uint8_t> request) const {
  return request.size() >= 2 && request[0] == m_route.deviceUnit && request[1] == m_route.deviceGroup;
}

int RocStation::SizeOf(Parameter p) const {
  const tables::PointType* type = m_tables.Find(p.pointType);
  if (type == nullptr) return -1;
  for (const tables::ParameterEntry& entry : m_tables.ParametersOf(*type)) {
    if (entry.Holds(p.parameter)) return entry.ElementSize();
  }
  return -1;
}

sim::Bytes RocStation::Error(std::uint8_t code, std::uint8_t offset) const {
  const std::uint8_t pair[] = {code, offset};
  return roc::Reply(m_route, roc::kOpError, pair);
}

void RocStation::Count() {
  if (!m_counter) return;
  auto& bytes = m_values[*m_counter];
  bytes.resize(2);
  const auto next = static_cast<std::uint16_t>((bytes[0] | bytes[1] << 8) + 1);
  bytes = {static_cast<std::uint8_t>(next), static_cast<std::uint8_t>(next >> 8)};
}

sim::Bytes RocStation::ReadReply(std::span<const std::uint8_t> data) {
  if (data.size() != 4) return Error(kBadRequest, 1);
  const std::uint8_t type = data[0], logical = data[1], count = data[2], first = data[3];
  sim::Bytes out(data.begin(), data.end());
  if (type == kIoMapType) {
    for (std::size_t i = 0; i < kIoMapBytes; ++i) out.push_back(m_ioMap ? (*m_ioMap)[i] : static_cast<std::uint8_t>(i));
    return roc::Reply(m_route, roc::kOpReadParameters, out);
  }
  Count();
  for (int p = first; p < first + count; ++p) {
    const Parameter at{type, logical, static_cast<std::uint8_t>(p)};
    const int size = SizeOf(at);
    if (size < 0) return Error(kNoSuchParameter, static_cast<std::uint8_t>(p - first + 1));
    std::vector<std::uint8_t> value = m_values.count(at) != 0 ? m_values[at] : std::vector<std::uint8_t>{};
    value.resize(static_cast<std::size_t>(size));
    out.insert(out.end(), value.begin(), value.end());
  }
  if (out.size() > roc::kMaxData) return Error(kBadRequest, 1);
  return roc::Reply(m_route, roc::kOpReadParameters, out);
}

sim::Bytes RocStation::WriteReply(std::span<const std::uint8_t> data) {
  if (data.empty()) return Error(kBadRequest, 1);
  const int count = data[0];
  std::size_t at = 1;
  std::vector<std::pair<Parameter, std::vector<std::uint8_t>>> writes;
  for (int i = 0; i < count; ++i) {
    if (at + 3 > data.size()) return Error(kBadRequest, static_cast<std::uint8_t>(i + 1));
    const Parameter p{data[at], data[at + 1], data[at + 2]};
    const int size = SizeOf(p);
    if (size < 0) return Error(kNoSuchParameter, static_cast<std::uint8_t>(i + 1));
    // A point reference travels as 3 bytes where the tables give a DWord 4.
    const tables::PointType* type = m_tables.Find(p.pointType);
    int bytes = size;
    for (const tables::ParameterEntry& entry : m_tables.ParametersOf(*type)) {
      if (entry.Holds(p.parameter) && entry.threeBytes) bytes = 3;
    }
    at += 3;
    if (at + static_cast<std::size_t>(bytes) > data.size()) return Error(kBadRequest, static_cast<std::uint8_t>(i + 1));
    writes.emplace_back(p, std::vector<std::uint8_t>(data.begin() + static_cast<std::ptrdiff_t>(at),
                                                     data.begin() + static_cast<std::ptrdiff_t>(at) + bytes));
    at += static_cast<std::size_t>(bytes);
  }
  if (at != data.size()) return Error(kBadRequest, 1);
  Count();
  for (auto& [p, value] : writes) m_values[p] = std::move(value);
  m_writeSizes.push_back(count);
  return roc::Reply(m_route, roc::kOpWriteParameters, {});
}

Frames RocStation::Answer(std::span<const std::uint8_t> request) {
  // A broken request gets no answer.
  if (roc::CheckRequest(request, m_route.deviceUnit, m_route.deviceGroup).cause != roc::ReplyCause::Ok) return {};
  const std::uint8_t opcode = request[4];
  const auto data = request.subspan(roc::kHeaderBytes, request[5]);
  std::lock_guard lock(m_mutex);
  m_opcodes.push_back(opcode);
  switch (opcode) {
    case roc::kOpGeneralConfig: {
      if (m_configuration) return {roc::Reply(m_route, opcode, *m_configuration)};
      sim::Bytes config(m_configurationBytes);
      for (std::size_t i = 0; i < config.size(); ++i) config[i] = static_cast<std::uint8_t>(i + 1);
      return {roc::Reply(m_route, opcode, config)};
    }
    case roc::kOpLogin: {
      ++m_logins;
      const std::string id(data.begin(), data.begin() + std::min<std::size_t>(3, data.size()));
      std::string wanted = m_operator;
      wanted.resize(3, ' ');
      const bool good = data.size() >= 5 && id == wanted && (data[3] | data[4] << 8) == m_password;
      if (!good) return {Error(m_refusalCode, 1)};
      return {roc::Reply(m_route, opcode, {})};
    }
    case roc::kOpSetTime:
      if (data.size() != 6) return {Error(kBadRequest, 1)};
      m_clock.assign(data.begin(), data.end());
      ++m_clockSets;
      return {roc::Reply(m_route, opcode, {})};
    case roc::kOpReadParameters:
      return {ReadReply(data)};
    case roc::kOpWriteParameters:
      return {WriteReply(data)};
    default:
      return {Error(kBadRequest, 1)};
  }
}

void RocStation::FixCheck(sim::Bytes& frame) const {
  if (frame.size() < roc::kHeaderBytes + roc::kCrcBytes) return;
  const std::uint16_t crc = roc::FrameCrc(std::span(frame).first(frame.size() - roc::kCrcBytes));
  frame[frame.size() - 2] = static_cast<std::uint8_t>(crc);
  frame[frame.size() - 1] = static_cast<std::uint8_t>(crc >> 8);
}

bool RocStation::ToOtherStation(sim::Bytes& frame) const {
  if (frame.size() < roc::kHeaderBytes) return false;
  frame[2] = kOtherUnit;
  FixCheck(frame);
  return true;
}

std::optional<Frames> RocStation::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  if (request.size() < roc::kHeaderBytes) return std::nullopt;
  // Only a request of the framework's is refused: the steps before it (configuration, log-in,
  // I/O map, clock) are answered as they are.
  const std::uint8_t opcode = request[4];
  const bool dataRequest =
      (opcode == roc::kOpReadParameters && request[6] != kIoMapType) || opcode == roc::kOpWriteParameters;
  if (!dataRequest) return Answer(request);
  std::lock_guard lock(m_mutex);
  m_opcodes.push_back(opcode);
  if (kind == kErrorFault) return Frames{Error(static_cast<std::uint8_t>(argument), 1)};
  if (kind == kErrorAtOffset) return Frames{Error(5, static_cast<std::uint8_t>(argument))};
  return std::nullopt;
}

bool RocStation::ApplyOwnFault(int kind, int argument, std::span<const std::uint8_t>, sim::Bytes& frame) const {
  if (kind != kLongReply || frame.size() < roc::kHeaderBytes + roc::kCrcBytes) return false;
  const std::size_t grown = frame[5] + static_cast<std::size_t>(argument);
  if (grown > roc::kMaxData) return false;
  frame.insert(frame.end() - roc::kCrcBytes, static_cast<std::size_t>(argument), 0xAB);
  frame[5] = static_cast<std::uint8_t>(grown);
  FixCheck(frame);
  return true;
}

}  // namespace nx::sim
