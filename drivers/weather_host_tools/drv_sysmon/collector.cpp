/*
 * Runs one thread per collector that turns queued tag reads into Windows performance counter
 * values. Each pass looks at one device for pending tag generation, gathers a batch for a single
 * device, adds its counters to a shared PDH query, samples twice with a pause between, and
 * completes each request with a value or as invalid. Counters live for one pass only, while the
 * query lives as long as the thread. The destructor stops the thread before it touches the batch.
 */
#include "drivers/weather_host_tools/drv_sysmon/collector.h"

#include <array>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/kit/values/element_type.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/framework_strings.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "drivers/vallib_3/tag_fields.h"
#include "drivers/weather_host_tools/drv_sysmon/addresses.h"
#include "drivers/weather_host_tools/drv_sysmon/counter_messages.h"
#include "drivers/weather_host_tools/drv_sysmon/device_prop.h"
#include "drivers/weather_host_tools/drv_sysmon/generation.h"
#include "drivers/weather_host_tools/drv_sysmon/machine_path.h"
#include "drivers/weather_host_tools/drv_sysmon/strings.h"
#include "platform/text/ansi.h"
#include "platform/text/format.h"
#include "platform/text/utf.h"
#include "platform/win/debug_output.h"

namespace nx::sysmon {
namespace {

std::u16string_view View(const CString& text) {
  return {static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())};
}

CString AddressOf(const CScanTag& record) {
  return record.tag != nullptr ? CString(record.tag->GetAddress()) : CString();
}

}  // namespace

// Only the fields are checked here, not the syntax. The type is resolved in a local copy, so a
// default type is sized as a Double. The tag fields set at the end are what the later passes use
// to keep the counter handle and the error flag, so a record must be attached before it is read.
bool AttachSysMonTag(CScanTag& record) {
  int dataType = nx::kit::ScalarType(record.dataType);
  int access = record.access;
  const CString address = AddressOf(record);
  if (CheckAddressFields(address, dataType, access) != kAddressValid) {
    CString device;
    record.GetDeviceName(device);
    FwLogMessage(nx::framework_strings::kAddressNotValid, static_cast<const WCHAR*>(address),
                 static_cast<const WCHAR*>(device));
    return false;
  }
  nx::kit::SetOwnRead(record, static_cast<int>(GetDataTypeSize(static_cast<DATATYPE>(dataType))));
  SetTagFields(record, SysMonTagFields{.counter = nullptr, .errorReported = false});
  return true;
}

// The thread starts in the body, once every member is constructed, because Run uses them at once.
CSysMonCollector::CSysMonCollector(CChannelContext* context, CChannel* channel)
    : m_context(context), m_channel(channel), m_generation(nx::kit::HandToServer(context), CString()) {
  if (!m_thread.Start([this] { Run(); })) throw std::runtime_error("no thread for the system monitor's collector");
}

CSysMonCollector::~CSysMonCollector() {
  {
    // The flag changes under the lock that Pause waits with. Otherwise the change could fall
    // between its test and its wait, the notification would be lost, and the stop would be held up
    // for the rest of the pause.
    std::lock_guard lock(m_stopLock);
    m_running.store(false);
  }
  m_stopped.notify_all();
  m_thread.Join(INFINITE);
  // Only after the join, since until then the thread may still be gathering into the batch. The
  // held-over request was taken from the queue but never read, so it is given back here.
  if (CScanTag* held = m_batch.ReleaseHeldOver()) FwReleaseRequest(held);
}

void CSysMonCollector::Run() {
  // Without a query the loop still runs: every add then counts as PDH_INVALID_HANDLE, and the
  // requests are completed as invalid instead of staying in the queue.
  if (PdhOpenQueryW(nullptr, 0, &m_query) != PDH_CSTATUS_VALID_DATA) m_query = nullptr;
  while (!Stopping()) {
    CheckTagGeneration();
    const std::span<CScanTag* const> batch = m_batch.Gather(*this);
    if (batch.empty()) {
      Pause(kIdleWaitMs);
      continue;
    }
    ReadBatch(batch);
  }
  if (m_query != nullptr) PdhCloseQuery(m_query);
  m_query = nullptr;
}

