/*
 * Plays the controller's end of SRTP against maps of bytes, so a test can set memory, let a client
 * talk to it and look at what changed. RequestLength cuts one request out of the input, and Answer
 * takes the start-up exchanges first, then logs the request and hands it to Symbolic or to Memory.
 * Both return an Outcome, which Answer turns into an error reply when its status is not zero and
 * into a data reply otherwise. Setters, getters and handlers share one mutex that is not
 * recursive, so a function holding it must not call another that locks. AnswerInstead, BreakCheck
 * and ShiftSequence produce the faulty replies.
 */
#include "drivers/ge/tests/sim/ge/srtp_controller.h"

#include <algorithm>
#include <bit>

namespace nx::sim {
namespace {

// Bytes in the fixed part of a frame, in both directions; text or longer data start right behind
// it.
constexpr std::size_t kHeader = 56;
constexpr std::size_t kHeaderData = 44;
constexpr std::size_t kHeaderDataBytes = 6;  // answered in the header up to this
// Status bytes placed at 50 to 55, which fill the header exactly to its end.
constexpr std::size_t kShortStatusHead = 6;

// Low byte first: D2 04 gives 0x04D2, 1234. There is no bounds check, so the caller makes sure
// that at + 1 lies inside the span.
std::uint16_t WordAt(std::span<const std::uint8_t> b, std::size_t at) {
  return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}
std::uint32_t LongAt(std::span<const std::uint8_t> b, std::size_t at) {
  // The upper half is widened to 32 bits before the shift, because a 16-bit value would be
  // promoted to int and could run into its sign bit.
  return WordAt(b, at) | std::uint32_t{WordAt(b, at + 2)} << 16;
}
void PutWord(Bytes& b, std::size_t at, std::uint16_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = v >> 8;
}
void PutLong(Bytes& b, std::size_t at, std::uint32_t v) {
  PutWord(b, at, v & 0xFFFF);
  PutWord(b, at + 2, v >> 16);
}

// A name field is eight bytes, padded with NUL when shorter. Without a NUL, find gives npos and
// min keeps all eight characters. The caller makes sure that eight bytes are there.
std::string NameAt(std::span<const std::uint8_t> b, std::size_t at) {
  std::string name(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + 8));
  name.resize(std::min(name.find('\0'), name.size()));
  return name;
}

// Bytes 2 and 3 of the request are echoed, so the client can match the reply to it; ShiftSequence
// alters this same pair.
Bytes ReplyHeader(std::span<const std::uint8_t> request, std::uint8_t type) {
  Bytes r(kHeader, 0);
  r[0] = 0x03;
  r[2] = request[2];
  r[3] = request[3];
  r[31] = type;
  return r;
}

// The type 0xD1 marks a refusal. Answer splits a status into the two bytes: 0x05F4 becomes major
// 0x05 at byte 42 and minor 0xF4 at byte 43.
Bytes ErrorReply(std::span<const std::uint8_t> request, std::uint8_t major, std::uint8_t minor) {
  Bytes r = ReplyHeader(request, 0xD1);
  r[42] = major;
  r[43] = minor;
  return r;
}

// Picks one of three layouts. The length at bytes 4 and 5 counts only what follows the header, so
// the 0xD4 form leaves it at zero.
Bytes DataReply(std::span<const std::uint8_t> request, const Bytes& data, bool shortStatus) {
  // A short status is split: 42 bytes put 6 into the header and 36 behind it, with a length of 36.
  // One of fewer than 6 bytes falls through to the 0xD4 form.
  if (shortStatus && data.size() >= kShortStatusHead) {
    Bytes r = ReplyHeader(request, 0x94);
    std::copy_n(data.begin(), kShortStatusHead, r.begin() + 50);
    PutWord(r, 4, static_cast<std::uint16_t>(data.size() - kShortStatusHead));
    r.insert(r.end(), data.begin() + kShortStatusHead, data.end());
    return r;
  }
  if (data.size() <= kHeaderDataBytes) {
    Bytes r = ReplyHeader(request, 0xD4);
    std::copy(data.begin(), data.end(), r.begin() + kHeaderData);
    return r;
  }
  Bytes r = ReplyHeader(request, 0x94);
  PutWord(r, 4, static_cast<std::uint16_t>(data.size()));
  r.insert(r.end(), data.begin(), data.end());
  return r;
}

// The first start-up frame is zero throughout. Answer tests for it before it interprets a byte, as
// a zero frame has no service to dispatch on.
bool IsHello(std::span<const std::uint8_t> request) {
  return std::all_of(request.begin(), request.end(), [](std::uint8_t b) { return b == 0; });
}

bool IsStartUp(std::span<const std::uint8_t> request) { return request[30] == 0x01 && request[42] == 0x4F; }

}  // namespace

