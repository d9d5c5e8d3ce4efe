/*
 * Carries a scan tag's request to a FINS device over UDP or TCP and its answer back to the tag.
 * Serve settles what needs no exchange, otherwise fills one through Prepare and starts it;
 * SendAttempt sends the frame, again for a retry, and JudgeReply completes, fails or retries it. A
 * write that must first read its word stays one exchange: Complete turns it into the write and
 * sends again. Between exchanges the channel keeps the turn counter, the conflict found for a
 * device and the last refusal logged.
 */
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/engine.h"

#include <utility>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "drivers/kit/blocks/block_placement.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/kit/transport/request_attempts.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_end_codes.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_tag_fields.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/device_address.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/network_conflict.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/settings.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_eth/strings.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::omron::fins_eth {
namespace {

// With three attempts, turn 0 sends the service IDs 3, 2, 1 and turn 1 sends 19, 18, 17. Turn 15
// starts at 243, which still fits the byte, and turn 16 is back at 3. The attempts must stay below
// 16, or the ranges of two turns would meet.
constexpr int kTurnStep = 16;
constexpr std::uint32_t kTurns = 16;
// A passing response's length: the head, the single-item read's area code, the data.
std::size_t ResponseLength(const FinsRequest& request) {
  return kFinsResponseHead + (request.command == kMultipleMemoryAreaRead ? 1 : 0) + request.dataBytes;
}

}  // namespace

// An exchange that Prepare has not filled has no record to release.
void FinsExchange::ReleaseRequests() const {
  if (record != nullptr) FwReleaseRequest(record);
}

CFinsEthChannel::CFinsEthChannel(kit::ChannelSlot slot, const DriverOptions& options)
    : LinkChannel(std::move(slot)), m_options(options) {}

// ---- the link's outcomes ----

void CFinsEthChannel::OnLinkFailure(kit::LinkFailure why, FinsLink&) {
  // A connect or send that failed is not tried again.
  if (why == kit::LinkFailure::ConnectFailed || why == kit::LinkFailure::BindFailed ||
      why == kit::LinkFailure::SendFailed || why == kit::LinkFailure::SetUpFailed) {
    // The exchange is taken off the channel first, so that the record is failed once and no late
    // event can find it.
    const Exchange done = Abandon();
    if (why == kit::LinkFailure::SetUpFailed) ReportRefusal(done);
    Fail(done, 0, 0, true);
    return;
  }
  // Other failures, such as a missing answer, go on to the next attempt.
  RetryNow();
}

void CFinsEthChannel::DecodeTagValue(CScanTag* record) { DecodeFinsTag(record); }

// ---- taking requests ----

void CFinsEthChannel::Serve(CScanTag& record) {
  // Without a device there is nothing to ask or to report on, so the record is handed back at
  // once.
  if (record.device == nullptr) {
    FwReleaseRequest(&record);
    return;
  }
  // A read that does not go to the device itself is decoded from data already held. A write always
  // passes on to the exchange.
  if (!record.flags.writeRequest && !kit::ReadsFromDevice(record)) {
    kit::ServeBlockMember(&record, [](CScanTag* member) {
      FinsFieldsOf(*member).wordReadOnce = true;
      DecodeFinsTag(member);
    });
    return;
  }
  Exchange exchange;
  // Fails when the device's ID is no usable address; nothing has been sent, so it does not count
  // as a device error.
  if (!Prepare(exchange, record)) {
    FailFinsRequest(record, false);
    return;
  }
  // The conflict is checked before a request is built, so a device in conflict gets no frame at
  // all.
  if (Conflicts(exchange)) {
    if (record.flags.writeRequest) {
      FailFinsWrite(record, false, false);
    } else {
      FwReadFailed(&record, true, false);
    }
    return;
  }
  if (record.flags.writeRequest) {
    // No request means that the written value could not be put into a frame; the write fails here
    // without taking up the line.
    auto request = WriteRequestOf(record, m_options);
    if (!request) {
      FailFinsWrite(record, true, false);
      return;
    }
    exchange.request = std::move(*request);
  } else {
    exchange.request = ReadRequestOf(record);
  }
  // Taken before the exchange is moved, because the order in which the call's arguments are
  // evaluated must not matter.
  CDevice& device = *exchange.device;
  Start(std::move(exchange), device, 0);
}

