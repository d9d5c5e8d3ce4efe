#include "drivers/adkoyo/common/station_channel.h"

#include <utility>

#include "drivers/adkoyo/common/request_outcome.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/vallib_3/scan/scan_tag.h"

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

StationChannel::StationChannel(kit::ChannelSlot slot, std::size_t blockBufferBytes)
    : SerialChannel(std::move(slot), *this, kRules), m_blockBufferBytes(blockBufferBytes), m_import(Context()) {}

// An import recorded or under way holds the requests; one that has ended is handed over.
bool StationChannel::StartOwnWork() {
  m_import.Tick();
  return m_import.Holding();
}

kit::SerialClient::Taken StationChannel::Serve(CScanTag& record) {
  if (!record.flags.writeRequest && !kit::ReadsFromDevice(record)) return ServeFromBlock(record);
  Hold(record);
  return record.flags.writeRequest ? StartWrite(record) : StartRead(record);
}

kit::SerialClient::Taken StationChannel::BeginTransfer(Kind kind, std::span<const std::uint8_t> enquiry) {
  m_kind = kind;
  return Begin(enquiry);
}

void StationChannel::BeginWriteAfterRead(std::span<const std::uint8_t> enquiry) {
  m_kind = Kind::Write;
  Master().SetFrame(enquiry, {.attempts = AttemptsOf(*Record()->device).Allowed()});
  Listen();
}

void StationChannel::CompleteRead(std::span<const std::uint8_t> data) {
  if (!CompleteDeviceRead(Record(), data, m_blockBufferBytes)) {
    Fail();
    return;
  }
  End();
}

void StationChannel::CompleteWrite(std::span<const std::uint8_t> written) {
  kit::CompleteWriteWith(Record(), written);
  End();
}

void StationChannel::Fail() {
  kit::FailRequest(Record());
  End();
}

}  // namespace nx::adkoyo