// Maps a bit selector to the byte selector that holds the same memory, so writes by bit and reads
// by byte meet in one map entry: 0x46 gives {0x10, true}. A selector not in the table comes back
// unchanged with false.
std::pair<std::uint8_t, bool> SrtpController::AreaOf(std::uint8_t selector) {
  // The bit selectors of I, Q, T, M, SA, SB, SC, S and G and their byte selectors.
  static const std::pair<std::uint8_t, std::uint8_t> kBits[] = {{0x46, 0x10}, {0x48, 0x12}, {0x4A, 0x14},
                                                                {0x4C, 0x16}, {0x4E, 0x18}, {0x50, 0x1A},
                                                                {0x52, 0x1C}, {0x54, 0x1E}, {0x56, 0x38}};
  for (const auto& [bit, byte] : kBits) {
    if (bit == selector) return {byte, true};
  }
  return {selector, false};
}

// Not held to m_memoryBytes, which bounds ReadBytes and WriteBytes only. The selector is stored as
// given, so pass the byte form and not a bit selector.
void SrtpController::SetByte(std::uint8_t selector, std::uint32_t index, std::uint8_t value) {
  std::lock_guard lock(m_mutex);
  m_bytes[{selector, index}] = value;
}

std::uint8_t SrtpController::Byte(std::uint8_t selector, std::uint32_t index) const {
  std::lock_guard lock(m_mutex);
  const auto it = m_bytes.find({selector, index});
  return it == m_bytes.end() ? 0 : it->second;
}

// Register numbers count from zero: register 99 lies in bytes 198 and 199, and 1234 puts 0xD2 and
// 0x04 there. SetByte does the locking, so the mutex must not be held here.
void SrtpController::SetWord(std::uint8_t selector, std::uint32_t reg, std::uint16_t value) {
  SetByte(selector, 2 * reg, value & 0xFF);
  SetByte(selector, 2 * reg + 1, value >> 8);
}

std::uint16_t SrtpController::Word(std::uint8_t selector, std::uint32_t reg) const {
  return static_cast<std::uint16_t>(Byte(selector, 2 * reg) | Byte(selector, 2 * reg + 1) << 8);
}

bool SrtpController::Bit(std::uint8_t selector, std::uint32_t bit) const {
  // Accepts either form of selector, since AreaOf leads both to the same bytes. Bit 10 is bit 2 of
  // byte 1.
  return (Byte(AreaOf(selector).first, bit / 8) >> (bit % 8) & 1) != 0;
}

// Answer uses this selector as it stands, without AreaOf, so it has to be the byte form.
void SrtpController::CountRequestsIn(std::uint8_t selector, std::uint32_t reg) {
  std::lock_guard lock(m_mutex);
  m_counter = {selector, reg};
}

// The limit is in bytes and is the same for each selector. Lowering it removes nothing that is
// stored; it only changes which ranges ReadBytes and WriteBytes accept.
void SrtpController::SetMemoryBytes(std::uint32_t bytes) {
  std::lock_guard lock(m_mutex);
  m_memoryBytes = bytes;
}

// Requests carry the name in a field of eight bytes, so a longer name set here would match none of
// them.
void SrtpController::SetProgramName(std::string name) {
  std::lock_guard lock(m_mutex);
  m_program = std::move(name);
}

