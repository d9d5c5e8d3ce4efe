// The request machinery of one channel: its request workers, each of which takes requests
// from the framework (or from the ring the workers share), posts them through a Modbus
// TCP/UDP client socket per device and completes them from the responses, with retries up
// to the device's attempts.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "drivers/modbus/common/concept_tag_generation.h"
#include "drivers/modbus/common/mbap_client.h"
#include "drivers/modbus/drv_modbus_tcp/device_target.h"
#include "drivers/modbus/drv_modbus_tcp/settings.h"
#include "drivers/protocols/modbus/pdu.h"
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
class RequestRing {
 public:
  void Push(CScanTag* record);
  CScanTag* Pop();
  // Every request still queued, taken out.
  std::vector<CScanTag*> TakeAll();

 private:
  std::mutex mutex_;
  std::deque<CScanTag*> items_;
};

class RequestWorker final : public modbus::MbapClientOwner {
 public:
  RequestWorker(CChannelContext* context, CChannel* channel, int index, RequestRing& ring,
                const DriverOptions& options);
  ~RequestWorker();
  RequestWorker(const RequestWorker&) = delete;
  RequestWorker& operator=(const RequestWorker&) = delete;

  void Tick();
  // Runs the device's tag generation while the worker is idle; false while another runs.
  bool Generate(CDevice* device);
  bool IsGenerating();

  void OnResponse(std::span<const std::uint8_t> pdu) override;
  Adapter GetAdapter() override;
  void OnTxFrame(std::span<const std::uint8_t> frame) override;
  void OnRxFrame(std::span<const std::uint8_t> frame) override;
  void OnBindFailed(const std::u16string& adapter) override;

 private:
  enum class State { Idle, Waiting, Processing, NoResponse };

  // The steps below run under lock_.
  void NextRequest();
  bool Serve(CScanTag* record);  // false: the worker stays with the request or went idle
  bool ServeWithoutTraffic(CScanTag* record);
  // The device's target; 1512 once while it does not resolve.
  std::optional<DeviceTarget> ResolveTarget(CDevice* device);
  modbus::MbapClient* SocketFor(CDevice* device, const DeviceSettings& settings);
  bool SendCurrentRequest();
  void Post();
  void Retry();
  void ValidateRead(std::span<const std::uint8_t> pdu);
  void ValidateWrite(std::span<const std::uint8_t> pdu);
  void FailCurrent(bool reportNotResponding);
  void Finish();  // the current request is done: idle
  void LogOnce(CScanTag& record, UINT message, int first, int last, int code, int function);

  CChannelContext* const context_;
  CChannel* const channel_;
  const int index_;
  RequestRing& ring_;
  const DriverOptions options_;

  std::mutex lock_;
  std::map<int, std::unique_ptr<modbus::MbapClient>> sockets_;  // by socket slot
  CScanTag* current_ = nullptr;
  State state_ = State::Idle;
  int attemptsLeft_ = 0;
  bool readModifyWrite_ = false;  // the current write is in its read phase
  std::optional<modbus::Request> request_;
  modbus::MbapClient* socket_ = nullptr;
  modbus::MbapDestination destination_;
  bool resolveReported_ = false;  // 1512 was logged; cleared when the device resolves again
  // The targets of numeric device IDs, by ID text: they never change, so they are parsed once.
  std::map<std::u16string, DeviceTarget, std::less<>> numericTargets_;
  std::unique_ptr<modbus_import::ConceptTagGeneration> generation_;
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

  CChannelContext* const context_;
  CChannel* const channel_;
  const DriverOptions options_;
  RequestRing ring_;
  std::vector<std::unique_ptr<RequestWorker>> workers_;
  int multipleSockets_ = -1;
  int workerCount_ = -1;
  CDevice* pendingGeneration_ = nullptr;  // waits for worker 0
};

}  // namespace nx::modbus_tcp
