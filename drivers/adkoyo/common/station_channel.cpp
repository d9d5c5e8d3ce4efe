#include "drivers/adkoyo/common/station_channel.h"

#include <algorithm>

#include "common/contract/device.h"
#include "drivers/adkoyo/common/request_outcome.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/kit/transport/request_attempts.h"
#include "drivers/vallib_3/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::adkoyo {
namespace {

// `attempts` counts the enquiries; the enquiry is the only frame the master sends, so a late
// answer is never taken for another frame's.
constexpr kit::SerialMasterRules kRules{
    .attempts = kit::AttemptsMeaning::Sends,
    .quietTimeouts = 0,
    .lateReplyTimeouts = 0,
};

}  // namespace

StationChannel::StationChannel(CChannelContext* context, std::size_t blockBufferBytes)
    : m_context(context),
      m_port(context),
      m_master(m_port, *this, *this, kRules),
      m_blockBufferBytes(blockBufferBytes),
      m_import(context) {}

void StationChannel::Tick(DWORD elapsedMs) {
  if (!m_master.Busy()) m_import.Tick();
  m_master.Tick(elapsedMs);
}

CScanTag* StationChannel::TakeRecord() {
  if (m_import.Holding()) return nullptr;
  CScanTag* record = FwGetNextRequest(m_context, 0);
  if (record == nullptr) return nullptr;
  m_record = record;
  CDevice* device = record->device;
  m_attempts = FwGetDeviceErrorState(device) ? 1 : kit::RequestAttempts::Of(*device).Allowed();
  return record;
}

kit::SerialClient::Taken StationChannel::ServeFromBlock(CScanTag* record) {
  m_record = nullptr;
  kit::ServeBlockMember(record, [this](CScanTag* r) { DecodeTagValue(r); });
  return Taken::ServedLocally;
}

kit::SerialClient::Taken StationChannel::Begin(Kind kind, std::span<const std::uint8_t> enquiry) {
  CDevice* device = m_record->device;
  m_kind = kind;
  m_master.Begin({.device = device,
                  .attempts = m_attempts,
                  .timeoutMs = static_cast<std::uint32_t>(std::max(0, device->GetRequestTimeout()))});
  m_master.SetFrame(enquiry);
  return Taken::Started;
}

void StationChannel::BeginWriteAfterRead(std::span<const std::uint8_t> enquiry) {
  m_kind = Kind::Write;
  m_master.SetFrame(enquiry, {.attempts = m_attempts});
  Listen();
}

void StationChannel::CompleteRead(std::span<const std::uint8_t> data) {
  if (!CompleteDeviceRead(m_record, data, m_blockBufferBytes)) {
    Fail();
    return;
  }
  End();
}

void StationChannel::CompleteWrite(std::span<const std::uint8_t> written) {
  kit::CompleteWriteWith(m_record, written);
  End();
}

void StationChannel::Fail() {
  kit::FailRequest(m_record);
  End();
}

void StationChannel::End() {
  m_record = nullptr;
  Listen();
  if (m_master.Busy()) m_master.End();
}

}  // namespace nx::adkoyo
