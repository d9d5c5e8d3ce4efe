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

bool Ends(DWORD callState) { return callState == LINECALLSTATE_IDLE || callState == LINECALLSTATE_DISCONNECTED; }

}  // namespace

LineDevice::LineDevice(ModemLine line, HLINE handle, DWORD_PTR instance, std::shared_ptr<AppQueue> app)
    : line_(std::move(line)), handle_(handle), instance_(instance), app_(std::move(app)) {}

LineDevice::~LineDevice() { Close(); }

LONG LineDevice::Open(const ModemDeviceConfig& config) {
  if (port_.Open(line_.port).Failed()) return LINEERR_RESOURCEUNAVAIL;
  if (port_.Configure(config.port) != ERROR_SUCCESS) {
    port_.Close();
    return LINEERR_OPERATIONFAILED;
  }
  config_ = config;
  worker_ = std::jthread([this](std::stop_token stop) { Run(stop); });
  return 0;
}

void LineDevice::Close() {
  if (worker_.joinable()) {
    worker_.request_stop();
    wake_.notify_all();
    worker_.join();
  }
  if (!port_.IsOpen()) return;
  bool callUp = false;
  {
    std::lock_guard lock(mutex_);
    callUp = call_ != 0 && !Ends(callState_) && !failed_;
  }
  if (callUp) PutOnHook(std::stop_token());
  port_.Close();
}

void LineDevice::Configure(const ModemDeviceConfig& config) {
  std::lock_guard lock(mutex_);
  config_ = config;
  configPending_ = true;
}

bool LineDevice::OwnsCall(HCALL call) {
  std::lock_guard lock(mutex_);
  return call != 0 && call == call_;
}

bool LineDevice::CanMakeCall() {
  std::lock_guard lock(mutex_);
  return !failed_ && call_ == 0;
}

LONG LineDevice::MakeCall(HCALL* call, const std::string& number) {
  std::lock_guard lock(mutex_);
  if (failed_) return LINEERR_OPERATIONFAILED;
  if (call_ != 0) return LINEERR_CALLUNAVAIL;
  call_ = NextHandle();
  callState_ = LINECALLSTATE_DIALING;
  callMode_ = 0;
  *call = call_;
  const LONG request = NextRequestID();
  commands_.push_back({CommandKind::Dial, request, number});
  wake_.notify_all();
  return request;
}

LONG LineDevice::Answer(HCALL call) {
  std::lock_guard lock(mutex_);
  if (call == 0 || call != call_) return LINEERR_INVALCALLHANDLE;
  if (callState_ != LINECALLSTATE_OFFERING || failed_) return LINEERR_INVALCALLSTATE;
  const LONG request = NextRequestID();
  SetCallStateLocked(LINECALLSTATE_ACCEPTED);
  commands_.push_back({CommandKind::Answer, request, {}});
  wake_.notify_all();
  return request;
}

LONG LineDevice::Drop(HCALL call) {
  std::lock_guard lock(mutex_);
  if (call == 0 || call != call_) return LINEERR_INVALCALLHANDLE;
  if (callState_ == LINECALLSTATE_IDLE || failed_) return LINEERR_INVALCALLSTATE;
  for (const Command& command : commands_) {
    if (command.kind == CommandKind::Drop) return LINEERR_INVALCALLSTATE;
  }
  const LONG request = NextRequestID();
  commands_.push_back({CommandKind::Drop, request, {}});
  wake_.notify_all();
  return request;
}

LONG LineDevice::Deallocate(HCALL call) {
  std::lock_guard lock(mutex_);
  if (call == 0 || call != call_) return LINEERR_INVALCALLHANDLE;
  const bool refusingOffer = callState_ == LINECALLSTATE_OFFERING;
  if (!Ends(callState_) && !refusingOffer && !failed_) return LINEERR_INVALCALLSTATE;
  if (refusingOffer) ignoreRingsUntil_ = Clock::now() + kRingGap;
  call_ = 0;
  callState_ = 0;
  callMode_ = 0;
  return 0;
}

LONG LineDevice::GetCallStatus(HCALL call, LINECALLSTATUS& status) {
  std::lock_guard lock(mutex_);
  if (call == 0 || call != call_) return LINEERR_INVALCALLHANDLE;
  status.dwCallState = callState_;
  status.dwCallStateMode = callMode_;
  status.dwCallPrivilege = LINECALLPRIVILEGE_OWNER;
  return 0;
}

serial::SerialPort* LineDevice::HandOutPort(HCALL call) {
  std::lock_guard lock(mutex_);
  const bool connected = call != 0 && call == call_ && callState_ == LINECALLSTATE_CONNECTED && dataMode_;
  return connected ? &port_ : nullptr;
}

