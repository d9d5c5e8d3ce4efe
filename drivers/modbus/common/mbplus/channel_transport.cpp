// The transactions of the channel objects: what every kind shares (taking a request, the
// device's routing, attempts and the packet delay) and each kind's transport.
#include <algorithm>
#include <array>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/modbus/common/mbplus/layer.h"
#include "drivers/modbus/common/mbplus/messages.h"
#include "drivers/vallib_3/services.h"
#include "platform/sync/kernel_api.h"

namespace nx::mbplus {
namespace {

// Copies `text` into a record's fixed field, cut to fit with its terminator.
void Store(char16_t (&field)[32], std::u16string_view text) {
  // At most 31 characters are kept, leaving the last place for the terminator.
  const std::size_t count = std::min(text.size(), std::size(field) - 1);
  std::copy_n(text.begin(), count, field);
  field[count] = 0;
}

// Folds only the ASCII letters A to Z; other characters must match exactly, and texts of different
// length differ.
bool SameNoCase(std::u16string_view a, std::u16string_view b) {
  return std::ranges::equal(a, b, [](char16_t x, char16_t y) {
    const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c; };
    return lower(x) == lower(y);
  });
}

}  // namespace

void CMbpChannel::ReportFrame(bool sent, const std::uint8_t* bytes, DWORD length) {
  if (m_channel == nullptr || length == 0) return;
  if (sent) {
    m_channel->OnTxFrame(bytes, length);
  } else {
    m_channel->OnRxFrame(bytes, length);
  }
}

bool CMbpChannel::RefreshDevice(CDevice& device) {
  const int number = device.GetDriverNum();
  MbpDeviceRecord& record = DeviceRecord(number);
  const WCHAR* current = device.GetStringId();
  const std::u16string_view id = current != nullptr ? std::u16string_view(current) : std::u16string_view();
  // An empty master path counts as changed too, so a record not yet filled is worked out even when
  // the ids match.
  const bool changed = !SameNoCase(record.configuredId, id) || record.masterId[0] == 0;
  if (changed) {
    Store(record.configuredId, id);
    Store(record.masterId, MasterPathOf(id));
    const auto routing = RoutingOf(id);
    // An id that gives no routing stores five zeros, so the old id's route does not stay in the
    // record.
    std::copy_n(routing ? routing->data() : std::array<std::uint16_t, 5>{}.data(), 5, record.routing);
    // The path open for this device was named by the old id; -1 makes the NetBIOS channel's
    // OpenPath open it again.
    if (m_openDevice == number) m_openDevice = -1;
  }
  // Copied even when nothing changed, since the channel's routing may still be that of another
  // device's last transaction.
  std::copy_n(record.routing, 5, m_routing);
  return changed;
}

void CMbpChannel::LoadTiming(CDevice& device) {
  const int timeout = device.GetRequestTimeout();
  m_timeout = timeout > 0 ? static_cast<DWORD>(timeout) : kDefaultTimeoutMs;
  m_attempts = nx::kit::RequestAttempts::Of(device);
}

// Prepares the next transaction, or answers true at once while one is still under way, so its
// later phases and attempts keep the same m_tx. A request whose path does not open is handed back
// through PathNotOpen and never becomes busy.
bool CMbpChannel::TakeRequest() {
  if (m_busy) return true;
  if (TagImportPending()) {
    IdlePass();
    return false;
  }
  MbpRequestHandler* handler = m_layer.RequestHandler();
  if (handler == nullptr) return false;
  m_tx = MbpTransaction{};
  if (!handler->Dispatch(*this, m_tx) || m_tx.device == nullptr) return false;
  LoadTiming(*m_tx.device);
  // Must come before OpenPath, which may take the path name from the device record refreshed here.
  RefreshDevice(*m_tx.device);
  if (!OpenPath()) {
    handler->PathNotOpen(*this, m_tx);
    return false;
  }
  m_busy = true;
  m_sent = false;
  StartPacketDelay();
  return true;
}

void CMbpChannel::StartPacketDelay() {
  const std::int32_t delay = m_layer.Options().packetDelay;
  // A negative option leaves the counter as it is; 0 ends a delay still running.
  if (delay >= 0) m_layer.PacketDelayCounter() = delay;
}

// Each delayed call takes 10 off the layer's counter, which its channels share. A delay of 25
// holds back three calls (25, 15, 5) and lets the fourth through at -5.
bool CMbpChannel::PacketDelayed() {
  std::atomic<std::int32_t>& counter = m_layer.PacketDelayCounter();
  if (counter.load() < 1) return false;
  counter -= 10;
  return true;
}

// Clearing m_sent is what makes the next pass send the request again; the transaction itself stays
// busy.
void CMbpChannel::RestartAttempt() {
  StartPacketDelay();
  m_sent = false;
}

