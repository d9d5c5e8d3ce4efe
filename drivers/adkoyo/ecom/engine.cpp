#include "drivers/adkoyo/ecom/engine.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <utility>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/values/datatype.h"
#include "drivers/adkoyo/common/request_outcome.h"
#include "drivers/adkoyo/common/tag_import_prop.h"
#include "drivers/adkoyo/common/values.h"
#include "drivers/adkoyo/ecom/device_id.h"
#include "drivers/adkoyo/ecom/strings.h"
#include "drivers/adkoyo/ecom/tag_fields.h"
#include "drivers/kit/blocks/bit_write.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/kit/channel/link_target.h"
#include "drivers/kit/transport/channel_link_owner.h"
#include "drivers/kit/transport/request_attempts.h"
#include "drivers/protocols/koyo/ecom_frames.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/text/ansi.h"

namespace nx::ecom {

using adkoyo::IsBitWrite;
using adkoyo::ValueBytes;

namespace {

// Whole words: a read asks for the next even count and its response holds it.
std::size_t EvenBytes(std::size_t bytes) { return (bytes + 1) / 2 * 2; }

// Strings stored high byte first swap the bytes of every word.
void SwapWordBytes(std::span<std::uint8_t> bytes) {
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
}

// A string's bytes: its text, cut or padded with zeros to the string's length.
std::vector<std::uint8_t> StringData(CScanTag& record) {
  CString wide;
  CVariantValue::ValueToText(record.writeValue, wide);
  const std::string text = text::Utf16ToAnsi(std::u16string_view(static_cast<const WCHAR*>(wide)));
  std::vector<std::uint8_t> data(static_cast<std::size_t>(std::max(0, record.dataSize)), 0);
  std::copy_n(text.begin(), std::min(text.size(), data.size()), data.begin());
  if (FieldsOf(record).stringMode == static_cast<std::uint8_t>(StringMode::High)) SwapWordBytes(data);
  return data;
}

bool IsString(const CScanTag& record) {
  return FieldsOf(record).stringMode != static_cast<std::uint8_t>(StringMode::None);
}

// A bit command's response counts with the driver's "ErrorCode" setting in place of its own
// error word where the setting is made.
std::uint16_t BitCommandError(std::uint16_t received) {
  return static_cast<std::uint16_t>(std::min<DWORD>(FwReadRegistryDword(u"ErrorCode", received), 0xFFFF));
}

}  // namespace

CEcomChannel::CEcomChannel(kit::ChannelSlot slot) : ChannelObject(std::move(slot)), m_import(Context()) {
  m_loop.Start();
}

CEcomChannel::~CEcomChannel() {
  m_endpoints.clear();
  m_loop.Stop();
  if (m_record != nullptr) FwReleaseRequest(m_record);
}

void CEcomChannel::Tick(DWORD) {
  if (m_record != nullptr) return;
  m_import.Tick();
  Dispatch();
}

void CEcomChannel::DecodeTagValue(CScanTag* record) {
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(record));
  if (data == nullptr) return;
  adkoyo::DecodeValue(*record, std::span(data, static_cast<std::size_t>(std::max(0, record->dataSize))));
}

// ---- dispatch ----

void CEcomChannel::Dispatch() {
  while (m_record == nullptr && !m_import.Holding()) {
    CScanTag* record = FwGetNextRequest(Context(), 0);
    if (record == nullptr) return;
    m_record = record;
    if (!Serve(record)) m_record = nullptr;
  }
}

bool CEcomChannel::Serve(CScanTag* record) {
  if (!record->flags.writeRequest && !kit::ReadsFromDevice(*record)) {
    kit::ServeBlockMember(record, [this](CScanTag* r) { DecodeTagValue(r); });
    return false;
  }
  CDevice* device = record->device;
  m_endpoint = EndpointFor(device);
  if (m_endpoint == nullptr) {
    kit::FailRequest(record);
    return false;
  }
  m_attempts = kit::RequestAttempts::Of(*device).Allowed();
  m_timeoutMs = static_cast<DWORD>(std::max(device->GetRequestTimeout(), 1));
  m_word.clear();
  return record->flags.writeRequest ? StartWrite(record) : StartRead(record);
}

