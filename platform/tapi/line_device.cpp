/*
 * Drives one modem through a queue between the application's threads and a worker thread. The
 * public calls check the call state under m_mutex, queue a command and return its request ID; the
 * worker takes the commands in order, exchanges text with the modem without holding the mutex, and
 * posts replies and state changes to the application's queue. A connect sets m_dataMode, which
 * stops the worker from reading the port until a hang-up or a lost carrier clears it. Closing
 * joins the worker first and only then uses the port itself.
 */
#include "platform/tapi/line_device.h"

#include <array>
#include <utility>

#include "platform/tapi/handles.h"

namespace nx::tapi {
namespace {

using std::chrono::milliseconds;

// How often the worker looks at the port and the carrier.
constexpr milliseconds kPoll{20};
// Rings further apart than this belong to different calls.
constexpr milliseconds kRingGap{8000};

// An ended call still occupies m_call until the application deallocates it.
bool Ends(DWORD callState) { return callState == LINECALLSTATE_IDLE || callState == LINECALLSTATE_DISCONNECTED; }

}  // namespace

LineDevice::LineDevice(ModemLine line, HLINE handle, DWORD_PTR instance, std::shared_ptr<AppQueue> app)
    : m_line(std::move(line)), m_handle(handle), m_instance(instance), m_app(std::move(app)) {}

LineDevice::~LineDevice() { Close(); }

// The worker starts last because it uses the port and m_config at once. When the settings are
// refused the port is closed again, so a later Close finds nothing to do.
LONG LineDevice::Open(const ModemDeviceConfig& config) {
  if (m_port.Open(m_line.port).Failed()) return LINEERR_RESOURCEUNAVAIL;
  if (m_port.Configure(config.port) != ERROR_SUCCESS) {
    m_port.Close();
    return LINEERR_OPERATIONFAILED;
  }
  m_config = config;
  m_worker = std::jthread([this](std::stop_token stop) { Run(stop); });
  return 0;
}

// Joining comes first, so that the hang-up below has the port and the line reader to itself. A
// second call finds no thread to join and no open port, which lets the destructor call this after
// an explicit Close.
void LineDevice::Close() {
  if (m_worker.joinable()) {
    m_worker.request_stop();
    m_wake.notify_all();
    m_worker.join();
  }
  if (!m_port.IsOpen()) return;
  bool callUp = false;
  {
    std::lock_guard lock(m_mutex);
    callUp = m_call != 0 && !Ends(m_callState) && !m_failed;
  }
  // A default stop token never reports a stop, so the guard-time pause and the waits for replies
  // run their full course here.
  if (callUp) PutOnHook(std::stop_token());
  m_port.Close();
}

void LineDevice::Configure(const ModemDeviceConfig& config) {
  std::lock_guard lock(m_mutex);
  m_config = config;
  // The flag concerns the port settings, which the worker applies. The dial time-out needs no such
  // step: it is read from m_config when a dial or an answer begins.
  m_configPending = true;
}

bool LineDevice::OwnsCall(HCALL call) {
  std::lock_guard lock(m_mutex);
  return call != 0 && call == m_call;
}

bool LineDevice::CanMakeCall() {
  std::lock_guard lock(m_mutex);
  return !m_failed && m_call == 0;
}

// The call handle is taken under the same lock that queues the command, so a ring that comes in
// before the worker dials finds m_call set and is not offered as a second call. The state is set
// here without a message; the worker posts DIALING once the number has been sent.
LONG LineDevice::MakeCall(HCALL* call, const std::string& number) {
  std::lock_guard lock(m_mutex);
  if (m_failed) return LINEERR_OPERATIONFAILED;
  if (m_call != 0) return LINEERR_CALLUNAVAIL;
  m_call = NextHandle();
  m_callState = LINECALLSTATE_DIALING;
  m_callMode = 0;
  *call = m_call;
  const LONG request = NextRequestID();
  m_commands.push_back({CommandKind::Dial, request, number});
  m_wake.notify_all();
  return request;
}

LONG LineDevice::Answer(HCALL call) {
  std::lock_guard lock(m_mutex);
  if (call == 0 || call != m_call) return LINEERR_INVALCALLHANDLE;
  if (m_callState != LINECALLSTATE_OFFERING || m_failed) return LINEERR_INVALCALLSTATE;
  const LONG request = NextRequestID();
  // Leaving OFFERING at once refuses a second answer and keeps WatchCall from timing the call out
  // for lack of rings while the modems connect.
  SetCallStateLocked(LINECALLSTATE_ACCEPTED);
  m_commands.push_back({CommandKind::Answer, request, {}});
  m_wake.notify_all();
  return request;
}

LONG LineDevice::Drop(HCALL call) {
  std::lock_guard lock(m_mutex);
  if (call == 0 || call != m_call) return LINEERR_INVALCALLHANDLE;
  if (m_callState == LINECALLSTATE_IDLE || m_failed) return LINEERR_INVALCALLSTATE;
  // Only one drop may wait in the queue. While a dial or an answer is in progress, AwaitCallResult
  // sees the queued drop and gives up its wait.
  for (const Command& command : m_commands) {
    if (command.kind == CommandKind::Drop) return LINEERR_INVALCALLSTATE;
  }
  const LONG request = NextRequestID();
  m_commands.push_back({CommandKind::Drop, request, {}});
  m_wake.notify_all();
  return request;
}

LONG LineDevice::Deallocate(HCALL call) {
  std::lock_guard lock(m_mutex);
  if (call == 0 || call != m_call) return LINEERR_INVALCALLHANDLE;
  const bool refusingOffer = m_callState == LINECALLSTATE_OFFERING;
  if (!Ends(m_callState) && !refusingOffer && !m_failed) return LINEERR_INVALCALLSTATE;
  // The modem goes on reporting rings of the refused call, and without this limit the next one
  // would be offered as a new call.
  if (refusingOffer) m_ignoreRingsUntil = Clock::now() + kRingGap;
  m_call = 0;
  m_callState = 0;
  m_callMode = 0;
  return 0;
}

LONG LineDevice::GetCallStatus(HCALL call, LINECALLSTATUS& status) {
  std::lock_guard lock(m_mutex);
  if (call == 0 || call != m_call) return LINEERR_INVALCALLHANDLE;
  status.dwCallState = m_callState;
  status.dwCallStateMode = m_callMode;
  status.dwCallPrivilege = LINECALLPRIVILEGE_OWNER;
  return 0;
}

serial::SerialPort* LineDevice::HandOutPort(HCALL call) {
  std::lock_guard lock(m_mutex);
  // PutOnHook clears m_dataMode before the state changes, so the port is refused during a hang-up
  // even though the call still reads as connected. The pointer leads to a member and is valid only
  // as long as this device.
  const bool connected = call != 0 && call == m_call && m_callState == LINECALLSTATE_CONNECTED && m_dataMode;
  return connected ? &m_port : nullptr;
}

std::optional<Connection> LineDevice::ConnectionOf(const serial::SerialPort* port) {
  if (port != &m_port) return std::nullopt;
  Connection connection;
  // The settings are read back from the port because m_config may hold a configuration that has
  // not been applied yet.
  if (m_port.ReadSettings(connection.port) != ERROR_SUCCESS) return std::nullopt;
  std::lock_guard lock(m_mutex);
  connection.result = m_connected;
  return connection;
}

std::optional<Connection> LineDevice::ConnectionOf(HCALL call) {
  if (!OwnsCall(call)) return std::nullopt;
  return ConnectionOf(&m_port);
}

// ---- the worker ----

void LineDevice::Run(std::stop_token stop) {
  while (!stop.stop_requested()) {
    if (std::optional<Command> command = TakeCommand()) {
      Execute(*command, stop);
      continue;
    }
    bool dataMode = false;
    {
      std::lock_guard lock(m_mutex);
      // A command that failed has only set the flag; the thread ends here.
      if (m_failed) return;
      dataMode = m_dataMode;
    }
    // Reading now would take bytes from the holder of the port handle, so the worker sleeps on the
    // condition instead. A new command wakes it at once; otherwise it checks the carrier about
    // every 20 ms.
    if (dataMode) {
      WatchCall();
      std::unique_lock lock(m_mutex);
      m_wake.wait_for(lock, stop, kPoll, [this] { return !m_commands.empty(); });
      continue;
    }
    ApplyPendingConfig();
    if (!ReadSome(kPoll)) return Fail();
    while (std::optional<std::string> text = m_reader.Next()) HandleUnsolicited(ParseModemReply(*text));
    WatchCall();
  }
}

void LineDevice::Execute(const Command& command, std::stop_token stop) {
  switch (command.kind) {
    case CommandKind::Dial:
      return Dial(command, stop);
    case CommandKind::Answer:
      return AnswerCall(command, stop);
    case CommandKind::Drop:
      return HangUp(command, stop);
  }
}

void LineDevice::Dial(const Command& command, std::stop_token stop) {
  // Lines left from earlier must go, or an old result could be taken for the outcome of this dial.
  m_reader.Clear();
  if (!Send("ATDT" + command.number + "\r")) return Fail();
  // The reply is posted before the first call state, and it says only that the number was sent,
  // not that the call succeeded.
  PostReply(command.request, 0);
  milliseconds timeout;
  {
    std::lock_guard lock(m_mutex);
    SetCallStateLocked(LINECALLSTATE_DIALING);
    timeout = std::chrono::seconds(m_config.dialTimeoutSeconds);
  }
  const Awaited awaited = AwaitCallResult(timeout, stop);
  if (awaited.outcome == Outcome::Failed) return Fail();
  if (awaited.outcome == Outcome::Aborted) return;  // the drop is next
  // After a time-out the modem has given no final result and may still be trying, so it is put on
  // hook before the call is reported as unanswered.
  if (awaited.outcome == Outcome::TimedOut && !PutOnHook(stop)) return Fail();
  std::lock_guard lock(m_mutex);
  switch (awaited.outcome == Outcome::TimedOut ? ModemReply::NoAnswer : awaited.result.reply) {
    case ModemReply::Connect:
      m_connected = awaited.result;
      // Set under the same lock and before the message is posted, so an application that asks for
      // the port on CONNECTED gets it.
      m_dataMode = true;
      return SetCallStateLocked(LINECALLSTATE_CONNECTED);
    case ModemReply::Busy:
      return SetCallStateLocked(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_BUSY);
    case ModemReply::NoAnswer:
      return SetCallStateLocked(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NOANSWER);
    case ModemReply::NoDialTone:
      return SetCallStateLocked(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NODIALTONE);
    case ModemReply::Error:
      return SetCallStateLocked(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_BADADDRESS);
    // Only NoCarrier arrives here, since AwaitCallResult returns no other reply besides those
    // above.
    default:
      return SetCallStateLocked(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NORMAL);
  }
}

// Follows the steps of Dial and shares its time-out, but any outcome other than a connect is
// reported as a normal disconnect.
void LineDevice::AnswerCall(const Command& command, std::stop_token stop) {
  m_reader.Clear();
  if (!Send("ATA\r")) return Fail();
  PostReply(command.request, 0);
  milliseconds timeout;
  {
    std::lock_guard lock(m_mutex);
    timeout = std::chrono::seconds(m_config.dialTimeoutSeconds);
  }
  const Awaited awaited = AwaitCallResult(timeout, stop);
  if (awaited.outcome == Outcome::Failed) return Fail();
  if (awaited.outcome == Outcome::Aborted) return;
  if (awaited.outcome == Outcome::TimedOut && !PutOnHook(stop)) return Fail();
  std::lock_guard lock(m_mutex);
  if (awaited.outcome == Outcome::Result && awaited.result.reply == ModemReply::Connect) {
    m_connected = awaited.result;
    m_dataMode = true;
    return SetCallStateLocked(LINECALLSTATE_CONNECTED);
  }
  SetCallStateLocked(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NORMAL);
}

void LineDevice::HangUp(const Command& command, std::stop_token stop) {
  if (!PutOnHook(stop)) return Fail();
  {
    std::lock_guard lock(m_mutex);
    SetCallStateLocked(LINECALLSTATE_IDLE);
  }
  // Unlike a dial, the reply follows the state change: by the time it arrives, the call is IDLE
  // and can be deallocated.
  PostReply(command.request, 0);
}

bool LineDevice::PutOnHook(std::stop_token stop) {
  bool dataMode = false;
  {
    std::lock_guard lock(m_mutex);
    dataMode = std::exchange(m_dataMode, false);
  }
  m_reader.Clear();
  if (dataMode) {
    // The escape is recognised only with silence on both sides of it.
    if (!Pause(m_line.guardTime, stop)) {
      std::lock_guard lock(m_mutex);
      m_dataMode = true;  // stopped: Close hangs up
      return true;
    }
    // The escape goes out without a carriage return. The modem answers only after the silence that
    // follows, so the wait below covers the guard time as well as the usual reply time.
    if (!Send("+++")) return false;
    if (AwaitReply(m_line.guardTime + m_line.replyTimeout, stop).outcome == Outcome::Failed) return false;
  }
  if (!Send("ATH\r")) return false;
  // A time-out or an ERROR reply still counts as on hook; only a failing port gives false.
  return AwaitReply(m_line.replyTimeout, stop).outcome != Outcome::Failed;
}

LineDevice::Awaited LineDevice::AwaitCallResult(milliseconds timeout, std::stop_token stop) {
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    // Lines already received are examined before the stop, the drop and the deadline, so a result
    // that has arrived wins over all three.
    while (std::optional<std::string> text = m_reader.Next()) {
      const ModemResult result = ParseModemReply(*text);
      switch (result.reply) {
        case ModemReply::Connect:
        case ModemReply::Busy:
        case ModemReply::NoAnswer:
        case ModemReply::NoDialTone:
        case ModemReply::NoCarrier:
        case ModemReply::Error:
          return {Outcome::Result, result};
        default:
          break;
      }
    }
    if (stop.stop_requested() || DropPending()) return {Outcome::Aborted, {}};
    if (Clock::now() >= deadline) return {Outcome::TimedOut, {}};
    if (!ReadSome(kPoll)) return {Outcome::Failed, {}};
  }
}