// The handler gets the failed transaction before the channel is released for another. Forgetting
// the open device makes a NetBIOS path be opened afresh for the next request.
void CMbpChannel::FailTransaction() {
  if (MbpRequestHandler* handler = m_layer.RequestHandler()) handler->FailRequest(*this, m_tx);
  m_busy = false;
  m_openDevice = -1;
}

// Hands the reply to the handler and turns its answer into channel state. Only Done frees the
// channel; for SendNext and Shrunk it stays busy with m_sent cleared, and sending the next request
// is left to the caller. Without a handler the transaction simply ends.
ReplyStep CMbpChannel::TakeReply() {
  m_sent = false;
  MbpRequestHandler* handler = m_layer.RequestHandler();
  const ReplyStep step = handler != nullptr ? handler->OnReply(*this, m_tx) : ReplyStep::Done;
  if (step == ReplyStep::Done) m_busy = false;
  // A write answered with an exception under RetryWrites uses up an attempt, on every kind.
  if (step == ReplyStep::SendAgain) RestartAttempt();
  return step;
}

CMbpMbxChannel::CMbpMbxChannel(CMbpLayer& layer, CChannelContext* context, CChannel* channel)
    : CMbpThreadChannel(layer, context, channel), m_doneHandle(nx::sync::RegisterHandle(m_done)) {
  // Ties the library's overlapped command to m_done, the event Transact waits on.
  m_overlapped.event = m_doneHandle;
}

CMbpMbxChannel::~CMbpMbxChannel() {
  // The thread must end first, as its transactions use the mailbox and the event closed below.
  StopThread();
  if (m_mailbox != nullptr) m_layer.Network().MbxClose(m_mailbox);
  if (m_doneHandle != nullptr) CloseHandle(m_doneHandle);
}

bool CMbpMbxChannel::OpenPath() {
  CMbpNetwork& network = m_layer.Network();
  const int adapter = GetAdapterNumber();
  // One master path serves every device on the adapter, the routing going with each command, so
  // only a changed adapter or a closed path leads to a new open.
  if (m_pathOpen && m_openAdapter == adapter) return true;
  if (m_mailbox != nullptr) network.MbxClose(m_mailbox);
  m_mailbox = nullptr;
  m_pathOpen = false;
  if (network.MbxOpen(adapter, &m_mailbox) != 0 || m_mailbox == nullptr) {
    m_mailbox = nullptr;
    // Logged only when the adapter differs from the last one tried, so repeated attempts on a
    // missing card do not fill the log.
    if (adapter != m_lastAdapterTried) FwLogMessage(m_layer.Profile().adapterNotOpened, adapter);
    m_lastAdapterTried = adapter;
    return false;
  }
  m_lastAdapterTried = adapter;
  // If this fails the mailbox stays open with m_pathOpen false, and the next call closes it before
  // starting over.
  m_pathOpen = network.MbxOpenMasterPath(m_mailbox, &m_masterPath) == 0;
  m_openAdapter = adapter;
  return m_pathOpen;
}

// Closes the master path alone; the mailbox is kept for OpenPath or the destructor to close.
void CMbpMbxChannel::ClosePath() {
  if (m_pathOpen) m_layer.Network().MbxCloseMasterPath(m_mailbox, m_masterPath);
  m_pathOpen = false;
  m_openAdapter = -1;
}

// Runs one attempt, which may take several exchanges: a reply that asks for a further or shorter
// request goes round the loop without ending the attempt. A time-out or SendAgain returns NoReply,
// with m_tx kept for another try.
CMbpThreadChannel::AttemptEnd CMbpMbxChannel::Attempt() {
  for (;;) {
    switch (Transact()) {
      case Wake::Stopped:
        return AttemptEnd::Stopped();
      case Wake::TimedOut:
        RestartAttempt();
        return AttemptEnd::NoReply(kPassMs);
      case Wake::Signalled:
        break;
    }
    switch (TakeReply()) {
      case ReplyStep::Done:
        return AttemptEnd::Finished();
      case ReplyStep::SendAgain:
        return AttemptEnd::NoReply(kPassMs);
      case ReplyStep::SendNext:
      case ReplyStep::Shrunk:
        // A bit write's write phase goes at the next pass, after the pause.
        if (!NextPass()) return AttemptEnd::Stopped();
        break;
    }
  }
}

