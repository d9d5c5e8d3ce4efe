#include "drivers/adkoyo/tests/sim/koyo/ebc_base.h"

#include <algorithm>

#include "drivers/protocols/koyo/ebc_frames.h"
#include "drivers/protocols/koyo/ebc_stream.h"
#include "drivers/protocols/koyo/hap_header.h"
#include "platform/bytes/byte_order.h"

namespace nx::sim {
namespace {

using koyo::EbcFunction;

constexpr std::size_t kSequenceAt = 3;
constexpr std::size_t kCrcAt = 5;
constexpr std::size_t kLengthAt = 7;
constexpr std::uint8_t kModuleIdKind = 1;
constexpr std::uint8_t kStatusKind = 2;
constexpr std::uint16_t kOwnSlotFormat0 = 15;
enum StreamUse { kImage, kDefinition, kStatus };

void Store16(Bytes& frame, std::size_t at, std::uint16_t value) {
  frame[at] = static_cast<std::uint8_t>(value);
  frame[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::uint8_t ModelCode(EbcBase::Model model) {
  switch (model) {
    case EbcBase::Model::H2:
      return 2;
    case EbcBase::Model::H4:
      return 4;
    case EbcBase::Model::TerminatorIo:
      return 10;
  }
  return 2;
}

}  // namespace

EbcBase::EbcBase(Model model, int format) : m_model(model), m_format(format) {}

void EbcBase::SetModules(std::vector<EbcSimModule> modules) {
  const std::lock_guard lock(m_mutex);
  m_modules = std::move(modules);
}

void EbcBase::AddModule(EbcSimModule module) {
  const std::lock_guard lock(m_mutex);
  m_modules.push_back(std::move(module));
}

void EbcBase::SetFormat(int format) {
  const std::lock_guard lock(m_mutex);
  m_format = format;
}

void EbcBase::SetStatusWord(std::uint8_t function, std::uint16_t status) {
  const std::lock_guard lock(m_mutex);
  m_status[function] = status;
}

Bytes EbcBase::Block(std::uint16_t base, std::uint16_t slot, std::uint8_t kind) const {
  const std::lock_guard lock(m_mutex);
  for (const auto& module : m_modules) {
    if (module.base == base && module.slot == slot && module.blocks.count(kind) != 0) return module.blocks.at(kind);
  }
  return {};
}

void EbcBase::SetBlock(std::uint16_t base, std::uint16_t slot, std::uint8_t kind, Bytes bytes) {
  const std::lock_guard lock(m_mutex);
  if (auto* module = Find(base, slot)) module->blocks[kind] = std::move(bytes);
}

EbcSimPort EbcBase::Port(std::uint8_t number) const {
  const std::lock_guard lock(m_mutex);
  const auto found = m_ports.find(number);
  return found != m_ports.end() ? found->second : EbcSimPort{};
}

void EbcBase::SetPort(std::uint8_t number, EbcSimPort port) {
  const std::lock_guard lock(m_mutex);
  m_ports[number] = std::move(port);
}

void EbcBase::SetDataInShortBy(std::size_t missing) {
  const std::lock_guard lock(m_mutex);
  m_dataInShortBy = missing;
}

// Item code, port number, then the item's data.
Frames EbcBase::AnswerSerial(std::uint16_t sequence, std::span<const std::uint8_t> data, std::uint16_t status) {
  if (data.size() < 2) return {};
  EbcSimPort& port = m_ports[data[1]];
  const auto rest = data.subspan(2);
  const auto counted = [&](std::size_t count, std::span<const std::uint8_t> bytes) {
    Bytes reply{static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(count >> 8)};
    reply.insert(reply.end(), bytes.begin(), bytes.end());
    return Frames{koyo::EbcStatusReplyFrame(sequence, status, reply)};
  };
  switch (data[0]) {
    case 0x87:
      return {koyo::EbcReplyFrame(sequence, port.config)};
    case 0x85:
      if (rest.size() < 2 + port.config.size()) return {};
      std::copy_n(rest.begin() + 2, port.config.size(), port.config.begin());
      return {koyo::EbcStatusReplyFrame(sequence, status, {})};
    case 0x83: {
      std::size_t waiting = 0;
      for (const auto& chunk : port.received) waiting += chunk.size();
      return counted(waiting, {});
    }
    case 0x86:
      return counted(port.txLeft, {});
    case 0x82: {
      Bytes chunk;
      if (!port.received.empty()) {
        chunk = std::move(port.received.front());
        port.received.pop_front();
      }
      const std::size_t claimed = chunk.size() + m_dataInShortBy;
      return counted(claimed, chunk);
    }
    case 0x81:
      if (rest.size() < 2) return {};
      port.sent.insert(port.sent.end(), rest.begin() + 2, rest.end());
      return {koyo::EbcStatusReplyFrame(sequence, status, {})};
    case 0x84:
      ++port.rxFlushes;
      port.received.clear();
      return {koyo::EbcStatusReplyFrame(sequence, status, {})};
    case 0x89:
      ++port.txFlushes;
      return {koyo::EbcStatusReplyFrame(sequence, status, {})};
    default:
      return {};
  }
}

std::uint32_t EbcBase::WatchdogMs() const {
  const std::lock_guard lock(m_mutex);
  return m_watchdogMs;
}

std::size_t EbcBase::Heartbeats() const {
  const std::lock_guard lock(m_mutex);
  return m_heartbeats;
}

std::vector<std::uint8_t> EbcBase::Functions() const {
  const std::lock_guard lock(m_mutex);
  return m_functions;
}

Bytes EbcBase::Image() const {
  const std::lock_guard lock(m_mutex);
  return ImageLocked();
}

EbcSimModule* EbcBase::Find(std::uint16_t base, std::uint16_t slot) {
  for (auto& module : m_modules) {
    if (module.base == base && module.slot == slot) return &module;
  }
  return nullptr;
}

Bytes EbcBase::ImageLocked() const { return Stream(kImage); }

// Modules in order of base and slot; an "H4" names each base that has modules; a format-0 "H2"
// image names the base controller's own slot first.
Bytes EbcBase::Stream(int use) const {
  const bool h4 = m_model == Model::H4;
  koyo::EbcStreamWriter writer({m_format, h4, use == kDefinition}, false);
  auto modules = m_modules;
  std::sort(modules.begin(), modules.end(),
            [](const auto& a, const auto& b) { return a.base != b.base ? a.base < b.base : a.slot < b.slot; });
  if (use == kImage && m_format == 0 && m_model == Model::H2) writer.Slot(kOwnSlotFormat0);
  int lastBase = -1;
  for (const auto& module : modules) {
    if ((use == kImage && module.blocks.empty()) || (use == kStatus && module.status.empty())) continue;
    if (h4 && module.base != lastBase) writer.Base(module.base);
    lastBase = module.base;
    writer.Slot(module.slot);
    if (use == kDefinition) {
      writer.Block(kModuleIdKind, module.description, 0, 0);
    } else if (use == kStatus) {
      writer.Block(kStatusKind, module.status);
    } else {
      for (const auto& [kind, bytes] : module.blocks) writer.Block(kind, bytes);
    }
  }
  return writer.Finish();
}

bool EbcBase::WriteOutputs(std::span<const std::uint8_t> data) {
  bool written = false;
  const auto result =
      koyo::WalkEbcStream({m_format, m_model == Model::H4, false}, data, [&](const koyo::EbcBlock& block) {
        if (auto* module = Find(block.base, block.slot)) {
          module->blocks[block.kind] = Bytes(block.bytes.begin(), block.bytes.end());
          written = true;
        }
      });
  return result == koyo::EbcResult::Success && written;
}

Bytes EbcBase::WithMarker(Bytes data) const {
  if (m_format == 1) data.insert(data.begin(), {0xB1, 0x00});
  return data;
}

Frames EbcBase::Answer(std::span<const std::uint8_t> bytes) {
  koyo::EbcRequest request;
  if (!koyo::ParseEbcRequest(bytes, request)) return {};
  const std::lock_guard lock(m_mutex);
  const auto function = static_cast<std::uint8_t>(request.function);
  m_functions.push_back(function);
  const std::uint16_t status = m_status.count(function) != 0 ? m_status.at(function) : 0;
  switch (request.function) {
    case EbcFunction::Identify:
      return {koyo::EbcReplyFrame(request.sequence, WithMarker({ModelCode(m_model)}))};
    case EbcFunction::ReadBaseDefinition:
    case EbcFunction::Refresh:
      return {koyo::EbcReplyFrame(request.sequence, Stream(kDefinition))};
    case EbcFunction::Watchdog: {
      if (request.data.size() >= 7)
        m_watchdogMs = bytes::LoadUnsigned<bytes::ByteOrder::Little, std::uint32_t>(request.data.data() + 3);
      const auto reply = koyo::EbcStatusReplyFrame(request.sequence, status, {});
      return {reply, reply};
    }
    case EbcFunction::Heartbeat:
      ++m_heartbeats;
      return {};
    case EbcFunction::ReadImage:
      return {koyo::EbcStatusReplyFrame(request.sequence, status, ImageLocked())};
    case EbcFunction::WriteOutputs:
      if (!WriteOutputs(request.data)) return {};
      return {koyo::EbcStatusReplyFrame(request.sequence, status, ImageLocked())};
    case EbcFunction::ModuleStatus:
      return {koyo::EbcStatusReplyFrame(request.sequence, status, Stream(kStatus))};
    case EbcFunction::SerialItem:
      return AnswerSerial(request.sequence, request.data, status);
    default:
      return {};
  }
}

void EbcBase::FixCheck(Bytes& frame) const {
  if (frame.size() < koyo::kHapHeaderLength) return;
  const std::size_t length = std::min<std::size_t>(koyo::HapLength(frame), frame.size() - koyo::kHapHeaderLength);
  Store16(frame, kCrcAt, koyo::HapCrc(std::span<const std::uint8_t>(frame).subspan(koyo::kHapHeaderLength, length)));
}

bool EbcBase::ShiftSequence(Bytes& frame, int delta) const {
  if (frame.size() < koyo::kHapHeaderLength) return false;
  Store16(frame, kSequenceAt, static_cast<std::uint16_t>(koyo::HapSequence(frame) + delta));
  return true;
}

std::optional<Frames> EbcBase::AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) {
  if (kind != kShortImageFault) return std::nullopt;
  Frames frames = Answer(request);
  for (auto& frame : frames) {
    const std::size_t cut =
        std::min<std::size_t>(static_cast<std::size_t>(argument), frame.size() - koyo::kHapHeaderLength - 2);
    frame.resize(frame.size() - cut);
    Store16(frame, kLengthAt, static_cast<std::uint16_t>(frame.size() - koyo::kHapHeaderLength));
    FixCheck(frame);
  }
  return frames;
}

}  // namespace nx::sim
