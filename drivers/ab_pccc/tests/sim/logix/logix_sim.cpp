/*
 * Answers EtherNet/IP frames as a controller would, keeping sessions, open connections and tag
 * memory between requests. Answer and AnswerInstead lead to Respond, which settles the
 * encapsulation command, the session and the envelope, then hands the CIP bytes to Unconnected or
 * Execute, and Execute picks the handler by service and path. A session has to be registered
 * before other commands are served, and a connection opened before connected data gets a reply.
 * The mutex is not recursive, so Respond and Execute hold it only in short scopes and release it
 * before calling a handler that locks it again.
 */
#include "drivers/ab_pccc/tests/sim/logix/logix_sim.h"

#include <algorithm>
#include <utility>

#include "drivers/protocols/enip/cip_reply.h"
#include "drivers/protocols/enip/cpf.h"
#include "drivers/protocols/enip/encapsulation.h"
#include "drivers/protocols/enip/multiple_service.h"
#include "drivers/protocols/enip/pccc_carriers.h"
#include "drivers/protocols/enip/pccc_target.h"
#include "drivers/protocols/enip/tag_services.h"
#include "platform/bytes/byte_reader.h"
#include "platform/bytes/byte_writer.h"

namespace nx::sim {
namespace {

using enip::EncapCommand;

constexpr std::uint8_t kGetAttributesAll = 0x01;
constexpr std::uint8_t kDintType = 0xC4;
// A path that does not parse and a tag name that is not in the map both give 0x04; a known tag
// with an element range outside its bytes gives 0x05.
constexpr std::uint8_t kPathSegmentError = 0x04;
constexpr std::uint8_t kPathDestinationUnknown = 0x05;
constexpr std::uint8_t kNotEnoughData = 0x13;
constexpr std::uint8_t kGeneralError = 0xFF;
constexpr std::uint16_t kTypeMismatch = 0x2107;
constexpr std::uint16_t kConnectionNotFound = 0x0107;
// In these paths 0x20 introduces a class number and 0x24 an instance number, one byte each. Each
// path is therefore four bytes, which a request states as two words.
constexpr std::uint8_t kIdentityPath[] = {0x20, 0x01, 0x24, 0x01};
constexpr std::uint8_t kConnectionManagerPath[] = {0x20, 0x06, 0x24, 0x01};
constexpr std::uint8_t kRouterPath[] = {0x20, 0x02, 0x24, 0x01};
constexpr std::uint8_t kProjectPath[] = {0x20, 0xAC, 0x24, 0x01};
constexpr std::uint8_t kMemoryPath[] = {0x20, 0x72, 0x24, 0x00};
constexpr std::uint8_t kPcccPath[] = {0x20, 0x67, 0x24, 0x01};
constexpr std::uint32_t kFirstSession = 0x00010020;
constexpr std::uint32_t kFirstConnection = 0x4A000001;
constexpr std::size_t kOversizedBody = 1001;
// The 24 byte encapsulation header, 6 bytes of interface handle and timeout, 2 of item count, 8 of
// connected address item and 4 of data item head come first: 24 + 6 + 2 + 8 + 4 = 44.
constexpr std::size_t kUnitDataSequenceAt = 44;
// The sender context follows command (2), length (2), session (4) and status (4), so it starts at
// byte 12.
constexpr std::size_t kContextAt = 12;

std::uint16_t Command(EncapCommand command) { return static_cast<std::uint16_t>(command); }

// Builds the four byte CIP reply head, plus one extended status word when given. Service 0x4C with
// status 0x05 and extended 0 becomes CC 00 05 01 00 00. An extended status of zero still takes its
// word and sets the size to 1, so passing {} and passing std::uint16_t{0} give different replies.
Bytes ReplyHead(std::uint8_t service, std::uint8_t general, std::optional<std::uint16_t> extended) {
  Bytes reply{static_cast<std::uint8_t>(service | enip::kReplyBit), 0, general,
              static_cast<std::uint8_t>(extended ? 1 : 0)};
  if (extended) bytes::ByteWriter(reply).u16le(*extended);
  return reply;
}

// The service and the request path of a CIP request, and what follows them.
struct Request {
  std::uint8_t service = 0;
  // Both spans look into the buffer of the request and hold only as long as that buffer does.
  std::span<const std::uint8_t> path;
  std::span<const std::uint8_t> rest;
};

// The second byte counts the path in 16-bit words: with 4C 02 20 72 24 00 the path is the four
// bytes from offset 2 and rest starts at offset 6. False means the request is shorter than its own
// path size says, and then path and rest are left as they were.
bool SplitRequest(std::span<const std::uint8_t> cip, Request& out) {
  std::uint8_t words = 0;
  if (cip.size() < 2) return false;
  out.service = cip[0];
  words = cip[1];
  if (cip.size() < 2u + 2u * words) return false;
  out.path = cip.subspan(2, 2u * words);
  out.rest = cip.subspan(2u + 2u * words);
  return true;
}

bool SamePath(std::span<const std::uint8_t> path, std::span<const std::uint8_t> want) {
  // The form with both end iterators also compares the lengths, so a path that merely begins with
  // the wanted one does not match.
  return std::equal(path.begin(), path.end(), want.begin(), want.end());
}

// A symbolic path of one name and at most one element index.
// A symbolic path: symbols and members (joined by '.', so that "S.M" names member M of S), then
// at most one element segment.
bool ParseSymbol(std::span<const std::uint8_t> path, std::string& name, std::uint32_t& index) {
  bytes::ByteReader reader(path);
  name.clear();
  index = 0;
  std::uint8_t segment = 0;
  while (reader.u8(segment)) {
    if (segment == 0x91) {
      std::uint8_t length = 0;
      std::string part;
      if (!reader.u8(length)) return false;
      part.resize(length);
      if (!reader.bytes(length, part.data())) return false;
      // Segments are aligned to 16-bit words, so a symbol of odd length is followed by a pad byte.
      // Leaving it in place would make the loop read it as the next segment type.
      if (length % 2 != 0 && !reader.skip(1)) return false;
      name += name.empty() ? part : "." + part;
      continue;
    }
    bool ok = false;
    if (segment == 0x28) {
      std::uint8_t small = 0;
      ok = reader.u8(small);
      index = small;
    } else if (segment == 0x29) {
      std::uint16_t middle = 0;
      // The 16-bit and 32-bit element forms have a pad byte between the segment type and the
      // number.
      ok = reader.skip(1) && reader.u16le(middle);
      index = middle;
    } else if (segment == 0x2A) {
      ok = reader.skip(1) && reader.u32le(index);
    }
    // An element segment has to come after a name and end the path, so a second index, or a member
    // behind an index, is refused. A segment type that none of the branches knows arrives here
    // with ok still false.
    return ok && !name.empty() && reader.empty();
  }
  return !name.empty();
}

// Lays out the attributes in the order Get_Attributes_All returns them. The fixed fields take 14
// bytes; the product name follows with a one byte length in front, so a longer name must stay
// within 255 bytes.
Bytes Identity() {
  Bytes data;
  bytes::ByteWriter writer(data);
  writer.u16le(0x0001);      // vendor
  writer.u16le(0x000E);      // device type: programmable logic controller
  writer.u16le(0x0036);      // product code
  writer.u8(20);             // revision major
  writer.u8(11);             // revision minor
  writer.u16le(0x3060);      // status
  writer.u32le(0x00C0FFEE);  // serial number
  const std::string name = "1756-L71/B LOGIX5571";
  writer.u8(static_cast<std::uint8_t>(name.size()));
  writer.bytes(name.data(), name.size());
  return data;
}

}  // namespace

LogixSimulator::LogixSimulator() = default;

// Stores the values as little-endian bytes, so {1, -2} becomes 01 00 00 00 FE FF FF FF. A tag that
// already has this name is replaced whole, its type and size included.
void LogixSimulator::SetDints(const std::string& name, std::vector<std::int32_t> values) {
  Bytes bytes;
  for (const std::int32_t value : values) bytes::ByteWriter(bytes).i32le(value);
  SetTag(name, kDintType, 4, std::move(bytes));
}

void LogixSimulator::SetStructure(const std::string& name, const std::vector<Member>& members) {
  // Each member becomes a tag of its own under the dotted name that ParseSymbol builds from a
  // path. No tag is stored under the bare structure name, so reading the structure itself finds
  // nothing. The lock is taken per member, so a request in between can see some members new and
  // others old.
  for (const Member& member : members) SetTag(name + "." + member.name, member.type, member.width, member.bytes);
}

void LogixSimulator::SetString(const std::string& name, const std::string& text, std::size_t capacity) {
  Bytes data(capacity, 0);
  // Text beyond the capacity is cut, and LEN states the cut length. "AB" with capacity 4 gives LEN
  // 2 and DATA 41 42 00 00; the zeros keep nothing of a longer text that was set before.
  std::copy_n(text.begin(), std::min(text.size(), capacity), data.begin());
  Bytes length;
  bytes::ByteWriter(length).u32le(static_cast<std::uint32_t>(std::min(text.size(), capacity)));
  SetStructure(name, {{"LEN", 0xC4, 4, length}, {"DATA", 0xC2, 1, data}});
}

void LogixSimulator::SetProjectCheckStatus(std::uint8_t status) {
  std::lock_guard lock(m_mutex);
  m_projectStatus = status;
}

std::vector<std::int32_t> LogixSimulator::Dints(const std::string& name) const {
  const Bytes raw = TagBytes(name);
  bytes::ByteReader reader(raw);
  // Works on the copy TagBytes made under the lock. The type of the tag is not looked at, and
  // bytes past the last whole group of four are left out.
  std::vector<std::int32_t> values(raw.size() / 4);
  for (std::int32_t& value : values) reader.i32le(value);
  return values;
}

void LogixSimulator::SetTag(const std::string& name, std::uint8_t type, std::size_t width, Bytes bytes) {
  std::lock_guard lock(m_mutex);
  // The width turns element indexes and counts into byte offsets, and the size of the bytes sets
  // the limit for reads and writes. Requests change the contents of a tag but never its size, type
  // or width.
  m_tags[name] = Tag{type, width, std::move(bytes)};
}

void LogixSimulator::SetFragmentBytes(std::size_t bytes) {
  std::lock_guard lock(m_mutex);
  m_fragmentBytes = bytes;
}

std::size_t LogixSimulator::FragmentBytes() const {
  std::lock_guard lock(m_mutex);
  return m_fragmentBytes;
}

Bytes LogixSimulator::TagBytes(const std::string& name) const {
  std::lock_guard lock(m_mutex);
  const auto found = m_tags.find(name);
  return found == m_tags.end() ? Bytes{} : found->second.bytes;
}

std::vector<enip::ConnectionTriple> LogixSimulator::Connections() const {
  std::lock_guard lock(m_mutex);
  std::vector<enip::ConnectionTriple> triples;
  for (const Connection& connection : m_connections) triples.push_back(connection.triple);
  return triples;
}

std::uint32_t LogixSimulator::SessionHandle() const {
  std::lock_guard lock(m_mutex);
  return m_session;
}

// Gives the size of the first whole frame in the input, or 0 while its header or body is still
// incomplete. Bytes 2 and 3 hold the little-endian body length: 04 00 there means a frame of 24 +
// 4 = 28 bytes.
std::size_t LogixSimulator::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.size() < enip::kEncapHeaderSize) return 0;
  const std::size_t length = enip::kEncapHeaderSize + (input[2] | (input[3] << 8));
  return input.size() >= length ? length : 0;
}