nx::kit::BlockingRequest::Wake CMbpMbxChannel::Transact() {
  CMbpNetwork& network = m_layer.Network();
  ReportFrame(true, &m_tx.request[1], static_cast<DWORD>(m_tx.PduLength()));
  // Must precede the command: an event still signalled from the last exchange would end the wait
  // before this reply arrives.
  m_done->Reset();
  const DWORD replyBytes = std::min(m_layer.Profile().replyBytes, kMbxReplyBytes);
  const int started = network.MbxWriteMasterCommand(m_mailbox, m_masterPath, Routing(), &m_tx.request[1],
                                                    static_cast<DWORD>(m_tx.PduLength()), &m_tx.reply[1], m_timeout,
                                                    &m_overlapped, replyBytes);
  // A command the library refuses to start is handled like a time-out, so it is retried in the
  // same way.
  const Wake woken = started == 0 ? Request().AwaitReply(m_done) : Wake::TimedOut;
  DWORD length = 0;
  if (woken != Wake::Signalled || network.MbxGetOverlappedResult(m_mailbox, &m_overlapped, &length) != 0 ||
      length == 0) {
    // The command may still refer to m_tx.reply and m_overlapped, so the path is aborted before
    // another attempt uses them. A reply of length 0 also ends here.
    network.MbxAbortMasterPath(m_mailbox, m_masterPath);
    return woken == Wake::Stopped ? Wake::Stopped : Wake::TimedOut;
  }
  // A length the library gives beyond the reply buffer takes no more than the buffer holds.
  m_tx.replyLength = ReplyLength(std::span(m_tx.reply).first(1 + replyBytes), length);
  ReportFrame(false, &m_tx.reply[1], static_cast<DWORD>(m_tx.replyLength));
  return Wake::Signalled;
}

CMbpNetChannel::~CMbpNetChannel() { ClosePath(); }

void CMbpNetChannel::LoadTiming(CDevice& device) {
  CMbpChannel::LoadTiming(device);
  // The library takes whole seconds; the receive gives up after 500 ms a second.
  const DWORD seconds = std::max<DWORD>(m_timeout / 1000, 1);
  // For this kind m_timeout holds seconds from here on, as Send expects. A time-out of 2500 ms
  // gives 2 seconds to send and 1000 ms to receive; 400 ms gives 1 second and 500 ms.
  m_timeout = seconds;
  m_receiveTimeout = 500 * seconds;
}

bool CMbpNetChannel::OpenPath() {
  const int number = m_tx.device->GetDriverNum();
  const int adapter = GetAdapterNumber();
  // An open path is reused only for the same device on the same adapter; a request with an
  // unsolicited path always opens its own.
  if (m_path != nullptr && m_openDevice == number && m_openAdapter == adapter && m_tx.unsolicitedPath.empty()) {
    return true;
  }
  ClosePath();
  const std::u16string name =
      m_tx.unsolicitedPath.empty() ? std::u16string(DeviceRecord(number).masterId) : m_tx.unsolicitedPath;
  std::string narrow;
  for (const char16_t c : name.substr(0, 32)) narrow.push_back(static_cast<char>(c));
  m_path = m_layer.Network().NcbOpen(narrow.c_str(), adapter);
  if (m_path == nullptr) return false;
  // -1 keeps a path opened for an unsolicited request from being reused for the device's ordinary
  // ones.
  m_openDevice = m_tx.unsolicitedPath.empty() ? number : -1;
  m_openAdapter = adapter;
  return true;
}

void CMbpNetChannel::ClosePath() {
  if (m_path != nullptr) m_layer.Network().NcbClose(m_path);
  m_path = nullptr;
  m_openDevice = -1;
  m_openAdapter = -1;
}

bool CMbpNetChannel::Send(int seconds) {
  ReportFrame(true, m_tx.request.data(), static_cast<DWORD>(m_tx.length));
  // A failed send is not retried: the request fails, the channel is freed and the cycle ends.
  if (m_layer.Network().NcbSend(m_path, static_cast<USHORT>(m_tx.length), m_tx.request.data(), seconds) != 0) {
    if (MbpRequestHandler* handler = m_layer.RequestHandler()) handler->FailRequest(*this, m_tx);
    m_busy = false;
    m_sent = false;
    m_cycle.Finish();
    return false;
  }
  m_sent = true;
  m_cycle.Sent(true);
  return true;
}

bool CMbpNetChannel::OnTick() { return !m_cycle.Active() || Step(); }

void CMbpNetChannel::OnIdle() {
  if (!TakeRequest()) return;
  // The cycle must be begun before Step, which may already send and report to it.
  m_cycle.Begin(m_attempts, m_receiveTimeout);
  Step();
}

