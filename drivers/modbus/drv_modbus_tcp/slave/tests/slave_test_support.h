// What the slave tests share: a SlaveData whose mailbox reports are recorded and whose units in
// use are a set the test chooses.
#pragma once

#include <cstdint>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "drivers/modbus/drv_modbus_tcp/slave/slave_data.h"

namespace nx::modbus_slave::testing {

class RecordedReports final : public MailboxReports {
 public:
  void UndefinedDevice(std::uint32_t address, std::uint8_t unit) override {
    Add("undefined " + std::to_string(address) + "." + std::to_string(unit));
  }
  void UnsupportedRequest(std::uint32_t address) override { Add("unsupported " + std::to_string(address)); }
  void ImageAllocationFailed(std::uint32_t address) override { Add("allocation " + std::to_string(address)); }

  std::vector<std::string> Lines() {
    std::lock_guard lock(m_mutex);
    return m_lines;
  }

 private:
  void Add(std::string line) {
    std::lock_guard lock(m_mutex);
    m_lines.push_back(std::move(line));
  }
  std::mutex m_mutex;
  std::vector<std::string> m_lines;
};

struct SlaveFixture {
  RecordedReports reports;
  std::set<std::uint8_t> unitsInUse;
  SlaveData data{1000, [this](std::uint8_t unit) { return unitsInUse.count(unit) != 0; }, reports};
};

inline constexpr std::uint32_t kLoopback = 0x7F000001;

}  // namespace nx::modbus_slave::testing
