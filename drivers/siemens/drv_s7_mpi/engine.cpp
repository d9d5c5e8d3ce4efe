#include "drivers/siemens/drv_s7_mpi/engine.h"

#include <algorithm>
#include <string>
#include <utility>

#include "common/contract/channel.h"
#include "common/contract/com_params.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/kit/transport/request_attempts.h"
#include "drivers/siemens/drv_s7_mpi/channel_prop.h"
#include "drivers/siemens/drv_s7_mpi/mpi_tags.h"
#include "drivers/siemens/drv_s7_mpi/strings.h"
#include "drivers/siemens/s7_common/tag_info.h"
#include "drivers/siemens/s7_common/tag_values.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"

namespace nx::s7mpi {
namespace {

using s7common::S7TagInfo;
using Taken = kit::SerialClient::Taken;

constexpr std::uint32_t kMsPerSecond = 1000;

bool CountsElements(MemoryClass c) { return c == MemoryClass::Timer || c == MemoryClass::Counter; }

std::uint32_t NonNegative(int value) { return static_cast<std::uint32_t>(std::max(0, value)); }

// The address's area as the messages name it: the text up to its first digit, a data block's
// block part and item letters (DB5.DBB).
std::u16string AreaText(const CScanTag& record) {
  if (record.tag == nullptr) return {};
  const std::u16string_view address = record.tag->GetAddress();
  std::size_t end = address.find_first_of(u"0123456789");
  if (address.starts_with(u"DB") || address.starts_with(u"db")) {
    const std::size_t item = address.find(u'.');
    end = item == std::u16string_view::npos ? address.size() : address.find_first_of(u"0123456789", item);
  }
  return std::u16string(address.substr(0, std::min(end, address.size())));
}

}  // namespace

CMpiChannel::CMpiChannel(kit::ChannelSlot slot)
    : SerialChannel(std::move(slot), m_exchange, MpiExchange::kRules), m_exchange(Master(), *this) {}

void CMpiChannel::DecodeTagValue(CScanTag* record) {
  if (record == nullptr) return;
  const auto* data = static_cast<const std::uint8_t*>(FwGetTagData(record));
  if (data == nullptr) return;
  s7common::DecodeValue(*record, {data, static_cast<std::size_t>(record->dataSize)}, false);
}

Taken CMpiChannel::Serve(CScanTag& record) {
  if (!record.flags.writeRequest && !kit::ReadsFromDevice(record)) return ServeFromBlock(record);
  return Start(record);
}

Taken CMpiChannel::Start(CScanTag& record) {
  const std::optional<protocols::s7::Frame> message = JobMessage(record);
  if (!message) {
    kit::FailRequest(&record);
    return Taken::ServedLocally;
  }
  CDevice* device = record.device;
  CChannel* channel = Channel();
  const MpiChannelSettings settings = ChannelSettingsOf(channel != nullptr ? channel->GetCustomProp() : nullptr);
  _tagCOMPARAMS params{};
  if (channel != nullptr) channel->GetCommParams(params);
  m_exchange.Configure({.localStation = static_cast<std::uint8_t>(settings.localStation),
                        .highest = HighestStation(settings.highestIndex),
                        .onlyMaster = settings.onlyMaster != 0,
                        .encapsulated = params.nPort == kPortEncapsulation});
  Hold(record);
  const bool started = m_exchange.Start({.device = device,
                                         .station = static_cast<std::uint8_t>(device->GetIntId()),
                                         .write = record.flags.writeRequest != 0,
                                         .message = *message,
                                         .attempts = kit::RequestAttempts::Of(*device).Allowed(),
                                         .requestTimeoutMs = NonNegative(device->GetRequestTimeout()),
                                         .connectTimeoutMs = NonNegative(device->GetConnectTimeout()) * kMsPerSecond});
  if (started) return Taken::Started;
  // Not started: the request fails here, unless the exchange has already ended it.
  if (Record() != nullptr) {
    End();
    kit::FailRequest(&record);
  }
  return Taken::ServedLocally;
}

void CMpiChannel::Finished(const MpiOutcome& outcome) {
  CScanTag* const record = Record();
  End();
  if (outcome.connectionTimeout) FwLogMessage(strings::kConnectionTimeout, static_cast<int>(outcome.station));
  if (outcome.requestTimeout) FwLogMessage(strings::kRequestTimeout, static_cast<int>(outcome.station));
  if (record == nullptr) return;
  switch (outcome.end) {
    case MpiOutcome::End::Success:
      Succeeded(record, outcome.data);
      return;
    case MpiOutcome::End::AddressError:
      AddressError(record);
      return;
    case MpiOutcome::End::Failed:
      kit::FailRequest(record);
      return;
  }
}

void CMpiChannel::Succeeded(CScanTag* record, std::span<const std::uint8_t> data) {
  if (record->flags.writeRequest) {
    kit::CompleteWriteWith(record, s7common::WrittenBytes(*record, false));
    return;
  }
  if (!s7common::StoreRead(*record, data, false)) {
    FwReadFailed(record, true, true);
    return;
  }
  if (record->flags.blockRecord || record->flags.isArray) {
    FwReadSucceeded(record, true);
  } else {
    FwTagUpdate(record, true, nullptr, nullptr);
  }
}

// The controller refused the item: a write fails, a read deactivates its block or tag.
void CMpiChannel::AddressError(CScanTag* record) {
  if (record->flags.writeRequest) {
    FwCompleteWrite(record, false, true, kOwnWriteHandles, true);
    return;
  }
  const S7TagInfo& info = TagFields<S7TagInfo>(*record);
  const ReadExtent extent = ExtentOf(*record);
  const std::u16string area = AreaText(*record);
  CString device;
  record->GetDeviceName(device);
  FwLogMessage(CountsElements(info.memoryClass) ? strings::kBadElementAddress : strings::kBadBlockAddress, area.c_str(),
               static_cast<int>(extent.first), area.c_str(), static_cast<int>(extent.last),
               static_cast<const WCHAR*>(device));
  FwIllegalAddress(record);
}

}  // namespace nx::s7mpi