// The device's endpoint, its address, port and adapter as the device and channel give them now
// (a change reopens its socket); null when the device ID is no module's.
EcomEndpoint* CEcomChannel::EndpointFor(CDevice* device) {
  const WCHAR* id = device->GetStringId();
  const auto address = ParseDeviceId(id != nullptr ? std::u16string_view(id) : u"");
  if (!address) return nullptr;
  const kit::LinkTarget target =
      kit::LinkTargetOf(Channel(), *device, {*address, adkoyo::TagImportSettingsOf(device->GetCustomProp()).port});
  auto& endpoint = m_endpoints[device->GetDriverNum()];
  if (endpoint == nullptr) {
    // On the loop's thread: the channel's adapter name is the server's, read without the table.
    EcomEndpointHandlers handlers{.done = InSlot(&CEcomChannel::OnOutcome), .bindFailed = [channel = Channel()] {
                                    kit::LogBindFailed(channel, strings::kBindFailed);
                                  }};
    endpoint = std::make_unique<EcomEndpoint>(m_loop, std::move(handlers));
  }
  endpoint->Reconfigure(target.peer, target.connectTimeoutMs);
  return endpoint.get();
}

bool CEcomChannel::Submit(Step step, EcomExchange exchange) {
  m_step = step;
  exchange.attempts = m_attempts;
  exchange.timeoutMs = m_timeoutMs;
  if (m_endpoint->Submit(std::move(exchange))) return true;
  kit::FailRequest(m_record);
  return false;
}

// ---- reads ----

bool CEcomChannel::StartRead(CScanTag* record) {
  const EcomTagFields& f = FieldsOf(*record);
  const kit::ReadSpan span = kit::ReadSpanOf(*record, static_cast<std::uint16_t>(f.word - f.areaBase), false);
  const auto word = static_cast<std::uint16_t>(f.areaBase + span.start);
  const std::size_t bytes = EvenBytes(span.dataBytes);
  return Submit(Step::Read,
                {.build = [word, bytes](std::uint16_t sequence) { return koyo::EcomRead(sequence, word, bytes); },
                 .readBytes = bytes});
}

void CEcomChannel::CompleteRead(const EcomOutcome& outcome) {
  CScanTag* const record = m_record;
  if (IsString(*record)) {
    std::vector<std::uint8_t> bytes = outcome.data;
    bytes.resize(std::min(bytes.size(), static_cast<std::size_t>(std::max(0, record->dataSize))));
    if (FieldsOf(*record).stringMode == static_cast<std::uint8_t>(StringMode::High)) SwapWordBytes(bytes);
    const std::string text(bytes.begin(), bytes.end());
    record->value.SetStringA(text.c_str());
    FwReadSucceeded(record, true);
    return;
  }
  if (!adkoyo::CompleteDeviceRead(record, outcome.data, kBlockBufferBytes)) kit::FailRequest(record);
}

// ---- writes ----

bool CEcomChannel::IsBitAreaBit() const { return FieldsOf(*m_record).wordMemory == 0; }

CEcomChannel::BitWriteMode& CEcomChannel::ModeOf(CDevice* device) { return m_modes[device->GetDriverNum()]; }

bool CEcomChannel::StartWrite(CScanTag* record) {
  if (IsBitAreaBit() && ModeOf(record->device) == BitWriteMode::BitCommand) return SendBitCommand();
  if (!IsBitWrite(*record)) return ContinueWrite();
  const auto wordBytes = static_cast<std::size_t>(ValueBytes(*record));
  if (const auto valid = kit::ValidBlockWord(*record, FwGetTagData(record), wordBytes)) {
    m_word.assign(valid->begin(), valid->end());
    return ContinueWrite();
  }
  const std::uint16_t word = FieldsOf(*record).word;
  return Submit(
      Step::ReadWord,
      {.build = [word, wordBytes](std::uint16_t sequence) { return koyo::EcomRead(sequence, word, wordBytes); },
       .readBytes = wordBytes});
}