// True means the collector is stopping, false that the whole time went by.
bool CSysMonCollector::Pause(DWORD ms) {
  std::unique_lock lock(m_stopLock);
  return m_stopped.wait_for(lock, std::chrono::milliseconds(ms), [this] { return Stopping(); });
}

// Takes over a batch that must not be empty and finishes every request in it, either through
// ReadValues or, on a stop, by releasing it. The statuses stay aligned with the batch by index.
void CSysMonCollector::ReadBatch(std::span<CScanTag* const> batch) {
  std::array<PDH_STATUS, kMaxQuerySize> addStatus{};
  const std::span<PDH_STATUS> statuses(addStatus.data(), batch.size());
  AddCounters(batch, statuses);
  // Rates need two samples: the value comes from the second.
  PdhCollectQueryData(m_query);
  // A stop during the gap leaves no second sample, so the requests go back without a value and
  // their counters leave the query.
  if (Pause(kSampleGapMs)) {
    for (CScanTag* record : batch) {
      RemoveCounter(*record);
      FwReleaseRequest(record);
    }
    return;
  }
  PdhCollectQueryData(m_query);
  ReadValues(batch, statuses);
}

void CSysMonCollector::AddCounters(std::span<CScanTag* const> batch, std::span<PDH_STATUS> addStatus) {
  // The first request's device serves for all, because a batch never mixes devices.
  const CString prefix = BuildMachinePrefix(CString(batch.front()->device->GetStringId()));
  std::string sent;
  for (std::size_t i = 0; i < batch.size(); ++i) {
    CScanTag& record = *batch[i];
    const CString path = prefix + AddressOf(record);
    PDH_HCOUNTER counter = nullptr;
    addStatus[i] = m_query != nullptr ? PdhAddCounterW(m_query, path, 0, &counter) : PDH_INVALID_HANDLE;
    TagFields<SysMonTagFields>(record).counter = addStatus[i] == PDH_CSTATUS_VALID_DATA ? counter : nullptr;
    // Only paths that PDH accepted are shown as sent, run together in one frame; if none was
    // accepted, there is no frame.
    if (addStatus[i] == PDH_CSTATUS_VALID_DATA) sent += nx::text::Utf16ToAnsi(View(path));
  }
  if (!sent.empty()) {
    m_channel->OnTxFrame(reinterpret_cast<const BYTE*>(sent.data()), static_cast<DWORD>(sent.size()));
  }
}

// Completes each request of the batch and gathers a readable trace of the results, "v" with a
// value or "e" with a status, which goes out as one received frame.
void CSysMonCollector::ReadValues(std::span<CScanTag* const> batch, std::span<const PDH_STATUS> addStatus) {
  constexpr std::size_t kMaxEntry = 79;
  std::string received;
  for (std::size_t i = 0; i < batch.size(); ++i) {
    CScanTag& record = *batch[i];
    auto& fields = TagFields<SysMonTagFields>(record);
    const bool isLong = nx::kit::ScalarType(record.dataType) == DATATYPE_LONG;
    PDH_FMT_COUNTERVALUE value{};
    // A counter that could not be added reports why the add refused it.
    value.CStatus = static_cast<DWORD>(addStatus[i] == PDH_CSTATUS_VALID_DATA ? kNoStatus : addStatus[i]);
    // A null counter skips the PDH call, so the status of the failed add stays in value and is the
    // one reported below.
    const bool formatted =
        fields.counter != nullptr &&
        PdhGetFormattedCounterValue(fields.counter, isLong ? PDH_FMT_LONG : PDH_FMT_DOUBLE, nullptr, &value) == 0;
    std::string entry;
    if (formatted && value.CStatus == PDH_CSTATUS_VALID_DATA) {
      if (isLong) {
        record.value.SetLong(value.longValue);
        entry = nx::text::FormatNarrow("v %d ", static_cast<int>(value.longValue));
      } else {
        record.value.SetDouble(value.doubleValue);
        entry = nx::text::FormatNarrow("v %f ", value.doubleValue);
      }
      // A good value arms the report again: with the results bad, bad, good, bad, the error is
      // reported for the first and the last.
      fields.errorReported = false;
      FwTagUpdate(&record, true, nullptr, nullptr);
    } else {
      entry = nx::text::FormatNarrow("e %u ", static_cast<unsigned>(value.CStatus));
      if (!fields.errorReported) ReportCounterError(record, value.CStatus);
      FwTagInvalidate(&record, nullptr, nullptr);
    }
    RemoveCounter(record);
    // A very large double printed with %f can exceed a hundred characters, so each entry is cut to
    // 79.
    received += entry.substr(0, kMaxEntry);
  }
  if (!received.empty()) {
    m_channel->OnRxFrame(reinterpret_cast<const BYTE*>(received.data()), static_cast<DWORD>(received.size()));
  }
}

