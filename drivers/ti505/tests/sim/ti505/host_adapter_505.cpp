/*
 * Turns each request line into bytes, answers it as a TIWAY adapter or one of its secondaries
 * would, and formats the reply as a line again. Answer decodes the frame, records it and passes it
 * to Command (adapter commands, with ReadMacro for macro buffers) or Secondary (long frames),
 * which build replies through Line, LongReply and ErrorReply. Both work on the same maps that the
 * public setters and getters use, guarded by one mutex. A secondary's data is reached only after a
 * host configuration (not needed for a TIWAY1) and a connect. AnswerInstead builds fault replies
 * without touching that state.
 */
#include "drivers/ti505/tests/sim/ti505/host_adapter_505.h"

#include <string>
#include <string_view>

#include "drivers/protocols/ti505/hex_text.h"
#include "drivers/protocols/ti505/tiway_frames.h"

namespace nx::sim {
namespace {

namespace command = ti505::tiway_command;

// Covers both a request too short to hold its fields and an element range outside 1 to m_highest.
constexpr std::uint8_t kRangeError = 2;
// Connects to a secondary the network does not have.
constexpr std::uint16_t kNoSuchSecondary = 0x0089;
// Reads of a buffer that holds no read macro.
constexpr std::uint16_t kNoSuchMacro = 0x201B;
// Status, secondary, a two-byte length, primitive and code; a long frame's data starts at index 6.
constexpr std::size_t kLongHeaderBytes = 6;
// The two task codes that Secondary treats as reads; it takes every other task code as a write.
constexpr std::uint8_t kAlarmReadCode = 121;
constexpr std::uint8_t kLoopReadCode = 118;

// High byte first, the order WordAt reads: 0x1234 goes out as 0x12, 0x34.
void PutWord(Bytes& out, std::uint16_t word) {
  out.push_back(static_cast<std::uint8_t>(word >> 8));
  out.push_back(static_cast<std::uint8_t>(word & 0xFF));
}

// A word that does not fit wholly in `bytes` reads as 0. Secondary relies on this: a read whose
// start element is missing gets element 0 and is refused.
std::uint16_t WordAt(std::span<const std::uint8_t> bytes, std::size_t at) {
  return at + 1 < bytes.size() ? static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]) : 0;
}

// The text between ':' and ';' of a frame as it is on the line.
std::string_view TextOf(std::span<const std::uint8_t> frame) {
  // The returned text is a view into the frame's own bytes, so it is valid only while the frame is
  // neither changed nor freed. A frame without ':' at its start or without any ';' gives empty
  // text.
  const std::string_view all(reinterpret_cast<const char*>(frame.data()), frame.size());
  const std::size_t end = all.find(';');
  if (all.empty() || all[0] != ':' || end == std::string_view::npos) return {};
  return all.substr(1, end - 1);
}

Bytes Line(std::span<const std::uint8_t> bytes) {
  const std::string frame = ti505::FormatShortFrame(bytes) + "\r\n";
  return {frame.begin(), frame.end()};
}

// The secondary's form of reply; the adapter's own errors go out through ErrorReply instead, so a
// host can tell which of the two refused.
Bytes LongReply(std::uint8_t status, std::uint8_t secondary, std::uint8_t primitive, std::uint8_t code,
                std::span<const std::uint8_t> data) {
  const std::string frame = ti505::FormatLongFrame({status, secondary, primitive, code}, data) + "\r\n";
  return {frame.begin(), frame.end()};
}

// An error: status 0 and the code for a long frame, echo 0 and the code for a command.
Bytes ErrorReply(std::uint16_t code) {
  return Line(Bytes{0, static_cast<std::uint8_t>(code >> 8), static_cast<std::uint8_t>(code & 0xFF)});
}

// Tells a long frame from a command by its status byte and by a length word that counts everything
// after itself: primitive, code and data. A read with 4 data bytes is 10 bytes long, so its length
// word must be 10 - 6 + 2 = 6. If either test fails, the bytes are handled as a command.
bool IsLongFrame(std::span<const std::uint8_t> bytes) {
  return bytes.size() >= kLongHeaderBytes && bytes[0] == ti505::kTiwayRequestStatus &&
         WordAt(bytes, 2) == bytes.size() - kLongHeaderBytes + 2;
}

}  // namespace

HostAdapter505::HostAdapter505(Kind kind) : m_kind(kind) {}