bool CEcomChannel::ContinueWrite() {
  if (IsBitAreaBit() && ModeOf(m_record->device) == BitWriteMode::Unknown) return SendBitCommand();
  return SendBlockWrite();
}

bool CEcomChannel::SendBlockWrite() {
  if (IsString(*m_record)) {
    m_writeData = StringData(*m_record);
  } else {
    auto data = adkoyo::WriteData(*m_record, m_word);
    if (!data) {
      kit::FailRequest(m_record);
      return false;
    }
    m_writeData = std::move(*data);
  }
  if (m_writeData.empty() || m_writeData.size() > koyo::kMaxEcomBlockBytes) {
    kit::FailRequest(m_record);
    return false;
  }
  const std::uint16_t word = FieldsOf(*m_record).word;
  return Submit(Step::BlockWrite, {.build = [word, data = m_writeData](std::uint16_t sequence) {
                  return koyo::EcomBlockWrite(sequence, word, data);
                }});
}

bool CEcomChannel::SendBitCommand() {
  const bool on = m_record->writeValue.GetBool();
  const std::uint16_t bit = FieldsOf(*m_record).bitAddress;
  // What the tag's data holds of its word afterwards: the word as known, with the bit.
  std::uint16_t word = 0;
  if (m_word.size() >= 2) {
    std::memcpy(&word, m_word.data(), 2);
  } else if (const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(m_record))) {
    std::memcpy(&word, data, 2);
  }
  word = kit::WithBit(word, m_record->bitMask, on);
  m_writeData = {static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)};
  return Submit(Step::BitCommand,
                {.build = [on, bit](std::uint16_t sequence) { return koyo::EcomBitWrite(sequence, on, bit); },
                 .responseError = BitCommandError});
}

void CEcomChannel::CompleteWrite() {
  if (m_step == Step::BitCommand) {
    BitWriteMode& mode = ModeOf(m_record->device);
    if (mode == BitWriteMode::Unknown) mode = BitWriteMode::BitCommand;
  }
  kit::CompleteWriteWith(m_record, IsString(*m_record) ? std::span<const std::uint8_t>{} : m_writeData);
}

// ---- outcomes ----

void CEcomChannel::OnOutcome(const EcomOutcome& outcome) {
  if (m_record == nullptr) return;
  if (Complete(outcome)) return;
  m_record = nullptr;
  Dispatch();
}

bool CEcomChannel::Complete(const EcomOutcome& outcome) {
  switch (m_step) {
    case Step::Read:
      if (outcome.success) {
        CompleteRead(outcome);
      } else {
        kit::FailRequest(m_record);
      }
      return false;
    case Step::ReadWord:
      if (!outcome.success || outcome.data.size() < static_cast<std::size_t>(ValueBytes(*m_record))) {
        kit::FailRequest(m_record);
        return false;
      }
      m_word.assign(outcome.data.begin(), outcome.data.begin() + ValueBytes(*m_record));
      return ContinueWrite();
    case Step::BitCommand:
      if (outcome.success) {
        CompleteWrite();
        return false;
      }
      // A module that refuses the bit command takes the bit as its whole word from now on.
      if (outcome.error != 0 && ModeOf(m_record->device) == BitWriteMode::Unknown && m_word.size() >= 2) {
        ModeOf(m_record->device) = BitWriteMode::WordWrite;
        return SendBlockWrite();
      }
      kit::FailRequest(m_record);
      return false;
    case Step::BlockWrite:
      if (outcome.success) {
        CompleteWrite();
      } else {
        kit::FailRequest(m_record);
      }
      return false;
  }
  return false;
}

}  // namespace nx::ecom