Frames LogixSimulator::Answer(std::span<const std::uint8_t> request) { return Respond(request, std::nullopt); }

// Gives the faulty answer for one request, or nothing when the frame does not decode or the kind
// is not one of these. The replies made here from the header alone reuse that of the request, so
// session and sender context still match what the client sent.
std::optional<Frames> LogixSimulator::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  enip::EncapFrame frame;
  if (enip::DecodeEncapFrame(request, frame) != enip::EncapError::Ok) return std::nullopt;
  enip::EncapHeader header = frame.header;
  switch (kind) {
    case kEncapStatus: {
      // Only the header is answered; the request is not carried out, so a Register Session met by
      // this fault gives out no session.
      header.status = static_cast<std::uint32_t>(argument);
      Bytes reply;
      enip::EncodeEncapFrame(reply, header, {});
      return Frames{reply};
    }
    case kCipStatus:
      return Respond(request, Status{static_cast<std::uint8_t>(argument), 0, false});
    case kConnectionInUse:
      return Respond(request, Status{enip::kStatusConnectionFailure, enip::kExtendedConnectionInUse, true});
    case kOversizedHeader: {
      header.status = 0;
      Bytes reply;
      enip::EncodeEncapFrame(reply, header, Bytes(kOversizedBody, 0xA5));
      return Frames{reply};
    }
    case kPcccStatus:
    case kPcccExtendedStatus:
    case kPcccShortData:
    case kPcccWrongTns: {
      {
        std::lock_guard lock(m_mutex);
        m_pcccFault = {kind, argument};
      }
      Frames answer = Respond(request, std::nullopt);
      // Clears the fault if the request held no PCCC command to use it up; otherwise it would
      // strike a later request.
      TakePcccFault();
      return answer;
    }
    case kStaleBurst: {
      Frames answer = Respond(request, std::nullopt);
      if (answer.empty()) return answer;
      Bytes stale = answer.front();
      // The request is carried out once and only its answer is copied. With argument 3 the client
      // gets three frames numbered one lower and then the true one. A reply without a sequence
      // number, such as that to Register Session, is left unshifted, so its copies are identical
      // to it.
      ShiftSequence(stale, -1);
      answer.insert(answer.begin(), static_cast<std::size_t>(argument), stale);
      return answer;
    }
    default:
      return std::nullopt;
  }
}