void CSysMonCollector::RemoveCounter(CScanTag& record) {
  auto& fields = TagFields<SysMonTagFields>(record);
  if (fields.counter != nullptr) PdhRemoveCounter(fields.counter);
  // Clearing the handle makes a repeated call do nothing and keeps a removed counter from being
  // used again.
  fields.counter = nullptr;
}

void CSysMonCollector::ReportCounterError(CScanTag& record, std::uint32_t status) {
  CString item;
  record.GetDeviceName(item);
  item += u".";
  item += AddressOf(record);
  // Set first, so that failures that only reach the debugger output count as reported too.
  TagFields<SysMonTagFields>(record).errorReported = true;
  const CounterMessage message = CounterMessageFor(status);
  // Messages marked as logged go to the framework's log, with the status added where the text
  // takes one; the others go to the debugger output only.
  if (message.logged) {
    if (message.withStatus) {
      FwLogMessage(message.id, static_cast<const WCHAR*>(item), status);
    } else {
      FwLogMessage(message.id, static_cast<const WCHAR*>(item));
    }
    return;
  }
  CString format;
  format.LoadString(message.id);
  CString text;
  text.Format(format, item);
  OutputDebugStringA(("SYSMON: " + nx::text::Utf16ToUtf8(View(text)) + "\r\n").c_str());
}

// Looks at one device per pass, so a long device list does not delay the reads. The pass that runs
// past the last device only resets the index: with two devices the passes see 0, 1, none, 0.
void CSysMonCollector::CheckTagGeneration() {
  m_generation.Poll();
  CDevice* device = m_channel->GetDevice(m_generationIndex);
  if (device == nullptr) {
    m_generationIndex = 0;
    return;
  }
  auto* prop = dynamic_cast<CSysMonDeviceProp*>(device->GetCustomProp());
  // While another generation is busy the device stays pending, and it is looked at again on the
  // next round.
  if (prop != nullptr && prop->IsGenerationPending() && !m_generation.Busy()) {
    GenerateTags(*device, *prop);
    prop->SetGenerationPending(false);
  }
  ++m_generationIndex;
}

// Takes the import items out of the device's properties, then has the generation build one tag
// from each.
void CSysMonCollector::GenerateTags(CDevice& device, CSysMonDeviceProp& prop) {
  FwLogMessage(strings::kGenerating, m_channel->GetName(), device.GetName());
  const ImportItems items = prop.TakeImportItems();
  m_generation.Run(&device, [&items](CTagDatabaseContainer& tags) {
    nx::kit::TagBuilder builder(tags);
    for (const ImportItem& item : items.Items()) builder.Add(GeneratedTagFor(item));
    return true;
  });
  m_generation.Poll();
}

CScanTag* CSysMonCollector::NextRequest() { return FwGetNextRequest(m_context, 0); }

void CSysMonCollector::FailWrite(CScanTag* record) { FwCompleteWrite(record, false, true, kOwnWriteHandles, true); }

int CSysMonCollector::QuerySize(const CDevice* device) {
  auto* prop = dynamic_cast<CSysMonDeviceProp*>(const_cast<CDevice*>(device)->GetCustomProp());
  // A device without this driver's properties reads with the default of 50; the batch clamps
  // whatever is returned.
  return prop != nullptr ? prop->QuerySize() : kDefaultQuerySize;
}

}  // namespace nx::sysmon
