// The driver module as it ships, with the framework's own ports, hosted in the driver test
// host against third-party Modbus peers: libmodbus's RTU slave (in this process) on a socat
// pseudo-terminal pair, pymodbus's serial server (a child process), and libmodbus's TCP
// server behind the Ethernet encapsulation port.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "drivers/modbus/drv_modbus_rtu/settings.h"
#include "drivers/test_host/driver_host.h"
#include "drivers/test_host/test_registry.h"
#include "tests/peers/socat_pair.h"

typedef struct _modbus modbus_t;
typedef struct _modbus_mapping_t modbus_mapping_t;

namespace modbus_rtu_peer {

using nx::driver_test::DriverHost;
using nx::driver_test::FakeChannel;
using nx::driver_test::FakeDevice;
using nx::driver_test::FakeTag;

inline constexpr LONG kPort = 11;
inline constexpr int kUnit = 1;
inline constexpr DWORD kPassMs = 10;

// A request as the slave saw it: function code, address and the 16-bit field after the
// address (the quantity of reads and multiple writes, the value of single writes, the AND
// mask of function 22).
struct SeenRequest {
  std::uint8_t function = 0;
  std::uint16_t address = 0;
  std::uint16_t field = 0;
  bool operator==(const SeenRequest&) const = default;
};

inline void PrintTo(const SeenRequest& request, std::ostream* out) {
  *out << "{fc " << int{request.function} << ", address " << request.address << ", " << request.field << "}";
}

// libmodbus's RTU slave on the device's end of the line, served by a thread of its own; it
// records every request it receives.
class LibmodbusSlave {
 public:
  explicit LibmodbusSlave(const std::string& path);
  ~LibmodbusSlave();
  LibmodbusSlave(const LibmodbusSlave&) = delete;
  LibmodbusSlave& operator=(const LibmodbusSlave&) = delete;

  bool Running() const { return m_thread.joinable(); }
  modbus_mapping_t& Map() { return *m_map; }
  std::vector<SeenRequest> Requests();
  // The slave waits this long before it answers the request with this number (0 first);
  // meanwhile further requests queue on the line, unread.
  void AnswerAfter(std::function<std::chrono::milliseconds(std::size_t request)> delay);

 private:
  void Serve();

  modbus_t* m_ctx;
  modbus_mapping_t* m_map;
  std::mutex m_mutex;
  std::vector<SeenRequest> m_requests;
  std::size_t m_received = 0;
  std::function<std::chrono::milliseconds(std::size_t)> m_delay;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};

// pymodbus's serial server (tests/mb_rtu_server.py) as a child process, stopped with SIGTERM.
class PymodbusServer {
 public:
  explicit PymodbusServer(const std::string& path);
  ~PymodbusServer();
  PymodbusServer(const PymodbusServer&) = delete;
  PymodbusServer& operator=(const PymodbusServer&) = delete;

  bool Started() const { return m_pid > 0; }
  static bool Available();

 private:
  int m_pid = -1;
};

// The driver in the test host with one channel and one device; the tick moves with the
// passes while answers come in real time.
class PeerHostTest : public ::testing::Test {
 protected:
  void TearDown() override { m_host.reset(); }

  void StartDriver(const _tagCOMPARAMS& params, const std::function<void(FakeDevice&)>& configure = nullptr);

  FakeTag& Tag(const WCHAR* address, DATATYPE type, bool scanned = true, int access = 1);
  // Replaces the device's settings by the model's defaults changed by `change`; tags added
  // afterwards use them.
  void ChangeSettings(const std::function<void(nx::modbus_rtu::ModbusDeviceSettings&)>& change);

  bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(10));
  void RunFor(std::chrono::milliseconds span);
  // The same with the tick following the real clock, for peers whose timing matters.
  bool RunInRealTimeUntil(const std::function<bool()>& done, std::chrono::seconds limit);
  static std::optional<double> LastGood(const FakeTag& tag);
  // Queues a write of `value` converted to `type`.
  bool Write(FakeTag& tag, VARTYPE type, double value);
  // Queues the write and runs until it completes; true when it succeeded.
  bool WriteAndWait(FakeTag& tag, VARTYPE type, double value);
  std::size_t LogCount(const std::u16string& text) const;

  // The values every peer test reads back: holding register 1 0x1234, -7.5 as a float in
  // holding registers 3 and 4 (first word low), input register 10 4321, coil 4 and discrete
  // input 5 set.
  static void SeedReadValues(modbus_mapping_t& map);
  // Reads them through a tag of each kind and checks them.
  void ExpectReadValues();
  // A read beyond the peer's map: the illegal address is logged once and the tag, deactivated,
  // is not read again within `settle`.
  void ExpectIllegalAddressDeactivatesTheTag(std::chrono::milliseconds settle);

  nx::driver_test::TestRegistry m_registry;
  std::unique_ptr<DriverHost> m_host;
  FakeChannel* m_channel = nullptr;
  FakeDevice* m_device = nullptr;
};

// The same on a socat pseudo-terminal pair: the driver opens end A as COM11.
class ModbusRtuPeerTest : public PeerHostTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  void StartSerialDriver();

  nx::serial::testing::SocatPair m_socat;
};

}  // namespace modbus_rtu_peer