// Changes the 16-bit number a client matches replies by: the first two bytes of the sender
// context, or the connected sequence count. False means the frame has no such number or is too
// short, and it is then unchanged.
bool LogixSimulator::ShiftSequence(Bytes& frame, int delta) const {
  if (frame.size() < enip::kEncapHeaderSize) return false;
  const std::uint16_t command = static_cast<std::uint16_t>(frame[0] | (frame[1] << 8));
  std::size_t at = 0;
  if (command == Command(EncapCommand::SendRRData)) {
    at = kContextAt;
  } else if (command == Command(EncapCommand::SendUnitData) && frame.size() >= kUnitDataSequenceAt + 2) {
    at = kUnitDataSequenceAt;
  } else {
    return false;
  }
  // The cast wraps the sum to 16 bits, so number 0 shifted by -1 becomes 0xFFFF.
  const std::uint16_t number = static_cast<std::uint16_t>((frame[at] | (frame[at + 1] << 8)) + delta);
  frame[at] = static_cast<std::uint8_t>(number);
  frame[at + 1] = static_cast<std::uint8_t>(number >> 8);
  return true;
}

// Turns one request frame into its reply frames. An empty result means that nothing is sent: for a
// frame that does not decode, for Unregister Session and for data on a connection that is not
// open.
Frames LogixSimulator::Respond(std::span<const std::uint8_t> request, const std::optional<Status>& status) {
  enip::EncapFrame frame;
  if (enip::DecodeEncapFrame(request, frame) != enip::EncapError::Ok) return {};
  enip::EncapHeader header = frame.header;
  Bytes reply;
  // Answers with the header alone. It takes no lock itself, so it can also be called while the
  // mutex is held.
  const auto withStatus = [&](enip::EncapStatus encapStatus) {
    header.status = static_cast<std::uint32_t>(encapStatus);
    enip::EncodeEncapFrame(reply, header, {});
    return Frames{reply};
  };
  const std::uint16_t command = header.command;
  if (command == Command(EncapCommand::RegisterSession)) {
    enip::RegisterSessionData data;
    if (!enip::DecodeRegisterSessionData(frame.body, data)) return withStatus(enip::EncapStatus::InvalidLength);
    if (data.version != enip::kEncapProtocolVersion) return withStatus(enip::EncapStatus::UnsupportedProtocol);
    {
      std::lock_guard lock(m_mutex);
      // Handles count up and are not reused: 0x00010020 first, then 0x00010021. m_session follows
      // the newest one, while m_sessions keeps all that are registered.
      m_session = kFirstSession + m_sessionsGiven++;
      m_sessions.insert(m_session);
      header.session = m_session;
    }
    enip::EncodeEncapFrame(reply, header, frame.body);
    return {reply};
  }
  {
    std::lock_guard lock(m_mutex);
    // This stands ahead of the remaining commands, so an unknown command in an unregistered
    // session reports the invalid session and not the invalid command.
    if (!m_sessions.contains(header.session)) return withStatus(enip::EncapStatus::InvalidSession);
  }
  if (command == Command(EncapCommand::UnRegisterSession)) {
    std::lock_guard lock(m_mutex);
    m_sessions.erase(header.session);
    // When the newest session ends, m_session goes to 0 and does not fall back to an older session
    // that is still registered.
    if (header.session == m_session) m_session = 0;
    std::erase_if(m_connections, [&](const Connection& c) { return c.session == header.session; });
    return {};
  }
  enip::CpfPacket packet;
  if (command == Command(EncapCommand::SendRRData)) {
    std::span<const std::uint8_t> cip;
    const bool decoded = enip::DecodeCpf(frame.body, packet) == enip::CpfError::Ok;
    // The ENI item is looked for first because such a packet carries PCCC in an item of its own
    // and is not treated as an unconnected CIP message.
    if (decoded && packet.Find(static_cast<enip::CpfItemType>(enip::kEniPcccItem)) != nullptr) {
      enip::EncodeEncapFrame(reply, header, EniReply(packet));
      return {reply};
    }
    if (!decoded || enip::UnconnectedMessage(packet, cip) != enip::CpfError::Ok) {
      return withStatus(enip::EncapStatus::IncorrectData);
    }
    const Bytes answer = Unconnected(cip, status, header.session);
    Bytes body;
    enip::AppendUnconnectedCpf(body, answer);
    enip::EncodeEncapFrame(reply, header, body);
    return {reply};
  }
  if (command == Command(EncapCommand::SendUnitData)) {
    enip::ConnectedMessage message;
    if (enip::DecodeCpf(frame.body, packet) != enip::CpfError::Ok ||
        enip::ConnectedMessageOf(packet, message) != enip::CpfError::Ok) {
      return withStatus(enip::EncapStatus::IncorrectData);
    }
    std::uint32_t answerId = 0;
    {
      std::lock_guard lock(m_mutex);
      const auto open = std::find_if(m_connections.begin(), m_connections.end(),
                                     [&](const Connection& c) { return c.originatorToTarget == message.connectionId; });
      // A message on a connection that is not open is dropped, as a target drops it.
      if (open == m_connections.end()) return {};
      // Copied under the lock, as the iterator may no longer hold once another request opens or
      // closes a connection. The reply goes out under the ID the originator chose in its Forward
      // Open, not under the one it sent with.
      answerId = open->targetToOriginator;
    }
    bool dhPlus = false;
    {
      std::lock_guard lock(m_mutex);
      dhPlus = m_pccc && m_pccc->Route().carrier == enip::PcccCarrier::DhPlus;
    }
    // On a DH+ route all connected data goes to the PCCC side, so tag services are not reached
    // over a connection there. Unconnected requests still go through Execute.
    const Bytes answer = dhPlus ? m_pccc->DhPlus(message.cip, TakePcccFault()) : Execute(message.cip, status);
    Bytes body;
    enip::AppendConnectedCpf(body, answerId, message.sequence, answer);
    enip::EncodeEncapFrame(reply, header, body);
    return {reply};
  }
  return withStatus(enip::EncapStatus::InvalidCommand);
}

