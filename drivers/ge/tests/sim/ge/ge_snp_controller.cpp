/*
 * Plays the controller's side of an SNP session as a state machine driven by the frames a master
 * sends. RequestLength cuts the frames out of the input, Addressed decides whether this controller
 * is attached, and Answer dispatches to a handler for each frame kind. Addressed has to see an
 * attach before Answer does, because only Addressed sets m_attached. Reads and writes end in
 * Carry, which checks the privilege level and uses the inherited memory. Data split over two
 * frames waits in m_pendingWrite or m_pendingText until the next frame arrives.
 */
#include "drivers/ge/tests/sim/ge/ge_snp_controller.h"

#include <algorithm>

#include "drivers/protocols/ge/snp_frames.h"

namespace nx::sim {
namespace {

namespace snp = protocols::ge;

constexpr std::uint8_t kErrorType = 0xD1;
constexpr std::uint8_t kReplyInMailbox = 0xD4;
constexpr std::uint8_t kReplyWithText = 0x94;
constexpr std::uint8_t kRequestWithText = 0x80;
constexpr std::uint8_t kRequestInMailbox = 0xC0;
constexpr char kHex[] = "0123456789ABCDEF";
// Applies to writes whatever RequireReadLevel has set. An attach grants at most level 1, so a
// master has to change its privilege before its first write.
constexpr int kWriteLevel = 2;

std::uint16_t WordAt(std::span<const std::uint8_t> at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }

Bytes Ack() { return {snp::kSnpAck, 0x00}; }

// The attach response carries its check code as two hex characters, so a check of 0x3F becomes '3'
// then 'F'. Any change to the first 22 bytes has to come before this call.
void SealAttachResponse(Bytes& frame) {
  const std::uint8_t check = snp::SnpBlockCheck(std::span(frame).first(22));
  frame[22] = static_cast<std::uint8_t>(kHex[check >> 4]);
  frame[23] = static_cast<std::uint8_t>(kHex[check & 0x0F]);
}

}  // namespace

GeSnpController::GeSnpController(std::u16string id, std::uint16_t turnaroundDigits)
    : m_id(std::move(id)), m_turnaround(turnaroundDigits) {}

void GeSnpController::RequireReadLevel(int level) {
  const std::lock_guard lock(m_mutex);
  // Reads are checked against the new level at once, but the level a master holds changes only
  // with an attach or a privilege change.
  m_readLevel = level;
}

std::vector<GeSnpController::Request> GeSnpController::Requests() const {
  const std::lock_guard lock(m_mutex);
  return m_requests;
}

std::vector<int> GeSnpController::PrivilegeChanges() const {
  const std::lock_guard lock(m_mutex);
  return m_privilegeChanges;
}

int GeSnpController::Attaches() const {
  const std::lock_guard lock(m_mutex);
  return m_attaches;
}

// An attach and a mailbox have fixed lengths, a text buffer the length its mailbox announced,
// an acknowledge two bytes; anything else is taken a byte at a time.
std::size_t GeSnpController::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.empty()) return 0;
  // Unknown bytes are consumed singly, which lets the input find the next frame start after noise.
  std::size_t length = 1;
  if (input[0] == snp::kSnpEsc && input.size() >= 2) {
    const std::lock_guard lock(m_mutex);
    switch (input[1]) {
      case 'A':
        length = snp::kSnpAttachBytes;
        break;
      case 'M':
        length = snp::kSnpMailboxBytes;
        // The announced length is remembered here because a text buffer is measured by it alone. A
        // mailbox without 'T' resets it to 0.
        if (input.size() >= length) m_textLength = input[35] == 'T' ? WordAt(input.subspan(36)) : 0;
        break;
      case 'T':
        // The minimum keeps an unannounced buffer from getting length 0, which would look like an
        // incomplete frame.
        length = std::max(m_textLength, snp::kSnpTextOverhead);
        break;
      default:
        break;
    }
  } else if (input[0] == snp::kSnpEsc) {
    // A lone ESC does not yet tell the frame kind, so its type byte has to arrive first.
    return 0;
  } else if (input[0] == snp::kSnpAck) {
    length = 2;
  }
  return input.size() >= length ? length : 0;
}

// Bytes 2 to 9 hold the ID asked for, and eight zero bytes match any controller. The request must
// be at least 10 bytes long.
bool GeSnpController::IdMatches(std::span<const std::uint8_t> request) const {
  std::array<std::uint8_t, 8> id{};
  snp::PutSnpId(id, m_id);
  const auto asked = request.subspan(2, 8);
  return std::all_of(asked.begin(), asked.end(), [](std::uint8_t b) { return b == 0; }) ||
         std::equal(asked.begin(), asked.end(), id.begin());
}