LineDevice::Awaited LineDevice::AwaitReply(milliseconds timeout, std::stop_token stop) {
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    while (std::optional<std::string> text = m_reader.Next()) {
      const ModemResult result = ParseModemReply(*text);
      // A late NO CARRIER or similar line is skipped. A queued drop does not end this wait, unlike
      // the one for a call result.
      if (result.reply == ModemReply::Ok || result.reply == ModemReply::Error) return {Outcome::Result, result};
    }
    if (stop.stop_requested()) return {Outcome::Aborted, {}};
    if (Clock::now() >= deadline) return {Outcome::TimedOut, {}};
    if (!ReadSome(kPoll)) return {Outcome::Failed, {}};
  }
}

bool LineDevice::ReadSome(milliseconds wait) {
  std::array<BYTE, 256> buffer;
  const serial::IoResult read = m_port.Read(buffer.data(), buffer.size(), wait);
  m_reader.Feed(buffer.data(), read.bytes);
  // A time-out only means that the modem was silent. The bytes were fed to the reader first, so
  // whatever arrived before an error is kept.
  return read.error == ERROR_SUCCESS || read.error == ERROR_TIMEOUT;
}

bool LineDevice::Send(const std::string& text) {
  return m_port.Write(text.data(), text.size(), m_line.replyTimeout).error == ERROR_SUCCESS;
}