void SrtpController::SetBlockWord(const std::string& block, std::uint32_t reg, std::uint16_t value) {
  std::lock_guard lock(m_mutex);
  m_blocks[{block, 2 * reg}] = value & 0xFF;
  m_blocks[{block, 2 * reg + 1}] = value >> 8;
}

std::uint16_t SrtpController::BlockWord(const std::string& block, std::uint32_t reg) const {
  std::lock_guard lock(m_mutex);
  // Looks the byte up with find, so reading a register that was never written gives zero and adds
  // no entry.
  auto at = [&](std::uint32_t i) {
    const auto it = m_blocks.find({block, i});
    return it == m_blocks.end() ? 0 : it->second;
  };
  return static_cast<std::uint16_t>(at(2 * reg) | at(2 * reg + 1) << 8);
}

void SrtpController::SetStatusBytes(std::vector<std::uint8_t> bytes) {
  std::lock_guard lock(m_mutex);
  m_status = std::move(bytes);
}

void SrtpController::SetTimeAndDate(std::vector<std::uint8_t> bytes) {
  std::lock_guard lock(m_mutex);
  m_time = std::move(bytes);
}

// The three change under one lock, so a lookup cannot combine the new directory with the old
// variables. Values already in the table's byte and bit memory stay.
void SrtpController::Publish(std::string directory, std::uint32_t version, std::vector<Variable> variables) {
  std::lock_guard lock(m_mutex);
  m_directory = std::move(directory);
  m_version = version;
  m_variables = std::move(variables);
}

// Changing the version alone makes reads and writes that carry the old one fail with 0x056F, until
// the client learns the new one from a lookup.
void SrtpController::SetTableVersion(std::uint32_t version) {
  std::lock_guard lock(m_mutex);
  m_version = version;
}

void SrtpController::SetTableByte(std::uint32_t address, std::uint8_t value) {
  std::lock_guard lock(m_mutex);
  m_tableBytes[address] = value;
}

std::uint8_t SrtpController::TableByte(std::uint32_t address) const {
  std::lock_guard lock(m_mutex);
  const auto it = m_tableBytes.find(address);
  return it == m_tableBytes.end() ? 0 : it->second;
}

// Table bits and table bytes are separate maps: setting bit 8 does not alter table byte 1.
void SrtpController::SetTableBit(std::uint32_t bit, bool on) {
  std::lock_guard lock(m_mutex);
  m_tableBits[bit] = on;
}

bool SrtpController::TableBit(std::uint32_t bit) const {
  std::lock_guard lock(m_mutex);
  const auto it = m_tableBits.find(bit);
  return it != m_tableBits.end() && it->second;
}

// Returns a copy taken under the lock, so the caller can go through it while Answer appends to the
// original.
std::vector<std::uint8_t> SrtpController::StartUpTypes() const {
  std::lock_guard lock(m_mutex);
  return m_startUps;
}

std::vector<std::vector<std::string>> SrtpController::Lookups() const {
  std::lock_guard lock(m_mutex);
  return m_lookups;
}

std::vector<std::uint8_t> SrtpController::Services() const {
  std::lock_guard lock(m_mutex);
  return m_services;
}

// Returns 0 until the whole request has arrived. Only type 0x80 has text behind the header: with
// 20 in bytes 4 and 5 the request is 76 bytes, and 60 received bytes still give 0.
std::size_t SrtpController::RequestLength(std::span<const std::uint8_t> input) const {
  if (input.size() < kHeader) return 0;
  const std::size_t length = input[31] == 0x80 ? kHeader + WordAt(input, 4) : kHeader;
  return input.size() >= length ? length : 0;
}