// Handles what is addressed to the Connection Manager and passes the rest on to Execute, including
// requests that do not split, which Execute answers with an error.
Bytes LogixSimulator::Unconnected(std::span<const std::uint8_t> cip, const std::optional<Status>& status,
                                  std::uint32_t session) {
  Request request;
  if (SplitRequest(cip, request) && SamePath(request.path, kConnectionManagerPath)) {
    // Checked before the services, so a Forward Open that is to fail leaves no connection behind.
    // For an Unconnected Send the failing reply carries its own service code and not that of the
    // embedded request.
    if (status) {
      return ReplyHead(request.service, status->general,
                       status->extendedGiven ? std::optional(status->extended) : std::nullopt);
    }
    if (request.service == enip::kServiceForwardOpen) return ForwardOpen(cip, session);
    if (request.service == enip::kServiceForwardClose) return ForwardClose(cip);
    if (request.service == enip::kServiceUnconnectedSend) {
      enip::UnconnectedSendRequest send;
      if (!enip::DecodeUnconnectedSend(request.rest, send)) return ReplyHead(request.service, kNotEnoughData, {});
      return Execute(send.embedded, status);
    }
  }
  return Execute(cip, status);
}

// Answers one CIP request, whether it came unconnected, connected, inside an Unconnected Send or
// as part of a Multiple Service Packet. The order of the tests matters where one service code has
// several meanings by path. Call it without holding the mutex, since the handlers lock it.
Bytes LogixSimulator::Execute(std::span<const std::uint8_t> cip, const std::optional<Status>& status) {
  Request request;
  // An empty request has no service to give back, so 0 stands in for it and the reply starts with
  // the bare reply bit.
  if (!SplitRequest(cip, request)) return ReplyHead(cip.empty() ? 0 : cip[0], kNotEnoughData, {});
  if (status) {
    return ReplyHead(request.service, status->general,
                     status->extendedGiven ? std::optional(status->extended) : std::nullopt);
  }
  if (request.service == enip::kExecutePccc && SamePath(request.path, kPcccPath) && m_pccc) {
    return m_pccc->Execute(request.rest, TakePcccFault());
  }
  if (request.service == kGetAttributesAll && SamePath(request.path, kIdentityPath)) {
    Bytes reply = ReplyHead(request.service, 0, {});
    const Bytes identity = Identity();
    reply.insert(reply.end(), identity.begin(), identity.end());
    return reply;
  }
  // The project sees the service and path before the tag services do; what it gives no answer for
  // goes on to the tests below.
  if (std::optional<Bytes> upload = m_project.Answer(request.service, request.path, request.rest)) return *upload;
  if (request.service == enip::kServiceMultipleServicePacket && SamePath(request.path, kRouterPath)) {
    return Multiple(request.rest);
  }
  if (request.service == enip::kServiceGetAttributeList && SamePath(request.path, kProjectPath)) {
    std::uint8_t projectStatus = 0;
    {
      std::lock_guard lock(m_mutex);
      projectStatus = m_projectStatus;
    }
    if (projectStatus != 0) return ReplyHead(request.service, projectStatus, {});
    Bytes reply = ReplyHead(request.service, 0, {});
    bytes::ByteWriter writer(reply);
    writer.u16le(1);  // one attribute
    writer.u16le(1);  // attribute 1, status 0, the project's change count
    writer.u16le(0);
    writer.u32le(1);
    return reply;
  }
  // Physical and symbolic reads share this service code and differ only in the path. Behind the
  // general read, this request would reach ParseSymbol, which refuses a path that starts with a
  // class segment.
  if (request.service == enip::kServiceReadTag && SamePath(request.path, kMemoryPath))
    return PhysicalRead(request.rest);
  if (request.service == enip::kServiceReadTag || request.service == enip::kServiceReadTagFragmented) {
    return ReadTag(request.service, request.path, request.rest);
  }
  if (request.service == enip::kServiceWriteTag || request.service == enip::kServiceWriteTagFragmented) {
    return WriteTag(request.service, request.path, request.rest);
  }
  if (request.service == enip::kServiceReadModifyWrite) return ReadModifyWrite(request.path, request.rest);
  return ReplyHead(request.service, enip::kStatusServiceNotSupported, {});
}