void HostAdapter505::AddSecondary(std::uint8_t secondary) {
  const std::lock_guard lock(m_mutex);
  m_secondaries.insert(secondary);
}

// Needs no AddSecondary: the connect command looks in this set first, so a number in both sets
// still fails to connect.
void HostAdapter505::AddSilentSecondary(std::uint8_t secondary) {
  const std::lock_guard lock(m_mutex);
  m_silent.insert(secondary);
}

// Not held to m_highest, which limits just the long frames' reads and writes; a test can place a
// word above it.
void HostAdapter505::SetWord(std::uint8_t secondary, std::uint8_t code, std::uint16_t element, std::uint16_t value) {
  const std::lock_guard lock(m_mutex);
  m_words[{secondary, code, element}] = value;
}

std::uint16_t HostAdapter505::Word(std::uint8_t secondary, std::uint8_t code, std::uint16_t element) const {
  const std::lock_guard lock(m_mutex);
  // Looks up with find, not operator[], so that reading an unset word gives 0 without creating it.
  const auto found = m_words.find({secondary, code, element});
  return found != m_words.end() ? found->second : 0;
}

void HostAdapter505::SetVariable(std::uint8_t secondary, std::uint8_t code, std::uint8_t variable,
                                 std::uint32_t value) {
  const std::lock_guard lock(m_mutex);
  // The key has the same order as for words, with the variable number in the element's place;
  // Secondary must build it the same way from a task request.
  m_variables[{secondary, code, variable}] = value;
}

std::uint32_t HostAdapter505::Variable(std::uint8_t secondary, std::uint8_t code, std::uint8_t variable) const {
  const std::lock_guard lock(m_mutex);
  const auto found = m_variables.find({secondary, code, variable});
  return found != m_variables.end() ? found->second : 0;
}

void HostAdapter505::CountRequestsAt(std::uint8_t secondary, std::uint8_t code, std::uint16_t element) {
  const std::lock_guard lock(m_mutex);
  m_counter = Key{secondary, code, element};
}

void HostAdapter505::SetHighestElement(std::uint16_t highest) {
  const std::lock_guard lock(m_mutex);
  m_highest = highest;
}

void HostAdapter505::SetMrsw(std::uint8_t buffer, std::uint16_t mrsw) {
  const std::lock_guard lock(m_mutex);
  m_mrsw[buffer] = mrsw;
}

void HostAdapter505::SetEnableStatus(std::uint16_t enabled, std::uint16_t disabled) {
  const std::lock_guard lock(m_mutex);
  m_enabledStatus = enabled;
  m_disabledStatus = disabled;
}

void HostAdapter505::Configure(std::uint16_t hostCode, std::uint16_t networkAddress, std::uint16_t maxSecondary) {
  const std::lock_guard lock(m_mutex);
  m_hostConfigured = true;
  m_hostCode = hostCode;
  m_networkAddress = networkAddress;
  m_maxSecondary = maxSecondary;
}

void HostAdapter505::LoseConfiguration() {
  const std::lock_guard lock(m_mutex);
  Forget();
}

// The caller must hold m_mutex. Words, variables, the lists of secondaries, the MRSW words and the
// recorded frames stay, as do the three host configuration values; only their configured flag
// drops. Buffer numbers start at 1 again, so an MRSW word set for buffer 1 also applies to the
// first buffer allocated afterwards.
void HostAdapter505::Forget() {
  m_hostConfigured = m_hiuConfigured = m_managerConfigured = false;
  m_connected.clear();
  m_sourceIds.clear();
  m_macros.clear();
  m_nextBuffer = 1;
}

bool HostAdapter505::Configured() const {
  const std::lock_guard lock(m_mutex);
  // A TIWAY1 counts as configured from the start and stays so after a reset.
  return m_kind == Kind::Tiway1 || m_hostConfigured;
}

bool HostAdapter505::Connected(std::uint8_t secondary) const {
  const std::lock_guard lock(m_mutex);
  return m_connected.contains(secondary);
}

std::map<std::uint8_t, HostAdapter505::Macro> HostAdapter505::Macros() const {
  const std::lock_guard lock(m_mutex);
  return m_macros;
}

std::vector<HostAdapter505::Received> HostAdapter505::Taken() const {
  const std::lock_guard lock(m_mutex);
  return m_frames;
}

std::vector<std::uint8_t> HostAdapter505::Commands() const {
  const std::lock_guard lock(m_mutex);
  std::vector<std::uint8_t> commands;
  for (const Received& frame : m_frames) commands.push_back(frame.command);
  return commands;
}