Frames SrtpController::Answer(std::span<const std::uint8_t> request) {
  if (request.size() < kHeader) return {};
  if (IsHello(request)) {
    Bytes r(kHeader, 0);
    r[0] = 0x01;
    return {r};
  }
  // Start-up frames return before the log and the counter below, so neither Services nor the
  // counted register includes them.
  if (IsStartUp(request)) {
    std::lock_guard lock(m_mutex);
    m_startUps.push_back(request[0]);
    Bytes r(kHeader, 0);
    r[0] = 0x03;
    return {r};
  }
  const bool symbolic = request[31] == 0x80 && request[30] == 0x00;
  const bool longForm = request[31] == 0x80;
  {
    // The lock ends with this block because Memory and Symbolic take it themselves.
    std::lock_guard lock(m_mutex);
    m_services.push_back(longForm ? request[50] : request[42]);
    if (m_counter) {
      const auto [selector, reg] = *m_counter;
      const auto at = [this, memory = selector](std::uint32_t i) -> std::uint8_t& { return m_bytes[{memory, i}]; };
      // Counted before the request is carried out, so a read of this very register already
      // includes itself. The sum is cut to 16 bits: 65535 is followed by 0.
      const auto count = static_cast<std::uint16_t>((at(2 * reg) | at(2 * reg + 1) << 8) + 1);
      at(2 * reg) = count & 0xFF;
      at(2 * reg + 1) = count >> 8;
    }
  }
  const Outcome outcome = symbolic ? Symbolic(request) : Memory(request);
  if (outcome.second != 0) return {ErrorReply(request, outcome.second >> 8, outcome.second & 0xFF)};
  // Only the header form of this service gets the split layout; other replies go by their size.
  const bool shortStatus = !longForm && request[30] == 0x06 && request[42] == 0x01;
  return {DataReply(request, outcome.first, shortStatus)};
}

// Type 0xC0 keeps service, selector, start and length at bytes 42 to 47 and up to eight bytes of
// name or data at 48. A pair of code and service that is not handled gets 0x0501.
SrtpController::Outcome SrtpController::Memory(std::span<const std::uint8_t> request) {
  const std::uint8_t code = request[30];
  if (request[31] == 0xC0) {
    const std::uint8_t service = request[42];
    const std::uint8_t selector = request[43];
    const std::uint16_t start = WordAt(request, 44);
    const std::uint16_t length = WordAt(request, 46);
    if (code == 0x06 && service == 0x01) {
      std::lock_guard lock(m_mutex);
      return {m_status, 0};
    }
    if (code == 0x06 && service == 0x25) {
      std::lock_guard lock(m_mutex);
      return {m_time, 0};
    }
    if (code == 0x06 && service == 0x04) {
      const auto [area, bits] = AreaOf(selector);
      // These areas are addressed by register, so start and length double into bytes: start 99 and
      // length 2 read bytes 198 to 201. Other areas already count in bytes, or in bits.
      const bool words = area == 0x08 || area == 0x0A || area == 0x0C || area == 0xC4;
      return ReadBytes(area, words ? 2u * start : start, words ? 2u * length : length, bits);
    }
    if (code == 0x0C && service == 0x05) {
      {
        std::lock_guard lock(m_mutex);
        if (NameAt(request, 48) != m_program) return {{}, kNoProgramStatus};
      }
      return ReadBytes(0x04, 2u * start, 2u * length, false);
    }
    if (code == 0x08 && service == 0x07) {
      const auto [area, bits] = AreaOf(selector);
      // Bits begin at their place within the first byte, so 4 bits from bit 5 span (5 + 4 + 7) / 8
      // = 2 bytes. The cap of 8 is what the header holds from byte 48; a longer request then fails
      // the size check in WriteBytes.
      const std::size_t bytes = bits ? (start % 8 + length + 7u) / 8 : length;
      return {{}, WriteBytes(area, start, length, bits, request.subspan(48, std::min<std::size_t>(bytes, 8)))};
    }
    return {{}, 0x0501};
  }
  // The long form: the service at byte 50, its selector and range behind it, text after the header.
  const std::uint8_t service = request[50];
  const std::uint8_t selector = request[51];
  const std::uint16_t start = WordAt(request, 52);
  const std::uint16_t length = WordAt(request, 54);
  const auto text = request.subspan(kHeader);
  if (code == 0x0E && service == 0x06 && text.size() >= 16) {
    const std::string program = NameAt(text, 0);
    const std::string block = NameAt(text, 8);
    std::lock_guard lock(m_mutex);
    if (program != m_program) return {{}, kNoProgramStatus};
    Bytes data;
    // An unknown block or an unwritten register reads as zeros and is not refused; only the
    // program name is checked.
    for (std::uint32_t i = 0; i < 2u * length; ++i) {
      const auto it = m_blocks.find({block, 2u * start + i});
      data.push_back(it == m_blocks.end() ? 0 : it->second);
    }
    return {data, 0};
  }
  if (code == 0x09 && service == 0x07) {
    const auto [area, bits] = AreaOf(selector);
    const bool words = area == 0x08 || area == 0x0A || area == 0x0C || area == 0xC4;
    return {{}, WriteBytes(area, words ? 2u * start : start, words ? 2u * length : length, bits, text)};
  }
  if (code == 0x0F && (service == 0x08 || service == 0x09)) {
    // Service 0x08 names just the program; 0x09 adds the block, so its data start 16 bytes into
    // the text.
    const std::size_t names = service == 0x08 ? 8 : 16;
    if (text.size() < names) return {{}, 0x0501};
    std::lock_guard lock(m_mutex);
    if (NameAt(text, 0) != m_program) return {{}, kNoProgramStatus};
    const auto data = text.subspan(names);
    if (data.size() != 2u * length) return {{}, 0x0502};
    if (service == 0x08) {
      // Stores straight into the map, since WriteBytes would lock the mutex already held here.
      for (std::size_t i = 0; i < data.size(); ++i)
        m_bytes[{0x04, 2u * start + static_cast<std::uint32_t>(i)}] = data[i];
    } else {
      const std::string block = NameAt(text, 8);
      for (std::size_t i = 0; i < data.size(); ++i)
        m_blocks[{block, 2u * start + static_cast<std::uint32_t>(i)}] = data[i];
    }
    return {{}, 0};
  }
  return {{}, 0x0501};
}

