// The datagrams a node takes from its queue on the channel's thread: data updates (from the
// active network only) and write responses (from either).
#include <algorithm>
#include <mutex>

#include "drivers/plc_protocols/drv_triconex_tcp/node.h"
#include "platform/text/format.h"
#include "platform/win/clock.h"

namespace nx::triconex {

namespace tsaa = protocols::tsaa;

namespace {

// 1970-01-01 as a FILETIME.
constexpr ULONGLONG kUnixEpochFileTime = 116444736000000000ull;

// Null comes back only for Fault::None, so callers may dereference the result once they have ruled
// that out. An old sequence has no update message of its own and is logged as a format fault.
const messages::Message* UpdateMessageOf(tsaa::Fault fault) {
  switch (fault) {
    case tsaa::Fault::MessageType:
      return &messages::kUpdateMessageType;
    case tsaa::Fault::NodeNumber:
      return &messages::kUpdateNodeNumber;
    case tsaa::Fault::Model:
      return &messages::kUpdateModel;
    case tsaa::Fault::Crc:
      return &messages::kUpdateCrc;
    case tsaa::Fault::Format:
    case tsaa::Fault::OldSequence:
      return &messages::kUpdateFormat;
    case tsaa::Fault::None:
      break;
  }
  return nullptr;
}

}  // namespace

void TriconexNode::HandleDatagram(const Received& received) {
  const std::span<const std::uint8_t> datagram(received.bytes);
  if (datagram.empty()) return;
  if (datagram[0] == tsaa::kTypeUpdate) {
    // OnDatagram has already noted the receipt, so dropping the idle network's update does not
    // make that network look silent.
    if (received.network != m_active) return;
    // The wait after a subscription ends with the first update datagram, even if HandleUpdate then
    // rejects it.
    if (m_suspended && m_subscriptionSent) m_firstUpdateSeen = true;
    HandleUpdate(datagram);
  } else if (datagram[0] == tsaa::kTypeWriteResponse) {
    HandleWriteResponse(datagram);
  }
}

void TriconexNode::ReportUpdateFault(const messages::Message& message) {
  if (!m_reportArmed) return;
  m_reportArmed = false;
  m_host.Log(message.id, text::Format(message.text, m_settings.deviceName.c_str()));
}

// Update 7 may run First frame 1, Middle frame 2, Last frame 3. If frame 2 is lost, frame 3 is
// refused because m_lastFrame is still 1, and a refusal changes no state, so the rest of the
// update fails too until a First or Only frame arrives.
bool TriconexNode::FrameInSequence(const tsaa::UpdateHead& head) {
  switch (static_cast<tsaa::FramePosition>(head.position)) {
    case tsaa::FramePosition::First:
      m_sequenceActive = true;
      m_lastFrame = head.frameNumber;
      m_updateNumber = head.updateNumber;
      return true;
    case tsaa::FramePosition::Middle:
    case tsaa::FramePosition::Last:
      if (!m_sequenceActive || head.updateNumber != m_updateNumber || head.frameNumber != m_lastFrame + 1) {
        return false;
      }
      m_lastFrame = head.frameNumber;
      if (head.position == static_cast<std::uint8_t>(tsaa::FramePosition::Last)) m_sequenceActive = false;
      return true;
    case tsaa::FramePosition::Only:
      m_sequenceActive = false;
      return true;
  }
  return true;
}

void TriconexNode::HandleUpdate(std::span<const std::uint8_t> datagram) {
  // FrameInSequence and StoreBlocks change state that this lock guards but do not take it
  // themselves, so it is held through both.
  std::lock_guard hold(m_lock);
  const tsaa::Fault address = tsaa::CheckUpdateAddress(datagram, m_settings.nodeNumber, m_settings.family);
  if (address != tsaa::Fault::None) {
    ReportUpdateFault(*UpdateMessageOf(address));
    return;
  }
  // The address check comes first so that a datagram meant for another node cannot advance this
  // node's sequence.
  if (!FrameInSequence(tsaa::UpdateHeadOf(datagram))) {
    ReportUpdateFault(messages::kUpdateOutOfSequence);
    return;
  }
  std::vector<tsaa::Block> blocks;
  const tsaa::Fault fault = tsaa::DecodeUpdateBlocks(datagram, m_settings.family, blocks);
  if (fault != tsaa::Fault::None) {
    ReportUpdateFault(*UpdateMessageOf(fault));
    return;
  }
  m_reportArmed = true;
  StoreBlocks(blocks);
}

void TriconexNode::StoreBlocks(std::span<const tsaa::Block> blocks) {
  const DWORD tick = GetTickCount();
  for (const tsaa::Block& block : blocks) {
    if (block.data.empty() || block.bin >= kBinCount) continue;
    const BinInfo& info = BinOf(block.bin);
    int last = -1;
    if (info.element == Element::Bit) {
      // Offsets in a block are bytes, the image counts bits: byte offset 2 starts at bit 16, and 3
      // bytes of data hold 24 bits.
      const int first = block.byteOffset * 8;
      const int count = static_cast<int>(block.data.size() * 8);
      for (int i = 0; i < count; ++i) {
        if (m_image.SetBit(block.bin, first + i, tsaa::BlockBit(block.data, i, m_settings.family))) last = first + i;
      }
    } else {
      // Byte offset 8 is word 2; the division drops an incomplete word at the end, so 10 bytes
      // give 2 words.
      const int first = block.byteOffset / 4;
      const int count = static_cast<int>(block.data.size() / 4);
      for (int i = 0; i < count; ++i) {
        const std::uint32_t word = tsaa::WordAt(block.data.subspan(4 * i, 4), m_settings.family);
        if (m_image.SetWord(block.bin, first + i, word)) last = first + i;
      }
    }
    // Earlier blocks of a bin only fill the image. The block that ends the bin makes it received
    // and fresh and sets lastIndex, which is -1 if the image took none of that block's elements.
    if (!block.EndsBin()) continue;
    BinState& state = m_bins[block.bin];
    state.received = true;
    state.lastIndex = last;
    state.lastUpdate = tick;
    // A FILETIME counts 100 ns steps, hence the factor 10: a stamp of 1000000 microseconds is
    // 10000000 steps, one second after the epoch.
    if (m_settings.family == tsaa::Family::Trident) state.stamp = kUnixEpochFileTime + block.stampMicros * 10;
  }
}

void TriconexNode::HandleWriteResponse(std::span<const std::uint8_t> datagram) {
  if (!m_inFlight) return;
  // The message answered: the one whose sequence the response carries, while unanswered.
  std::size_t answered = 0;
  // Byte 5 holds the sequence number, so at least six bytes are needed to look at it. Without a
  // match, index 0 remains and gives the decoder a sequence to compare with.
  if (datagram.size() > 5) {
    for (std::size_t i = 0; i < m_messages.size(); ++i) {
      if (!m_answered[i] && m_messages[i][5] == datagram[5]) answered = i;
    }
  }
  const tsaa::WriteResponse response =
      tsaa::DecodeWriteResponse(datagram, m_settings.nodeNumber, m_settings.family, m_messages[answered][5]);
  switch (response.fault) {
    case tsaa::Fault::OldSequence:
      return;
    case tsaa::Fault::MessageType:
      return CompleteWrites(WriteFault::MessageType);
    case tsaa::Fault::NodeNumber:
      return CompleteWrites(WriteFault::NodeNumber);
    case tsaa::Fault::Model:
      return CompleteWrites(WriteFault::Model);
    case tsaa::Fault::Format:
      return CompleteWrites(WriteFault::Format);
    case tsaa::Fault::Crc:
      return CompleteWrites(WriteFault::Crc);
    case tsaa::Fault::None:
      break;
  }
  // A refusal of one message fails all the pending writes, including those whose messages were
  // already answered.
  if (response.code != 0) return CompleteWrites(WriteFault::Code, response.code, response.subReason);
  m_answered[answered] = true;
  if (std::ranges::all_of(m_answered, [](bool done) { return done; })) CompleteWrites(std::nullopt);
}

}  // namespace nx::triconex