std::size_t HostAdapter505::RequestLength(std::span<const std::uint8_t> input) const {
  return ti505::HexFrameLength(input);
}

Frames HostAdapter505::Answer(std::span<const std::uint8_t> request) {
  const auto bytes = ti505::TiwayFrameBytes(TextOf(request));
  if (!bytes || bytes->empty()) return {};
  // Held until the reply is built. The mutex is not recursive, so Command, Secondary, ReadMacro
  // and Forget must use the members directly; calling a public method such as Word or Configured
  // from them would deadlock.
  const std::lock_guard lock(m_mutex);
  const bool forSecondary = IsLongFrame(*bytes);
  // Recorded before it is handled, so Taken and Commands also show requests that are then refused.
  m_frames.push_back(
      {forSecondary, forSecondary ? (*bytes)[4] : (*bytes)[0], forSecondary ? (*bytes)[1] : std::uint8_t{0}, *bytes});
  const Bytes answer = forSecondary ? Secondary(*bytes) : Command(*bytes);
  if (answer.empty()) return {};
  return {answer};
}

Bytes HostAdapter505::Command(std::span<const std::uint8_t> bytes) {
  const std::uint8_t op = bytes[0];
  switch (op) {
    case command::kWriteHostConfiguration:
      // Settings come as groups of three bytes, an item number and its word. After the command
      // byte, 1, 0x12, 0x34, 3, 0x00, 0xFE sets the host code to 0x1234 and the highest secondary
      // to 254. Other item numbers and an incomplete last group are skipped, and items not sent
      // keep their value.
      for (std::size_t at = 1; at + 2 < bytes.size(); at += 3) {
        const std::uint16_t value = WordAt(bytes, at + 1);
        if (bytes[at] == 1) m_hostCode = value;
        if (bytes[at] == 2) m_networkAddress = value;
        if (bytes[at] == 3) m_maxSecondary = value;
      }
      m_hostConfigured = true;
      return Line(Bytes{op});
    case command::kReadHostConfiguration: {
      // Byte 5 is the configured flag and the three words sit at bytes 7, 10 and 13; the rest
      // stays 0.
      Bytes reply(18, 0);
      reply[0] = op;
      reply[5] = (m_kind == Kind::Tiway1 || m_hostConfigured) ? 1 : 0;
      reply[7] = static_cast<std::uint8_t>(m_hostCode >> 8);
      reply[8] = static_cast<std::uint8_t>(m_hostCode & 0xFF);
      reply[10] = static_cast<std::uint8_t>(m_networkAddress >> 8);
      reply[11] = static_cast<std::uint8_t>(m_networkAddress & 0xFF);
      reply[13] = static_cast<std::uint8_t>(m_maxSecondary >> 8);
      reply[14] = static_cast<std::uint8_t>(m_maxSecondary & 0xFF);
      return Line(reply);
    }
    case command::kWriteHiuConfiguration:
      // Just the fact of the write is kept, for the flag in the matching read; the content is
      // dropped and nothing else depends on it.
      m_hiuConfigured = true;
      return Line(Bytes{op});
    case command::kReadHiuConfiguration: {
      Bytes reply(15, 0);
      reply[0] = op;
      reply[5] = m_hiuConfigured ? 1 : 0;
      return Line(reply);
    }
    case command::kWriteNetworkManagerConfiguration:
      m_managerConfigured = true;
      return Line(Bytes{op});
    case command::kReadNetworkManagerConfiguration: {
      Bytes reply(48, 0);
      reply[0] = op;
      reply[5] = m_managerConfigured ? 1 : 0;
      return Line(reply);
    }
    case command::kConnectSecondary: {
      if (bytes.size() < 2) return ErrorReply(ti505::tiway_error::kUnrecognizedCommand);
      // Must come before the test for unknown secondaries, since a silent one need not be in
      // m_secondaries and would otherwise answer 0x0089 instead of the failed connect.
      if (m_silent.contains(bytes[1])) return Line(Bytes{op, 0});
      if (!m_secondaries.contains(bytes[1])) return ErrorReply(kNoSuchSecondary);
      m_connected.insert(bytes[1]);
      return Line(Bytes{op, bytes[1]});
    }
    case command::kSourceId:
      if (bytes.size() < 3) return ErrorReply(ti505::tiway_error::kUnrecognizedCommand);
      if (bytes[2] == 0) m_sourceIds.insert(bytes[1]);
      return Line(Bytes{op, bytes[1], bytes[2]});
    case command::kAllocateBuffers: {
      if (bytes.size() < 2) return ErrorReply(ti505::tiway_error::kUnrecognizedCommand);
      Bytes reply{op, bytes[1]};
      // Each four-byte group after the source ID asks for one buffer; the group's content is not
      // used. A 10-byte request holds two groups, so on a fresh adapter it answers with buffers 1
      // and 2.
      for (std::size_t at = 2; at + 3 < bytes.size(); at += 4) {
        Macro macro;
        macro.sourceId = bytes[1];
        m_macros[m_nextBuffer] = macro;
        reply.push_back(m_nextBuffer++);
      }
      return Line(reply);
    }
    case command::kDefineMacro: {
      constexpr std::size_t kDefinitionBytes = 16;
      // The buffer must have been allocated first; checking with contains keeps the operator[]
      // below from creating it.
      if (bytes.size() != kDefinitionBytes || !m_macros.contains(bytes[2]))
        return ErrorReply(ti505::tiway_error::kUnrecognizedCommand);
      Macro& macro = m_macros[bytes[2]];
      macro.secondary = bytes[3];
      macro.primitive = bytes[10];
      macro.code = bytes[11];
      const bool read = macro.primitive == ti505::kTiwayReadPrimitive;
      macro.count = read ? WordAt(bytes, 12) : 0;
      // From byte 12 on, the fields lie as in a long frame's data: a read has its count and then
      // its start, other primitives have the start first. The source ID, trigger and enabled flag
      // of the buffer are left as they were.
      macro.start = read ? WordAt(bytes, 14) : WordAt(bytes, 12);
      return Line(Bytes{op});
    }
    case command::kLinkMacros:
      if (bytes.size() < 5 || !m_macros.contains(bytes[2]) || !m_macros.contains(bytes[3]))
        return ErrorReply(ti505::tiway_error::kMacroLinkError);
      // Byte 2 is the trigger and byte 3 the buffer it triggers. The link is stored on the
      // triggered buffer and can be seen through Macros.
      m_macros[bytes[3]].trigger = bytes[2];
      return Line(Bytes{op, bytes[1], bytes[2], bytes[3]});
    case command::kEnableMacro: {
      if (bytes.size() < 4 || !m_macros.contains(bytes[2])) return ErrorReply(kNoSuchMacro);
      Macro& macro = m_macros[bytes[2]];
      macro.enabled = bytes[3] != 0;
      Bytes reply{op, bytes[2]};
      PutWord(reply, macro.enabled ? m_enabledStatus : m_disabledStatus);
      return Line(reply);
    }
    case command::kReadMacro:
      return ReadMacro(bytes);
    case command::kSecondaryLog: {
      Bytes reply{op};
      reply.insert(reply.end(), m_secondaries.begin(), m_secondaries.end());
      return Line(reply);
    }
    case command::kMacroResources: {
      constexpr std::uint32_t kMacroMemory = 0x00010000;
      constexpr std::uint16_t kBuffers = 32;
      Bytes reply{op};
      // With two macros and one source ID, 65536 - 128 = 65408 goes out as words 0x0000 and
      // 0xFF80, followed by 30 free buffers, 253 free source IDs and the ID in use.
      const std::uint32_t used = static_cast<std::uint32_t>(m_macros.size()) * 64;
      PutWord(reply, static_cast<std::uint16_t>((kMacroMemory - used) >> 16));
      PutWord(reply, static_cast<std::uint16_t>((kMacroMemory - used) & 0xFFFF));
      PutWord(reply, static_cast<std::uint16_t>(kBuffers - m_macros.size()));
      reply.push_back(static_cast<std::uint8_t>(254 - m_sourceIds.size()));
      reply.insert(reply.end(), m_sourceIds.begin(), m_sourceIds.end());
      return Line(reply);
    }
    case command::kSoftReset:
    case command::kHardReset:
      Forget();
      return Line(Bytes{op});
    default:
      return ErrorReply(ti505::tiway_error::kUnrecognizedCommand);
  }
}

