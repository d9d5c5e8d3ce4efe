// The macros a TIWAY channel defines in its host adapter: read macros, which make the adapter
// read a range of one memory type from a secondary (the driver reads that data as macro tags,
// "#005V100"), and link macros, which forward a read macro's data to another secondary. The
// list locks itself: the run-time thread looks macros up while the pages edit them. Beside the
// definitions it holds what the run time keeps of each macro: the data last read from the
// adapter's buffer, and a mark of a definition edited since its tags were last placed.
#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/sync/ordered_mutex.h"

namespace nx::ti505 {

inline constexpr std::uint32_t kNoTriggerMacro = 0xFFFFFFFF;  // the trigger of a read macro
inline constexpr std::uint32_t kHighestMacroNumber = 254;
inline constexpr std::size_t kMaxMacros = 254;  // read and link macros together

// The flag bits of a macro.
inline constexpr std::uint8_t kMacroExceptionOnFirstResponse = 0x10;
inline constexpr std::uint8_t kMacroFreezeOnException = 0x20;
inline constexpr std::uint8_t kMacroRepetitive = 0x40;
inline constexpr std::uint8_t kMacroAutoEnable = 0x80;

struct TiwayMacro {
  std::uint32_t number = 0;                 // 1 to 254, unique over both lists
  std::uint32_t trigger = kNoTriggerMacro;  // a link macro's read macro
  std::uint32_t secondary = 1;
  std::uint32_t start = 1;  // the first and last address of the range
  std::uint32_t end = 1;
  std::uint32_t sourceId = 1;
  std::uint32_t count = 0;            // elements: end - start + 1
  std::uint32_t reissueDelay = 1000;  // ms
  std::uint32_t addressType = 0;      // the memory type's number in TiwayMemoryTypes()
  std::uint32_t reserved = 1;         // kept as the record holds it
  std::uint8_t flags = kMacroRepetitive | kMacroAutoEnable;
  std::uint8_t reservedByte = 0;
  bool IsRead() const { return trigger == kNoTriggerMacro; }
  bool operator==(const TiwayMacro&) const = default;
};

// Both lists as the pages edit them: each in ascending macro number as new macros are inserted.
struct TiwayMacroLists {
  std::vector<TiwayMacro> reads;
  std::vector<TiwayMacro> links;
  std::size_t Count() const { return reads.size() + links.size(); }
};

class TiwayMacroList {
 public:
  // Replaces both lists with edited ones. Each macro that is new or defined otherwise than
  // before gets the changed mark and a zero-filled data buffer.
  void Commit(std::vector<TiwayMacro> reads, std::vector<TiwayMacro> links);
  // A copy of both lists.
  TiwayMacroLists Lists() const;

  // The read macro of the number, else the link macro of the number.
  std::optional<TiwayMacro> FindMacro(std::uint32_t number) const;
  // Whether a macro tag's address lies in the range of the read macro `number` of its memory
  // type: an address check code (0, or 5 out of range).
  int CheckMacroTagAddress(std::uint32_t number, std::uint32_t addressType, std::uint32_t address) const;

  // The changed mark of the macro `number`: set by Commit, cleared by the run time once it
  // has placed the macro's tags again.
  bool Changed(std::uint32_t number) const;
  bool TakeChangedMark(std::uint32_t number);
  // The data of the macro `number` as its buffer was last read: at most the buffer's size is
  // taken in; the bytes from `offset` are given out, false when the buffer holds fewer.
  void CopyMacroData(std::uint32_t number, std::span<const std::uint8_t> bytes);
  bool MacroData(std::uint32_t number, std::size_t offset, std::span<std::uint8_t> out) const;

  // The secondaries the macros address, made again from the lists: each distinct secondary
  // once, read macros first, in list order. Sets the pending state to `pending`; a pending
  // state also clears the run state.
  void RebuildSecondaryList(bool pending);
  // No macros, no secondaries and every state word clear.
  void Clear();
  std::vector<std::uint32_t> Secondaries() const;
  bool InitializationPending() const;
  // Whether the adapter's macros are to be (re)defined: the pending state while there are
  // macros or the adapter had macros before.
  bool NeedsInitialization() const;
  void NoteMacrosInitialized();
  std::uint32_t RunState() const;
  void SetRunState(std::uint32_t state);

 private:
  mutable sync::OrderedMutex m_lock{sync::LockLevel::kDriverLeaf};
  std::vector<TiwayMacro> m_reads;
  std::vector<TiwayMacro> m_links;
  std::vector<std::uint32_t> m_secondaries;
  std::bitset<kHighestMacroNumber + 1> m_changed;
  std::array<std::vector<std::uint8_t>, kHighestMacroNumber + 1> m_data;
  bool m_pending = false;
  bool m_initializedBefore = false;
  std::uint32_t m_runState = 0;
};

}  // namespace nx::ti505
