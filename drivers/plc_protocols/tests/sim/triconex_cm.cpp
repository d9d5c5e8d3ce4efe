/*
 * Keeps one node's bins and turns them into TSAA frames. Answer checks a message's CRC, node and
 * family, then either records a subscription and builds an update at once, or hands a write to
 * Apply, which changes the bins and keeps the message. UpdateFrames builds later updates from the
 * same state and numbering. One non-recursive mutex guards it all, so UpdateFramesLocked and Apply
 * rely on their caller holding it.
 */
#include "drivers/plc_protocols/tests/sim/triconex_cm.h"

#include "drivers/protocols/tsaa/message_bytes.h"
#include "drivers/protocols/tsaa/update_frames.h"

namespace nx::sim {

namespace tsaa = protocols::tsaa;

namespace {

// The elements of each bin: bits for bins 0-3 and 8, words for the others.
constexpr int kBitsOf[tsaa::kBinCount] = {2000, 2000, 2000, 2000, 0, 0, 0, 0, 5999, 0, 0, 0, 0};
// Zero exactly where kBitsOf is not. The code tells a bits bin by its non-empty bit vector, so a
// bin with a size in both tables would never have its words sent or written.
constexpr int kWordsOf[tsaa::kBinCount] = {0, 0, 0, 0, 1000, 1000, 120, 1000, 0, 369, 250, 750, 1000};

}  // namespace

TriconexCm::TriconexCm(std::uint8_t node, tsaa::Family family)
    : m_node(node), m_family(family), m_bits(tsaa::kBinCount), m_words(tsaa::kBinCount) {
  for (int b = 0; b < tsaa::kBinCount; ++b) {
    m_bits[b].assign(static_cast<std::size_t>(kBitsOf[b]), 0);
    m_words[b].assign(static_cast<std::size_t>(kWordsOf[b]), 0);
  }
}

void TriconexCm::SetBit(int bin, int index, bool value) {
  std::lock_guard lock(m_lock);
  // The checked at() throws std::out_of_range for a bad bin or index, and also for a bin of the
  // other kind, whose vector is empty.
  m_bits.at(bin).at(index) = value ? 1 : 0;
}

void TriconexCm::SetWord(int bin, int index, std::uint32_t value) {
  std::lock_guard lock(m_lock);
  m_words.at(bin).at(index) = value;
}

bool TriconexCm::Bit(int bin, int index) const {
  std::lock_guard lock(m_lock);
  return m_bits.at(bin).at(index) != 0;
}

std::uint32_t TriconexCm::Word(int bin, int index) const {
  std::lock_guard lock(m_lock);
  return m_words.at(bin).at(index);
}

void TriconexCm::SetStamp(std::uint64_t micros) {
  std::lock_guard lock(m_lock);
  m_stamp = micros;
}

void TriconexCm::SetWriteResult(std::uint8_t code, std::uint8_t subReason) {
  std::lock_guard lock(m_lock);
  m_code = code;
  m_subReason = subReason;
}

void TriconexCm::SetLongestFrame(std::size_t bytes) {
  std::lock_guard lock(m_lock);
  m_longestFrame = bytes;
}

std::uint16_t TriconexCm::SubscribedBins() const {
  std::lock_guard lock(m_lock);
  return m_bins;
}

std::uint16_t TriconexCm::SubscribedPeriod() const {
  std::lock_guard lock(m_lock);
  return m_period;
}

int TriconexCm::Subscriptions() const {
  std::lock_guard lock(m_lock);
  return m_subscriptions;
}

std::vector<Bytes> TriconexCm::Writes() const {
  std::lock_guard lock(m_lock);
  return m_writes;
}

Frames TriconexCm::UpdateFrames() {
  std::lock_guard lock(m_lock);
  return UpdateFramesLocked();
}

Frames TriconexCm::UpdateFramesLocked() {
  // Returning here leaves the update and frame numbers as they are.
  if (m_subscriptions == 0 || m_bins == 0) return {};
  std::vector<tsaa::BinImage> bins;
  for (int b = 0; b < tsaa::kBinCount; ++b) {
    // Bit b of the mask stands for bin b: 0x0801 selects bins 0 and 11.
    if ((m_bins >> b & 1) == 0) continue;
    tsaa::BinImage image{.bin = static_cast<std::uint8_t>(b), .data = {}, .stampMicros = m_stamp};
    if (!m_bits[b].empty()) {
      image.data = tsaa::PackBits(m_bits[b], m_family);
    } else {
      for (const std::uint32_t word : m_words[b]) tsaa::AppendWord(image.data, word, m_family);
    }
    bins.push_back(std::move(image));
  }
  Frames frames = tsaa::UpdateFrames(m_node, m_family, m_update, m_frame, bins, m_longestFrame);
  ++m_update;
  // The update number moves once per update, the frame number once per frame, and both wrap at
  // 256: ten frames starting at 250 leave m_frame at 4.
  m_frame = static_cast<std::uint8_t>(m_frame + frames.size());
  return frames;
}

Frames TriconexCm::Answer(std::span<const std::uint8_t> request) {
  std::lock_guard lock(m_lock);
  // The length is tested first, so the CRC check and the header reads below have bytes to work on.
  if (request.size() < tsaa::kHeadBytes + tsaa::kCrcBytes || !tsaa::CrcHolds(request)) return {};
  if (request[1] != m_node || request[3] != static_cast<std::uint8_t>(m_family)) return {};
  // A subscription has to be exactly 16 bytes long; one of another length gets no answer. A new
  // one replaces the bins and period of the last.
  if (request[0] == tsaa::kTypeSubscribe && request.size() == 16) {
    m_bins = tsaa::U16beAt(request, 8);
    m_period = tsaa::U16beAt(request, 10);
    ++m_subscriptions;
    return UpdateFramesLocked();
  }
  if (request[0] == tsaa::kTypeWrite) return {Apply(request)};
  return {};
}

// The items of a write message into the bins; a message whose items do not fit its length is
// answered with the response code 1.
Bytes TriconexCm::Apply(std::span<const std::uint8_t> request) {
  const std::uint8_t sequence = request[5];
  const std::size_t end = request.size() - tsaa::kCrcBytes;
  std::size_t at = tsaa::kWriteHeadBytes;
  const std::uint16_t items = request.size() >= tsaa::kWriteHeadBytes ? tsaa::U16beAt(request, 8) : 0;
  bool fits = request.size() >= tsaa::kWriteHeadBytes + tsaa::kCrcBytes;
  // Items take effect as they are read, so those ahead of one that does not fit stay applied
  // although the answer carries code 1.
  for (std::uint16_t n = 0; fits && n < items; ++n) {
    if (end - at < tsaa::kWriteItemHeadBytes) {
      fits = false;
      break;
    }
    const int bin = request[at];
    const int offset = tsaa::U16beAt(request, at + 4);
    const int count = tsaa::U16beAt(request, at + 6);
    at += tsaa::kWriteItemHeadBytes;
    // The bin is compared first, so an unknown one never indexes m_bits.
    const bool bits = bin < tsaa::kBinCount && !m_bits[bin].empty();
    // A bit travels as a whole byte and a word as four: three elements take 3 or 12 bytes.
    const std::size_t size = bits ? 1 : 4;
    if (bin >= tsaa::kBinCount || end - at < size * count) {
      fits = false;
      break;
    }
    for (int i = 0; i < count; ++i) {
      const std::size_t index = static_cast<std::size_t>(offset + i);
      // Elements past the bin's end are dropped but their bytes still consumed: offset 1998 with
      // count 4 in bin 0 sets bits 1998 and 1999 and skips two bytes.
      if (bits && index < m_bits[bin].size()) m_bits[bin][index] = request[at] != 0 ? 1 : 0;
      if (!bits && index < m_words[bin].size()) m_words[bin][index] = tsaa::WordAt(request.subspan(at, 4), m_family);
      at += size;
    }
  }
  m_writes.emplace_back(request.begin(), request.end());
  // Bytes left over after the last item count as a misfit too.
  if (!fits || at != end) return tsaa::WriteResponseMessage(m_node, m_family, sequence, 1, 0);
  return tsaa::WriteResponseMessage(m_node, m_family, sequence, m_code, m_subReason);
}

void TriconexCm::FixCheck(Bytes& frame) const { tsaa::ReplaceCrc(frame); }

bool TriconexCm::BreakCheck(Bytes& frame) const {
  if (frame.size() < tsaa::kCrcBytes) return false;
  // Inverting the whole byte is sure to change it, whatever it held.
  frame.back() ^= 0xFF;
  return true;
}

// Updates are numbered by their frame number, write responses by the sequence they answer.
bool TriconexCm::ShiftSequence(Bytes& frame, int delta) const {
  if (frame.size() < tsaa::kHeadBytes) return false;
  const std::size_t at = frame[0] == tsaa::kTypeUpdate ? 2 : 5;
  frame[at] = static_cast<std::uint8_t>(frame[at] + delta);
  // The CRC is made to match again, so the receiver meets a wrong number and not a CRC fault.
  tsaa::ReplaceCrc(frame);
  return true;
}

bool TriconexCm::ToOtherStation(Bytes& frame) const {
  if (frame.size() < tsaa::kHeadBytes) return false;
  frame[1] = static_cast<std::uint8_t>(frame[1] + 1);
  tsaa::ReplaceCrc(frame);
  return true;
}

}  // namespace nx::sim