// The caller must hold m_mutex. The buffer number is byte 3 here, not byte 2 as in a definition or
// an enable. A buffer with any other primitive than a read gets the same error as an unknown one.
Bytes HostAdapter505::ReadMacro(std::span<const std::uint8_t> bytes) const {
  if (bytes.size() < 4) return ErrorReply(ti505::tiway_error::kUnrecognizedCommand);
  const auto found = m_macros.find(bytes[3]);
  if (found == m_macros.end() || found->second.primitive != ti505::kTiwayReadPrimitive) return ErrorReply(kNoSuchMacro);
  const Macro& macro = found->second;
  Bytes reply{command::kReadMacro, 1};
  // Counts the data bytes alone, without the fields before them: 3 words give 6 in a reply of 15
  // bytes.
  PutWord(reply, static_cast<std::uint16_t>(2 * macro.count));
  reply.insert(reply.end(), {macro.secondary, macro.primitive, macro.code});
  const auto mrsw = m_mrsw.find(bytes[3]);
  // A word given through SetMrsw takes the place of the macro's own, which starts as 1.
  PutWord(reply, mrsw != m_mrsw.end() ? mrsw->second : macro.mrsw);
  for (std::uint16_t i = 0; i < macro.count; ++i) {
    // Words are looked up at the time of the read, so a SetWord or a secondary write made after
    // the definition shows in the next reply.
    const auto word = m_words.find({macro.secondary, macro.code, static_cast<std::uint16_t>(macro.start + i)});
    PutWord(reply, word != m_words.end() ? word->second : 0);
  }
  return Line(reply);
}