// Does one piece of work per call: waits out the packet delay, sends, or polls for the reply. True
// means only that the receive brought nothing yet.
bool CMbpNetChannel::Step() {
  if (PacketDelayed()) return false;
  if (!m_sent) {
    Send(static_cast<int>(m_timeout));
    return false;
  }
  if (m_layer.Network().NcbReceive(m_path, m_tx.reply.data()) != 0) return true;
  m_tx.replyLength = ReplyLength(m_tx.reply, std::nullopt, m_layer.Profile().replyLayouts);
  // The frame is reported from its first byte, which replyLength does not count, hence one more.
  ReportFrame(false, m_tx.reply.data(), static_cast<DWORD>(m_tx.replyLength + 1));
  m_cycle.Reply(m_tx.replyLength);
  return false;
}

void CMbpNetChannel::OnReply(std::size_t) {
  switch (TakeReply()) {
    case ReplyStep::Done:
      m_cycle.Finish();
      return;
    case ReplyStep::SendAgain:
      m_cycle.AttemptTimedOut();
      return;
    case ReplyStep::SendNext:
      // A bit write's write phase goes at once, with a second to send it.
      Send(1);
      return;
    case ReplyStep::Shrunk:
      // The shorter request goes at the next tick, on the same attempt.
      return;
  }
}

void CMbpNetChannel::EndAttempt() {
  // Cancels only a request still awaiting its reply; after TakeReply m_sent is already false and
  // nothing is outstanding.
  if (m_sent) m_layer.Network().NcbCancel(m_path);
  RestartAttempt();
}

void CMbpNetChannel::Resend() { EndAttempt(); }

void CMbpNetChannel::OnAttemptsSpent() {
  // Comes first because it cancels on the path while m_sent still tells that a request is out.
  EndAttempt();
  FailTransaction();
  m_cycle.Finish();
}

CMbpThreadChannel::AttemptEnd CMbpHilChannel::Attempt() {
  for (;;) {
    // m_sent is already true when a write phase was put at the end of the last round; after Shrunk
    // it is false, so the shorter request is put here.
    if (!m_sent && !Put()) return AttemptEnd::Abandoned();
    switch (Get()) {
      case Got::CardFailed:
        // The handler has been told and the channel freed by then, so the attempt is abandoned,
        // not retried.
        return AttemptEnd::Abandoned();
      case Got::NoAnswer:
        RestartAttempt();
        return AttemptEnd::NoReply(kPassMs);
      case Got::Answer:
        break;
    }
    switch (TakeReply()) {
      case ReplyStep::Done:
        return AttemptEnd::Finished();
      case ReplyStep::SendAgain:
        return AttemptEnd::NoReply(kPassMs);
      case ReplyStep::SendNext:
        // A bit write's write phase is put at once, its reply taken at the next pass.
        if (!Put()) return AttemptEnd::Abandoned();
        break;
      case ReplyStep::Shrunk:
        break;
    }
    if (!NextPass()) return AttemptEnd::Stopped();
  }
}

bool CMbpHilChannel::Put() {
  ReportFrame(true, &m_tx.request[1], static_cast<DWORD>(m_tx.PduLength()));
  // Every put takes a new number, so a late answer to an earlier put can be told from this one's.
  const MbpHilMessage message = BuildHilRequest(m_tx, Routing(), ++m_number);
  const int result = m_layer.Network().HilPutMessage(GetAdapterNumber(), message.data(), m_timeout);
  if (result != 0) {
    if (MbpRequestHandler* handler = m_layer.RequestHandler()) handler->CardFailed(*this, m_tx, result);
    m_busy = false;
    m_sent = false;
    return false;
  }
  m_sent = true;
  return true;
}

CMbpHilChannel::Got CMbpHilChannel::Get() {
  // Rebuilt with the number of the last Put, not a new one, so that TakeHilReply can match the
  // answer to it.
  const MbpHilMessage request = BuildHilRequest(m_tx, Routing(), m_number);
  // Messages of other requests are read and dropped; the time-out bounds each read.
  for (int read = 0; read < 8; ++read) {
    MbpHilMessage message{};
    const int result = m_layer.Network().HilGetMessage(GetAdapterNumber(), static_cast<DWORD>(message.size()),
                                                       message.data(), m_timeout);
    if (result != 0) {
      if (MbpRequestHandler* handler = m_layer.RequestHandler()) handler->CardFailed(*this, m_tx, result);
      m_busy = false;
      m_sent = false;
      return Got::CardFailed;
    }
    switch (TakeHilReply(message, request, m_tx)) {
      case HilReply::Other:
        continue;
      case HilReply::NoAnswer:
        return Got::NoAnswer;
      case HilReply::Answer:
        ReportFrame(false, &m_tx.reply[1], static_cast<DWORD>(m_tx.replyLength));
        return Got::Answer;
    }
  }
  // Eight messages for other requests count as no answer; with a time-out of 1000 ms the reads may
  // take up to 8 seconds.
  return Got::NoAnswer;
}

}  // namespace nx::mbplus
