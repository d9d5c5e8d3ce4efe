#include "drivers/modbus/common/mbplus/slave_path.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <mutex>
#include <vector>

#include "drivers/protocols/modbus/pdu_length.h"
#include "platform/sync/wait.h"

namespace nx::mbplus {
namespace {

namespace fc = nx::modbus::fc;
using nx::modbus::Table;

// The functions the paths serve; any other is answered with exception 1.
constexpr std::array<std::uint8_t, 8> kServed{
    fc::kReadCoils,       fc::kReadDiscreteInputs,  fc::kReadHoldingRegisters, fc::kReadInputRegisters,
    fc::kWriteSingleCoil, fc::kWriteSingleRegister, fc::kWriteMultipleCoils,   fc::kWriteMultipleRegisters};

bool Served(std::uint8_t function) { return std::ranges::find(kServed, function) != kServed.end(); }

// The adapter's images as the protocol's server code sees them; function 16 writes go to the
// unsolicited table when one is given. The caller holds the image's lock.
class ImageMap final : public nx::modbus::DataMap {
 public:
  ImageMap(MbpAdapterImage& image, CMbpUnsolicitedTable* unsolicited) : m_image(image), m_unsolicited(unsolicited) {}

  bool Contains(Table, std::uint32_t start, std::uint32_t count) const override {
    return MbpAdapterImage::InRange(start, count);
  }
  std::uint8_t ReadBits(Table table, std::uint16_t start, std::span<std::uint8_t> bits) override {
    return m_image.ReadBits(table, start, bits) ? 0 : nx::modbus::exception::kIllegalDataAddress;
  }
  std::uint8_t ReadRegisters(Table table, std::uint16_t start, std::span<std::uint16_t> registers) override {
    return m_image.ReadRegisters(table, start, registers) ? 0 : nx::modbus::exception::kIllegalDataAddress;
  }
  std::uint8_t WriteCoils(std::uint16_t start, std::span<const std::uint8_t> bits) override {
    return m_image.WriteBits(Table::Coils, start, bits) ? 0 : nx::modbus::exception::kIllegalDataAddress;
  }
  std::uint8_t WriteHoldingRegisters(std::uint16_t start, std::span<const std::uint16_t> registers) override {
    if (m_unsolicited != nullptr && m_multiple) {
      // The sender's routing and its data, as they came, high byte first.
      std::vector<std::uint8_t> data;
      data.reserve(registers.size() * 2);
      for (const std::uint16_t value : registers) {
        data.push_back(static_cast<std::uint8_t>(value >> 8));
        data.push_back(static_cast<std::uint8_t>(value));
      }
      m_unsolicited->StoreUnsolicited(start, static_cast<std::uint32_t>(registers.size()), data);
      return 0;
    }
    return m_image.WriteRegisters(Table::HoldingRegisters, start, registers)
               ? 0
               : nx::modbus::exception::kIllegalDataAddress;
  }

  // Only function 16 writes go to the unsolicited table; function 6 always writes the image.
  void SetMultipleWrite(bool multiple) { m_multiple = multiple; }

