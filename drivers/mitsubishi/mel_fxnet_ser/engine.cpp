#include "drivers/mitsubishi/mel_fxnet_ser/engine.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "common/contract/device.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/mitsubishi/mel_fxnet_ser/models.h"
#include "drivers/mitsubishi/mel_fxnet_ser/strings.h"
#include "drivers/mitsubishi/mel_fxnet_ser/tag_fields.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::mitsubishi {
namespace {

namespace melsec = protocols::melsec;

// A stalled tick counts 100 ms; an answer's bytes restart the time-out only where the receive
// path says so; requests go without waiting for the port.
constexpr kit::SerialMasterRules kRules{
    .stalledTickCountsMs = 100, .sendWaitsAlways = false, .timeoutFromLastByte = true};
constexpr kit::SerialStep kRequestStep{.offeredUntilTimeout = true};
constexpr kit::WordOrder kBlockOrder{.highByteFirst = false, .lowWordFirst = true};
constexpr std::uint8_t kPcNumber = 0xFF;
constexpr std::uint8_t kNakTryAgain = 0x02;
constexpr std::uint8_t kNakIllegalAddress = 0x06;

std::string Hex2(std::uint8_t value) {
  char text[4];
  std::snprintf(text, sizeof text, "%02X", static_cast<unsigned>(value));
  return text;
}

CString Wide(const std::string& text) { return CString(std::u16string(text.begin(), text.end()).c_str()); }

}  // namespace

CFxNetChannel::CFxNetChannel(kit::ChannelSlot slot, const FxWriteOptions& options)
    : SerialChannel(std::move(slot), *this, kRules), m_options(options) {}

namespace {

// A tag's value from its data: a bit of the 16-bit word (of the byte in a bit-offset block),
// or a register value in the block's order.
void DecodeFrom(CScanTag& record, std::span<const std::uint8_t> data) {
  if (record.dataType == DATATYPE_BOOLEAN) {
    if (data.empty()) return;
    const std::uint32_t word = record.flags.bitAddressed || data.size() < 2 ? data[0] : data[0] | data[1] << 8;
    record.value.SetBool((word & record.bitMask) != 0);
    return;
  }
  kit::DecodeRegisterValue(record.dataType, data, kBlockOrder, record.value);
}

}  // namespace

void CFxNetChannel::DecodeTagValue(CScanTag* record) {
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(record));
  if (data == nullptr) return;
  const int size = record->flags.bitAddressed ? 1 : record->dataSize;
  DecodeFrom(*record, std::span(data, static_cast<std::size_t>(std::max(0, size))));
}

// ---- the request cycle ----

kit::SerialClient::Taken CFxNetChannel::Serve(CScanTag& record) {
  if (!record.flags.writeRequest && !kit::ReadsFromDevice(record)) return ServeFromBlock(record);
  m_station = static_cast<std::uint8_t>(record.device->GetIntId());
  m_write = record.flags.writeRequest;
  if (!m_write) {
    m_read = BuildFxNetRead(record, m_station);
    return Start(&record, m_read.frame);
  }
  const std::optional<FxNetWrite> write = BuildFxNetWrite(record, m_station, FwGetTagData(&record));
  if (!write) {
    FwCompleteWrite(&record, false, true, kOwnWriteHandles, false);
    return Taken::ServedLocally;
  }
  m_written = m_options.updateMemMapOnWriteComplete ? write->written : std::vector<std::uint8_t>{};
  return Start(&record, write->frame);
}

kit::SerialClient::Taken CFxNetChannel::Start(CScanTag* record, const std::vector<std::uint8_t>& frame) {
  Hold(*record);
  return Begin(frame, {}, kRequestStep);
}

// After the last attempt; an FX3U's port is closed, so that the next request opens it again.
void CFxNetChannel::OnTimedOut(kit::SerialMaster& master) {
  const bool closePort = Record() != nullptr && FxNetController(FxNetFieldsOf(*Record()).model) == FxController::FX3U;
  SerialChannel::OnTimedOut(master);
  if (closePort) Port().Close();
}

// ---- the receive path ----

void CFxNetChannel::Listen() {
  m_link.Listen(m_write, m_read.packedBits && !m_write);
  m_opened = false;
  m_chatter = false;
}

