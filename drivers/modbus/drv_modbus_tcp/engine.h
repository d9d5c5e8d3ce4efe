// The request machinery of one channel: its request workers, each of which takes requests
// from the framework (or from the ring the workers share), serves what needs no traffic, and
// builds, checks and completes the rest on the Modbus request cycle (the socket per device,
// the retries up to the device's attempts). Every socket of the channel is served by the
// channel's one event loop, whatever the number of its devices.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "drivers/kit/modbus_tcp/mbap_client.h"
#include "drivers/kit/modbus_tcp/mbap_request_cycle.h"
#include "drivers/kit/transport/event_loop.h"
#include "drivers/modbus/common/concept_tag_generation.h"
#include "drivers/modbus/drv_modbus_tcp/device_target.h"
#include "drivers/modbus/drv_modbus_tcp/settings.h"
#include "drivers/protocols/modbus/pdu.h"
#include "drivers/vallib_3/request_ring.h"
#include "platform/win/types.h"

class CChannel;
class CChannelContext;
class CDevice;
class CScanTag;

namespace nx::modbus_tcp {

// Driver-wide options read when the driver starts.
struct DriverOptions {
  bool enableErrorRetry = false;  // exceptions 2 and 3 never deactivate tags
};

// Requests passed between workers (output coil requests of workers 2 and up go to 0 and 1).
using RequestRing = CRequestRing<CScanTag*>;

class RequestWorker final : public modbus::MbapCycleClient {
 public:
  // With `multipleSockets`, each device has a socket of its own; otherwise one serves all.
  RequestWorker(CChannelContext* context, CChannel* channel, int index, bool multipleSockets, RequestRing& ring,
                const DriverOptions& options, kit::EventLoop& loop);
  ~RequestWorker();
  RequestWorker(const RequestWorker&) = delete;
  RequestWorker& operator=(const RequestWorker&) = delete;

  void Tick();
  // Runs the device's tag generation while the worker is idle; false while another runs.
  bool Generate(CDevice* device);
  bool IsGenerating();

  void OnIdle() override;
  void OnReply(std::span<const std::uint8_t> pdu) override;
  void OnFinishedByReply() override;
  void OnAttemptsSpent() override { FailCurrent(true); }

 private:
  // The steps below run under the cycle's lock.
  void NextRequest();
  bool Serve(CScanTag* record);  // false: the worker stays with the request or went idle
  bool ServeWithoutTraffic(CScanTag* record);
  // The device's target; 1512 once while it does not resolve.
  std::optional<DeviceTarget> ResolveTarget(CDevice* device);
  // The target of a numeric device ID, kept with the ID text it was parsed from: an ID changes
  // only by hand, so it is parsed again only when its text differs. The text is kept in place,
  // so that checking it costs no look-up elsewhere in memory.
  struct KnownTarget {
    static constexpr std::size_t kIdCapacity = 24;  // "<255.255.255.255>.255" has 21 characters
    std::array<char16_t, kIdCapacity> id{};
    std::size_t idLength = 0;  // 0: none kept
    DeviceTarget target;

    // Whether the kept ID is the text (which ends with a null).
    bool Holds(const WCHAR* text) const;
  };
  // The target kept for the device, by its driver number; null for numbers out of range.
  KnownTarget* KnownTargetOf(CDevice* device);
  modbus::MbapClient* SocketFor(CDevice* device, const DeviceLink& link);
  bool SendCurrentRequest();
  void ValidateRead(std::span<const std::uint8_t> pdu);
  void ValidateWrite(std::span<const std::uint8_t> pdu);
  void FailCurrent(bool reportNotResponding);
  void Finish();  // the current request is done: idle
  void LogOnce(CScanTag& record, UINT message, int first, int last, int code, int function);

  CChannelContext* const m_context;
  const int m_index;
  const bool m_multipleSockets;
  RequestRing& m_ring;
  const DriverOptions m_options;

  modbus::MbapRequestCycle m_cycle;
  CScanTag* m_current = nullptr;
  bool m_readModifyWrite = false;  // the current write is in its read phase
  std::optional<modbus::Request> m_request;
  bool m_resolveReported = false;             // 1512 was logged; cleared when the device resolves again
  std::vector<KnownTarget> m_numericTargets;  // by driver number
  std::unique_ptr<modbus_import::ConceptTagGeneration> m_generation;
};

// The channel's record in the driver's slot table.
class ChannelEngine {
 public:
  ChannelEngine(CChannelContext* context, CChannel* channel, const DriverOptions& options);
  ~ChannelEngine();
  ChannelEngine(const ChannelEngine&) = delete;
  ChannelEngine& operator=(const ChannelEngine&) = delete;

  void Tick();
  void DecodeTagValue(CScanTag* record);
  // Tag generation for the device, run by worker 0; refused while another device's waits.
  void AutoGenerate(CDevice* device);

 private:
  void BuildWorkers();

  CChannelContext* const m_context;
  CChannel* const m_channel;
  const DriverOptions m_options;
  RequestRing m_ring;
  kit::EventLoop m_loop;  // outlives the workers and their sockets
  std::vector<std::unique_ptr<RequestWorker>> m_workers;
  int m_multipleSockets = -1;
  int m_workerCount = -1;
  CDevice* m_pendingGeneration = nullptr;  // waits for worker 0
};

}  // namespace nx::modbus_tcp