SrtpController::Outcome SrtpController::ReadBytes(std::uint8_t selector, std::uint32_t start, std::uint32_t count,
                                                  bool bits) {
  std::lock_guard lock(m_mutex);
  // One past the last byte touched, so a range ending exactly at m_memoryBytes is accepted.
  const std::uint32_t lastByte = bits ? (start + count + 7) / 8 : start + count;
  if (count == 0 || lastByte > m_memoryBytes) return {{}, kRangeStatus};
  auto byteAt = [&](std::uint32_t i) {
    const auto it = m_bytes.find({selector, i});
    return it == m_bytes.end() ? std::uint8_t{0} : it->second;
  };
  Bytes data;
  if (!bits) {
    for (std::uint32_t i = 0; i < count; ++i) data.push_back(byteAt(start + i));
    return {data, 0};
  }
  // Bits keep their place within the byte. For 5 bits from bit 13, first is 5 and the reply has 2
  // bytes: bit 13 lands in bit 5 of data[0], bit 16 in bit 0 of data[1].
  const std::uint32_t first = start % 8;
  data.assign((first + count + 7) / 8, 0);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t bit = start + i;
    const std::uint32_t at = first + i;
    if ((byteAt(bit / 8) >> (bit % 8) & 1) != 0) data[at / 8] |= static_cast<std::uint8_t>(1u << (at % 8));
  }
  return {data, 0};
}

std::uint16_t SrtpController::WriteBytes(std::uint8_t selector, std::uint32_t start, std::uint32_t count, bool bits,
                                         std::span<const std::uint8_t> data) {
  std::lock_guard lock(m_mutex);
  const std::uint32_t lastByte = bits ? (start + count + 7) / 8 : start + count;
  // The range is judged before the data size, so a request wrong in both gets kRangeStatus.
  if (count == 0 || lastByte > m_memoryBytes) return kRangeStatus;
  if (!bits) {
    if (data.size() != count) return 0x0502;
    for (std::uint32_t i = 0; i < count; ++i) m_bytes[{selector, start + i}] = data[i];
    return 0;
  }
  const std::uint32_t first = start % 8;
  if (data.size() < (first + count + 7) / 8) return 0x0502;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint32_t bit = start + i;
    const std::uint32_t at = first + i;
    std::uint8_t& byte = m_bytes[{selector, bit / 8}];
    const bool on = (data[at / 8] >> (at % 8) & 1) != 0;
    // Only the addressed bit changes and its neighbours keep their values. A byte not stored yet
    // is created as zero by the map.
    byte = static_cast<std::uint8_t>(on ? byte | 1u << (bit % 8) : byte & ~(1u << (bit % 8)));
  }
  return 0;
}