bool CFinsEthChannel::Prepare(Exchange& exchange, CScanTag& record) {
  CDevice* device = record.device;
  const WCHAR* id = device->GetStringId();
  const auto address = DeviceAddressOf(id != nullptr ? id : u"");
  if (!address) return false;
  const DeviceSettings settings = DeviceSettingsOf(device->GetCustomProp());
  // A channel slot without a channel object is passed on as null properties.
  const ChannelSettings channel = ChannelSettingsOf(Channel() != nullptr ? Channel()->GetCustomProp() : nullptr);
  exchange.record = &record;
  exchange.device = device;
  exchange.udp = settings.Udp();
  exchange.finsTcp = settings.FinsTcp();
  // Bound to the channel's port on the adapter's own address, and sent to the same port.
  exchange.link = kit::LinkTargetOf(Channel(), *device, {*address, channel.port});
  // The setting may be 0 or -1 for "none chosen"; this replaces it with the address of a real
  // interface, or with kNoAdapter if there is none.
  exchange.link.peer.adapter = LocalAddressOf(exchange.link.peer.adapter).address.value_or(kit::kNoAdapter);
  exchange.link.peer.localPort = channel.port;
  exchange.route = {.destinationNetwork = settings.destinationNetwork,
                    .destinationNode = settings.destinationNode,
                    .destinationUnit = settings.destinationUnit,
                    .sourceNetwork = settings.sourceNetwork,
                    .sourceNode = settings.sourceNode,
                    .sourceUnit = 0};
  // The remaining attempts in the low bits, the request's turn in the high ones, so that a late
  // response to the request before never passes for this one's.
  exchange.serviceId =
      static_cast<std::uint8_t>(kit::RequestAttempts::Of(*device).Setting() + kTurnStep * (m_turn++ % kTurns));
  return true;
}

// Built anew for each attempt, since the service ID in the frame changes.
FinsBytes CFinsEthChannel::FrameOf(const Exchange& exchange) {
  return FinsCommand(exchange.route, exchange.serviceId, exchange.request.command, exchange.request.parameters);
}

bool CFinsEthChannel::Conflicts(const Exchange& exchange) {
  const auto found = m_conflicts.find(exchange.device);
  const kit::LinkPeer& peer = exchange.link.peer;
  // The answer is kept for as long as the device has the same address. With a new address the
  // check runs again, and because it logs what it finds, the message comes once per check and not
  // once per request.
  if (found != m_conflicts.end() && found->second.address == peer.remote.address) return found->second.conflicts;
  const bool conflicts = !NoNetworkConflict(Channel(), peer.localPort, exchange.device, ConflictReport::Log);
  m_conflicts[exchange.device] = {peer.remote.address, conflicts};
  return conflicts;
}

bool CFinsEthChannel::SendAttempt(Exchange& exchange, FinsLink& link) {
  // Each attempt after the first sends one less as its service ID.
  if (exchange.sentOnce) --exchange.serviceId;
  exchange.sentOnce = true;
  // Must follow the count-down above, so that the frame carries this attempt's own ID.
  const FinsBytes frame = FrameOf(exchange);
  FinsParts& parts = link.Parts();
  // The matcher has to know the length before the command goes out, as the answer may arrive at
  // once.
  parts.Expect(ResponseLength(exchange.request));
  kit::Link& transport = link.For(exchange.udp, exchange.link.connectTimeoutMs);
  // A connection set up for other frames (bare, or another node) is not this device's.
  if (!exchange.udp && parts.session.Use(exchange.finsTcp, exchange.route.sourceNode)) transport.CloseSoon();
  return transport.Request(exchange.link.peer, frame, exchange.link.timeoutMs);
}