// An attach reaches the controller of its ID, and detaches the others; what follows goes to
// the one attached.
bool GeSnpController::Addressed(std::span<const std::uint8_t> request) const {
  const std::lock_guard lock(m_mutex);
  if (request.size() == snp::kSnpAttachBytes && request[0] == snp::kSnpEsc && request[1] == 'A') {
    // The check code is not looked at here; OnAttach does that and detaches again if it is wrong.
    m_attached = IdMatches(request);
  }
  return m_attached;
}

Frames GeSnpController::Answer(std::span<const std::uint8_t> request) {
  // Held through all the handlers, so none of them may lock it again. ReadMemory and WriteMemory
  // lock the base class's own mutex, which is a different one.
  const std::lock_guard lock(m_mutex);
  if (request.size() == snp::kSnpAttachBytes && request[0] == snp::kSnpEsc && request[1] == 'A')
    return OnAttach(request);
  if (!m_attached) return {};
  if (request.size() == snp::kSnpMailboxBytes && request[0] == snp::kSnpEsc && request[1] == 'M')
    return OnMailbox(request);
  if (request.size() >= snp::kSnpTextOverhead && request[0] == snp::kSnpEsc && request[1] == 'T')
    return OnText(request);
  if (request.size() == 2 && request[0] == snp::kSnpAck) return OnAck();
  return {};
}

Frames GeSnpController::OnAttach(std::span<const std::uint8_t> request) {
  const std::uint8_t check = snp::SnpBlockCheck(request.first(22));
  // A failed attach gets silence instead of a NAK, and ends any session that was open.
  if (request[22] != kHex[check >> 4] || request[23] != kHex[check & 0x0F] || !IdMatches(request)) {
    m_attached = false;
    return {};
  }
  ++m_attaches;
  // With a required read level the session starts at 0, so even reads fail until the privilege is
  // changed.
  m_level = m_readLevel > 0 ? 0 : 1;
  m_pendingWrite.reset();
  m_pendingText.clear();
  // The response is the request with its type, turnaround digits and check replaced, so the ID and
  // the remaining bytes are echoed.
  Bytes response(request.begin(), request.end());
  response[1] = 'R';
  // Only the low hex digit of each byte is sent: 0x0102 gives '1' and '2'.
  response[10] = static_cast<std::uint8_t>(kHex[(m_turnaround >> 8) & 0x0F]);
  response[11] = static_cast<std::uint8_t>(kHex[m_turnaround & 0x0F]);
  SealAttachResponse(response);
  return {response};
}

Frames GeSnpController::OnMailbox(std::span<const std::uint8_t> request) {
  // A new mailbox abandons a reply text the master never acknowledged; otherwise a later ACK would
  // fetch stale data.
  m_pendingText.clear();
  if (request[39] != snp::SnpBlockCheck(request.first(39))) return {{snp::kSnpNak, 0x00}};
  // Here the request fields start at byte 28, not at byte 20 as in a request without text. Nothing
  // is recorded or written until the text buffer arrives.
  if (request[9] == kRequestWithText) {
    m_pendingWrite = Request{.service = request[28],
                             .selector = request[29],
                             .offset = WordAt(request.subspan(30)),
                             .length = WordAt(request.subspan(32)),
                             .data = {}};
    return {Ack()};
  }
  if (request[9] != kRequestInMailbox) return {Ack(), Reply(kErrorType, {}, 0)};
  const std::uint8_t service = request[20];
  if (service == snp::kSnpChangePrivilege) {
    // The requested level is taken as it comes, and the change appears in PrivilegeChanges but not
    // in Requests.
    m_level = request[21];
    m_privilegeChanges.push_back(m_level);
    return {Ack(), Reply(kReplyInMailbox, {}, 0)};
  }
  Request carried{.service = service,
                  .selector = request[21],
                  .offset = WordAt(request.subspan(22)),
                  .length = WordAt(request.subspan(24)),
                  .data = {}};
  // The mailbox has room for four data bytes, two registers at most; WriteMemory refuses a length
  // that needs more.
  if (service == snp::kSnpWriteMemory) carried.data.assign(request.begin() + 26, request.begin() + 30);
  Frames frames = Carry(carried);
  frames.insert(frames.begin(), Ack());
  return frames;
}

