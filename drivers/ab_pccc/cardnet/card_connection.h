// A channel's connection through the card sockets: opened on the channel's card (which starts
// it when no other socket uses it), closed on a send error or a settings change (which stops
// the card when it was the last socket), each reply taken from the socket's receive buffer.
#pragma once

#include "drivers/ab_pccc/cardnet/card_registry.h"
#include "drivers/ab_pccc/common/valsock.h"

namespace nx::cardnet {

class CardConnection final : public pccc::PcccConnection {
 public:
  CardConnection(CDhpCardRegistry& registry, CardOwner owner) : m_registry(registry), m_owner(std::move(owner)) {}
  ~CardConnection() override { Close(); }

  bool Open() override;
  void Close() override;
  bool IsOpen() const override { return m_socket >= 0; }
  int Send(std::span<const std::uint8_t> bytes) override;
  Wait WaitForData(DWORD timeoutMs, std::vector<std::uint8_t>& reply) override;

 private:
  CDhpCardRegistry& m_registry;
  CardOwner m_owner;
  CardReceiveBuffer m_buffer;
  CardEvent* m_event = nullptr;
  int m_socket = -1;
};

}  // namespace nx::cardnet
