#include "drivers/twincat_optilogic/optidrv/rack/serial_modules.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "drivers/twincat_optilogic/optidrv/address_rows.h"
#include "drivers/twincat_optilogic/optidrv/rack/serial_port.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/variant_value.h"
#include "platform/text/ansi.h"
#include "platform/text/utf.h"

namespace nx::optilogic {
namespace {

namespace opti = protocols::opti;

constexpr std::u16string_view kBaseNames[] = {u"OL4504", u"OL4508"};
constexpr std::u16string_view kSerialNames[] = {u"OL2602"};
constexpr std::uint8_t kBaseType = 0;
constexpr std::uint8_t kSerialModuleType = 112;

std::span<std::uint8_t> ArrayBytes(CVariantValue& value) {
  return {static_cast<std::uint8_t*>(value.GetDataPtr()), value.GetDataSize()};
}

// The bytes a SO.DATA write sends: a string's 8-bit characters, an array's bytes; at most 48.
std::vector<std::uint8_t> WrittenBytes(CScanTag& record) {
  std::vector<std::uint8_t> bytes;
  if (record.flags.isArray) {
    const auto data = ArrayBytes(record.writeValue);
    bytes.assign(data.begin(), data.end());
  } else {
    const std::string ansi = WrittenAnsi(record);
    bytes.assign(ansi.begin(), ansi.end());
  }
  if (bytes.size() > kPortBufferBytes) bytes.resize(kPortBufferBytes);
  return bytes;
}

void DecodeBuffer(CScanTag& record, const std::array<std::uint8_t, kPortBufferBytes>& buffer) {
  if (record.flags.isArray) {
    const auto target = ArrayBytes(record.value);
    std::memcpy(target.data(), buffer.data(), std::min(target.size(), buffer.size()));
    return;
  }
  const auto end = std::find(buffer.begin(), buffer.end(), 0);
  const std::string bytes(buffer.begin(), end);
  record.value.SetString(text::AnsiToUtf16(bytes).c_str());
}

class PortModule final : public OptiModule {
 public:
  PortModule(const ModuleIdentity& identity, int firstPort, int ports, int firstRow, BaudTable table)
      : OptiModule(identity), m_firstPort(firstPort), m_firstRow(firstRow), m_ports(ports, SerialPort::Made(table)) {}

  void Decode(CScanTag& record) const override {
    const OptiTagFields& fields = OptiFieldsOf(record);
    const SerialPort& port = PortOf(fields);
    switch (fields.row - m_firstRow) {
      case rows::kSiData:
        DecodeBuffer(record, port.received);
        return;
      case rows::kSoData:
        DecodeBuffer(record, port.sent);
        return;
      case rows::kSiNumBytes:
        return SetNumber(record, port.receivedCount);
      case rows::kSiParityErr:
        return SetNumber(record, port.parity & 1);
      case rows::kSoBytesSent:
        return SetNumber(record, port.sentCount);
      case rows::kBaud:
        return SetNumber(record, port.baud);
      case rows::kDataBits:
        return SetNumber(record, port.dataBits);
      case rows::kParity:
        return SetNumber(record, port.parityMode);
      case rows::kStopBits:
        return SetNumber(record, port.stopBits);
      default:
        return SetNumber(record, port.set ? 1 : 0);
    }
  }

  bool BuildWrite(CScanTag& record, opti::RequestPayload& payload, bool& stored) override {
    const OptiTagFields& fields = OptiFieldsOf(record);
    SerialPort& port = PortOf(fields);
    const auto number = static_cast<std::uint8_t>(fields.index);
    const auto value = static_cast<std::uint8_t>(WrittenWhole(record));
    stored = true;
    switch (fields.row - m_firstRow) {
      case rows::kSoData: {
        stored = false;
        std::vector<std::uint8_t> data{number};
        const auto bytes = WrittenBytes(record);
        data.insert(data.end(), bytes.begin(), bytes.end());
        return payload.Add(Address(), TypeCode(), opti::kWriteSerial, data);
      }
      case rows::kBaud:
        port.SetBaud(value);
        return false;
      case rows::kDataBits:
        port.dataBits = value;
        return false;
      case rows::kParity:
        port.parityMode = value;
        return false;
      case rows::kStopBits:
        port.stopBits = value;
        return false;
      case rows::kSerialSet: {
        port.set = false;
        if (!WrittenBit(record)) return false;
        stored = false;
        const std::uint8_t data[] = {number, port.baud, port.dataBits, port.parityMode, port.stopBits};
        return payload.Add(Address(), TypeCode(), opti::kSetSerialConfig, data);
      }
      default:
        stored = false;
        return false;
    }
  }

