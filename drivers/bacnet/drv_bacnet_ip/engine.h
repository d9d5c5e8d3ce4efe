// A BACnet channel's engine: the object in the channel's slot (a kit channel object). Its thread
// (a kit channel worker) starts on the channel's first tick and runs a pass every 10 ms on the
// tick until the channel goes. A pass opens the channel's node, takes the framework's requests
// into per-device batches of one kind (writes first), sends them, waits until every device
// answered, and steps every device's client. All of a pass runs under the driver's channel
// table, where the framework decodes block members, except a device's connection, whose waits
// would hold up every channel; every wait ends when the channel goes. A pass that throws logs
// once, fails the requests the engine holds and ends the passes, leaving the channel without
// an engine until it is started again.
//
// It stands on the kit's channel object and worker rather than on its link channel: the
// channel's devices each have a transaction under way at once (a pass sends every device's
// batch and waits for all of them), over one node whose socket on the channel's fixed port all
// devices share, routed by sender and device instance, that takes a device's notifications and
// requests at any time; and a device's connection waits on the engine's own thread.
#pragma once

#include <map>
#include <memory>
#include <optional>

#include "drivers/bacnet/drv_bacnet_ip/bacnet_node.h"
#include "drivers/bacnet/drv_bacnet_ip/channel_prop.h"
#include "drivers/bacnet/drv_bacnet_ip/device_requests.h"
#include "drivers/bacnet/drv_bacnet_ip/object_list_reader.h"
#include "drivers/kit/channel/channel_object.h"
#include "drivers/kit/channel/channel_worker.h"
#include "drivers/kit/jobs/generation_job.h"
#include "platform/win/types.h"

class CDevice;
class CScanTag;

namespace nx::bacnet {

class CBacnetEngine final : public kit::ChannelObject {
 public:
  static constexpr DWORD kPassMs = 10;
  // Requests a pass answers without traffic before it ends.
  static constexpr int kAnswersPerPass = 200;

  explicit CBacnetEngine(kit::ChannelSlot slot);
  // Stops the thread and waits for it, then gives back the requests held.
  ~CBacnetEngine() override;

  // The slot hooks.
  void Tick(DWORD elapsedMs);
  // A block member's value from its property's shared value.
  void DecodeTagValue(CScanTag* record) override;
  // The device's tags are generated from its objects once the engine is between requests.
  void AutoGenerateTagDatabase(CDevice* device) { m_generateFor = device; }

  bool ThreadStarted() const { return m_threadStarted; }

 private:
  // A write of a part of a property not read yet reads the whole property first (states 5 and
  // 6), then goes with the channel's other writes (state 7, then 3 and 4).
  enum class State : std::uint8_t {
    Dispatch = 0,
    SendReads = 1,
    WaitReads = 2,
    SendWrites = 3,
    WaitWrites = 4,
    ReadWholeProperty = 5,
    WaitWholeProperty = 6,
    WritePart = 7,
    // A tag served by COV whose subscription is due subscribes (9), waits for the answer (10)
    // and, subscribed, for the first notification within the device's request time-out (11).
    Subscribe = 9,
    WaitSubscription = 10,
    AwaitFirstValue = 11,
    // A device's tag generation: its objects are read (12, 13), then its tags made and handed
    // to the server on the next tick.
    StartGeneration = 12,
    ReadObjects = 13,
    // A device whose import method is a file has its objects read from that file.
    ImportFile = 14,
  };

  // The worker's turn: a pause, then a pass.
  void Turn();
  void Pass();
  // A pass threw: what the engine holds fails, and no pass runs again.
  void FailAll();
  void RunState();

  // Takes the framework's requests into batches.
  void Dispatch();
  // True when the pass takes no more requests.
  bool Take(CScanTag& record, int& answered);
  // Binds the channel's node to its adapter, port and network number; false when it is not bound.
  bool OpenNode();
  // Binds every device with a batch to send, outside the channel table.
  void RefreshBatchDevices();
  bool AnyBusy() const;
  bool AnyWrites() const;
  // The part's write failed or joined the write batch: the channel's writes go.
  void EndPartWrite(bool failed);
  // A read of a tag served by COV, answered from the device's notifications; true when its
  // subscription is due, which ends the pass.
  bool TakeCovRead(CScanTag& record, DeviceRequests& requests);
  void RunCovState();
  // Completes the COV tag's read: updated from its notifications, or invalidated.
  void EndCovRead(bool updated);
  void FinishGeneration();
  // One step of every device's client; clients of devices the channel no longer has go.
  void StepDevices();
  DeviceRequests& RequestsOf(CDevice& device);
  void OnBindFailed(int error);

  State m_state = State::Dispatch;
  bool m_networkReady = false;
  BacnetChannelSettings m_channelSettings;
  std::optional<DWORD> m_adapter;  // the adapter the addresses below were looked up for
  std::optional<std::uint32_t> m_adapterIp;
  std::optional<std::uint32_t> m_broadcast;
  NodeEndpoint m_endpoint;
  BacnetNode m_node{[this](int error) { OnBindFailed(error); }};
  std::map<CDevice*, std::unique_ptr<DeviceRequests>> m_devices;
  CScanTag* m_partWrite = nullptr;   // states 5 to 7
  CScanTag* m_covTag = nullptr;      // states 9 to 11
  int m_firstValueLeftMs = 0;        // state 11
  CDevice* m_generateFor = nullptr;  // asked for, under the channel table
  CDevice* m_generating = nullptr;   // states 12 and 13
  ObjectList m_objects;
  std::unique_ptr<ObjectListReader> m_reader;
  kit::TagGenerationJob m_generation;

  bool m_startTried = false;
  bool m_threadStarted = false;
  bool m_failed = false;  // the worker's own
  kit::ChannelWorker m_worker;
};

}  // namespace nx::bacnet