SrtpController::Outcome SrtpController::Symbolic(std::span<const std::uint8_t> request) {
  switch (request[50]) {
    case 0x7E:
      return Location();
    case 0x6E:
      return Lookup(request);
    case 0x6B:
      return SymbolRead(request);
    case 0x6F:
      return SymbolWrite(request);
    default:
      return {{}, 0x0501};
  }
}

SrtpController::Outcome SrtpController::Location() const {
  std::lock_guard lock(m_mutex);
  if (m_directory.empty()) return {{}, 0x0571};
  const std::string path = "/ram/" + m_directory + "/";
  Bytes data(88, 0);
  // The length includes the closing NUL: directory "abc" gives "/ram/abc/", 9 characters, and so
  // 10 here.
  data[86] = static_cast<std::uint8_t>(path.size() + 1);
  data.insert(data.end(), path.begin(), path.end());
  data.push_back(0);
  return {data, 0};
}

SrtpController::Outcome SrtpController::Lookup(std::span<const std::uint8_t> request) {
  // Blocks from byte 104: the path, the name count (in the length's place), then the names.
  std::size_t at = 104;
  // Reads one block, a head of four bytes with the text length in its last two, and moves `at`
  // behind it. It returns false, with `at` unmoved, when the block would run past the request.
  auto block = [&](std::string& text) {
    if (at + 4 > request.size()) return false;
    const std::size_t length = WordAt(request, at + 2);
    if (at + 4 + length > request.size()) return false;
    text.assign(request.begin() + static_cast<std::ptrdiff_t>(at + 4),
                request.begin() + static_cast<std::ptrdiff_t>(at + 4 + length));
    text.resize(std::min(text.find('\0'), text.size()));
    at += 4 + length;
    return true;
  };
  std::string path;
  if (!block(path) || at + 4 > request.size()) return {{}, 0x0502};
  const std::size_t count = WordAt(request, at + 2);
  at += 4;
  std::vector<std::string> names(count);
  for (std::string& name : names) {
    if (!block(name)) return {{}, 0x0502};
  }
  std::lock_guard lock(m_mutex);
  // Logged before the path is checked, so a lookup refused for its path shows in Lookups as well;
  // a malformed one does not.
  m_lookups.push_back(names);
  if (path != "/ram/" + m_directory + "/logic/PUBLISHED.PVT") return {{}, 0x0571};
  Bytes data(56 + 24 * count, 0);
  PutLong(data, 50, m_version);
  PutWord(data, 54, static_cast<std::uint16_t>(count));
  for (std::size_t i = 0; i < count; ++i) {
    const auto it =
        std::find_if(m_variables.begin(), m_variables.end(), [&](const Variable& v) { return v.name == names[i]; });
    // An unknown name keeps its record of 24 zero bytes, so the records stay in the order of the
    // names and the lookup still succeeds.
    if (it == m_variables.end()) continue;
    const std::size_t r = 56 + 24 * i;
    data[r] = 0x19;
    data[r + 1] = it->bits ? 0x1F : 0x21;
    // A bit address is split into byte and mask: bit 13 gives mask 0x20 here and address 1 below.
    // SymbolWrite joins the two again.
    data[r + 3] = it->bits ? static_cast<std::uint8_t>(1u << (it->address % 8)) : 0;
    PutLong(data, r + 4, it->bits ? it->address / 8 : it->address);
    PutWord(data, r + 8, it->length);
    data[r + 12] = it->type;
    PutWord(data, r + 16, it->rows);
    PutWord(data, r + 18, it->columns);
  }
  return {data, 0};
}

