#include "drivers/weather_host_tools/drv_ping/channel.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/kit/transport/request_attempts.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"
#include "drivers/weather_host_tools/drv_ping/addresses.h"
#include "drivers/weather_host_tools/drv_ping/device_prop.h"
#include "drivers/weather_host_tools/drv_ping/strings.h"
#include "platform/text/ansi.h"
#include "platform/text/format.h"

namespace nx::ping {
namespace {

constexpr int kValueBytes = 4;
constexpr std::size_t kMaxHostText = 1023;
constexpr DWORD kGeneratedScanRateMs = 100;

CString Text(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

PingTagFields& Fields(CScanTag& record) { return TagFields<PingTagFields>(record); }

bool IsRoundTrip(CScanTag& record) {
  return Fields(record).value == static_cast<std::uint8_t>(PingValue::RoundTripTime);
}

// Writes the member's word of the result into its place in the block data.
void CopyPingResult(CScanTag& member, DWORD status, DWORD roundTripMs) {
  const DWORD word = IsRoundTrip(member) ? roundTripMs : status;
  void* data = FwGetTagData(&member);
  if (data != nullptr) std::memcpy(data, &word, sizeof(word));
  Fields(member).dataValid = data != nullptr;
}

void SendDiagnostic(CChannel& channel, const std::string& text, bool transmit) {
  const std::string cut = text.substr(0, kMaxHostText);
  if (cut.empty()) return;
  const auto* bytes = reinterpret_cast<const BYTE*>(cut.data());
  if (transmit) {
    channel.OnTxFrame(bytes, static_cast<DWORD>(cut.size()));
  } else {
    channel.OnRxFrame(bytes, static_cast<DWORD>(cut.size()));
  }
}

GeneratedTagEntry GeneratedTag(UINT name, UINT description, const WCHAR* address, DATATYPE type) {
  GeneratedTagEntry entry;
  entry.name = Text(name);
  entry.description = Text(description);
  entry.address = address;
  entry.dataType = type;
  entry.scanRate = kGeneratedScanRateMs;
  entry.access = 0;
  entry.scaledDataType = DATATYPE_DOUBLE;
  return entry;
}

}  // namespace

bool AttachPingTag(CScanTag& record) {
  CString address = record.tag != nullptr ? CString(record.tag->GetAddress()) : CString();
  int dataType = record.dataType;
  int access = record.access;
  const CString written = address;
  if (CheckPingAddress(address, dataType, access) != kAddressValid) {
    CString device;
    record.GetDeviceName(device);
    FwLogMessage(nx::framework_strings::kAddressNotValid, static_cast<const WCHAR*>(written),
                 static_cast<const WCHAR*>(device));
    return false;
  }
  const PingAddress* row = FindPingAddress(std::u16string_view(address, static_cast<std::size_t>(address.GetLength())));
  SetTagFields(record, PingTagFields{
                           .value = static_cast<std::uint8_t>(row->value), .dataValid = false, .errorReported = false});
  // Every tag of a device shares the device's one block.
  const int deviceNumber = record.device != nullptr ? record.device->GetDriverNum() : 0;
  record.blockKey1 = kit::BlockKey(deviceNumber, 0, 0, 1);
  record.blockKey2 = 0;
  record.offset = static_cast<int>(row->blockOffset);
  record.dataSize = kValueBytes;
  record.flags.blockable = true;
  return true;
}

bool DecodePingValue(CScanTag& record) {
  const void* data = FwGetTagData(&record);
  if (data == nullptr) return false;
  DWORD word = 0;
  std::memcpy(&word, data, sizeof(word));
  switch (record.dataType) {
    case DATATYPE_DWORD:
      record.value.SetDWord(word);
      return true;
    case DATATYPE_LONG:
      record.value.SetLong(static_cast<LONG>(word));
      return true;
    default:
      return false;
  }
}

CPingChannel::CPingChannel(kit::ChannelSlot slot, const IcmpFunctions* icmp)
    : ChannelObject(std::move(slot)),
      m_icmp(icmp),
      m_generation(nx::kit::HandToServer(Context()), Text(strings::kLowResources)) {
  if (!m_worker.Start([this] { Turn(); })) throw std::runtime_error("no thread for the ping channel's echoes");
}

CPingChannel::~CPingChannel() {
  m_worker.Stop();
  if (m_request != nullptr) FwReleaseRequest(m_request);
}

void CPingChannel::Tick(DWORD) {
  if (m_icmp == nullptr) return;
  if (m_request == nullptr) {
    if (m_generationDevice == nullptr) CheckTagGeneration();
    if (m_generationDevice != nullptr) {
      WorkOnGeneration();
      return;
    }
    if (!FetchRequest()) return;
  }
  if (!m_busy) {
    m_done.store(false);
    m_start.store(true);
    m_worker.Wake();
    m_busy = true;
    return;
  }
  if (!m_done.load()) return;
  Report();
  m_request = nullptr;
  m_busy = false;
}

void CPingChannel::DecodeTagValue(CScanTag* record) {
  if (record != nullptr) DecodePingValue(*record);
}

bool CPingChannel::FetchRequest() {
  while (CScanTag* record = FwGetNextRequest(Context(), 0)) {
    if (record->flags.blockRecord) {
      m_request = record;
      return true;
    }
    // A tag asked for on its own: its last value, or none.
    if (record->flags.writeRequest) {
      FwCompleteWrite(record, false, true, kOwnWriteHandles, false);
    } else if (Fields(*record).dataValid && DecodePingValue(*record)) {
      FwTagUpdate(record, false, nullptr, nullptr);
    } else {
      FwTagInvalidate(record, nullptr, nullptr);
    }
  }
  return false;
}

void CPingChannel::Report() {
  CScanTag& block = *m_request;
  if (m_result == WorkerResult::Answered) {
    for (int index = 0; CScanTag* member = FwGetBlockMember(&block, index); ++index) {
      CopyPingResult(*member, 1, m_outcome.roundTripMs);
      FwReleaseBlock(member);
    }
    FwReadSucceeded(&block, false);
    Fields(block).errorReported = false;
    FwSetDeviceError(&block, false, true);
    return;
  }
  ReportFailure(block, m_result == WorkerResult::NotResolved);
}

void CPingChannel::ReportFailure(CScanTag& block, bool notResolved) {
  if (notResolved) {
    if (!Fields(block).errorReported) {
      CString device;
      block.GetDeviceName(device);
      FwLogMessage(strings::kNotResolved, static_cast<const WCHAR*>(device));
      Fields(block).errorReported = true;
    }
  } else {
    FwSetDeviceError(&block, true, true);
  }
  // Status reads 0 with good quality; the round-trip time has none.
  for (int index = 0; CScanTag* member = FwGetBlockMember(&block, index); ++index) {
    if (IsRoundTrip(*member)) {
      Fields(*member).dataValid = false;
      FwTagInvalidate(member, nullptr, nullptr);
    } else {
      CopyPingResult(*member, 0, 0);
      DecodePingValue(*member);
      FwTagUpdate(member, false, nullptr, nullptr);
    }
    FwReleaseBlock(member);
  }
  FwReleaseRequest(&block);
}

void CPingChannel::Turn() {
  if (!m_start.exchange(false)) {
    m_worker.Pause(INFINITE);
    return;
  }
  m_outcome = EchoOutcome{};
  m_result =
      m_request != nullptr && m_request->device != nullptr ? Ping(*m_request->device) : WorkerResult::NotResolved;
  m_done.store(true);
}

CPingChannel::WorkerResult CPingChannel::Ping(CDevice& device) {
  const WCHAR* id = device.GetStringId();
  std::vector<DWORD> addresses;
  const DWORD resolveMs = static_cast<DWORD>(device.GetConnectTimeout()) * 1000;
  if (FwCallHostResolver(id, resolveMs, addresses) != 0 || addresses.empty()) return WorkerResult::NotResolved;
  const std::string host = nx::text::Utf16ToAnsi(id != nullptr ? std::u16string_view(id) : std::u16string_view());
  SendDiagnostic(*Channel(), nx::text::FormatNarrow(" %s %d", host.c_str(), 0), true);
  kit::BlockingRequest request = m_worker.Request();
  m_outcome = EchoHost(*m_icmp, addresses.front(), nx::kit::RequestAttempts::Of(device).Setting(),
                       static_cast<DWORD>(device.GetRequestTimeout()), request);
  SendDiagnostic(*Channel(),
                 nx::text::FormatNarrow(" %s %u %u %u ", host.c_str(), static_cast<unsigned>(m_outcome.replies),
                                        static_cast<unsigned>(m_outcome.status),
                                        static_cast<unsigned>(m_outcome.answered ? m_outcome.roundTripMs : 0)),
                 false);
  return m_outcome.answered ? WorkerResult::Answered : WorkerResult::Failed;
}

void CPingChannel::MarkForGeneration(CDevice* device) {
  if (device != nullptr) m_generationDevice = device;
}

void CPingChannel::CheckTagGeneration() {
  CDevice* device = Channel()->GetDevice(m_generationIndex);
  if (device == nullptr) {
    m_generationIndex = 0;
    return;
  }
  auto* prop = dynamic_cast<CPingDeviceProp*>(device->GetCustomProp());
  if (prop != nullptr && prop->TakeGenerationPending()) MarkForGeneration(device);
  ++m_generationIndex;
}

void CPingChannel::WorkOnGeneration() {
  if (!m_generation.Busy()) {
    m_generation.Start(m_generationDevice, [](CTagDatabaseContainer& tags) {
      nx::kit::TagBuilder builder(tags);
      builder.Add(GeneratedTag(strings::kStatusName, strings::kStatusDescription, u"Status", DATATYPE_DWORD));
      builder.Add(
          GeneratedTag(strings::kRoundTripName, strings::kRoundTripDescription, u"RoundTripTime", DATATYPE_LONG));
      return true;
    });
    return;
  }
  if (m_generation.Poll()) m_generationDevice = nullptr;
}

}  // namespace nx::ping
