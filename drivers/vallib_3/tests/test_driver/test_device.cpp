#include "drivers/vallib_3/tests/test_driver/test_device.h"

#include <vector>

namespace test_driver {

void TestDevices::SetRegister(BYTE unit, WORD reg, WORD value) {
  std::lock_guard lock(m_mutex);
  m_registers[{unit, reg}] = value;
}

WORD TestDevices::GetRegister(BYTE unit, WORD reg) const {
  std::lock_guard lock(m_mutex);
  const auto it = m_registers.find({unit, reg});
  return it != m_registers.end() ? it->second : 0;
}

void TestDevices::SetSilent(BYTE unit, bool silent) {
  std::lock_guard lock(m_mutex);
  if (silent) {
    m_silent.insert(unit);
  } else {
    m_silent.erase(unit);
  }
}

void TestDevices::Refuse(BYTE unit, WORD reg) {
  std::lock_guard lock(m_mutex);
  m_refused.insert({unit, reg});
}

bool TestDevices::TouchesRefused(const Request& request) const {
  for (WORD reg = request.address; reg < request.address + request.count; ++reg) {
    if (m_refused.contains({request.unit, reg})) return true;
  }
  return false;
}

std::optional<Frame> TestDevices::Answer(std::span<const BYTE> frame) {
  const auto request = DecodeRequest(frame);
  if (!request) return std::nullopt;
  std::lock_guard lock(m_mutex);
  if (m_silent.contains(request->unit)) return std::nullopt;
  if (TouchesRefused(*request)) return Refusal(request->unit, request->function);
  if (request->function == kWriteRequest) {
    m_registers[{request->unit, request->address}] = request->value;
    return WriteReply(request->unit, request->address);
  }
  std::vector<WORD> values;
  for (WORD reg = request->address; reg < request->address + request->count; ++reg) {
    const auto it = m_registers.find({request->unit, reg});
    values.push_back(it != m_registers.end() ? it->second : 0);
  }
  return ReadReply(request->unit, values);
}

nx::driver_test::Responder TestDevices::Responder() {
  return [this](const nx::driver_test::SentFrame& frame) { return Answer(frame.bytes); };
}

}  // namespace test_driver
