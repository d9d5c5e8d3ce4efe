/*
 * Answers requests from a rack kept in memory. Answer walks the sections of a request, has
 * AnswerSection serve each from the slots, the panel and the set NAKs, and packs the results into
 * one frame with the request's unit and sequence. The setters and getters share this state with it
 * under m_lock, so the rack can be changed and read while requests are served. Of the writes
 * served, only a discrete one changes a slot's image.
 */
#include "drivers/twincat_optilogic/tests/sim/opti/opti_rack.h"

namespace nx::sim {
namespace {

namespace opti = protocols::opti;

// Decides which of an address's two NAK settings applies and whether the section is recorded as a
// write. A command not listed here counts as a read.
bool IsWrite(std::uint8_t command) {
  switch (command) {
    case opti::kWriteDiscrete:
    case opti::kWriteFailSafe:
    case opti::kWriteAnalog:
    case opti::kWriteSerial:
    case opti::kSetSerialConfig:
    case opti::kModuleWrite1:
    case opti::kModuleWrite2:
    case opti::kModuleWrite3:
    case opti::kModuleWrite4:
    case opti::kWriteConfig:
      return true;
    default:
      return false;
  }
}

}  // namespace

OptiRack::OptiRack(std::uint8_t baseType) : m_baseType(baseType) {}

void OptiRack::SetSlot(int slot, Module module) {
  std::lock_guard lock(m_lock);
  m_slots[slot] = std::move(module);
}

void OptiRack::SetPanel(std::uint8_t type, Bytes status, std::uint8_t config) {
  std::lock_guard lock(m_lock);
  m_panelType = type;
  m_panelStatus = std::move(status);
  m_panelConfig = config;
}

// Reads and writes of an address are refused separately. Passing no value lifts the refusal, and
// does nothing when none was set.
void OptiRack::SetNak(std::uint8_t address, bool write, std::optional<std::uint8_t> value) {
  std::lock_guard lock(m_lock);
  if (value) {
    m_naks[{address, write}] = *value;
  } else {
    m_naks.erase({address, write});
  }
}

void OptiRack::CountRequestsIn(int slot, int channel) {
  std::lock_guard lock(m_lock);
  m_counterSlot = slot;
  m_counterChannel = channel;
}

// Channels count from 1 and take two bytes each, high byte first: channel 3 set to 0x1234 puts
// 0x12 at byte 4 and 0x34 at byte 5. A shorter image grows with zeros, and a slot not set before
// is created.
void OptiRack::SetChannel(int slot, int channel, std::uint16_t value) {
  std::lock_guard lock(m_lock);
  Bytes& image = m_slots[slot].image;
  const auto at = static_cast<std::size_t>(2 * (channel - 1));
  if (image.size() < at + 2) image.resize(at + 2);
  image[at] = static_cast<std::uint8_t>(value >> 8);
  image[at + 1] = static_cast<std::uint8_t>(value);
}

Bytes OptiRack::ImageOf(int slot) const {
  std::lock_guard lock(m_lock);
  const auto found = m_slots.find(slot);
  return found == m_slots.end() ? Bytes{} : found->second.image;
}

std::vector<OptiRack::Write> OptiRack::Writes() const {
  std::lock_guard lock(m_lock);
  return m_writes;
}

int OptiRack::ConfigRequests() const {
  std::lock_guard lock(m_lock);
  return m_configRequests;
}

int OptiRack::IoRequests() const {
  std::lock_guard lock(m_lock);
  return m_ioRequests;
}

Frames OptiRack::Answer(std::span<const std::uint8_t> request) {
  const auto header = opti::ReadHeader(request);
  if (!header) return {};
  std::lock_guard lock(m_lock);
  const std::span<const std::uint8_t> payload = request.subspan(opti::kHeaderBytes);
  Bytes reply;
  std::uint16_t count = 0;
  std::size_t at = 0;
  for (std::uint16_t i = 0; i < header->sections; ++i) {
    // The head must fit before its length byte is read, and the data before it is taken. A section
    // cut short leaves the whole request unanswered, though the writes of the sections before it
    // are already recorded.
    if (payload.size() - at < opti::kRequestSectionHead) return {};
    const std::uint8_t length = payload[at + 3];
    if (payload.size() - at - opti::kRequestSectionHead < length) return {};
    const opti::ReplySection asked{.address = payload[at],
                                   .moduleType = payload[at + 1],
                                   .command = payload[at + 2],
                                   .status = opti::kAck,
                                   .data = payload.subspan(at + opti::kRequestSectionHead, length)};
    at += opti::kRequestSectionHead + length;
    std::uint8_t status = opti::kAck;
    const Bytes data = AnswerSection(asked, status);
    opti::AddReplySection(reply, {.address = asked.address,
                                  .moduleType = asked.moduleType,
                                  .command = asked.command,
                                  .status = status,
                                  .data = data});
    ++count;
  }
  // payload[2] is the first section's command. A base definition asked for together with other
  // sections counts as an I/O request.
  const bool config = header->sections == 1 && payload.size() >= 3 && payload[2] == opti::kReadBaseDefinition;
  if (config) {
    ++m_configRequests;
  } else {
    ++m_ioRequests;
  }
  return {opti::ReplyFrame(reply, count, header->unit, header->sequence)};
}

Bytes OptiRack::AnswerSection(const opti::ReplySection& asked, std::uint8_t& status) {
  const bool write = IsWrite(asked.command);
  // The NAK is looked up first, so a refused write is neither recorded nor put into the image. The
  // set value is the reply's one data byte.
  if (const auto nak = m_naks.find({asked.address, write}); nak != m_naks.end()) {
    status = opti::kNak;
    return {nak->second};
  }
  if (asked.command == opti::kReadBaseDefinition) {
    opti::BaseDefinition definition{.baseType = m_baseType, .major = 1, .minor = 0, .slots = {}, .panel = {}};
    // A slot without a module still gets an empty entry, so an entry's position is its slot
    // number.
    for (int slot = 0; slot < opti::kSlots; ++slot) {
      const auto found = m_slots.find(slot);
      definition.slots.push_back(
          found == m_slots.end()
              ? opti::ModuleEntry{}
              : opti::ModuleEntry{.type = found->second.type, .subtype = found->second.subtype, .third = 0});
    }
    definition.panel = {.type = m_panelType, .subtype = 1, .third = 0};
    return opti::BaseDefinitionData(definition);
  }
  if (write) {
    m_writes.push_back({asked.address, asked.command, Bytes(asked.data.begin(), asked.data.end())});
    if (asked.command == opti::kWriteDiscrete)
      m_slots[asked.address].image.assign(asked.data.begin(), asked.data.end());
    if (asked.command == opti::kWriteSerial && !asked.data.empty()) {
      // The first data byte comes back, then 48 less the number of bytes after it: 11 bytes of
      // data give 48 - 10 = 38.
      return {asked.data[0], static_cast<std::uint8_t>(48 - (asked.data.size() - 1))};
    }
    return {};
  }
  switch (asked.command) {
    case opti::kReadDiscrete:
      return m_slots[asked.address].image;
    case opti::kReadAnalog: {
      // Works on a copy, so the count goes into the reply while the stored image keeps its value.
      Bytes image = m_slots[asked.address].image;
      const auto at = static_cast<std::size_t>(2 * (m_counterChannel - 1));
      if (asked.address == m_counterSlot && image.size() >= at + 2) {
        // Answer raises m_ioRequests only after its sections are served, so the 1 added here
        // stands for the current request. The channel holds 16 bits: after 65535 it reads 0.
        const auto served = static_cast<std::uint16_t>(m_ioRequests + 1);
        image[at] = static_cast<std::uint8_t>(served >> 8);
        image[at + 1] = static_cast<std::uint8_t>(served);
      }
      return image;
    }
    case opti::kReadSerial:
      return {asked.data.empty() ? std::uint8_t{0} : asked.data[0], 0};
    case opti::kExchange:
      return m_panelStatus;
    case opti::kReadPanelConfig:
      return {m_panelConfig};
    default:
      return {};
  }
}

bool OptiRack::ShiftSequence(Bytes& frame, int delta) const {
  if (frame.size() < opti::kHeaderBytes) return false;
  // The sequence is stored low byte first and wraps at 16 bits: 0xFFFF shifted by 1 becomes 0, and
  // 0 shifted by -1 becomes 0xFFFF.
  const auto sequence = static_cast<std::uint16_t>((frame[12] | frame[13] << 8) + delta);
  frame[12] = static_cast<std::uint8_t>(sequence);
  frame[13] = static_cast<std::uint8_t>(sequence >> 8);
  return true;
}

}  // namespace nx::sim