 private:
  MbpAdapterImage& m_image;
  CMbpUnsolicitedTable* const m_unsolicited;
  bool m_multiple = false;
};

}  // namespace

std::size_t DeclaredCommandLength(std::span<const std::uint8_t> received) {
  const nx::modbus::PduLength length = nx::modbus::PduSizer::ForRequests().Measure(received);
  // A command cut short is taken as it came: its answer says so.
  return length.known ? std::min(length.bytes, received.size()) : received.size();
}

std::size_t ServeSlaveCommand(std::span<const std::uint8_t> command, MbpAdapterImage& image,
                              CMbpUnsolicitedTable* unsolicited, nx::modbus::ReplyPdu& reply) {
  if (command.empty()) return 0;
  if (!Served(command[0])) {
    return nx::modbus::WriteExceptionReply(command[0], nx::modbus::exception::kIllegalFunction, reply);
  }
  // A single-coil value is read by its bytes: a high byte of 0xFF sets, a low byte of 0 clears.
  const nx::modbus::ServerLimits limits{.coilValueByBytes = true};
  ImageMap map(image, unsolicited);
  map.SetMultipleWrite(command[0] == fc::kWriteMultipleRegisters);
  std::lock_guard lock(image.Lock());
  return nx::modbus::Serve(command, map, reply, limits);
}

CMbpSlavePath::CMbpSlavePath(CMbpNetwork& network, AdapterKind kind, int adapter, int number, MbpAdapterImage& image,
                             UnsolicitedSink unsolicited)
    : m_network(network),
      m_kind(kind),
      m_adapter(adapter),
      m_number(number),
      m_image(image),
      m_unsolicited(std::move(unsolicited)) {}

CMbpSlavePath::~CMbpSlavePath() {
  m_stop->Set();
  // Every wait of the thread is bounded: the library's command wait and the pause on the stop
  // event.
  m_thread.Join(INFINITE);
}

bool CMbpSlavePath::Start() {
  return m_thread.Start([this] { Run(); });
}

void CMbpSlavePath::Run() {
  const std::array<std::shared_ptr<nx::sync::WaitableObject>, 1> stop{m_stop};
  const DWORD pause = m_kind == AdapterKind::Netlib ? kNetlibPauseMs : kMailboxPauseMs;
  Open();
  do {
    Poll();
  } while (nx::sync::WaitForObjectsOnTick(stop, false, pause) != WAIT_OBJECT_0);
  Close();
}

bool CMbpSlavePath::Open() {
  if (m_open) return true;
  if (m_kind == AdapterKind::Netlib) {
    char name[32];
    std::snprintf(name, sizeof name, "DS.%d.0.0.0.0", m_number);
    m_netPath = m_network.NcbOpen(name, m_adapter);
    m_open = m_netPath != nullptr;
    return m_open;
  }
  if (m_handle == nullptr && (m_network.MbxOpen(m_adapter, &m_handle) != 0 || m_handle == nullptr)) {
    m_handle = nullptr;
    return false;
  }
  m_open = m_network.MbxOpenSlavePath(m_handle, m_number) == 0;
  return m_open;
}

void CMbpSlavePath::Close() {
  if (m_kind == AdapterKind::Netlib) {
    if (m_netPath != nullptr) m_network.NcbClose(m_netPath);
    m_netPath = nullptr;
  } else {
    if (m_open) m_network.MbxCloseSlavePath(m_handle, m_number);
    if (m_handle != nullptr) m_network.MbxClose(m_handle);
    m_handle = nullptr;
  }
  m_open = false;
}

void CMbpSlavePath::Poll() {
  if (!Open()) return;
  std::array<std::uint8_t, kCommandBytes> received{};
  if (m_kind == AdapterKind::Netlib) {
    // The netlib frame carries one leading byte before the function code, and no length: the
    // command's own fields bound it within the buffer.
    if (m_network.NcbReceive(m_netPath, received.data()) != 0) return;
    Answer(std::span(received).subspan(1), received[0]);
    return;
  }
  DWORD length = received.size();
  if (m_network.MbxReadSlaveCommandWait(m_handle, m_number, received.data(), &length, kCommandWaitMs) != 0) return;
  // A length the library gives beyond the buffer takes no more than the buffer holds.
  Answer(std::span(received).first(std::min<std::size_t>(length, received.size())), 0);
}

void CMbpSlavePath::Answer(std::span<const std::uint8_t> received, std::uint8_t leadingByte) {
  const std::span<const std::uint8_t> command = received.first(DeclaredCommandLength(received));
  if (command.empty()) return;
  std::array<std::uint8_t, 1 + nx::modbus::kMaxPduLength> frame{};
  nx::modbus::ReplyPdu reply{};
  const std::size_t length = ServeSlaveCommand(command, m_image, m_unsolicited ? m_unsolicited() : nullptr, reply);
  if (length == 0) return;
  if (m_kind == AdapterKind::Netlib) {
    frame[0] = leadingByte;
    std::copy_n(reply.begin(), length, frame.begin() + 1);
    m_network.NcbSend(m_netPath, static_cast<USHORT>(length + 1), frame.data(), kNetlibReplySeconds);
  } else {
    m_network.MbxWriteSlaveReply(m_handle, m_number, reply.data(), static_cast<DWORD>(length));
  }
}

}  // namespace nx::mbplus
