// A TIWAY host adapter on tests/sim with 505 secondaries behind it, answering the adapter's
// ASCII commands and the long frames for its secondaries: a UNILINK HIU or MHIU, which must be
// given its host configuration before it serves a secondary, or a TIWAY1, which needs none.
// Secondaries hold V-style words per memory type code and loop and alarm variables; each is
// served only once connected. Macros get source IDs, buffers, definitions, links and enables,
// and a read macro's buffer reads its secondary's words with the MRSW word set for it. A reset
// or LoseConfiguration forgets the configuration, the connections and the macros; a long frame
// then answers 0x100B. A frame whose checksum is wrong gets no answer.
//
// Its own faults (FaultKind::OwnFault's `custom`, made by the functions below): an adapter
// error with its code (an error reply to a long frame, a reply of echo 0 to a command), a
// secondary error with its code, a loop or alarm task error with its code.
//
//   sim::HostAdapter505 adapter(sim::HostAdapter505::Kind::UnilinkMhiu);
//   adapter.AddSecondary(5);
//   adapter.SetWord(5, 1, 100, 1234);  // V100 of secondary 5
//   sim::Simulator simulator(adapter);
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <span>
#include <tuple>
#include <vector>

#include "tests/sim/codec.h"

namespace nx::sim {

class HostAdapter505 final : public Codec {
 public:
  enum class Kind : std::uint8_t { UnilinkHiu, UnilinkMhiu, Tiway1 };

  static constexpr int kAdapterErrorFault = 0x10000;
  static constexpr int kSecondaryErrorFault = 0x20000;
  static constexpr int kTaskErrorFault = 0x30000;
  static constexpr int AdapterError(std::uint16_t code) { return kAdapterErrorFault | code; }
  static constexpr int SecondaryError(std::uint16_t code) { return kSecondaryErrorFault | code; }
  static constexpr int TaskError(std::uint8_t code) { return kTaskErrorFault | code; }

  // A frame the adapter took: a command (its first byte) or a long frame for a secondary.
  struct Received {
    bool forSecondary = false;
    std::uint8_t command = 0;  // the command, or the long frame's primitive
    std::uint8_t secondary = 0;
    std::vector<std::uint8_t> bytes;  // the frame's bytes between its length and checksum
  };

  struct Macro {
    std::uint8_t sourceId = 0;
    std::uint8_t secondary = 0;
    std::uint8_t primitive = 0;
    std::uint8_t code = 0;
    std::uint16_t count = 0;
    std::uint16_t start = 0;
    std::uint16_t mrsw = 1;
    bool enabled = false;
    std::optional<std::uint8_t> trigger;  // a link's trigger buffer
  };

  explicit HostAdapter505(Kind kind);

  void AddSecondary(std::uint8_t secondary);
  // A secondary on the network that does not take a connect: the adapter answers that the
  // connect failed (0x04 0).
  void AddSilentSecondary(std::uint8_t secondary);
  void SetWord(std::uint8_t secondary, std::uint8_t code, std::uint16_t element, std::uint16_t value);
  std::uint16_t Word(std::uint8_t secondary, std::uint8_t code, std::uint16_t element) const;
  // A loop or alarm variable's four bytes, by the memory type's code.
  void SetVariable(std::uint8_t secondary, std::uint8_t code, std::uint8_t variable, std::uint32_t value);
  std::uint32_t Variable(std::uint8_t secondary, std::uint8_t code, std::uint8_t variable) const;
  // The word that counts the long frames the adapter served for its secondaries (each is
  // counted before it is answered).
  void CountRequestsAt(std::uint8_t secondary, std::uint8_t code, std::uint16_t element);
  // Elements above `highest` answer secondary error 2.
  void SetHighestElement(std::uint16_t highest);
  // The MRSW word that buffer `buffer`'s reads report.
  void SetMrsw(std::uint8_t buffer, std::uint16_t mrsw);
  // The enable status that an enable (or a disable) reports.
  void SetEnableStatus(std::uint16_t enabled, std::uint16_t disabled);
  // The adapter holds a host configuration already, as another host left it.
  void Configure(std::uint16_t hostCode, std::uint16_t networkAddress, std::uint16_t maxSecondary);
  // The adapter forgets its configuration, connections and macros, as after a power cut.
  void LoseConfiguration();

  bool Configured() const;
  bool Connected(std::uint8_t secondary) const;
  std::map<std::uint8_t, Macro> Macros() const;  // by buffer number
  std::vector<Received> Taken() const;
  // The commands taken, in order (long frames as their primitive).
  std::vector<std::uint8_t> Commands() const;

  std::size_t RequestLength(std::span<const std::uint8_t> input) const override;
  Frames Answer(std::span<const std::uint8_t> request) override;
  void FixCheck(Bytes& frame) const override;
  bool BreakCheck(Bytes& frame) const override;
  std::optional<Frames> AnswerInstead(int kind, int argument, std::span<const std::uint8_t> request) override;

 private:
  using Key = std::tuple<std::uint8_t, std::uint8_t, std::uint16_t>;

  Bytes Command(std::span<const std::uint8_t> bytes);
  Bytes Secondary(std::span<const std::uint8_t> bytes);
  Bytes ReadMacro(std::span<const std::uint8_t> bytes) const;
  void Forget();

  const Kind m_kind;
  mutable std::mutex m_mutex;
  std::set<std::uint8_t> m_secondaries;
  std::set<std::uint8_t> m_connected;
  std::set<std::uint8_t> m_silent;
  std::map<Key, std::uint16_t> m_words;
  std::map<Key, std::uint32_t> m_variables;
  std::uint16_t m_highest = 0xFFFF;
  std::optional<Key> m_counter;
  bool m_hostConfigured = false;
  bool m_hiuConfigured = false;
  bool m_managerConfigured = false;
  std::uint16_t m_hostCode = 0;
  std::uint16_t m_networkAddress = 0;
  std::uint16_t m_maxSecondary = 0;
  std::set<std::uint8_t> m_sourceIds;
  std::map<std::uint8_t, Macro> m_macros;
  std::map<std::uint8_t, std::uint16_t> m_mrsw;
  std::uint8_t m_nextBuffer = 1;
  std::uint16_t m_enabledStatus = 2;
  std::uint16_t m_disabledStatus = 0;
  std::vector<Received> m_frames;
};

}  // namespace nx::sim