Bytes HostAdapter505::Secondary(std::span<const std::uint8_t> bytes) {
  const std::uint8_t secondary = bytes[1];
  const std::uint8_t primitive = bytes[4];
  const std::uint8_t code = bytes[5];
  const std::span<const std::uint8_t> data = bytes.subspan(kLongHeaderBytes);
  // Checked before the connection: a reset clears both, and the host must then see the missing
  // configuration rather than an unconnected secondary.
  if (m_kind != Kind::Tiway1 && !m_hostConfigured) return ErrorReply(ti505::tiway_error::kHiuNotInitialized);
  if (!m_connected.contains(secondary)) return ErrorReply(ti505::tiway_error::kSecondaryNotConnected);
  // Frames refused above are not counted, but those refused below are. Counting comes before the
  // read, so a request that reads the counter's own word sees itself included; the first one gets
  // 1 if the word was unset.
  if (m_counter) ++m_words[*m_counter];
  const auto secondaryError = [&](std::uint16_t error) {
    Bytes word;
    PutWord(word, error);
    // Primitive 0 in place of the request's own marks the reply as an error; the data is the error
    // word.
    return LongReply(ti505::kTiwayRequestStatus, secondary, 0, code, word);
  };
  if (primitive == ti505::kTiwayTaskPrimitive) {
    if (data.size() < 2) return secondaryError(kRangeError);
    // The request carries the variable number first and the memory type's code second, the reverse
    // of the key's order.
    const Key key{secondary, data[1], data[0]};
    // The leading 1 means the task succeeded; kTaskErrorFault sends 0 and an error code there
    // instead.
    Bytes reply{1};
    if (code == kAlarmReadCode || code == kLoopReadCode) {
      const auto found = m_variables.find(key);
      const std::uint32_t value = found != m_variables.end() ? found->second : 0;
      reply.insert(reply.end(), {0, 0});
      PutWord(reply, static_cast<std::uint16_t>(value >> 16));
      PutWord(reply, static_cast<std::uint16_t>(value & 0xFFFF));
    } else {
      std::uint32_t value = 0;
      // Takes up to four value bytes, high byte first: 0, 0, 1, 2 stores 258. Further bytes are
      // ignored.
      for (std::size_t i = 2; i < data.size() && i < 6; ++i) value = value << 8 | data[i];
      m_variables[key] = value;
    }
    return LongReply(ti505::kTiwayRequestStatus, secondary, primitive, code, reply);
  }
  if (data.size() < 2) return secondaryError(kRangeError);
  if (primitive == ti505::kTiwayReadPrimitive) {
    const std::uint16_t count = WordAt(data, 0);
    const std::uint16_t first = WordAt(data, 2);
    // Elements count from 1. The sum is worked out in int, so it cannot wrap at 16 bits: element
    // 65535 with count 2 gives 65536 and is refused even at the default limit of 65535. A count of
    // 0 passes and answers with no data.
    if (data.size() != 4 || first == 0 || first + count - 1 > m_highest) return secondaryError(kRangeError);
    Bytes reply;
    for (std::uint16_t i = 0; i < count; ++i) {
      const auto found = m_words.find({secondary, code, static_cast<std::uint16_t>(first + i)});
      PutWord(reply, found != m_words.end() ? found->second : 0);
    }
    return LongReply(ti505::kTiwayRequestStatus, secondary, primitive, code, reply);
  }
  if (primitive == ti505::kTiwayWritePrimitive) {
    const std::uint16_t first = WordAt(data, 0);
    // Rounds up, so an odd last byte still makes a word: 3 value bytes write 2 words, the second
    // with its low byte 0.
    const std::size_t words = (data.size() - 2 + 1) / 2;
    if (first == 0 || first + words - 1 > m_highest) return secondaryError(kRangeError);
    for (std::size_t i = 0; i < words; ++i) {
      const std::size_t at = 2 + 2 * i;
      const auto value = static_cast<std::uint16_t>(data[at] << 8 | (at + 1 < data.size() ? data[at + 1] : 0));
      m_words[{secondary, code, static_cast<std::uint16_t>(first + i)}] = value;
    }
    return LongReply(ti505::kTiwayRequestStatus, secondary, primitive, code, {});
  }
  // Sent in the adapter's short form, not as a secondary error.
  return ErrorReply(ti505::tiway_error::kUnrecognizedCommand);
}

