// What a controller connection (logix_socket.h) asks of its channel: the event log, the
// device's error state, the channel's diagnostics copies of its frames, and the reads and
// writes that wait on it. Handed in, so that the connection runs against a simulator in tests
// without a loaded driver.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "drivers/ab_pccc/cipnet/transport/failure_report.h"
#include "drivers/ab_pccc/cipnet/upload/upload_records.h"

namespace nx::cipnet {

inline constexpr UINT kMessageBindFailed = 1503;  // adapter

// A connection step's failure while it serves a tag database's retrieval.
inline constexpr UINT kMessageDatabaseRegisterEncapError = 6051;       // status
inline constexpr UINT kMessageDatabaseRegisterFramingError = 6052;     //
inline constexpr UINT kMessageDatabaseForwardOpenEncapError = 6053;    // status
inline constexpr UINT kMessageDatabaseForwardOpenFramingError = 6054;  //
inline constexpr UINT kMessageDatabaseForwardOpenDeviceError = 6055;   // general, extended
inline constexpr UINT kMessageDatabaseInternalError = 6059;            //
inline constexpr UINT kMessageDatabaseUploadTimedOut = 6080;           //
inline constexpr UINT kMessageDatabaseNoConnections = 6081;            //

class SocketHost {
 public:
  // A message of the connection's device to the event log (the host adds the device's name).
  virtual void Log(const LogEntry& entry) = 0;
  virtual void LogUpload(const UploadLogEntry& entry) = 0;
  // Sets or clears the device's error state (logging "not responding" when it changes).
  virtual void SetDeviceError(bool error) = 0;
  // A diagnostic line of the connection; it reaches no log.
  virtual void Trace(std::string_view /*text*/) {}
  // Copies of every frame sent and every piece received, for the channel's diagnostics.
  virtual void OnTxFrame(std::span<const std::uint8_t> /*frame*/) {}
  virtual void OnRxFrame(std::span<const std::uint8_t> /*frame*/) {}
  // The device's project upload ended: what it read, or null when it failed (the device is
  // then addressed symbolically).
  virtual void UploadEnded(std::unique_ptr<UploadState> /*project*/) {}

 protected:
  ~SocketHost() = default;
};

// A read or write that waits on the connection: its CIP message goes connected once the
// connection is online; the connection carries it through its own set-up steps first.
class DataRequest {
 public:
  virtual ~DataRequest() = default;
  // The CIP message (service onwards); empty when nothing can be built. On an ENI module's PCCC
  // connection the PCCC command, which may be empty.
  virtual std::vector<std::uint8_t> BuildMessage() = 0;
  // The CIP reply behind the sequence count (on an ENI module's PCCC connection the whole
  // frame: its command goes alone in SendRRData); false rejects it (a framing error).
  virtual bool CheckReply(std::span<const std::uint8_t> reply) = 0;
  // The reply CheckReply refused last answered another request: on an ENI module's PCCC
  // connection, where the command's TNS numbers the request, it is skipped.
  virtual bool StaleReply() const { return false; }
  // The reply was accepted.
  virtual void Complete() = 0;
  // The request failed: its class, and whether the last attempt timed out or the socket failed.
  virtual void Fail(FailureClass failure, bool timedOut) = 0;
  // The controller refused the connection the request went on (encapsulation status 1, 3 or
  // 0x6A): the connection renews its connection ID, and the request's tags go again. A request
  // that cannot go again fails.
  virtual void Requeue() { Fail(FailureClass::Encapsulation, false); }
  // A request that serves a tag database's retrieval: the connection's failures end it through
  // FailTagDatabase, with the database's own messages instead of a read's or write's reports.
  virtual bool ServesTagDatabase() const { return false; }
  // The retrieval failed: the string-table ID of the text the server gets (0: none).
  virtual void FailTagDatabase(UINT /*text*/) {}
};

}  // namespace nx::cipnet