Bytes LogixSimulator::ForwardOpen(std::span<const std::uint8_t> cip, std::uint32_t session) {
  enip::ConnectionRequest request;
  if (!enip::DecodeConnectionRequest(cip, request)) return ReplyHead(enip::kServiceForwardOpen, kNotEnoughData, {});
  Connection connection;
  connection.session = session;
  connection.triple = request.triple;
  connection.targetToOriginator = request.targetToOriginatorId;
  {
    std::lock_guard lock(m_mutex);
    // Each connection gets an ID of its own, counting up from 0x4A000001. The client sends with it
    // in SendUnitData, and Respond finds the connection by it.
    connection.originatorToTarget = kFirstConnection + m_connectionsGiven++;
    m_connections.push_back(connection);
  }
  Bytes reply = ReplyHead(enip::kServiceForwardOpen, 0, {});
  bytes::ByteWriter writer(reply);
  writer.u32le(connection.originatorToTarget);
  writer.u32le(connection.targetToOriginator);
  writer.u16le(request.triple.serial);
  writer.u16le(request.triple.vendorId);
  writer.u32le(request.triple.originatorSerial);
  writer.u32le(2'000'000);  // actual packet intervals
  writer.u32le(2'000'000);
  writer.u8(0);  // application reply size
  writer.u8(0);
  return reply;
}