void HostAdapter505::FixCheck(Bytes& frame) const {
  const std::string_view text = TextOf(frame);
  constexpr std::size_t kWordCharacters = 4;
  // Leaves a frame alone unless it has room for the length and checksum, four characters each, and
  // is made of whole hex pairs; the unchecked dereference of ParseUpperHex below depends on this.
  if (text.size() < 2 * kWordCharacters || !ti505::IsUpperHex(text) || text.size() % 2 != 0) return;
  Bytes bytes;
  // Takes the pairs between length and checksum: 12 characters of text give the two bytes at 4 and
  // 6.
  for (std::size_t i = kWordCharacters; i + kWordCharacters < text.size(); i += 2)
    bytes.push_back(static_cast<std::uint8_t>(*ti505::ParseUpperHex(text.substr(i, 2))));
  // What follows ';' in the frame, the 2 being ':' and ';'. Line adds its own line end, which is
  // cut off so that the frame's original ending can be put back.
  const std::size_t tail = frame.size() - text.size() - 2;
  Bytes fixed = Line(bytes);
  fixed.resize(fixed.size() - 2);
  fixed.insert(fixed.end(), frame.end() - static_cast<std::ptrdiff_t>(tail), frame.end());
  // Must stay last, since `text` looks into the old frame.
  frame = std::move(fixed);
}

bool HostAdapter505::BreakCheck(Bytes& frame) const {
  const std::string_view text = TextOf(frame);
  if (text.empty()) return false;
  std::uint8_t& last = frame[text.size()];  // the checksum's last digit, before ';'
  // Picks a digit that differs from the present one, so the checksum text does change.
  last = last == '0' ? '1' : '0';
  return true;
}

// The fault and its code share `kind`: SecondaryError(5) is 0x20005, split into 0x20000 and 5. No
// value means this request has no such fault reply, as when a secondary or task error meets a
// command. It reads no shared members and so takes no lock, and it adds nothing to Taken or to the
// request counter.
std::optional<Frames> HostAdapter505::AnswerInstead(int kind, int /*argument*/, std::span<const std::uint8_t> request) {
  const auto bytes = ti505::TiwayFrameBytes(TextOf(request));
  if (!bytes || bytes->empty()) return std::nullopt;
  const auto code = static_cast<std::uint16_t>(kind & 0xFFFF);
  switch (kind & ~0xFFFF) {
    case kAdapterErrorFault:
      return Frames{ErrorReply(code)};
    case kSecondaryErrorFault: {
      if (!IsLongFrame(*bytes)) return std::nullopt;
      Bytes word;
      PutWord(word, code);
      return Frames{LongReply(ti505::kTiwayRequestStatus, (*bytes)[1], 0, (*bytes)[5], word)};
    }
    case kTaskErrorFault: {
      if (!IsLongFrame(*bytes)) return std::nullopt;
      const Bytes failed{0, static_cast<std::uint8_t>(code & 0xFF)};
      return Frames{LongReply(ti505::kTiwayRequestStatus, (*bytes)[1], (*bytes)[4], (*bytes)[5], failed)};
    }
    default:
      return std::nullopt;
  }
}

}  // namespace nx::sim
