// One open line device: an AT-command modem on a serial port, with at most one call. A
// worker thread talks to the modem: it dials, answers and hangs up on request and watches
// for rings and carrier loss, reporting each step as line messages to the application.
//
// Command mode: the worker reads the port. Data mode (a connected call): the port belongs to
// whoever holds the handed-out handle, and the worker only watches the carrier.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>

#include "platform/serial/serial_port.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/tapi/app_queue.h"
#include "platform/tapi/device_config.h"
#include "platform/tapi/modem_lines.h"
#include "platform/tapi/modem_reply.h"

namespace nx::tapi {

// What the connected call's modems agreed on.
struct Connection {
  ModemResult result;
  serial::PortSettings port;
};

class LineDevice {
 public:
  LineDevice(ModemLine line, HLINE handle, DWORD_PTR instance, std::shared_ptr<AppQueue> app);
  ~LineDevice();
  LineDevice(const LineDevice&) = delete;
  LineDevice& operator=(const LineDevice&) = delete;

  // Opens and sets up the port and starts the worker: 0 or a LINEERR_ code.
  LONG Open(const ModemDeviceConfig& config);
  // Stops the worker, hangs up a call and closes the port.
  void Close();
  // Takes effect at once when there is no call, else when the call has ended.
  void Configure(const ModemDeviceConfig& config);

  const std::shared_ptr<AppQueue>& App() const { return m_app; }
  bool OwnsCall(HCALL call);
  // True while a call can be made: the port works and there is no call.
  bool CanMakeCall();

  // Request ID, or a LINEERR_ code.
  LONG MakeCall(HCALL* call, const std::string& number);
  LONG Answer(HCALL call);
  LONG Drop(HCALL call);
  // 0 or a LINEERR_ code; a call being dialled, answered or connected must be dropped first.
  LONG Deallocate(HCALL call);
  LONG GetCallStatus(HCALL call, LINECALLSTATUS& status);
  // The connected call's port, or null.
  serial::SerialPort* HandOutPort(HCALL call);
  // What the modems negotiated for the call on that port.
  std::optional<Connection> ConnectionOf(const serial::SerialPort* port);
  std::optional<Connection> ConnectionOf(HCALL call);
  const std::string& PortName() const { return m_line.port; }
  bool HasPort(const serial::SerialPort* port) const { return port == &m_port; }

 private:
  enum class CommandKind { Dial, Answer, Drop };
  struct Command {
    CommandKind kind;
    LONG request;
    std::string number;
  };
  enum class Outcome { Result, TimedOut, Aborted, Failed };
  struct Awaited {
    Outcome outcome;
    ModemResult result;
  };
  using Clock = std::chrono::steady_clock;

  void Run(std::stop_token stop);
  void Execute(const Command& command, std::stop_token stop);
  void Dial(const Command& command, std::stop_token stop);
  void AnswerCall(const Command& command, std::stop_token stop);
  void HangUp(const Command& command, std::stop_token stop);
  // Leaves data mode and puts the modem on hook; false when the port failed.
  bool PutOnHook(std::stop_token stop);
  // Waits for a final result of a dial or an answer (OK and other lines are skipped). A drop
  // request ends the wait with Aborted.
  Awaited AwaitCallResult(std::chrono::milliseconds timeout, std::stop_token stop);
  // Waits for the reply to a command: Result with OK or ERROR.
  Awaited AwaitReply(std::chrono::milliseconds timeout, std::stop_token stop);
  // Reads what the port has within `wait` into the line reader; false when the port failed.
  bool ReadSome(std::chrono::milliseconds wait);
  bool Send(const std::string& text);
  // Sleeps, ending early on stop; false when stopped.
  bool Pause(std::chrono::milliseconds time, std::stop_token stop);
  void HandleUnsolicited(const ModemResult& result);
  // The line's carrier probe, else the port's carrier-detect line; true where neither tells.
  bool HasCarrier() const;
  void WatchCall();
  void ApplyPendingConfig();
  void Fail();

  std::optional<Command> TakeCommand();
  bool DropPending();
  // Under mutex_: changes the call state and tells the application.
  void SetCallStateLocked(DWORD state, DWORD mode = 0, DWORD privilege = 0);
  void PostReply(LONG request, LONG result);

  const ModemLine m_line;
  const HLINE m_handle;
  const DWORD_PTR m_instance;
  const std::shared_ptr<AppQueue> m_app;
  serial::SerialPort m_port;
  ModemLineReader m_reader;  // the worker's, and Close's once the worker has ended

  nx::sync::OrderedMutex m_mutex{nx::sync::LockLevel::kPlatformObject};
  std::condition_variable_any m_wake;
  std::deque<Command> m_commands;
  ModemDeviceConfig m_config;
  bool m_configPending = false;
  HCALL m_call = 0;
  DWORD m_callState = 0;
  DWORD m_callMode = 0;
  bool m_dataMode = false;
  ModemResult m_connected;
  bool m_failed = false;
  Clock::time_point m_lastRing;
  Clock::time_point m_ignoreRingsUntil;
  std::jthread m_worker;
};

}  // namespace nx::tapi
