// The driver's object for one channel slot: the request service of the timer thread (reads
// from the items' cached values, writes handed to the groups) and the round-robin check of
// the devices' import lists.
#pragma once

#include "drivers/clients/opclink/import.h"
#include "drivers/clients/opclink/settings.h"
#include "drivers/kit/channel/channel_object.h"
#include "platform/win/types.h"

class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::opclink {

// The most requests served per channel and tick.
inline constexpr int kRequestsPerTick = 257;

class OpcChannel final : public kit::ChannelObject {
 public:
  explicit OpcChannel(kit::ChannelSlot slot) : ChannelObject(std::move(slot)) {}

  // The timer thread, under the channel table's lock.
  void Tick(DWORD elapsedMs);

  // One device per tick: a device whose list is pending and that is not in use has its tags
  // made; one in use is looked at again on the next tick.
  void CheckImports();
  void ServeRequests();

 private:
  ImportCursor m_imports;
};

// The import list of the device made into tags: records that fail validation, are arrays or
// have no data type are logged and dropped; the list is emptied and the tags (even none) go to
// the server.
void CreateImportedTags(CChannelContext* context, CDevice* device, COpcDeviceProp& prop);

// A read served from the tag's item; a write handed to its group or failed at once.
void ReadRequest(CScanTag& record);
void WriteRequest(CScanTag& record);

}  // namespace nx::opclink
