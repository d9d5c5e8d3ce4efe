// libmodbus's TCP server, a third-party implementation of the protocol, run in the test's
// own process: it serves any number of clients from one thread until destroyed.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

// The library's own type names (its header defines TRUE and FALSE as macros, so tests may
// include it after the project's headers).
typedef struct _modbus modbus_t;
typedef struct _modbus_mapping_t modbus_mapping_t;

namespace nx::modbus::test {

// The size of the server's map.
struct MapSizes {
  int coils = 64;
  int inputs = 64;
  int holdingRegisters = 100;
  int inputRegisters = 100;
};

class LibmodbusTcpServer {
 public:
  // Listens on `address` and `port` (0: a port of the system's choice); `fill` sets the
  // map's initial values before the first client can connect. The map holds 64 coils,
  // 64 inputs, 100 holding and 100 input registers unless `sizes` says otherwise, all zero
  // before `fill`.
  LibmodbusTcpServer(const char* address, int port, const std::function<void(modbus_mapping_t&)>& fill,
                     const MapSizes& sizes = {});
  ~LibmodbusTcpServer();
  LibmodbusTcpServer(const LibmodbusTcpServer&) = delete;
  LibmodbusTcpServer& operator=(const LibmodbusTcpServer&) = delete;

  bool Listening() const { return listener_ >= 0; }
  std::uint16_t Port() const { return port_; }
  modbus_mapping_t* Map() { return map_; }
  // Connections accepted so far.
  int Accepted() const { return accepted_.load(); }

 private:
  void Serve();

  modbus_t* context_;
  modbus_mapping_t* map_;
  int listener_ = -1;
  std::uint16_t port_ = 0;
  std::vector<int> clients_;
  std::atomic<bool> stop_{false};
  std::atomic<int> accepted_{0};
  std::thread thread_;
};

}  // namespace nx::modbus::test
