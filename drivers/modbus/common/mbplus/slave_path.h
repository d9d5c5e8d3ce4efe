// The data slave paths of an adapter: each answers the Modbus commands that other nodes of the
// network send to the adapter, from the adapter's register images (adapter_image.h), on a
// thread of its own. With the mailbox library a path waits up to 500 ms for a command and
// then pauses 20 ms; with the netlib library it looks for one every 50 ms. A path that does
// not open is tried again at every poll.
//
// Functions 1 to 6, 15 and 16 are served; any other is answered with exception 1. Counts past
// the protocol's limits are answered with exception 3, and ranges past the tables' end (coil
// or register 65535) with exception 2. Once the driver has unsolicited devices, every
// function 16 write goes to the unsolicited table instead of the holding registers.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "drivers/modbus/common/mbplus/adapter_image.h"
#include "drivers/modbus/common/mbplus/network.h"
#include "drivers/modbus/common/mbplus/unsolicited_table.h"
#include "drivers/protocols/modbus/server.h"
#include "platform/sync/event.h"
#include "platform/sync/owned_thread.h"

namespace nx::mbplus {

// The length of the command at the start of `received` as its own fields declare it (function,
// address and count; functions 15 and 16 add their byte count and data), never more than was
// received; 0 when not even the function code came.
std::size_t DeclaredCommandLength(std::span<const std::uint8_t> received);

// Answers `command` (from its function code) from `image`, under the image's lock; function 16
// writes go to `unsolicited` instead of the holding registers when it is given. Returns the
// length of the reply written to `reply` (from its function code), 0 for an empty command.
std::size_t ServeSlaveCommand(std::span<const std::uint8_t> command, MbpAdapterImage& image,
                              CMbpUnsolicitedTable* unsolicited, nx::modbus::ReplyPdu& reply);

class CMbpSlavePath {
 public:
  static constexpr DWORD kCommandBytes = kMbxSlaveCommandBytes;
  static constexpr DWORD kCommandWaitMs = 500;
  static constexpr DWORD kMailboxPauseMs = 20;
  static constexpr DWORD kNetlibPauseMs = 50;
  static constexpr int kNetlibReplySeconds = 2;

  // Where function 16 writes go: the unsolicited table once the driver has unsolicited
  // devices, else null (the holding registers).
  using UnsolicitedSink = std::function<CMbpUnsolicitedTable*()>;

  // Path `number` (1..8) of `adapter` on the library of `kind` (mailbox or netlib).
  CMbpSlavePath(CMbpNetwork& network, AdapterKind kind, int adapter, int number, MbpAdapterImage& image,
                UnsolicitedSink unsolicited);
  // Stops the thread (its waits end within the library's command wait) and closes the path.
  ~CMbpSlavePath();
  CMbpSlavePath(const CMbpSlavePath&) = delete;
  CMbpSlavePath& operator=(const CMbpSlavePath&) = delete;

  bool Start();
  // Asks the thread to stop without waiting, so that many paths stop together.
  void RequestStop() { m_stop->Set(); }

  int Number() const { return m_number; }
  MbpAdapterImage& Image() { return m_image; }

 private:
  void Run();
  void Poll();
  bool Open();
  void Close();
  // Serves one received command (`received`, from its function code) and sends the reply.
  void Answer(std::span<const std::uint8_t> received, std::uint8_t leadingByte);

  CMbpNetwork& m_network;
  const AdapterKind m_kind;
  const int m_adapter;
  const int m_number;
  MbpAdapterImage& m_image;
  const UnsolicitedSink m_unsolicited;
  MbxHandle m_handle = nullptr;
  netlib::Handle m_netPath = nullptr;
  bool m_open = false;
  const std::shared_ptr<nx::sync::Event> m_stop =
      std::make_shared<nx::sync::Event>(nx::sync::Event::Kind::ManualReset, false);
  nx::sync::OwnedThread m_thread;
};

}  // namespace nx::mbplus
