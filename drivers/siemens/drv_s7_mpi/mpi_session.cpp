#include "drivers/siemens/drv_s7_mpi/mpi_session.h"

#include <algorithm>

namespace nx::s7mpi {
namespace {

namespace s7 = protocols::s7;

constexpr std::uint8_t kToNode = 0x0C;
constexpr std::uint8_t kJobFunction = 0xF1;
constexpr std::uint8_t kControllerAck = 0xB0;
constexpr std::uint8_t kReadReference = 0x33;
constexpr std::uint8_t kWriteReference = 0x44;
constexpr std::uint8_t kItemGood = 0xFF;
constexpr std::uint8_t kItemAddressError = 0x0A;
constexpr std::uint8_t kLengthInBits = 0x04;
constexpr std::uint8_t kLengthInBytes = 0x09;
// Where the reply's parts lie in its frame: the link header (6 bytes), then the S7 message.
constexpr std::size_t kReferenceAt = 10;
constexpr std::size_t kReturnCodeAt = 20;
constexpr std::size_t kTransportAt = 21;
constexpr std::size_t kDataAt = 24;
// Controller references of a disconnect indication above this reset everything.
constexpr std::uint8_t kHighestReference = 14;

}  // namespace

void MpiSession::Configure(const MpiAdapterSettings& settings) {
  m_settings = settings;
  m_link.SetEncapsulated(settings.encapsulated);
}

void MpiSession::Start(std::uint8_t station, bool write, std::span<const std::uint8_t> message) {
  m_station = station;
  m_write = write;
  m_message.assign(message.begin(), message.end());
  m_result = MpiResult::Pending;
  m_adapterError = false;
  m_data.clear();
  if (m_nodes.Node(station).connected) {
    StartTransaction();
  } else {
    StartSetup();
  }
}

void MpiSession::StartSetup() {
  m_mode = Mode::Connecting;
  SendStxFor(m_initialised ? Step::ConnectStx : Step::InitStx);
}

void MpiSession::StartTransaction() {
  m_mode = Mode::Transaction;
  SendStxFor(Step::JobStx);
}

void MpiSession::SendStxFor(Step next) {
  m_step = next;
  m_link.SendStx();
}

bool MpiSession::Retry() {
  switch (m_link.state()) {
    case MpiLink::State::AwaitStx:
    case MpiLink::State::StxSent:
    case MpiLink::State::Receiving:
    case MpiLink::State::Dropping:
      break;
    default:
      return false;
  }
  m_mode = Mode::Idle;
  if (m_nodes.Node(m_station).connected) {
    StartTransaction();
  } else {
    m_initialised = false;
    StartSetup();
  }
  return true;
}

void MpiSession::ResetAll() {
  m_nodes.Reset();
  m_initialised = false;
  m_mode = Mode::Idle;
  m_step = Step::Finished;
}

MpiResult MpiSession::Feed(std::uint8_t byte) {
  const MpiLink::Event event = m_link.Feed(byte);
  if (event == MpiLink::Event::None || event == MpiLink::Event::Broken) return MpiResult::Pending;
  return OnEvent(event);
}

MpiResult MpiSession::OnEvent(MpiLink::Event event) {
  switch (m_mode) {
    case Mode::Idle:
      return MpiResult::Pending;
    case Mode::Connecting:
      OnSetupEvent(event);
      return MpiResult::Pending;
    case Mode::Transaction:
      return OnTransactionEvent(event);
  }
  return MpiResult::Pending;
}

// ---- the connection set-up ----

void MpiSession::OnSetupEvent(MpiLink::Event event) {
  MpiNode& node = m_nodes.Node(m_station);
  const std::vector<std::uint8_t>& frame = m_link.Frame();
  const bool received = event == MpiLink::Event::FrameReceived;
  switch (m_step) {
    case Step::InitStx:
      if (event != MpiLink::Event::StxAnswered) return;
      m_step = Step::InitAck;
      m_link.SendFrame(s7::MpiAdapterInit(m_settings.localStation, m_settings.highest, m_settings.onlyMaster));
      return;
    case Step::InitAck:
      if (event == MpiLink::Event::Acknowledged) m_step = Step::InitReply;
      return;
    case Step::InitReply:
      if (!received) return;
      if (s7::ReadMpiFrame(frame).indication != s7::MpiIndication::AdapterReady) return SetupFailed(frame);
      m_initialised = true;
      return SendStxFor(Step::ConnectStx);
    case Step::ConnectStx:
      if (event != MpiLink::Event::StxAnswered) return;
      node.remote = 0;
      node.local = m_nodes.TakeReference(node);
      m_step = Step::ConnectAck;
      return Send(s7::MpiConnectRequest(node.local, m_station));
    case Step::ConnectAck:
      if (event == MpiLink::Event::Acknowledged) m_step = Step::ConnectReply;
      return;
    case Step::ConnectReply:
      if (!received) return;
      if (!ConnectReplyFits(frame)) return SetupFailed(frame);
      node.remote = frame[3];
      return SendStxFor(Step::ConnectionAckStx);
    case Step::ConnectionAckStx:
      if (event != MpiLink::Event::StxAnswered) return;
      m_step = Step::ConnectionAckAck;
      return Send(s7::MpiConnectAck(node.remote, node.local));
    case Step::ConnectionAckAck:
      // The check reads the connect reply, or the frame the adapter sent after it.
      if (event != MpiLink::Event::Acknowledged && !received) return;
      if (!ConnectionAckFits(frame)) return SetupFailed(frame);
      return SendStxFor(Step::SetupStx);
    case Step::SetupStx:
      if (event != MpiLink::Event::StxAnswered) return;
      m_step = Step::SetupAck;
      return Send(s7::MpiSetupCommunication(node.remote, node.local));
    case Step::SetupAck:
      if (event == MpiLink::Event::Acknowledged) m_step = Step::SetupConfirm;
      return;
    case Step::SetupConfirm:
      if (received) m_step = Step::SetupReply;
      return;
    case Step::SetupReply:
      if (received) SendStxFor(Step::SetupDataAckStx);
      return;
    case Step::SetupDataAckStx:
      if (event != MpiLink::Event::StxAnswered) return;
      node.sequence = 0;
      node.base = kReferenceBase;
      m_step = Step::SetupDataAckAck;
      Send(s7::MpiDataAck(node.remote, node.local, node.sequence));
      node.sequence = s7::NextMpiSequence(node.sequence);
      return;
    case Step::SetupDataAckAck:
      if (event != MpiLink::Event::Acknowledged) return;
      node.connected = true;
      return StartTransaction();
    default:
      return;
  }
}

// The controller's reference for this connection; a reply naming another local reference
// moves the base of the search below it and frees that reference.
bool MpiSession::ConnectReplyFits(const std::vector<std::uint8_t>& frame) {
  MpiNode& node = m_nodes.Node(m_station);
  if (frame.size() < 4 || frame[1] != kToNode || frame[3] == 0) return false;
  if (frame[2] == node.local) return true;
  node.base = static_cast<std::uint8_t>(frame[2] - 1);
  m_nodes.Free(frame[2]);
  return false;
}

bool MpiSession::ConnectionAckFits(const std::vector<std::uint8_t>& frame) {
  const MpiNode& node = m_nodes.Node(m_station);
  return frame.size() >= 6 && frame[1] == kToNode && frame[2] == node.local && frame[3] == node.remote &&
         frame[4] == 0x05 && (frame[5] == 0x01 || frame[5] == 0x07);
}

void MpiSession::SetupFailed(const std::vector<std::uint8_t>& frame) {
  const s7::MpiFrameMeaning meaning = s7::ReadMpiFrame(frame);
  if (meaning.indication == s7::MpiIndication::AdapterError) m_adapterError = true;
  if (m_step == Step::InitReply || meaning.indication != s7::MpiIndication::Disconnect) return;
  m_nodes.Free(meaning.local);
  if (meaning.wholeLink) {
    m_mode = Mode::Idle;
    m_step = Step::Finished;
    return;
  }
  m_nodes.DropReference(meaning.local);
  if (meaning.remote > kHighestReference || !m_nodes.FreeAbove(meaning.local)) return ResetAll();
  // The connection again, with the next free local reference.
  m_nodes.Node(m_station).base = meaning.local;
  SendStxFor(Step::ConnectStx);
}

// ---- the transaction ----

MpiResult MpiSession::OnTransactionEvent(MpiLink::Event event) {
  MpiNode& node = m_nodes.Node(m_station);
  const std::vector<std::uint8_t>& frame = m_link.Frame();
  switch (m_step) {
    case Step::JobStx:
      if (event != MpiLink::Event::StxAnswered) break;
      m_step = Step::JobAck;
      Send(s7::MpiJob(node.remote, node.local, node.sequence, m_message));
      break;
    case Step::JobAck:
      if (event == MpiLink::Event::Acknowledged) m_step = Step::JobReply;
      break;
    case Step::JobReply:
      if (event != MpiLink::Event::FrameReceived) break;
      // The controller's acknowledgement of the job: the reply follows.
      if (frame.size() > 4 && frame[4] == kControllerAck) break;
      if (!TakeReply(frame)) {
        ResetAll();
        break;
      }
      SendStxFor(Step::DataAckStx);
      break;
    case Step::DataAckStx:
      if (event != MpiLink::Event::StxAnswered) break;
      m_step = Step::DataAckAck;
      Send(s7::MpiDataAck(node.remote, node.local, node.sequence));
      node.sequence = s7::NextMpiSequence(node.sequence);
      break;
    case Step::DataAckAck:
      if (event != MpiLink::Event::Acknowledged) break;
      m_step = Step::Finished;
      m_mode = Mode::Idle;
      return m_result;
    default:
      break;
  }
  return MpiResult::Pending;
}

// The reply to this job: its result and a read's data. A reply that is another job's is none.
bool MpiSession::TakeReply(const std::vector<std::uint8_t>& frame) {
  if (frame.size() <= kReturnCodeAt || frame[4] != kJobFunction ||
      frame[kReferenceAt] != (m_write ? kWriteReference : kReadReference)) {
    return false;
  }
  const std::uint8_t code = frame[kReturnCodeAt];
  if (m_write) {
    // Another code leaves the write in work until its time-out.
    m_result = code == kItemGood           ? MpiResult::Success
               : code == kItemAddressError ? MpiResult::AddressError
                                           : MpiResult::Pending;
    return true;
  }
  if (code != kItemGood) {
    m_result = MpiResult::AddressError;
    return true;
  }
  m_result = MpiResult::Success;
  if (frame.size() < kDataAt) return true;
  const std::size_t claimed = (std::size_t{frame[kDataAt - 2]} << 8) | frame[kDataAt - 1];
  std::size_t length = 0;
  if (frame[kTransportAt] == kLengthInBits) length = claimed / 8;
  if (frame[kTransportAt] == kLengthInBytes) length = frame[kDataAt - 1];
  length = std::min({length, kMaxData, frame.size() - kDataAt});
  const auto data = frame.begin() + static_cast<std::ptrdiff_t>(kDataAt);
  m_data.assign(data, data + static_cast<std::ptrdiff_t>(length));
  return true;
}

}  // namespace nx::s7mpi
