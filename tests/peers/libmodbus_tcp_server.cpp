#include "tests/peers/libmodbus_tcp_server.h"

#include <arpa/inet.h>
#include <modbus.h>
#include <netinet/in.h>
#include <sys/select.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

namespace nx::modbus::test {

LibmodbusTcpServer::LibmodbusTcpServer(const char* address, int port,
                                       const std::function<void(modbus_mapping_t&)>& fill, const MapSizes& sizes)
    : context_(modbus_new_tcp(address, port)),
      map_(modbus_mapping_new(sizes.coils, sizes.inputs, sizes.holdingRegisters, sizes.inputRegisters)) {
  fill(*map_);
  listener_ = modbus_tcp_listen(context_, 128);  // room for a burst of clients connecting at once
  if (listener_ < 0) return;
  sockaddr_in local{};
  socklen_t length = sizeof local;
  if (getsockname(listener_, reinterpret_cast<sockaddr*>(&local), &length) == 0) port_ = ntohs(local.sin_port);
  thread_ = std::thread([this] { Serve(); });
}

LibmodbusTcpServer::~LibmodbusTcpServer() {
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  for (const int fd : clients_) close(fd);
  if (listener_ >= 0) close(listener_);
  modbus_mapping_free(map_);
  modbus_free(context_);
}

void LibmodbusTcpServer::Serve() {
  while (!stop_) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(listener_, &readable);
    int highest = listener_;
    for (const int fd : clients_) {
      FD_SET(fd, &readable);
      highest = std::max(highest, fd);
    }
    timeval wait{0, 20000};
    if (select(highest + 1, &readable, nullptr, nullptr, &wait) <= 0) continue;
    if (FD_ISSET(listener_, &readable)) {
      int listener = listener_;
      const int client = modbus_tcp_accept(context_, &listener);
      if (client >= 0) {
        clients_.push_back(client);
        ++accepted_;
      }
    }
    for (auto it = clients_.begin(); it != clients_.end();) {
      if (!FD_ISSET(*it, &readable)) {
        ++it;
        continue;
      }
      modbus_set_socket(context_, *it);
      std::uint8_t query[MODBUS_TCP_MAX_ADU_LENGTH];
      const int length = modbus_receive(context_, query);
      if (length > 0) modbus_reply(context_, query, length, map_);
      if (length < 0) {
        close(*it);
        it = clients_.erase(it);
      } else {
        ++it;
      }
    }
  }
}

}  // namespace nx::modbus::test