std::optional<Connection> LineDevice::ConnectionOf(const serial::SerialPort* port) {
  if (port != &port_) return std::nullopt;
  Connection connection;
  if (port_.ReadSettings(connection.port) != ERROR_SUCCESS) return std::nullopt;
  std::lock_guard lock(mutex_);
  connection.result = connected_;
  return connection;
}

std::optional<Connection> LineDevice::ConnectionOf(HCALL call) {
  if (!OwnsCall(call)) return std::nullopt;
  return ConnectionOf(&port_);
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
      std::lock_guard lock(mutex_);
      if (failed_) return;
      dataMode = dataMode_;
    }
    if (dataMode) {
      WatchCall();
      std::unique_lock lock(mutex_);
      wake_.wait_for(lock, stop, kPoll, [this] { return !commands_.empty(); });
      continue;
    }
    ApplyPendingConfig();
    if (!ReadSome(kPoll)) return Fail();
    while (std::optional<std::string> text = reader_.Next()) HandleUnsolicited(ParseModemReply(*text));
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
  reader_.Clear();
  if (!Send("ATDT" + command.number + "\r")) return Fail();
  PostReply(command.request, 0);
  milliseconds timeout;
  {
    std::lock_guard lock(mutex_);
    SetCallStateLocked(LINECALLSTATE_DIALING);
    timeout = std::chrono::seconds(config_.dialTimeoutSeconds);
  }
  const Awaited awaited = AwaitCallResult(timeout, stop);
  if (awaited.outcome == Outcome::Failed) return Fail();
  if (awaited.outcome == Outcome::Aborted) return;  // the drop is next
  if (awaited.outcome == Outcome::TimedOut && !PutOnHook(stop)) return Fail();
  std::lock_guard lock(mutex_);
  switch (awaited.outcome == Outcome::TimedOut ? ModemReply::NoAnswer : awaited.result.reply) {
    case ModemReply::Connect:
      connected_ = awaited.result;
      dataMode_ = true;
      return SetCallStateLocked(LINECALLSTATE_CONNECTED);
    case ModemReply::Busy:
      return SetCallStateLocked(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_BUSY);
    case ModemReply::NoAnswer:
      return SetCallStateLocked(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NOANSWER);
    case ModemReply::NoDialTone:
      return SetCallStateLocked(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NODIALTONE);
    case ModemReply::Error:
      return SetCallStateLocked(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_BADADDRESS);
    default:
      return SetCallStateLocked(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NORMAL);
  }
}

void LineDevice::AnswerCall(const Command& command, std::stop_token stop) {
  reader_.Clear();
  if (!Send("ATA\r")) return Fail();
  PostReply(command.request, 0);
  milliseconds timeout;
  {
    std::lock_guard lock(mutex_);
    timeout = std::chrono::seconds(config_.dialTimeoutSeconds);
  }
  const Awaited awaited = AwaitCallResult(timeout, stop);
  if (awaited.outcome == Outcome::Failed) return Fail();
  if (awaited.outcome == Outcome::Aborted) return;
  if (awaited.outcome == Outcome::TimedOut && !PutOnHook(stop)) return Fail();
  std::lock_guard lock(mutex_);
  if (awaited.outcome == Outcome::Result && awaited.result.reply == ModemReply::Connect) {
    connected_ = awaited.result;
    dataMode_ = true;
    return SetCallStateLocked(LINECALLSTATE_CONNECTED);
  }
  SetCallStateLocked(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NORMAL);
}

void LineDevice::HangUp(const Command& command, std::stop_token stop) {
  if (!PutOnHook(stop)) return Fail();
  {
    std::lock_guard lock(mutex_);
    SetCallStateLocked(LINECALLSTATE_IDLE);
  }
  PostReply(command.request, 0);
}

bool LineDevice::PutOnHook(std::stop_token stop) {
  bool dataMode = false;
  {
    std::lock_guard lock(mutex_);
    dataMode = std::exchange(dataMode_, false);
  }
  reader_.Clear();
  if (dataMode) {
    // The escape is recognised only with silence on both sides of it.
    if (!Pause(line_.guardTime, stop)) {
      std::lock_guard lock(mutex_);
      dataMode_ = true;  // stopped: Close hangs up
      return true;
    }
    if (!Send("+++")) return false;
    if (AwaitReply(line_.guardTime + line_.replyTimeout, stop).outcome == Outcome::Failed) return false;
  }
  if (!Send("ATH\r")) return false;
  return AwaitReply(line_.replyTimeout, stop).outcome != Outcome::Failed;
}