bool LineDevice::Pause(milliseconds time, std::stop_token stop) {
  std::unique_lock lock(m_mutex);
  // The predicate is constantly false, so the notification for a new command cannot shorten the
  // silence; only a stop can.
  return !m_wake.wait_for(lock, stop, time, [] { return false; }) && !stop.stop_requested();
}

void LineDevice::HandleUnsolicited(const ModemResult& result) {
  const Clock::time_point now = Clock::now();
  std::lock_guard lock(m_mutex);
  if (result.reply == ModemReply::Ring) {
    if (m_call == 0 && now >= m_ignoreRingsUntil) {
      m_call = NextHandle();
      m_callMode = 0;
      m_lastRing = now;
      return SetCallStateLocked(LINECALLSTATE_OFFERING, 0, LINECALLPRIVILEGE_OWNER);
    }
    // Each ignored ring moves the limit. With a refusal at 0 s and a ring at 6 s, rings are
    // ignored until 14 s, so a call that rings steadily is not offered again.
    if (m_call == 0) m_ignoreRingsUntil = now + kRingGap;  // the refused call rings on
    m_lastRing = now;
  } else if (result.reply == ModemReply::NoCarrier && m_callState == LINECALLSTATE_OFFERING) {
    SetCallStateLocked(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NORMAL);
  }
}

