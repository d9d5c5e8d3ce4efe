#include "drivers/protocols/roc/roc_frames.h"

#include <algorithm>

#include "platform/bytes/crc.h"

namespace nx::protocols::roc {
namespace {

constexpr char kBlank = ' ';
constexpr std::size_t kOperatorIdCharacters = 3;
constexpr int kFirstTwoDigitYear = 2000;
constexpr std::uint8_t kNewLoginCode = 20;
constexpr std::uint8_t kRefusedLoginCode = 21;

Bytes Frame(std::uint8_t destinationUnit, std::uint8_t destinationGroup, std::uint8_t sourceUnit,
            std::uint8_t sourceGroup, std::uint8_t opcode, std::span<const std::uint8_t> data) {
  if (data.size() > kMaxData) return {};
  Bytes frame{destinationUnit, destinationGroup, sourceUnit,
              sourceGroup,     opcode,           static_cast<std::uint8_t>(data.size())};
  frame.insert(frame.end(), data.begin(), data.end());
  const std::uint16_t crc = FrameCrc(frame);
  frame.push_back(static_cast<std::uint8_t>(crc & 0xFF));
  frame.push_back(static_cast<std::uint8_t>(crc >> 8));
  return frame;
}

void PutWord(Bytes& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

}  // namespace

std::uint16_t FrameCrc(std::span<const std::uint8_t> bytes) {
  return static_cast<std::uint16_t>(bytes::kCrc16ArcTable.Compute(bytes));
}

Bytes Request(const Route& route, std::uint8_t opcode, std::span<const std::uint8_t> data) {
  return Frame(route.deviceUnit, route.deviceGroup, route.hostUnit, route.hostGroup, opcode, data);
}

Bytes Reply(const Route& route, std::uint8_t opcode, std::span<const std::uint8_t> data) {
  return Frame(route.hostUnit, route.hostGroup, route.deviceUnit, route.deviceGroup, opcode, data);
}

std::size_t FrameLength(std::span<const std::uint8_t> head) {
  if (head.size() < kHeaderBytes) return 0;
  return kHeaderBytes + head[kHeaderBytes - 1] + kCrcBytes;
}

Bytes LoginData(std::string_view operatorId, std::uint16_t password, std::optional<std::uint8_t> accessLevel) {
  Bytes data(kOperatorIdCharacters, static_cast<std::uint8_t>(kBlank));
  std::copy_n(operatorId.begin(), std::min(operatorId.size(), kOperatorIdCharacters), data.begin());
  PutWord(data, password);
  if (accessLevel) data.push_back(*accessLevel);
  return data;
}

Bytes ReadParametersData(std::uint8_t pointType, std::uint8_t logical, std::uint8_t count, std::uint8_t first) {
  return {pointType, logical, count, first};
}

Bytes SetTimeData(const Clock& clock, YearForm year) {
  Bytes data{static_cast<std::uint8_t>(clock.second), static_cast<std::uint8_t>(clock.minute),
             static_cast<std::uint8_t>(clock.hour), static_cast<std::uint8_t>(clock.day),
             static_cast<std::uint8_t>(clock.month)};
  if (year == YearForm::Word) {
    PutWord(data, static_cast<std::uint16_t>(clock.year));
  } else {
    data.push_back(static_cast<std::uint8_t>(clock.year - kFirstTwoDigitYear));
  }
  return data;
}

Bytes WriteParametersData(std::span<const ParameterWrite> writes) {
  Bytes data{static_cast<std::uint8_t>(writes.size())};
  for (const ParameterWrite& write : writes) {
    data.push_back(write.pointType);
    data.push_back(write.logical);
    data.push_back(write.parameter);
    data.insert(data.end(), write.value.begin(), write.value.end());
  }
  return data;
}

CheckedReply CheckReply(std::span<const std::uint8_t> frame, const Route& route, std::uint8_t opcode) {
  const std::size_t length = FrameLength(frame);
  if (length == 0 || frame.size() < length) return {ReplyCause::Short, {}};
  if (frame.size() > length) return {ReplyCause::Long, {}};
  const std::size_t body = length - kCrcBytes;
  const auto crc = static_cast<std::uint16_t>(frame[body] | frame[body + 1] << 8);
  if (FrameCrc(frame.first(body)) != crc) return {ReplyCause::BadCrc, {}};
  if (frame[0] != route.hostUnit || frame[1] != route.hostGroup || frame[2] != route.deviceUnit ||
      frame[3] != route.deviceGroup) {
    return {ReplyCause::WrongAddress, {}};
  }
  const std::span<const std::uint8_t> data = frame.subspan(kHeaderBytes, body - kHeaderBytes);
  if (frame[4] == opcode) return {ReplyCause::Ok, data};
  if (frame[4] == kOpError) return {ReplyCause::ErrorReply, data};
  return {ReplyCause::WrongOpcode, data};
}

CheckedReply CheckRequest(std::span<const std::uint8_t> frame, std::uint8_t unit, std::uint8_t group) {
  if (frame.size() < kHeaderBytes) return {ReplyCause::Short, {}};
  // A request is a reply the other way round, from whichever host sent it.
  const Route fromHost{.deviceUnit = frame[2], .deviceGroup = frame[3], .hostUnit = unit, .hostGroup = group};
  return CheckReply(frame, fromHost, frame[4]);
}

std::vector<ErrorPair> ErrorPairs(std::span<const std::uint8_t> data) {
  std::vector<ErrorPair> pairs;
  for (std::size_t i = 0; i + 1 < data.size(); i += 2) pairs.push_back({data[i], data[i + 1]});
  return pairs;
}

std::uint8_t FirstErrorCode(std::span<const std::uint8_t> data) { return data.empty() ? 0 : data[0]; }

bool AsksForLogin(std::span<const ErrorPair> pairs) {
  return std::any_of(pairs.begin(), pairs.end(), [](const ErrorPair& pair) {
    return pair.code == kNewLoginCode || pair.code == kRefusedLoginCode;
  });
}

bool EchoesRead(std::span<const std::uint8_t> data, std::uint8_t pointType, std::uint8_t logical, std::uint8_t count,
                std::uint8_t first) {
  return data.size() >= kReadEchoBytes && data[0] == pointType && data[1] == logical && data[2] == count &&
         data[3] == first;
}

}  // namespace nx::protocols::roc
