// A simulated OptiLogic rack for the driver's tests: a base with up to eight slot modules and an
// optional panel, answering "OPTI" requests on UDP as the controller does. It reports its base
// definition, reads and writes discrete images, analog values, serial ports and the panel's
// status and configuration, answers a module's sections with a NAK where a test asks for one,
// and keeps every write section it took. Its sequence numbers can be moved for the fault plan.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "drivers/protocols/opti/base_definition.h"
#include "drivers/protocols/opti/opti_frames.h"
#include "tests/sim/codec.h"

namespace nx::sim {

class OptiRack final : public Codec {
 public:
  struct Module {
    std::uint8_t type = 0;
    std::uint8_t subtype = 1;
    Bytes image;  // a read's ACK data (discrete: most significant byte first)
  };
  struct Write {
    std::uint8_t address = 0;
    std::uint8_t command = 0;
    Bytes data;
  };

  explicit OptiRack(std::uint8_t baseType = 1);

  void SetSlot(int slot, Module module);
  void SetPanel(std::uint8_t type, Bytes status = {0}, std::uint8_t config = 0);
  // The module at `address` answers reads (or writes) with a NAK of `value`; none: ACK again.
  void SetNak(std::uint8_t address, bool write, std::optional<std::uint8_t> value);
  // The analog input module in `slot` reads the count of I/O requests served (this one counted)
  // on `channel` (from 1).
  void CountRequestsIn(int slot, int channel);
  // The analog input module's channel (from 1) reads `value`.
  void SetChannel(int slot, int channel, std::uint16_t value);
  Bytes ImageOf(int slot) const;
  std::vector<Write> Writes() const;
  // Requests that read the base definition, and the others.
  int ConfigRequests() const;
  int IoRequests() const;

  Frames Answer(std::span<const std::uint8_t> request) override;
  bool ShiftSequence(Bytes& frame, int delta) const override;

 private:
  Bytes AnswerSection(const protocols::opti::ReplySection& asked, std::uint8_t& status);

  mutable std::mutex m_lock;
  std::uint8_t m_baseType;
  std::map<int, Module> m_slots;
  std::uint8_t m_panelType = 0;
  Bytes m_panelStatus{0};
  std::uint8_t m_panelConfig = 0;
  std::map<std::pair<std::uint8_t, bool>, std::uint8_t> m_naks;
  std::vector<Write> m_writes;
  int m_counterSlot = -1;
  int m_counterChannel = 0;
  int m_configRequests = 0;
  int m_ioRequests = 0;
};

}  // namespace nx::sim
