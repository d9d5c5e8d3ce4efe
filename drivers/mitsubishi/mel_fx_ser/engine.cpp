#include "drivers/mitsubishi/mel_fx_ser/engine.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "common/contract/device.h"
#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/kit/values/register_values.h"
#include "drivers/mitsubishi/mel_fx_ser/models.h"
#include "drivers/mitsubishi/mel_fx_ser/strings.h"
#include "drivers/mitsubishi/mel_fx_ser/tag_fields.h"
#include "drivers/protocols/common/register_text.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::mitsubishi::fx_ser {
namespace {

namespace melsec = protocols::melsec;

// A tick longer than 100 ms (a stalled timer) counts as 10 ms.
constexpr kit::SerialMasterRules kRules{.stalledTickMs = 100, .stalledTickCountsMs = 10};
// The PLC's memory: bytes low first, a 32-bit value's low word first.
constexpr kit::WordOrder kOrder{.highByteFirst = false, .lowWordFirst = true};

std::size_t SizeOf(const CScanTag& record) { return static_cast<std::size_t>(std::max(0, record.dataSize)); }

bool IsText(const CScanTag& record) { return FxFieldsOf(record).stringKind != StringKind::None; }
bool HighFirst(const CScanTag& record) { return FxFieldsOf(record).stringKind == StringKind::High; }
bool Extended(const CScanTag& record) { return UsesExtendedCommands(FxFieldsOf(record).controller); }

bool DecodeValue(CScanTag& record, std::span<const std::uint8_t> data) {
  if (record.dataType == DATATYPE_BOOLEAN)
    return kit::DecodeCoil(data, static_cast<std::uint8_t>(record.bitMask), record.value);
  return kit::DecodeRegisterValue(record.dataType, data, kOrder, record.value);
}

std::string Narrow(const CVariantValue& value) {
  CString text;
  CVariantValue::ValueToText(value, text);
  std::string narrow;
  for (int i = 0; i < text.GetLength(); ++i) narrow.push_back(static_cast<char>(text[i]));
  return narrow;
}

}  // namespace

CFxChannel::CFxChannel(kit::ChannelSlot slot, const FxWriteOptions& options)
    : SerialChannel(std::move(slot), *this, kRules), m_options(options) {}

void CFxChannel::DecodeTagValue(CScanTag* record) {
  if (IsText(*record)) return;
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(record));
  if (data == nullptr) return;
  DecodeValue(*record, std::span(data, SizeOf(*record)));
}

// ---- the request cycle ----

kit::SerialClient::Taken CFxChannel::Serve(CScanTag& record) {
  if (record.flags.writeRequest) return StartWrite(&record);
  if (!kit::ReadsFromDevice(record)) return ServeFromBlock(record);
  m_frame = melsec::FxReadFrame(Extended(record), FxFrameAddress(record), static_cast<std::uint8_t>(SizeOf(record)));
  return Start(&record, false);
}

kit::SerialClient::Taken CFxChannel::StartWrite(CScanTag* record) {
  if (!BuildWrite(*record)) {
    // Nothing that could be sent: the write fails unsent.
    kit::FailRequest(record);
    return Taken::ServedLocally;
  }
  return Start(record, true);
}

kit::SerialClient::Taken CFxChannel::Start(CScanTag* record, bool write) {
  Hold(*record);
  m_write = write;
  return Begin(m_frame);
}

bool CFxChannel::BuildWrite(CScanTag& record) {
  const FxTagFields& f = FxFieldsOf(record);
  const bool extended = Extended(record);
  m_written.clear();
  if (record.dataType == DATATYPE_BOOLEAN) {
    // Only the devices with force addresses take a bit's write.
    const auto area = FxProgramPortArea(f.controller, f.device);
    if (!area || !area->bitStart) return false;
    m_frame = melsec::FxForceFrame(extended, f.forceAddress, record.writeValue.GetBool());
    return true;
  }
  if (IsText(record)) {
    m_frame =
        melsec::FxWriteFrame(extended, FxFrameAddress(record),
                             protocols::TextToRegisters(Narrow(record.writeValue), SizeOf(record), HighFirst(record)));
    return true;
  }
  std::array<std::uint8_t, 4> wire{};
  if (!kit::EncodeRegisterValue(record.dataType, record.writeValue, kOrder, wire)) return false;
  m_written.assign(wire.begin(), wire.begin() + static_cast<std::ptrdiff_t>(kit::RegisterValueBytes(record.dataType)));
  m_frame = melsec::FxWriteFrame(extended, FxFrameAddress(record), m_written);
  return true;
}