  void BuildReads(opti::RequestPayload& payload) const override {
    for (std::size_t p = 0; p < m_ports.size(); ++p) {
      const std::uint8_t data[] = {static_cast<std::uint8_t>(m_firstPort + static_cast<int>(p))};
      payload.Add(Address(), TypeCode(), opti::kReadSerial, data);
    }
  }

  void GenerateTags(TagSink& sink) const override {
    const std::u16string group = GroupName();
    for (std::size_t p = 0; p < m_ports.size(); ++p) {
      const int port = m_firstPort + static_cast<int>(p);
      for (int offset = rows::kSiData; offset <= rows::kSerialSet; ++offset) {
        const int row = m_firstRow + offset;
        sink.Add(group, Address(), row, RowAt(row).type, port);
      }
    }
  }

 protected:
  Support Supports(const OptiTagFields& fields, int) const override {
    if (fields.row < m_firstRow || fields.row > m_firstRow + rows::kSerialSet) return Support::NoSuchItem;
    return fields.index >= m_firstPort && fields.index < m_firstPort + static_cast<int>(m_ports.size())
               ? Support::Yes
               : Support::OutOfRange;
  }
  bool TakeRead(std::uint8_t command, std::span<const std::uint8_t> data) override {
    if (command != opti::kReadSerial) return data.empty();
    if (data.size() < 2) return false;
    if (SerialPort* port = PortNumbered(data[0])) port->TakeReceived(data.subspan(1));
    return true;
  }
  void EchoWrite(CScanTag& record, std::span<const std::uint8_t> data) override {
    const OptiTagFields& fields = OptiFieldsOf(record);
    if (fields.row - m_firstRow != rows::kSoData) return;
    SerialPort& port = PortOf(fields);
    if (data.size() >= 2)
      port.sentCount = static_cast<std::uint8_t>(kPortBufferBytes - std::min<std::size_t>(data[1], kPortBufferBytes));
    const auto bytes = WrittenBytes(record);
    port.sent.fill(0);
    std::copy(bytes.begin(), bytes.end(), port.sent.begin());
  }
  std::span<const std::u16string_view> ModelNames() const override {
    return TypeCode() == kBaseType ? std::span<const std::u16string_view>(kBaseNames) : kSerialNames;
  }
  bool HasPorts() const override { return true; }

 private:
  SerialPort* PortNumbered(int number) {
    const int at = number - m_firstPort;
    return at >= 0 && at < static_cast<int>(m_ports.size()) ? &m_ports[static_cast<std::size_t>(at)] : nullptr;
  }
  SerialPort& PortOf(const OptiTagFields& fields) { return *PortNumbered(fields.index); }
  const SerialPort& PortOf(const OptiTagFields& fields) const {
    return m_ports[static_cast<std::size_t>(fields.index - m_firstPort)];
  }

  const int m_firstPort;
  const int m_firstRow;
  std::vector<SerialPort> m_ports;
};

}  // namespace

std::unique_ptr<OptiModule> MakeBase(const ModuleIdentity& identity) {
  return std::make_unique<PortModule>(identity, 0, 1, rows::kBaseSerialFirst, BaudTable::Base);
}

std::unique_ptr<OptiModule> MakeSerialModule(const ModuleIdentity& identity) {
  if (identity.type != kSerialModuleType) return nullptr;
  return std::make_unique<PortModule>(identity, 1, 2, rows::kSlotSerialFirst, BaudTable::SerialModule);
}

}  // namespace nx::optilogic