Frames GeSnpController::OnText(std::span<const std::uint8_t> request) {
  if (!m_pendingWrite) return {};
  Request carried = *m_pendingWrite;
  // Dropped before the buffer is parsed, so after a NAK the master has to send the mailbox again
  // as well.
  m_pendingWrite.reset();
  const auto data = snp::ParseSnpTextBuffer(request);
  if (!data) return {{snp::kSnpNak, 0x00}};
  carried.data.assign(data->begin(), data->end());
  Frames frames = Carry(carried);
  frames.insert(frames.begin(), Ack());
  return frames;
}

Frames GeSnpController::OnAck() {
  // A master also acknowledges replies that have no text to follow, and those ACKs get no answer.
  if (m_pendingText.empty()) return {};
  Frames frames{m_pendingText};
  m_pendingText.clear();
  return frames;
}

// A read or write: the reply mailbox, a read's data in it (at most 6 bytes) or announced for a
// text buffer.
Frames GeSnpController::Carry(const Request& request) {
  // Recorded ahead of the checks, so Requests also lists requests that are then refused.
  m_requests.push_back(request);
  const bool write = request.service == snp::kSnpWriteMemory;
  const int needed = write ? kWriteLevel : m_readLevel;
  if (m_level < needed) return {Reply(kErrorType, {}, 0)};
  if (write) {
    const bool written = WriteMemory(request.selector, request.offset, request.length, request.data);
    return {Reply(written ? kReplyInMailbox : kErrorType, {}, 0)};
  }
  const auto data = ReadMemory(request.selector, request.offset, request.length);
  if (!data) return {Reply(kErrorType, {}, 0)};
  // Three registers make 6 bytes and fit the mailbox; four make 8 and go to a text buffer.
  if (data->size() <= snp::kSnpReplyDataBytes) return {Reply(kReplyInMailbox, *data, 0)};
  // Built before the reply because the mailbox has to announce the finished buffer's full size,
  // overhead included.
  m_pendingText = snp::BuildSnpTextBuffer(*data);
  return {Reply(kReplyWithText, {}, static_cast<std::uint16_t>(m_pendingText.size()))};
}

Bytes GeSnpController::Reply(std::uint8_t type, std::span<const std::uint8_t> data, std::uint16_t textBytes) const {
  Bytes m(snp::kSnpMailboxBytes, 0);
  m[0] = snp::kSnpEsc;
  m[1] = 'M';
  m[9] = type;
  m[10] = 0x10;
  m[11] = 0x3A;
  m[14] = 0x10;
  m[15] = 0x0A;
  std::copy_n(data.begin(), std::min(data.size(), snp::kSnpReplyDataBytes), m.begin() + 22);
  m[34] = snp::kSnpEtb;
  if (textBytes > 0) {
    m[35] = 'T';
    m[36] = static_cast<std::uint8_t>(textBytes & 0xFF);
    m[37] = static_cast<std::uint8_t>(textBytes >> 8);
  }
  // Covers bytes 0 to 38, so it has to be computed after every other field is set.
  m[39] = snp::SnpBlockCheck(std::span(m).first(39));
  return m;
}

// Recomputes the check of a frame whose content was changed: two hex characters for an attach
// response, the last byte for other ESC frames. A two-byte ACK or NAK has no check and stays as it
// is.
void GeSnpController::FixCheck(Bytes& frame) const {
  if (frame.size() == snp::kSnpAttachBytes && frame[0] == snp::kSnpEsc) {
    SealAttachResponse(frame);
  } else if (frame.size() >= snp::kSnpTextOverhead && frame[0] == snp::kSnpEsc) {
    frame.back() = snp::SnpBlockCheck(std::span(frame).first(frame.size() - 1));
  }
}

std::optional<Frames> GeSnpController::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  const bool mailbox = request.size() == snp::kSnpMailboxBytes && request[0] == snp::kSnpEsc && request[1] == 'M';
  const std::lock_guard lock(m_mutex);
  if (kind == kNakFault && !request.empty() && request[0] == snp::kSnpEsc) return Frames{{snp::kSnpNak, 0x00}};
  if (kind != kErrorReplyFault || !mailbox || request[9] == kRequestWithText) return std::nullopt;
  const Bytes data(static_cast<std::size_t>(std::max(0, argument)), 0x5A);
  // Left in m_pendingText so that the master's next ACK fetches it through OnAck, like the text of
  // a normal read.
  m_pendingText = snp::BuildSnpTextBuffer(data);
  return Frames{Ack(), Reply(kErrorType, {}, static_cast<std::uint16_t>(m_pendingText.size()))};
}

}  // namespace nx::sim