// Finds the connection by its triple of serial number, vendor and originator serial, not by a
// connection ID. The reply repeats the triple whether or not a connection was found; without one
// it carries the connection failure status and extended status 0x0107.
Bytes LogixSimulator::ForwardClose(std::span<const std::uint8_t> cip) {
  enip::ConnectionRequest request;
  if (!enip::DecodeConnectionRequest(cip, request)) return ReplyHead(enip::kServiceForwardClose, kNotEnoughData, {});
  bool found = false;
  {
    std::lock_guard lock(m_mutex);
    const auto open = std::find_if(m_connections.begin(), m_connections.end(),
                                   [&](const Connection& c) { return c.triple == request.triple; });
    found = open != m_connections.end();
    if (found) m_connections.erase(open);
  }
  Bytes reply = ReplyHead(enip::kServiceForwardClose, found ? 0 : enip::kStatusConnectionFailure,
                          found ? std::nullopt : std::optional(kConnectionNotFound));
  bytes::ByteWriter writer(reply);
  writer.u16le(request.triple.serial);
  writer.u16le(request.triple.vendorId);
  writer.u32le(request.triple.originatorSerial);
  writer.u8(0);  // application reply size, or the remaining path size of a failure
  writer.u8(0);
  return reply;
}

// Runs the embedded requests in order and gives one reply for each, in the same order. A failing
// one does not stop those after it, and what the earlier ones wrote stays written.
Bytes LogixSimulator::Multiple(std::span<const std::uint8_t> rest) {
  std::vector<std::span<const std::uint8_t>> requests;
  if (enip::SplitMultipleServiceRequest(rest, requests) != enip::MultipleServiceError::Ok) {
    return ReplyHead(enip::kServiceMultipleServicePacket, kNotEnoughData, {});
  }
  std::vector<Bytes> replies;
  bool failed = false;
  for (const std::span<const std::uint8_t> embedded : requests) {
    replies.push_back(Execute(embedded, std::nullopt));
    // Byte 2 of a reply is its general status. A reply too short to have one counts as failed, and
    // the size test has to come first so that the byte is there to read.
    failed = failed || replies.back().size() < 3 || replies.back()[2] != 0;
  }
  Bytes reply = ReplyHead(enip::kServiceMultipleServicePacket, failed ? enip::kStatusEmbeddedServiceError : 0, {});
  // The same table a request has, behind the reply head.
  const Bytes packet = enip::BuildMultipleServicePacket(replies);
  // Skips the request head that the builder puts in front: service, path size and the four path
  // bytes. The offsets in the table count from the reply count field, so they still hold behind
  // the four byte reply head.
  reply.insert(reply.end(), packet.begin() + 6, packet.end());
  return reply;
}

// Reads count elements from the index on. A plain read returns them all at once; a fragmented one
// starts at a byte offset within that range. With 300 DINTs and 480 byte fragments, offset 0 gives
// 480 bytes and status 6, offset 480 the same, and offset 960 the last 240 bytes with status 0.
Bytes LogixSimulator::ReadTag(std::uint8_t service, std::span<const std::uint8_t> path,
                              std::span<const std::uint8_t> rest) {
  std::string name;
  std::uint32_t index = 0;
  bytes::ByteReader reader(rest);
  std::uint16_t count = 0;
  std::uint32_t offset = 0;
  const bool fragmented = service == enip::kServiceReadTagFragmented;
  if (!ParseSymbol(path, name, index)) return ReplyHead(service, kPathSegmentError, std::uint16_t{0});
  if (!reader.u16le(count) || (fragmented && !reader.u32le(offset))) return ReplyHead(service, kNotEnoughData, {});
  // Held to the end, because tag refers into the map and SetTag could replace its bytes meanwhile.
  std::lock_guard lock(m_mutex);
  const auto found = m_tags.find(name);
  if (found == m_tags.end()) return ReplyHead(service, kPathSegmentError, std::uint16_t{0});
  const Tag& tag = found->second;
  const std::size_t first = index * tag.width;
  const std::size_t length = std::size_t{count} * tag.width;
  // The test on offset keeps the unsigned subtraction below from wrapping. An offset equal to the
  // length passes and gives a reply with the type and no data.
  if (count == 0 || first + length > tag.bytes.size() || offset > length) {
    return ReplyHead(service, kPathDestinationUnknown, std::uint16_t{0});
  }
  const std::size_t left = length - offset;
  const std::size_t taken = fragmented ? std::min(left, m_fragmentBytes) : left;
  Bytes reply = ReplyHead(service, taken < left ? enip::kStatusPartialTransfer : 0, {});
  // The type code leads the data in each reply, later fragments included, and is not counted in
  // the fragment size.
  bytes::ByteWriter(reply).u16le(tag.type);
  const auto from = tag.bytes.begin() + static_cast<std::ptrdiff_t>(first + offset);
  reply.insert(reply.end(), from, from + static_cast<std::ptrdiff_t>(taken));
  return reply;
}

