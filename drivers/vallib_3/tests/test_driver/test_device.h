// The far end of the test driver's port in tests: devices (one per unit number) with 1000
// registers each that answer the test driver's requests, and faults on cue (a silent
// unit, a refused register). Hand Responder() to the test host's port factory.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "drivers/test_host/fake_port.h"
#include "drivers/vallib_3/tests/test_driver/test_protocol.h"

namespace test_driver {

class TestDevices {
 public:
  void SetRegister(BYTE unit, WORD reg, WORD value);
  WORD GetRegister(BYTE unit, WORD reg) const;
  // A silent unit answers nothing.
  void SetSilent(BYTE unit, bool silent);
  // Requests that touch a refused register get a refusal.
  void Refuse(BYTE unit, WORD reg);

  // The answer to one request frame (writes change the registers).
  std::optional<Frame> Answer(std::span<const BYTE> request);
  nx::driver_test::Responder Responder();

 private:
  bool TouchesRefused(const Request& request) const;

  mutable std::mutex m_mutex;
  std::map<std::pair<BYTE, WORD>, WORD> m_registers;
  std::set<BYTE> m_silent;
  std::set<std::pair<BYTE, WORD>> m_refused;
};

}  // namespace test_driver