// ---- responses ----

// On the loop's thread, where the matcher saw the command go.
void CFinsEthChannel::JudgeReply(std::span<const std::uint8_t> frame) {
  Exchange& exchange = Current();
  const FinsResponse response = FinsMatcher::Read(frame, ResponseLength(exchange.request));
  // A good answer is handled first; what remains is an end code, or a frame that fails the check
  // for another reason.
  if (response.cause == FinsCause::Ok) {
    Complete(response);
    return;
  }
  if (response.cause == FinsCause::EndCode) {
    // A controller in run mode would refuse the write again, so it fails at once with a message of
    // its own instead of using up the attempts.
    if (exchange.request.step == FinsRequest::Step::Write && response.RunMode()) {
      const Exchange done = Finish();
      CScanTag& record = *done.record;
      CString device;
      record.GetDeviceName(device);
      FwLogMessage(strings::kRunMode, record.tag != nullptr ? record.tag->GetAddress() : u"",
                   static_cast<const WCHAR*>(device));
      FailFinsWrite(record, false, false);
      return;
    }
    // Kept for OnSpent: if the later attempts fail too, the tag fails with this end code and not
    // as a silent device, even when the last attempt got no answer.
    exchange.main = response.main;
    exchange.sub = response.sub;
    exchange.answered = true;
  }
  RetryNow();
}

void CFinsEthChannel::Complete(const FinsResponse& response) {
  Exchange& exchange = Current();
  CScanTag& record = *exchange.record;
  // Success arms the logging again: the next end code on this tag, and the next refusal on this
  // channel, are reported anew.
  FinsFieldsOf(record).errorReported = false;
  m_refusalLogged = 0;
  if (exchange.request.step == FinsRequest::Step::ReadWord) {
    // The write of the word goes out as the request's next step, with the same service ID.
    ContinueWithWord(record, response.data, exchange.request);
    // Makes SendAttempt treat the write as a first attempt, so the ID is not counted down. If the
    // word was read with ID 18, the write goes out with 18 too.
    exchange.sentOnce = false;
    SendAgain();
    return;
  }
  // Finish takes the exchange off the channel, so the request is read from the copy from here on.
  // The record belongs to the framework and stays valid.
  const Exchange done = Finish();
  if (done.request.step == FinsRequest::Step::Write) {
    CompleteFinsWrite(record, done.request, m_options);
    return;
  }
  CompleteFinsRead(record, response.data);
}

void CFinsEthChannel::OnSpent(Exchange done) {
  // No response reached the check: the device does not answer.
  if (!done.answered) {
    Fail(done, 0, 0, true);
    return;
  }
  // The device did answer, so the tag fails with the last end code and the device is not put into
  // error.
  Fail(done, done.main, done.sub, false);
}

void CFinsEthChannel::ReportRefusal(const Exchange& done) {
  const std::uint32_t error = TheLink().Parts().session.Refusal();
  // Zero means that the node exchange was not refused. The same code is logged once until a good
  // response clears it, while a different code is logged at once.
  if (error == 0 || error == m_refusalLogged) return;
  m_refusalLogged = error;
  CString device;
  done.record->GetDeviceName(device);
  FwLogMessage(strings::kNodeExchangeRefused, static_cast<const WCHAR*>(device), error);
}

void CFinsEthChannel::Fail(const Exchange& done, std::uint8_t main, std::uint8_t sub, bool deviceError) {
  CScanTag& record = *done.record;
  // A device error has no end code to show; otherwise the codes are logged once until the tag's
  // next success.
  if (!deviceError) LogEndCodeOnce(record, main, sub, EndCodeText::WithCodes);
  FailFinsRequest(record, deviceError);
}

}  // namespace nx::omron::fins_eth