// Writes elements of a tag that already exists; an unknown name is an error and creates nothing.
// All checks come before the copy, so a refused write leaves the tag as it was.
Bytes LogixSimulator::WriteTag(std::uint8_t service, std::span<const std::uint8_t> path,
                               std::span<const std::uint8_t> rest) {
  std::string name;
  std::uint32_t index = 0;
  bytes::ByteReader reader(rest);
  std::uint16_t type = 0;
  std::uint16_t count = 0;
  std::uint32_t offset = 0;
  const bool fragmented = service == enip::kServiceWriteTagFragmented;
  if (!NameOf(path, name, index)) return ReplyHead(service, kPathSegmentError, std::uint16_t{0});
  if (!reader.u16le(type) || !reader.u16le(count) || (fragmented && !reader.u32le(offset))) {
    return ReplyHead(service, kNotEnoughData, {});
  }
  std::lock_guard lock(m_mutex);
  const auto found = m_tags.find(name);
  if (found == m_tags.end()) return ReplyHead(service, kPathSegmentError, std::uint16_t{0});
  Tag& tag = found->second;
  // The type in the request has to be the stored one; values are not converted.
  if (type != tag.type) return ReplyHead(service, kGeneralError, kTypeMismatch);
  const std::size_t first = index * tag.width;
  const std::size_t length = std::size_t{count} * tag.width;
  const std::size_t data = reader.remaining();
  if (count == 0 || first + length > tag.bytes.size()) {
    return ReplyHead(service, kPathDestinationUnknown, std::uint16_t{0});
  }
  // In a fragmented write the count covers the whole transfer, so one fragment may carry fewer
  // bytes but may not run past the end. A plain write must bring exactly count times width bytes.
  if (offset + data > length || (!fragmented && data != length)) return ReplyHead(service, kNotEnoughData, {});
  // The element index and the fragment offset add up: index 2 of a 4 byte type with offset 8
  // writes from byte 16.
  reader.bytes(data, tag.bytes.data() + first + offset);
  return ReplyHead(service, 0, {});
}

// A symbolic path, or the instance path of a physical write: the program object (class 0x68)
// when the symbol is a program's, the symbol instance (class 0x6B), at most one element segment.
bool LogixSimulator::NameOf(std::span<const std::uint8_t> path, std::string& name, std::uint32_t& index) const {
  // Only a path that begins with a class segment takes the instance form; anything else, an empty
  // path included, is judged by ParseSymbol.
  if (path.empty() || path[0] != 0x20) return ParseSymbol(path, name, index);
  bytes::ByteReader reader(path);
  std::uint16_t object = 0;
  std::uint16_t instance = 0;
  std::uint8_t segment = 0;
  index = 0;
  while (reader.u8(segment)) {
    if (segment == 0x20) {
      std::uint8_t classId = 0;
      std::uint8_t instanceSegment = 0;
      std::uint16_t number = 0;
      if (!reader.u8(classId) || !reader.u8(instanceSegment) || instanceSegment != 0x25 || !reader.skip(1) ||
          !reader.u16le(number)) {
        return false;
      }
      (classId == 0x68 ? object : instance) = number;
      continue;
    }
    std::uint8_t small = 0;
    std::uint16_t middle = 0;
    if (segment == 0x28 && reader.u8(small)) {
      index = small;
    } else if (segment == 0x29 && reader.skip(1) && reader.u16le(middle)) {
      index = middle;
    } else {
      return false;
    }
    // As in ParseSymbol, the element segment has to be the last one.
    if (!reader.empty()) return false;
  }
  // The project turns the two numbers into the tag name. The name may still be missing from
  // m_tags, so callers look it up there as well.
  const std::optional<LogixProject::Placement> placed = m_project.PlacementOf(object, instance);
  if (placed) name = placed->name;
  return placed.has_value();
}