kit::SerialReceiver::Result CFxNetChannel::Feed(std::uint8_t byte, std::size_t) {
  if (Record() == nullptr || m_chatter) return Result::Pending;
  if (!m_opened) {
    m_opened = true;
    if (!m_link.Opens(byte)) {
      m_chatter = true;
      return Result::Progress;  // the time-out runs from here, and no further
    }
    m_link.Take(byte);
    return byte == melsec::kNak && !m_write ? Result::Progress : Result::Pending;
  }
  return m_link.Take(byte) ? Result::Frame : Result::Pending;
}

kit::SerialClient::Verdict CFxNetChannel::OnFrame(kit::SerialMaster&, std::size_t) {
  if (Record() == nullptr) return Verdict::Foreign;
  return m_write ? OnWriteAnswer() : OnReadAnswer();
}

bool CFxNetChannel::RouteAgrees() const { return m_link.Station() == m_station && m_link.PcNumber() == kPcNumber; }

kit::SerialClient::Verdict CFxNetChannel::OnReadAnswer() {
  CScanTag* const record = Record();
  if (m_link.Nak()) {
    const std::uint8_t code = m_link.ErrorCode();
    Master().SendLinkBytes(melsec::ComputerLinkReply(melsec::kAck, m_station, kPcNumber, Hex2(code)));
    if (code == kNakTryAgain) {
      if (!Master().LastAttempt()) return Verdict::TimeOutNow;
      FwReadFailed(record, true, false);
    } else if (code == kNakIllegalAddress) {
      CString device;
      record->GetDeviceName(device);
      FwLogMessage(strings::kInvalidRange, static_cast<const WCHAR*>(device),
                   static_cast<const WCHAR*>(Wide(m_read.first)), static_cast<const WCHAR*>(Wide(m_read.end)));
      FwIllegalAddress(record);
    } else {
      LogErrorCode(code);
      FwReadFailed(record, true, true);
    }
    End();
    return Verdict::Done;
  }
  const std::size_t expected = m_read.expectedCharacters;
  const bool countAgrees = m_link.DataCharacters() == expected;
  const bool sumAgrees = m_link.SumAgrees();
  if (!countAgrees || !sumAgrees || m_link.Garbled() || !RouteAgrees()) {
    Master().SendLinkBytes(melsec::ComputerLinkReply(melsec::kNak, m_station, kPcNumber));
    if (!Master().LastAttempt()) return Verdict::TimeOutNow;
    if (sumAgrees && !countAgrees) {
      FwLogMessage(strings::kBlockLengthMismatch, static_cast<int>(m_link.DataCharacters()),
                   static_cast<int>(expected));
    }
    FwReadFailed(record, !sumAgrees, true);
    End();
    return Verdict::Done;
  }
  Master().SendLinkBytes(melsec::ComputerLinkReply(melsec::kAck, m_station, kPcNumber));
  const std::vector<std::uint8_t> words = m_link.Data();
  const std::vector<std::uint8_t> data = FxNetBlockData(m_read, m_link.Characters(), words);
  if (!record->flags.blockRecord) {
    DecodeFrom(*record, data);
  } else if (auto* target = static_cast<std::uint8_t*>(FwGetTagData(record))) {
    const std::size_t bytes = record->flags.bitAddressed ? data.size() : static_cast<std::size_t>(record->dataSize);
    std::memcpy(target, data.data(), std::min(data.size(), bytes));
  }
  FwReadSucceeded(record, true);
  End();
  return Verdict::Done;
}

kit::SerialClient::Verdict CFxNetChannel::OnWriteAnswer() {
  CScanTag* const record = Record();
  if (m_link.Nak()) {
    const std::uint8_t code = m_link.ErrorCode();
    if (code == kNakTryAgain && !Master().LastAttempt()) return Verdict::TimeOutNow;
    const bool other = code != kNakTryAgain && code != kNakIllegalAddress;
    if (other) LogErrorCode(code);
    FwCompleteWrite(record, false, !other, kOwnWriteHandles, false);
    End();
    return Verdict::Done;
  }
  if (m_link.Garbled() || !RouteAgrees()) return Verdict::TimeOutNow;
  kit::CompleteWriteWith(record, m_written);
  End();
  return Verdict::Done;
}

void CFxNetChannel::LogErrorCode(std::uint8_t code) {
  CString device;
  Record()->GetDeviceName(device);
  FwLogMessage(strings::kErrorCode, static_cast<int>(code), static_cast<const WCHAR*>(device));
}

}  // namespace nx::mitsubishi
