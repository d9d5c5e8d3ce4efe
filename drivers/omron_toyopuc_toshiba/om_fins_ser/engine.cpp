#include "drivers/omron_toyopuc_toshiba/om_fins_ser/engine.h"

#include <algorithm>
#include <span>

#include "common/contract/device.h"
#include "drivers/kit/blocks/request_outcome.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_end_codes.h"
#include "drivers/omron_toyopuc_toshiba/common/fins/fins_tag_fields.h"
#include "drivers/omron_toyopuc_toshiba/common/fins_serial/serial_requests.h"
#include "drivers/omron_toyopuc_toshiba/om_fins_ser/settings.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"

namespace nx::omron::fins_ser {
namespace {

constexpr kit::SerialMasterRules kRules{};
constexpr std::uint16_t kCsProgram = 0xFFFF;
constexpr std::size_t kCharactersPerByte = 2;

std::span<const std::uint8_t> BytesOf(const std::string& frame) {
  return {reinterpret_cast<const std::uint8_t*>(frame.data()), frame.size()};
}

}  // namespace

CFinsSerChannel::CFinsSerChannel(kit::ChannelSlot slot, const FinsOptions& options)
    : SerialChannel(std::move(slot), *this, kRules), m_options(options) {}

void CFinsSerChannel::DecodeTagValue(CScanTag* record) { DecodeFinsTag(record); }

// ---- the request cycle ----

kit::SerialClient::Taken CFinsSerChannel::Serve(CScanTag& record) {
  auto taken = TakeSerialRequest(record, m_options);
  if (!taken) return Taken::ServedLocally;
  CDevice* device = record.device;
  Hold(record);
  m_request = std::move(taken->request);
  m_route = {.unit = taken->id.unit, .network = taken->id.network, .node = taken->id.node};
  m_kind = m_request.step == FinsRequest::Step::Write      ? Kind::Write
           : m_request.step == FinsRequest::Step::ReadWord ? Kind::ReadWord
                                                           : Kind::Read;
  m_switchAllowed = DeviceSettingsOf(device->GetCustomProp()).switchToMonitorMode != 0;
  m_abortSent = m_lastIds.Changed(device->GetDriverNum(), taken->id);
  if (m_abortSent) {
    m_frame = HostLinkAbortFrame(m_route.unit);
    return Begin(BytesOf(m_frame), SerialTransactionOf(Channel()), {.noReply = true});
  }
  BuildFrame(m_request.command, m_request.parameters);
  return Begin(BytesOf(m_frame), SerialTransactionOf(Channel()));
}

void CFinsSerChannel::BuildFrame(std::uint16_t command, std::span<const std::uint8_t> parameters) {
  m_frame = HostLinkFinsFrame(m_route, command, parameters);
}

bool CFinsSerChannel::SendFrame() {
  if (Master().SetFrame(BytesOf(m_frame))) return true;
  kit::FailRequest(Record());
  End();
  return false;
}

kit::SerialClient::Verdict CFinsSerChannel::SendNext(Kind kind) {
  m_kind = kind;
  if (SendFrame()) Listen();
  return Verdict::Done;
}

// Only the abort frame goes without an answer: the request's own frame follows it.
void CFinsSerChannel::OnSentWithoutReply(kit::SerialMaster& master) {
  if (Record() == nullptr || !m_abortSent) {
    SerialChannel::OnSentWithoutReply(master);
    return;
  }
  m_abortSent = false;
  BuildFrame(m_request.command, m_request.parameters);
  SendFrame();
}

// ---- the receive path ----

void CFinsSerChannel::Listen() {
  std::size_t characters = 0;
  if (m_kind == Kind::Read || m_kind == Kind::ReadWord) {
    // The single-item read echoes the area code before the value.
    characters = m_request.dataBytes * kCharactersPerByte + (m_request.command == kMultipleMemoryAreaRead ? 2 : 0);
  }
  m_response.Listen(characters);
}

kit::SerialReceiver::Result CFinsSerChannel::Feed(std::uint8_t byte, std::size_t) {
  switch (m_response.Take(byte)) {
    case HostLinkResponseAssembler::Feed::Whole:
      return Result::Frame;
    case HostLinkResponseAssembler::Feed::Noise:
      // No response starts here: the line is left to fall quiet and the request to time out.
      return Result::Pending;
    case HostLinkResponseAssembler::Feed::Pending:
      break;
  }
  return Result::Progress;
}

kit::SerialClient::Verdict CFinsSerChannel::OnFrame(kit::SerialMaster& master, std::size_t) {
  if (Record() == nullptr) return Verdict::Foreign;
  // A response spoilt on the line is of no use, whatever its end codes say: it is asked for
  // again while attempts remain. The last one, or one to the change of mode, fails the
  // request; the device did answer, so a read fails without the device's error.
  if (!m_response.FcsMatches()) {
    if (!master.LastAttempt() && m_kind != Kind::ModeChange) return Verdict::TimeOutNow;
    return FailAnswered();
  }
  if (m_response.Main() != 0) return OnEndCode(m_response.Main(), m_response.Sub());
  return OnPassing();
}

kit::SerialClient::Verdict CFinsSerChannel::OnPassing() {
  FinsBytes data;
  if (m_kind == Kind::ModeChange) {
    BuildFrame(m_request.command, m_request.parameters);
    return SendNext(Kind::Write);
  }
  if (!HexToBytes(m_response.Data(), data)) return Verdict::TimeOutNow;
  std::span<const std::uint8_t> value(data);
  // The single-item read echoes the area code before the value.
  if (m_request.command == kMultipleMemoryAreaRead) value = value.subspan(std::min<std::size_t>(1, value.size()));
  if (!CompletePassing(*Record(), m_request, value, m_options)) {
    BuildFrame(m_request.command, m_request.parameters);
    return SendNext(Kind::Write);
  }
  End();
  return Verdict::Done;
}

kit::SerialClient::Verdict CFinsSerChannel::OnEndCode(std::uint8_t main, std::uint8_t sub) {
  CScanTag& record = *Record();
  if (m_kind == Kind::Write && main == kRunModeMain && sub == kRunModeSub && m_switchAllowed) {
    // One switch per write: refused again, the write fails.
    m_switchAllowed = false;
    const bool cs = FinsFieldsOf(record).family == FinsFamily::CS;
    BuildFrame(kRunModeChange, MonitorModeParameters(cs ? kCsProgram : 0));
    return SendNext(Kind::ModeChange);
  }
  LogEndCodeOnce(record, main, sub, EndCodeText::WithCodes);
  return FailAnswered();
}

kit::SerialClient::Verdict CFinsSerChannel::FailAnswered() {
  FailFinsRequest(*Record(), false);
  End();
  return Verdict::Done;
}

}  // namespace nx::omron::fins_ser