LineDevice::Awaited LineDevice::AwaitCallResult(milliseconds timeout, std::stop_token stop) {
  const Clock::time_point deadline = Clock::now() + timeout;
  for (;;) {
    while (std::optional<std::string> text = reader_.Next()) {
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
    while (std::optional<std::string> text = reader_.Next()) {
      const ModemResult result = ParseModemReply(*text);
      if (result.reply == ModemReply::Ok || result.reply == ModemReply::Error) return {Outcome::Result, result};
    }
    if (stop.stop_requested()) return {Outcome::Aborted, {}};
    if (Clock::now() >= deadline) return {Outcome::TimedOut, {}};
    if (!ReadSome(kPoll)) return {Outcome::Failed, {}};
  }
}

bool LineDevice::ReadSome(milliseconds wait) {
  std::array<BYTE, 256> buffer;
  const serial::IoResult read = port_.Read(buffer.data(), buffer.size(), wait);
  reader_.Feed(buffer.data(), read.bytes);
  return read.error == ERROR_SUCCESS || read.error == ERROR_TIMEOUT;
}

bool LineDevice::Send(const std::string& text) {
  return port_.Write(text.data(), text.size(), line_.replyTimeout).error == ERROR_SUCCESS;
}

bool LineDevice::Pause(milliseconds time, std::stop_token stop) {
  std::unique_lock lock(mutex_);
  return !wake_.wait_for(lock, stop, time, [] { return false; }) && !stop.stop_requested();
}

void LineDevice::HandleUnsolicited(const ModemResult& result) {
  const Clock::time_point now = Clock::now();
  std::lock_guard lock(mutex_);
  if (result.reply == ModemReply::Ring) {
    if (call_ == 0 && now >= ignoreRingsUntil_) {
      call_ = NextHandle();
      callMode_ = 0;
      lastRing_ = now;
      return SetCallStateLocked(LINECALLSTATE_OFFERING, 0, LINECALLPRIVILEGE_OWNER);
    }
    if (call_ == 0) ignoreRingsUntil_ = now + kRingGap;  // the refused call rings on
    lastRing_ = now;
  } else if (result.reply == ModemReply::NoCarrier && callState_ == LINECALLSTATE_OFFERING) {
    SetCallStateLocked(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NORMAL);
  }
}

bool LineDevice::HasCarrier() const {
  if (line_.carrier) return line_.carrier();
  bool carrier = true;
  return port_.ReadCarrier(carrier) != ERROR_SUCCESS || carrier;
}

void LineDevice::WatchCall() {
  std::lock_guard lock(mutex_);
  if (callState_ == LINECALLSTATE_OFFERING && Clock::now() - lastRing_ > kRingGap) {
    // The caller gave up before the call was answered.
    return SetCallStateLocked(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NORMAL);
  }
  if (dataMode_ && !HasCarrier()) {
    // The modem is back in command mode after losing the carrier.
    dataMode_ = false;
    SetCallStateLocked(LINECALLSTATE_DISCONNECTED, LINEDISCONNECTMODE_NORMAL);
  }
}

void LineDevice::ApplyPendingConfig() {
  serial::PortSettings settings;
  {
    std::lock_guard lock(mutex_);
    if (!configPending_ || call_ != 0) return;
    configPending_ = false;
    settings = config_.port;
  }
  port_.Configure(settings);
}

void LineDevice::Fail() {
  std::lock_guard lock(mutex_);
  failed_ = true;
  dataMode_ = false;
  app_->Post({handle_, LINE_CLOSE, instance_, 0, 0, 0});
}

std::optional<LineDevice::Command> LineDevice::TakeCommand() {
  std::lock_guard lock(mutex_);
  if (commands_.empty()) return std::nullopt;
  Command command = std::move(commands_.front());
  commands_.pop_front();
  return command;
}

bool LineDevice::DropPending() {
  std::lock_guard lock(mutex_);
  for (const Command& command : commands_) {
    if (command.kind == CommandKind::Drop) return true;
  }
  return false;
}

void LineDevice::SetCallStateLocked(DWORD state, DWORD mode, DWORD privilege) {
  callState_ = state;
  callMode_ = mode;
  app_->Post({call_, LINE_CALLSTATE, instance_, state, mode, privilege});
}

void LineDevice::PostReply(LONG request, LONG result) {
  app_->Post({handle_, LINE_REPLY, instance_, static_cast<DWORD_PTR>(request), static_cast<DWORD_PTR>(result), 0});
}

}  // namespace nx::tapi