SrtpController::Outcome SrtpController::SymbolRead(std::span<const std::uint8_t> request) const {
  if (request.size() < 130) return {{}, 0x0502};
  std::lock_guard lock(m_mutex);
  if (LongAt(request, 114) != m_version) return {{}, 0x056F};
  const bool bits = request[119] == 0x1F;
  const std::uint32_t start = LongAt(request, 122);
  const std::uint16_t length = WordAt(request, 126);
  Bytes data;
  for (std::uint32_t i = 0; i < length; ++i) {
    // Each bit comes back as a byte of its own, 0 or 1, counted from 8 * start: start 1 and length
    // 8 return bits 8 to 15.
    if (bits) {
      const auto it = m_tableBits.find(8 * start + i);
      data.push_back(it != m_tableBits.end() && it->second ? 1 : 0);
    } else {
      const auto it = m_tableBytes.find(start + i);
      data.push_back(it == m_tableBytes.end() ? 0 : it->second);
    }
  }
  return {data, 0};
}

SrtpController::Outcome SrtpController::SymbolWrite(std::span<const std::uint8_t> request) {
  if (request.size() < 114) return {{}, 0x0502};
  const std::size_t count = WordAt(request, 110);
  // Items of 16 bytes start at 112, then come two more bytes, then the values packed in item
  // order. With 2 items the values start at 146.
  std::size_t values = 112 + 16 * count + 2;
  if (values > request.size()) return {{}, 0x0502};
  std::lock_guard lock(m_mutex);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t item = 112 + 16 * i;
    if (LongAt(request, item + 2) != m_version) return {{}, 0x056F};
    const bool bits = request[item + 7] == 0x1F;
    const std::uint8_t mask = request[item + 9];
    const std::uint32_t address = LongAt(request, item + 10);
    const std::uint16_t length = WordAt(request, item + 14);
    if (values + length > request.size()) return {{}, 0x0502};
    if (bits) {
      // The position of the mask's lowest set bit: 0x20 gives 5, which with address 1 is table bit
      // 13. A zero mask stands for bit 0.
      const int bit = mask == 0 ? 0 : std::countr_zero(mask);
      m_tableBits[8 * address + static_cast<std::uint32_t>(bit)] = request[values] != 0;
    } else {
      for (std::uint16_t b = 0; b < length; ++b) m_tableBytes[address + b] = request[values + b];
    }
    values += length;
  }
  return {{}, 0};
}

bool SrtpController::BreakCheck(Bytes& frame) const {
  // No check code: a reply of the wrong type stands in for a garbled one.
  if (frame.empty()) return false;
  // Replies built here start with 0x01 for the first start-up frame and 0x03 otherwise, so 0x02
  // fits neither.
  frame[0] = 0x02;
  return true;
}

// Moves the pair echoed from the request, so the reply no longer matches it. The sum wraps at 16
// bits: 65535 plus 1 gives 0.
bool SrtpController::ShiftSequence(Bytes& frame, int delta) const {
  if (frame.size() < kHeader) return false;
  PutWord(frame, 2, static_cast<std::uint16_t>(WordAt(frame, 2) + delta));
  return true;
}

std::optional<Frames> SrtpController::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  if (request.size() < kHeader) return std::nullopt;
  switch (kind) {
    case kErrorStatusFault:
      // Built without calling Answer, so the request is neither carried out nor logged nor
      // counted.
      return Frames{ErrorReply(request, 0x05, static_cast<std::uint8_t>(argument))};
    case kRetryStatusFault:
      return Frames{ErrorReply(request, 0x07, static_cast<std::uint8_t>(argument))};
    case kLongDataFault: {
      Frames answer = Answer(request);
      if (answer.empty() || answer[0].size() < kHeader) return answer;
      // The request has been carried out; only the reply is changed. The type becomes 0x94 so that
      // the length counts: 4 bytes behind the header and an argument of 10 announce 14.
      answer[0][31] = 0x94;
      PutWord(answer[0], 4,
              static_cast<std::uint16_t>(answer[0].size() - kHeader + static_cast<std::size_t>(argument)));
      return answer;
    }
    case kBadHelloFault:
      if (IsHello(request)) {
        Bytes r(kHeader, 0);
        r[0] = 0x02;
        return Frames{r};
      }
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace nx::sim
