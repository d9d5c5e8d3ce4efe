#include <algorithm>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/model_info.h"
#include "drivers/vallib_3/channel_table.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/driver_info_name.h"
#include "drivers/vallib_3/entry_points.h"
#include "drivers/vallib_3/ports/tests/port_driver/port_driver_api.h"
#include "drivers/vallib_3/services.h"

namespace {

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

}  // namespace

NX_DRIVER_EXPORT void PortDriverQueueFrame(CChannel* channel, const BYTE* data, DWORD length, int wait) {
  std::lock_guard lock(g_recordsMutex);
  ChannelRecord& record = g_records[channel];
  record.outbox.emplace_back(data, data + length);
  record.waits.push_back(wait);
}

NX_DRIVER_EXPORT int PortDriverReceived(CChannel* channel, BYTE* bytes, DWORD* pending, int capacity) {
  std::lock_guard lock(g_recordsMutex);
  const ChannelRecord& record = g_records[channel];
  const std::size_t copied = std::min(record.bytes.size(), static_cast<std::size_t>(std::max(capacity, 0)));
  std::copy_n(record.bytes.begin(), copied, bytes);
  std::copy_n(record.pending.begin(), copied, pending);
  return static_cast<int>(record.bytes.size());
}

NX_DRIVER_EXPORT int PortDriverSendResults(CChannel* channel, int* results, int capacity) {
  std::lock_guard lock(g_recordsMutex);
  const ChannelRecord& record = g_records[channel];
  const std::size_t copied = std::min(record.sendResults.size(), static_cast<std::size_t>(std::max(capacity, 0)));
  std::copy_n(record.sendResults.begin(), copied, results);
  return static_cast<int>(record.sendResults.size());
}

int drv_GetDriverInfo(_tagDRIVERINFO* info) {
  SetDriverInfoName(info->szName, port_driver::kDriverName);
  SetDriverInfoName(info->szFamilyName, port_driver::kDriverName);
  info->dwInterfaceType = kInterfaceFrameworkPort;
  info->dwMaxChannels = 16;
  info->dwNumModels = 1;
  info->DefaultComParams =
      _tagCOMPARAMS{.nPort = 1, .dwBaudRate = 9600, .nDataBits = 8, .cParity = 'N', .nStopBits = 1};
  info->dwFlags |= FwReadRegistryDword(port_driver::kExtraFlagsValue, 0);
  return 1;
}

int drv_GetModelIndex(const WCHAR*) { return 0; }
int drv_GetModelInfo(int index, CModelInfo* info) {
  if (index != 0 || info == nullptr) return 0;
  info->SetName(u"Port Test Model");
  return 1;
}
int drv_IsDeviceIDValid(CChannel*, const WCHAR*, CString&, CString*) { return 1; }
int drv_IsAddressValid(CDevice*, CString&, int&, int&) { return kAddressSyntaxError; }
CCustomProp* drv_CreateChannelCustomProp(CTableObj*, CCustomProp*) { return nullptr; }
CCustomProp* drv_CreateDeviceCustomProp(CTableObj*, CCustomProp*) { return nullptr; }
void drv_AssignChannelPropSheet(CDriverPageEntry*) {}
int drv_AssignDevicePropSheet(CDriverPageEntry*) { return 0; }
void drv_GetRuntimeFileDependencies(CStringArray*) {}
void drv_Start() { g_channels.Clear(); }
void drv_Stop() { g_channels.Clear(); }
int drv_ParseTagAddress(CScanTag*) { return 0; }

NX_FORWARD_SLOT_HOOKS(g_channels)
