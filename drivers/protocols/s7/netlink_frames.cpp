#include "drivers/protocols/s7/netlink_frames.h"

namespace nx::protocols::s7 {
namespace {

constexpr std::uint8_t kRead = 1;
constexpr std::uint8_t kWrite = 2;
constexpr std::uint8_t kElements = 6;
constexpr std::uint8_t kBytes = 5;

Frame Header(std::uint8_t reference, NetLinkFunction function, std::size_t dataBytes) {
  return {0x03, 0xFF, static_cast<std::uint8_t>(8 + dataBytes), reference,
          0x00, 0x00, static_cast<std::uint8_t>(function),      0x00};
}

}  // namespace

std::optional<NetLinkItem> NetLinkItemOf(MemoryClass memoryClass, std::uint16_t dataBlock, std::uint16_t start,
                                         std::uint8_t count) {
  NetLinkItem item{.numberOrStart = start, .count = count};
  switch (memoryClass) {
    case MemoryClass::DataBlock:
    case MemoryClass::S200VMemory:
      item.function = NetLinkFunction::DataBlock;
      item.areaByte = static_cast<std::uint8_t>(start >> 8);
      item.numberOrStart = dataBlock;
      item.startLowByte = static_cast<std::uint8_t>(start);
      return item;
    case MemoryClass::Flags:
      item.function = NetLinkFunction::Flags;
      return item;
    case MemoryClass::Inputs:
    case MemoryClass::Outputs:
      item.function = NetLinkFunction::InputsOutputs;
      item.areaByte = memoryClass == MemoryClass::Outputs ? 1 : 0;
      return item;
    case MemoryClass::Counter:
      item.function = NetLinkFunction::Counters;
      return item;
    case MemoryClass::Timer:
      item.function = NetLinkFunction::Timers;
      return item;
    default:
      return std::nullopt;
  }
}

Frame NetLinkJob(const NetLinkItem& item, std::uint8_t reference, std::uint8_t mpiAddress, bool write,
                 std::span<const std::uint8_t> data) {
  Frame frame = Header(reference, item.function, data.size());
  const bool elements = item.function == NetLinkFunction::Counters || item.function == NetLinkFunction::Timers;
  frame.insert(frame.end(), {mpiAddress, item.areaByte, static_cast<std::uint8_t>(item.numberOrStart),
                             static_cast<std::uint8_t>(item.numberOrStart >> 8), item.startLowByte, item.count,
                             elements ? kElements : kBytes, write ? kWrite : kRead});
  frame.insert(frame.end(), data.begin(), data.end());
  return frame;
}

Frame NetLinkRelease(std::uint8_t reference, std::uint8_t mpiAddress) {
  Frame frame = Header(reference, NetLinkFunction::Release, 0);
  frame.push_back(mpiAddress);
  frame.resize(kNetLinkRequestBytes, 0x00);
  return frame;
}

std::size_t NetLinkFrameLength(std::span<const std::uint8_t, kNetLinkHeaderBytes> header) {
  return kNetLinkHeaderBytes + header[2];
}

NetLinkReply CheckNetLinkReply(std::span<const std::uint8_t> frame, std::uint8_t reference, NetLinkFunction function,
                               bool withoutData) {
  NetLinkReply reply;
  if (frame.size() < kNetLinkHeaderBytes || NetLinkFrameLength(frame.first<kNetLinkHeaderBytes>()) != frame.size()) {
    return reply;
  }
  if (frame[3] < reference) {
    reply.verdict = NetLinkVerdict::Ignore;
    return reply;
  }
  if (frame[3] != reference || frame[4] != static_cast<std::uint8_t>(function)) return reply;
  if (frame[5] != 0) {
    reply.verdict = NetLinkVerdict::Error;
    reply.errorCode = frame[5];
    return reply;
  }
  if (frame.size() < kNetLinkRequestBytes) return reply;
  const std::size_t dataBytes = frame.size() - kNetLinkRequestBytes;
  if (dataBytes > kNetLinkLongestData || (withoutData && dataBytes != 0)) return reply;
  reply.data = frame.subspan(kNetLinkRequestBytes, dataBytes);
  reply.verdict = NetLinkVerdict::Good;
  return reply;
}

}  // namespace nx::protocols::s7
