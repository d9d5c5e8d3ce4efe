/*
 * Turns the channel's macros into the byte sequences of the adapter's commands and takes the
 * buffer numbers out of a reply. ComputeDefinitionWords is the shared source: BufferCommand sends
 * its first two words when buffers are requested, and DefineMacroCommand sends the other four once
 * a buffer number is known. The functions hold no state, so the caller keeps each macro paired
 * with its buffer.
 */
#include "drivers/ti505/hiunet/macro_commands.h"

#include "drivers/protocols/ti505/tiway_frames.h"
#include "drivers/ti505/common/addressing/tiway_memory_types.h"

namespace nx::ti505 {
namespace {

// High byte first: 0x1234 is sent as 0x12, 0x34.
void PutWord(std::vector<std::uint8_t>& bytes, std::uint16_t word) {
  bytes.push_back(static_cast<std::uint8_t>(word >> 8));
  bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
}

// Both casts keep only the low bits, so the macro's 32-bit fields must already be within range.
std::uint8_t Byte(std::uint32_t value) { return static_cast<std::uint8_t>(value); }
std::uint16_t Word(std::uint32_t value) { return static_cast<std::uint16_t>(value); }

// A type outside the table gets kNoTiwayCode instead of an access past its end.
std::uint8_t CodeOf(const TiwayMacro& macro) {
  const auto types = TiwayMemoryTypes();
  return macro.addressType < types.size() ? types[macro.addressType].code : kNoTiwayCode;
}

}  // namespace

// With 20 data bytes, a read macro's sizing words are 8 and 25 and a link macro's are 27 and 4. A
// macro that is not a read is encoded as a write.
std::array<std::uint16_t, 6> ComputeDefinitionWords(const TiwayMacro& macro) {
  const std::uint32_t dataBytes = TiwayElementBytes(macro.addressType, macro.count);
  const bool read = macro.IsRead();
  const std::uint8_t primitive = read ? kTiwayReadPrimitive : kTiwayWritePrimitive;
  return {
      Word(read ? 8 : dataBytes + 7),
      Word(read ? dataBytes + 5 : 4),
      6,
      static_cast<std::uint16_t>(primitive << 8 | CodeOf(macro)),
      Word(read ? macro.count : macro.start),
      Word(read ? macro.start : 0),
  };
}

std::vector<std::uint8_t> SourceIdCommand(std::uint8_t sourceId, bool used) {
  return {tiway_command::kSourceId, sourceId, static_cast<std::uint8_t>(used ? 0 : 1)};
}

// The macros' order matters: the reply's buffer numbers are matched to them by position.
std::vector<std::uint8_t> BufferCommand(std::uint8_t sourceId, std::span<const TiwayMacro> macros) {
  std::vector<std::uint8_t> bytes{tiway_command::kAllocateBuffers, sourceId};
  for (const TiwayMacro& macro : macros) {
    const auto words = ComputeDefinitionWords(macro);
    PutWord(bytes, words[0]);
    PutWord(bytes, words[1]);
  }
  return bytes;
}

std::vector<std::uint8_t> BufferNumbers(std::span<const std::uint8_t> payload) {
  constexpr std::size_t kFirstBuffer = 2;
  // The first two payload bytes are not buffer numbers. A payload with nothing after them gives an
  // empty list, so check the count before indexing.
  if (payload.size() <= kFirstBuffer) return {};
  return {payload.begin() + kFirstBuffer, payload.end()};
}

std::vector<std::uint8_t> DefineMacroCommand(const TiwayMacro& macro, std::uint8_t buffer) {
  const auto words = ComputeDefinitionWords(macro);
  std::vector<std::uint8_t> bytes{tiway_command::kDefineMacro, Byte(macro.sourceId), buffer,
                                  Byte(macro.secondary),       Byte(macro.reserved), macro.flags};
  // Six single bytes, the delay word and four definition words make the sixteen bytes.
  PutWord(bytes, Word(macro.reissueDelay));
  PutWord(bytes, words[2]);
  PutWord(bytes, words[3]);
  PutWord(bytes, words[4]);
  PutWord(bytes, words[5]);
  return bytes;
}

std::vector<std::uint8_t> LinkMacrosCommand(const TiwayMacro& link, std::uint8_t triggerBuffer,
                                            std::uint8_t linkBuffer) {
  return {tiway_command::kLinkMacros, Byte(link.sourceId), triggerBuffer, linkBuffer, 1};
}

std::vector<std::uint8_t> EnableMacroCommand(const TiwayMacro& macro, std::uint8_t buffer, bool enable) {
  return {tiway_command::kEnableMacro, Byte(macro.sourceId), buffer, static_cast<std::uint8_t>(enable ? 1 : 0)};
}

std::vector<std::uint8_t> MacroReadCommand(const TiwayMacro& macro, std::uint8_t buffer) {
  return {tiway_command::kReadMacro, Byte(macro.sourceId), 0, buffer};
}

}  // namespace nx::ti505