void CFxChannel::OnTimedOut(kit::SerialMaster& master) {
  const bool closePort = FxFieldsOf(*Record()).controller == FxController::FX3U;
  SerialChannel::OnTimedOut(master);
  if (closePort) Port().Close();
}

// ---- the receive path ----

void CFxChannel::Listen() {
  m_unexpected = false;
  if (m_write) {
    m_answer.ListenForAck();
  } else {
    m_answer.ListenForData(Record() != nullptr ? SizeOf(*Record()) : 0);
  }
}

kit::SerialReceiver::Result CFxChannel::Feed(std::uint8_t byte, std::size_t) {
  switch (m_answer.Take(byte)) {
    case melsec::FxAnswerAssembler::Outcome::Pending:
      return Result::Progress;
    case melsec::FxAnswerAssembler::Outcome::Unexpected:
      m_unexpected = true;
      return Result::Frame;
    case melsec::FxAnswerAssembler::Outcome::Whole:
      break;
  }
  return Result::Frame;
}

kit::SerialClient::Verdict CFxChannel::OnFrame(kit::SerialMaster&, std::size_t) {
  if (Record() == nullptr) return Verdict::Foreign;
  if (m_unexpected) {
    // No answer follows: the rest is ignored and the request ends one time-out from here.
    m_unexpected = false;
    m_answer.Ignore();
    return Verdict::Awaiting;
  }
  if (!m_write) return OnReadAnswer();
  CompleteWrite();
  End();
  return Verdict::Done;
}

kit::SerialClient::Verdict CFxChannel::OnReadAnswer() {
  if (m_answer.Good()) {
    if (!StoreRead(m_answer.Data())) FwReadFailed(Record(), true, true);
    End();
    return Verdict::Done;
  }
  if (!Master().LastAttempt()) return Verdict::TimeOutNow;
  const bool sumAgrees = m_answer.SumAgrees();
  if (sumAgrees) {
    FwLogMessage(strings::kBlockLengthMismatch, static_cast<int>(m_answer.DataCharacters()),
                 static_cast<int>(m_answer.ExpectedCharacters()));
  }
  FwReadFailed(Record(), !sumAgrees, true);
  End();
  return Verdict::Done;
}

bool CFxChannel::StoreRead(std::span<const std::uint8_t> data) {
  CScanTag* const record = Record();
  if (IsText(*record)) {
    record->value.SetStringA(protocols::TextFromRegisters(data, SizeOf(*record), HighFirst(*record)).c_str());
    FwTagUpdate(record, true, nullptr, nullptr);
    return true;
  }
  if (record->flags.blockRecord) {
    auto* target = static_cast<std::uint8_t*>(FwGetTagData(record));
    if (target == nullptr) return false;
    std::memcpy(target, data.data(), std::min(SizeOf(*record), data.size()));
  } else if (!DecodeValue(*record, data)) {
    return false;
  }
  FwReadSucceeded(record, true);
  return true;
}

void CFxChannel::CompleteWrite() {
  CScanTag* const record = Record();
  if (!m_options.updateMemMapOnWriteComplete || IsText(*record)) {
    kit::CompleteWriteWith(record, {});
    return;
  }
  if (record->dataType == DATATYPE_BOOLEAN) {
    const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(record));
    if (data != nullptr) {
      m_written = {kit::WithBit(data[0], record->bitMask, record->writeValue.GetBool())};
    }
  }
  kit::CompleteWriteWith(record, m_written);
}

}  // namespace nx::mitsubishi::fx_ser
