/*
 * A driver for port tests that sends the frames a test queues and records what comes back. A
 * queued frame waits in its channel's record until Tick passes it to FwSendData and stores the
 * result; received bytes go into the same record, from which the exported functions copy them out.
 * Records are keyed by channel pointer, appear on first use and are shared under one mutex.
 */
#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/model_info.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/driver_description.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/ports/tests/port_driver/port_driver_api.h"
#include "drivers/vallib_3/services.h"

namespace {

// Two pairs of lists run in step: outbox with waits, and bytes with pending. An entry added to or
// taken from one needs the same in the other, or frames get the wrong wait setting and bytes the
// wrong count.
struct ChannelRecord {
  std::deque<std::vector<BYTE>> outbox;
  std::vector<int> waits;
  std::vector<BYTE> bytes;
  std::vector<DWORD> pending;
  std::vector<int> sendResults;
};

std::mutex g_recordsMutex;
std::map<CChannel*, ChannelRecord> g_records;  // guarded by g_recordsMutex

class CRecordingChannel {
 public:
  CRecordingChannel(CChannelContext* context, CChannel* channel) : m_context(context), m_channel(channel) {}

  // Sends everything queued, oldest first, and returns once the outbox is empty. The lock is let
  // go during FwSendData, since a send may take long and ReceiveByte and the exported functions
  // need the same mutex. Results are added after each send, so they keep the order of the queue.
  void Tick(DWORD) {
    for (;;) {
      std::vector<BYTE> frame;
      int wait = 0;
      {
        std::lock_guard lock(g_recordsMutex);
        ChannelRecord& record = g_records[m_channel];
        if (record.outbox.empty()) return;
        frame = std::move(record.outbox.front());
        wait = record.waits.front();
        record.outbox.pop_front();
        record.waits.erase(record.waits.begin());
      }
      const int result =
          FwSendData(m_context, frame.data(), static_cast<DWORD>(frame.size()), wait != 0, m_channel->GetDevice(0));
      std::lock_guard lock(g_recordsMutex);
      g_records[m_channel].sendResults.push_back(result);
    }
  }

  void ReceiveByte(BYTE byte, DWORD pending) {
    std::lock_guard lock(g_recordsMutex);
    ChannelRecord& record = g_records[m_channel];
    record.bytes.push_back(byte);
    record.pending.push_back(pending);
  }

  void DecodeTagValue(CScanTag*) {}
  void AutoGenerateTagDatabase(CDevice*) {}

 private:
  CChannelContext* const m_context;
  CChannel* const m_channel;
};

CDriverChannelTable<CRecordingChannel> g_channels;

// Any name is the one model's.
int ModelIndex(const WCHAR*) { return 0; }

bool FillModel(int, CModelInfo& info) {
  info.SetName(u"Port Test Model");
  return true;
}

DWORD ExtraFlags() { return FwReadRegistryDword(port_driver::kExtraFlagsValue, 0); }

}  // namespace

constexpr DriverDescription kDriverDescription{
    .identity = {.fixedName = port_driver::kDriverName, .fixedFamily = port_driver::kDriverName},
    .port = {.interfaceType = kInterfaceFrameworkPort,
             .maxChannels = 16,
             .defaultComParams = {.nPort = 1, .dwBaudRate = 9600, .nDataBits = 8, .cParity = 'N', .nStopBits = 1}},
    .registryFlags = ExtraFlags,
    .models = {.count = 1, .index = ModelIndex, .fill = FillModel},
    .channels = &g_channels};

// Copies the data, so the caller may reuse its buffer on return. The frame goes out at the
// channel's next Tick, not here.
NX_DRIVER_EXPORT void PortDriverQueueFrame(CChannel* channel, const BYTE* data, DWORD length, int wait) {
  std::lock_guard lock(g_recordsMutex);
  ChannelRecord& record = g_records[channel];
  record.outbox.emplace_back(data, data + length);
  record.waits.push_back(wait);
}

// Returns the number of bytes recorded, which may exceed the number copied: with 10 recorded and a
// capacity of 4, it writes 4 entries to each buffer and returns 10. Nothing is removed, so each
// call starts again from the first byte. A negative capacity is raised to 0 before the cast, which
// would otherwise turn it into a huge size.
NX_DRIVER_EXPORT int PortDriverReceived(CChannel* channel, BYTE* bytes, DWORD* pending, int capacity) {
  std::lock_guard lock(g_recordsMutex);
  const ChannelRecord& record = g_records[channel];
  const std::size_t copied = std::min(record.bytes.size(), static_cast<std::size_t>(std::max(capacity, 0)));
  std::copy_n(record.bytes.begin(), copied, bytes);
  std::copy_n(record.pending.begin(), copied, pending);
  return static_cast<int>(record.bytes.size());
}

// Follows the same rule of copying up to the capacity and returning the full count. A frame still
// queued or being sent has no result yet, so a caller can wait for the count to reach the number
// of frames it queued.
NX_DRIVER_EXPORT int PortDriverSendResults(CChannel* channel, int* results, int capacity) {
  std::lock_guard lock(g_recordsMutex);
  const ChannelRecord& record = g_records[channel];
  const std::size_t copied = std::min(record.sendResults.size(), static_cast<std::size_t>(std::max(capacity, 0)));
  std::copy_n(record.sendResults.begin(), copied, results);
  return static_cast<int>(record.sendResults.size());
}

NX_FORWARD_SLOT_HOOKS(g_channels)