// 0x4C on the memory class: the units asked for from the tag whose data holds the address
// (zeros past its end, as the memory behind it).
Bytes LogixSimulator::PhysicalRead(std::span<const std::uint8_t> rest) {
  constexpr std::uint8_t kService = enip::kServiceReadTag;
  bytes::ByteReader reader(rest);
  std::uint32_t address = 0;
  std::uint16_t units = 0;
  if (!reader.u32le(address) || !reader.u16le(units) || units == 0) return ReplyHead(kService, kNotEnoughData, {});
  const std::optional<LogixProject::Placement> placed = m_project.PlacementAt(address);
  std::lock_guard lock(m_mutex);
  // Counted before the lookup, so a well-formed read of an address that no tag holds counts too,
  // while a malformed request does not.
  ++m_physicalReads;
  const auto found = placed ? m_tags.find(placed->name) : m_tags.end();
  if (found != m_tags.end() && address - placed->dataAddress < found->second.bytes.size()) {
    const Bytes& data = found->second.bytes;
    Bytes reply = ReplyHead(kService, 0, {});
    // A unit is four bytes. One unit read at byte 8 of a 10 byte tag returns bytes 8 and 9 and
    // then two zeros. Unlike a symbolic read, the reply has no type code before the data.
    for (std::size_t i = address - placed->dataAddress, end = i + 4u * units; i < end; ++i) {
      reply.push_back(i < data.size() ? data[i] : 0);
    }
    return reply;
  }
  return ReplyHead(kService, kPathDestinationUnknown, std::uint16_t{0});
}

std::size_t LogixSimulator::PhysicalReads() const {
  std::lock_guard lock(m_mutex);
  return m_physicalReads;
}

// Changes single bits of one element in one step under the lock, so bits the masks leave alone
// keep what other requests wrote. The mask size has to equal the width of the tag.
Bytes LogixSimulator::ReadModifyWrite(std::span<const std::uint8_t> path, std::span<const std::uint8_t> rest) {
  constexpr std::uint8_t kService = enip::kServiceReadModifyWrite;
  std::string name;
  std::uint32_t index = 0;
  bytes::ByteReader reader(rest);
  std::uint16_t size = 0;
  if (!NameOf(path, name, index)) return ReplyHead(kService, kPathSegmentError, std::uint16_t{0});
  // An OR mask and an AND mask of the stated size follow it, so size 4 needs exactly 8 more bytes.
  if (!reader.u16le(size) || reader.remaining() != 2u * size) return ReplyHead(kService, kNotEnoughData, {});
  std::lock_guard lock(m_mutex);
  const auto found = m_tags.find(name);
  if (found == m_tags.end()) return ReplyHead(kService, kPathSegmentError, std::uint16_t{0});
  Tag& tag = found->second;
  if (size != tag.width || (index + 1) * tag.width > tag.bytes.size()) {
    return ReplyHead(kService, kPathDestinationUnknown, std::uint16_t{0});
  }
  const std::span<const std::uint8_t> masks = rest.subspan(2);
  for (std::size_t i = 0; i < size; ++i) {
    std::uint8_t& byte = tag.bytes[index * tag.width + i];
    // The OR mask comes first in the data and sets bits, then the AND mask clears them: 0x05 with
    // OR 0x02 and AND 0xFE gives 0x07 and then 0x06. A bit that is set by one and cleared by the
    // other ends as 0.
    byte = static_cast<std::uint8_t>((byte | masks[i]) & masks[size + i]);
  }
  return ReplyHead(kService, 0, {});
}

void LogixSimulator::ServePccc(PcccResponder& responder, const enip::PcccRoute& route) {
  std::lock_guard lock(m_mutex);
  // Requests test m_pccc outside the lock, so this belongs before the first request. A second call
  // replaces the earlier responder and route.
  m_pccc.emplace(responder, route);
}

// Hands over the pending fault and leaves a default one, so a fault strikes a single PCCC command
// even when one request carries several.
PcccAnswerFault LogixSimulator::TakePcccFault() {
  std::lock_guard lock(m_mutex);
  return std::exchange(m_pcccFault, PcccAnswerFault{});
}

// Items 0x85 (the address text given back) and 0x91 (the PCCC reply); no 0x91 without a
// controller behind the module.
Bytes LogixSimulator::EniReply(const enip::CpfPacket& packet) {
  const enip::CpfItem* address = packet.Find(static_cast<enip::CpfItemType>(enip::kEniAddressItem));
  const enip::CpfItem* command = packet.Find(static_cast<enip::CpfItemType>(enip::kEniPcccItem));
  Bytes answer;
  // The command item is there because Respond calls this only after finding it. Without a PCCC
  // side the answer stays empty and the reply holds at most the address item.
  if (m_pccc) answer = m_pccc->Command(command->data, TakePcccFault());
  std::vector<enip::CpfItem> items;
  if (address != nullptr) items.push_back(*address);
  if (!answer.empty()) items.push_back({enip::kEniPcccItem, answer});
  Bytes body;
  enip::AppendCpf(body, 0, items);
  return body;
}

}  // namespace nx::sim
