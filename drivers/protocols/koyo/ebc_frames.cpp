#include "drivers/protocols/koyo/ebc_frames.h"

#include "drivers/protocols/koyo/hap_header.h"
#include "platform/bytes/byte_order.h"

namespace nx::koyo {
namespace {

using bytes::ByteOrder;

constexpr std::size_t kStatusLength = 2;
constexpr std::uint8_t kEnd = 0xFF;
constexpr std::uint8_t kFormatMarker[2] = {0xB1, 0x00};
// A tag request's reply holds at least a status word and one byte; a device request's a header.
constexpr std::size_t kMinTagReply = 11;
constexpr std::size_t kMinDeviceReply = 9;

// The header, the covered bytes and, when `closeOutside`, a 0xFF the length leaves out.
std::vector<std::uint8_t> Frame(std::uint16_t sequence, std::span<const std::uint8_t> covered, bool closeOutside) {
  auto frame = HapFrame(sequence, covered);
  if (closeOutside) frame.push_back(kEnd);
  return frame;
}

std::vector<std::uint8_t> Covered(EbcFunction function, std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> covered{static_cast<std::uint8_t>(function)};
  covered.insert(covered.end(), data.begin(), data.end());
  return covered;
}

std::span<const std::uint8_t> MarkerOf(int format) {
  return format == 1 ? std::span<const std::uint8_t>(kFormatMarker) : std::span<const std::uint8_t>();
}

bool IsTagRequest(EbcFunction function) {
  return function == EbcFunction::WriteOutputs || function == EbcFunction::ReadImage ||
         function == EbcFunction::SerialItem;
}

bool HasStatus(const EbcExpectation& expect, std::size_t length) {
  switch (expect.function) {
    case EbcFunction::WriteOutputs:
    case EbcFunction::ReadImage:
    case EbcFunction::Watchdog:
    case EbcFunction::ModuleStatus:
      return true;
    case EbcFunction::SerialItem:
      return expect.item != kEbcPortConfigItem || length == kStatusLength;
    default:
      return false;
  }
}

int FormatOf(std::span<const std::uint8_t> data) {
  if (data.empty() || (data[0] & 0xF0) != 0xB0) return 0;
  return data[0] & 0x0F;
}

}  // namespace

std::uint16_t EbcCrc(std::span<const std::uint8_t> bytes) { return HapCrc(bytes); }

std::vector<std::uint8_t> EbcIdentify(std::uint16_t sequence) {
  return Frame(sequence, Covered(EbcFunction::Identify, {}), true);
}

std::vector<std::uint8_t> EbcReadImage(std::uint16_t sequence, int format) {
  return Frame(sequence, Covered(EbcFunction::ReadImage, MarkerOf(format)), true);
}

std::vector<std::uint8_t> EbcReadBaseDefinition(std::uint16_t sequence) {
  return Frame(sequence, Covered(EbcFunction::ReadBaseDefinition, kFormatMarker), true);
}

std::vector<std::uint8_t> EbcWatchdog(std::uint16_t sequence, std::uint32_t timeoutMs) {
  std::uint8_t data[8] = {0x00, 0x06, 0x80, 0, 0, 0, 0, 0x00};
  bytes::StoreUnsigned<ByteOrder::Little>(timeoutMs, data + 3);
  return Frame(sequence, Covered(EbcFunction::Watchdog, data), true);
}

std::vector<std::uint8_t> EbcHeartbeat(std::uint16_t sequence) {
  return Frame(sequence, Covered(EbcFunction::Heartbeat, {}), true);
}

std::vector<std::uint8_t> EbcModuleStatus(std::uint16_t sequence, bool terminatorIo) {
  if (terminatorIo) {
    constexpr std::uint8_t kData[2] = {0xB1, 0x01};
    return Frame(sequence, Covered(EbcFunction::ModuleStatus, kData), false);
  }
  constexpr std::uint8_t kData[4] = {0xB1, 0x00, 0x00, 0x01};
  return Frame(sequence, Covered(EbcFunction::ModuleStatus, kData), true);
}

std::vector<std::uint8_t> EbcRefresh(std::uint16_t sequence) {
  constexpr std::uint8_t kData[6] = {0xB1, 0x00, 0x00, 0x00, 0x00, 0x00};
  return Frame(sequence, Covered(EbcFunction::Refresh, kData), true);
}

std::vector<std::uint8_t> EbcWriteOutputs(std::uint16_t sequence, int format,
                                          std::span<const std::uint8_t> outputBlock) {
  auto covered = Covered(EbcFunction::WriteOutputs, MarkerOf(format));
  covered.insert(covered.end(), outputBlock.begin(), outputBlock.end());
  if (outputBlock.empty() || outputBlock.back() != kEnd || kEbcHeaderLength + covered.size() > kMaxEbcFrame) {
    return {};
  }
  return Frame(sequence, covered, false);
}

std::vector<std::uint8_t> EbcSerialItem(std::uint16_t sequence, std::uint8_t item, std::uint8_t port,
                                        std::span<const std::uint8_t> itemData) {
  std::vector<std::uint8_t> covered{static_cast<std::uint8_t>(EbcFunction::SerialItem), item, port};
  covered.insert(covered.end(), itemData.begin(), itemData.end());
  covered.push_back(kEnd);
  if (kEbcHeaderLength + covered.size() > kMaxEbcFrame) return {};
  return Frame(sequence, covered, false);
}

EbcResult CheckEbcReply(const EbcExpectation& expect, std::span<const std::uint8_t> datagram, EbcReply& reply) {
  const std::size_t minimum = IsTagRequest(expect.function) ? kMinTagReply : kMinDeviceReply;
  if (datagram.size() < minimum || datagram.size() > kMaxEbcFrame || !HasHapHeader(datagram)) {
    return EbcResult::FrameError;
  }
  reply = EbcReply{};
  reply.sequence = HapSequence(datagram);
  const auto behind = static_cast<std::uint16_t>(expect.sequence - reply.sequence);
  if (behind != 0) return behind <= kEbcLateWindow ? EbcResult::Late : EbcResult::FrameError;

  const std::size_t length = HapLength(datagram);
  if (kEbcHeaderLength + length > datagram.size()) return EbcResult::FrameError;
  const auto covered = datagram.subspan(kEbcHeaderLength, length);
  reply.hasStatus = HasStatus(expect, length);
  auto data = covered;
  if (reply.hasStatus) {
    if (length < kStatusLength) return EbcResult::FrameError;
    reply.status = bytes::LoadUnsigned<ByteOrder::Little, std::uint16_t>(covered.data());
    data = covered.subspan(kStatusLength);
  }
  reply.data = data;

  const bool image = expect.function == EbcFunction::WriteOutputs || expect.function == EbcFunction::ReadImage;
  if (image && data.size() < expect.minImageBytes) return EbcResult::FrameError;
  reply.format = FormatOf(data);
  const bool streamed = image || expect.function == EbcFunction::ReadBaseDefinition ||
                        expect.function == EbcFunction::ModuleStatus || expect.function == EbcFunction::Refresh;
  if (streamed && reply.format > 1) return EbcResult::UnsupportedFormat;
  const bool crcChecked = expect.function == EbcFunction::SerialItem || reply.format == 0;
  if (crcChecked && EbcCrc(covered) != HapCrcField(datagram)) return EbcResult::FrameError;
  if ((image || expect.function == EbcFunction::SerialItem) && reply.hasStatus && reply.status != 0) {
    return EbcResult::DeviceStatus;
  }
  return EbcResult::Success;
}

bool EbcStatusStopsRetries(std::uint16_t status) { return status != 0 && status != kEbcStatusBusy; }

std::vector<std::uint8_t> EbcReplyFrame(std::uint16_t sequence, std::span<const std::uint8_t> data) {
  return Frame(sequence, data, false);
}

std::vector<std::uint8_t> EbcStatusReplyFrame(std::uint16_t sequence, std::uint16_t status,
                                              std::span<const std::uint8_t> data) {
  std::vector<std::uint8_t> covered(kStatusLength);
  bytes::StoreUnsigned<ByteOrder::Little>(status, covered.data());
  covered.insert(covered.end(), data.begin(), data.end());
  return Frame(sequence, covered, false);
}

bool ParseEbcRequest(std::span<const std::uint8_t> datagram, EbcRequest& request) {
  if (datagram.size() <= kEbcHeaderLength || datagram.size() > kMaxEbcFrame || !HasHapHeader(datagram)) {
    return false;
  }
  const std::size_t length = HapLength(datagram);
  const std::size_t covered = kEbcHeaderLength + length;
  const bool closeOutside = datagram.size() == covered + 1 && datagram.back() == kEnd;
  if (length == 0 || (datagram.size() != covered && !closeOutside)) return false;
  if (EbcCrc(datagram.subspan(kEbcHeaderLength, length)) != HapCrcField(datagram)) return false;
  request = EbcRequest{};
  request.sequence = HapSequence(datagram);
  request.function = static_cast<EbcFunction>(datagram[kEbcHeaderLength]);
  auto data = datagram.subspan(kEbcHeaderLength + 1);
  if (!data.empty() && data.back() == kEnd) data = data.first(data.size() - 1);
  request.data = data;
  return true;
}

}  // namespace nx::koyo