bool LineDevice::HasCarrier() const {
  if (m_line.carrier) return m_line.carrier();
  bool carrier = true;
  return m_port.ReadCarrier(carrier) != ERROR_SUCCESS || carrier;
}

void LineDevice::WatchCall() {
  std::lock_guard lock(m_mutex);
  // With the last ring at 10 s, the offer is withdrawn at the first look after 18 s.
  if (m_callState == LINECALLSTATE_OFFERING && Clock::now() - m_lastRing > kRingGap) {
    // The caller gave up before the call was answered.
    return SetCallStateLocked(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NORMAL);
  }
  if (m_dataMode && !HasCarrier()) {
    // The modem is back in command mode after losing the carrier.
    m_dataMode = false;
    SetCallStateLocked(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NORMAL);
  }
}

void LineDevice::ApplyPendingConfig() {
  serial::PortSettings settings;
  {
    std::lock_guard lock(m_mutex);
    // An ended call that is not yet deallocated also holds the change back.
    if (!m_configPending || m_call != 0) return;
    m_configPending = false;
    settings = m_config.port;
  }
  m_port.Configure(settings);
}

// The port stays open until Close. From here on new calls, answers and drops are refused, while
// Deallocate accepts the call in whatever state it was left.
void LineDevice::Fail() {
  std::lock_guard lock(m_mutex);
  m_failed = true;
  m_dataMode = false;
  m_app->Post({m_handle, LINE_CLOSE, m_instance, 0, 0, 0});
}

std::optional<LineDevice::Command> LineDevice::TakeCommand() {
  std::lock_guard lock(m_mutex);
  if (m_commands.empty()) return std::nullopt;
  Command command = std::move(m_commands.front());
  m_commands.pop_front();
  return command;
}

// Looks without removing, so the worker still takes the drop afterwards, hangs up and replies to
// it.
bool LineDevice::DropPending() {
  std::lock_guard lock(m_mutex);
  for (const Command& command : m_commands) {
    if (command.kind == CommandKind::Drop) return true;
  }
  return false;
}

// The message carries m_call, so the handle must still be set. Posting under the lock keeps the
// messages in the order of the state changes.
void LineDevice::SetCallStateLocked(DWORD state, DWORD mode, DWORD privilege) {
  m_callState = state;
  m_callMode = mode;
  m_app->Post({m_call, LINE_CALLSTATE, m_instance, state, mode, privilege});
}

void LineDevice::PostReply(LONG request, LONG result) {
  m_app->Post({m_handle, LINE_REPLY, m_instance, static_cast<DWORD_PTR>(request), static_cast<DWORD_PTR>(result), 0});
}

}  // namespace nx::tapi
