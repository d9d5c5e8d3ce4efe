/*
 * Decodes legacy driver and modem files into plain structs, with numbers read as little-endian.
 * ReadLegacyDriverFile alternates between a channel record and the device records it counts,
 * handing the raw bytes to ChannelOf and DeviceOf, which pick fields by fixed offset.
 * ReadLegacyModemFile walks entries of varying length and keeps those before the first broken one.
 */
#include "server/project/files/legacy_records.h"

#include <cstring>

#include "platform/files/archive_string.h"
#include "platform/text/ansi.h"

namespace nx::project::files {
namespace {

constexpr std::uint32_t kEndOfFile = 0xFFFFFFFFu;
constexpr std::u16string_view kUnsolicitedSuffix = u" Unsolicited";

// A zero-terminated 8-bit text inside a field of `size` bytes; the field's end also ends it.
std::u16string Text(const std::uint8_t* field, std::size_t size) {
  const auto* end = static_cast<const std::uint8_t*>(std::memchr(field, 0, size));
  const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - field) : size;
  return text::AnsiToUtf16(std::string_view(reinterpret_cast<const char*>(field), length));
}

std::uint32_t Word(const std::uint8_t* at) { return bytes::LoadUnsigned<bytes::ByteOrder::Little, std::uint32_t>(at); }

LegacyChannel ChannelOf(const std::uint8_t* r) {
  LegacyChannel channel;
  channel.driver = Text(r, 32);
  channel.name = Text(r + 32, 32);
  const std::uint32_t kind = Word(r + 72);
  // Other kinds leave serial unset; their bytes from 76 on are kept only in custom, which is
  // copied for every kind.
  if (kind == 0 || kind == 2) {
    _tagCOMPARAMS params;
    const std::uint32_t modem = Word(r + 88);
    const std::uint32_t port = Word(r + 76);
    params.nPort = (port == kEndOfFile || modem != 0) ? 0 : static_cast<LONG>(port);
    params.dwBaudRate = Word(r + 80);
    params.nDataBits = static_cast<std::int8_t>(r[84]);
    params.cParity = static_cast<char>(r[85]);
    params.nStopBits = static_cast<std::int8_t>(r[86]);
    params.dwUseModem = modem;
    params.dwFlowControl = r[92] > kFlowRtsManual ? DWORD{kFlowNone} : DWORD{r[92]};
    params.dwReportErrors = 0;
    channel.serial = params;
    if (params.dwFlowControl == kFlowRtsManual) {
      // The byte counts tens of milliseconds: 5 becomes 50, and 255 gives the longest time, 2550.
      channel.rtsRaise = r[93] * 10u;
      channel.rtsDrop = r[94] * 10u;
      channel.rtsWait = r[95] * 10u;
    }
  }
  channel.custom.assign(r + 76, r + 76 + kLegacyCustomDataSize);
  return channel;
}

LegacyDevice DeviceOf(const std::uint8_t* r) {
  LegacyDevice device;
  device.name = Text(r, 32);
  device.model = Text(r + 32, 36);
  device.textId = Word(r + 68) == 1;
  // The number and the text ID share offset 72, so with textId set this is merely the text's first
  // four bytes.
  device.numericId = Word(r + 72);
  if (device.textId) device.textIdValue = Text(r + 72, 40);
  device.custom.assign(r + 112, r + 112 + kLegacyCustomDataSize);
  return device;
}

}  // namespace

std::optional<std::vector<LegacyChannel>> ReadLegacyDriverFile(bytes::ByteReader file) {
  std::vector<LegacyChannel> channels;
  std::uint8_t record[kLegacyDeviceRecordSize];
  while (file.bytes(kLegacyChannelRecordSize, record)) {
    const std::uint32_t devices = Word(record + 64);
    if (devices == kEndOfFile) break;
    // With 400 bytes left, 400 / 176 gives 2, so a count of 3 is refused. Passing this bounds the
    // reserve and ensures the device reads below find whole records, so their result is not
    // tested.
    if (devices > file.remaining() / kLegacyDeviceRecordSize) return std::nullopt;
    LegacyChannel channel = ChannelOf(record);
    channel.devices.reserve(devices);
    for (std::uint32_t i = 0; i < devices; ++i) {
      file.bytes(kLegacyDeviceRecordSize, record);
      channel.devices.push_back(DeviceOf(record));
    }
    channels.push_back(std::move(channel));
  }
  return channels;
}

std::u16string LegacyDriverName(std::u16string_view name, bool& unsolicited) {
  // Only the exact name matches; cutting the 12-character suffix from its 23 leaves "Modbus Plus".
  unsolicited = name == u"Modbus Plus Unsolicited";
  return std::u16string(unsolicited ? name.substr(0, name.size() - kUnsolicitedSuffix.size()) : name);
}

std::vector<LegacyModemRecord> ReadLegacyModemFile(bytes::ByteReader file) {
  std::vector<LegacyModemRecord> records;
  std::uint32_t count = 0;
  if (!file.skip(4) || !file.u32le(count)) return records;
  for (std::uint32_t i = 0; i < count; ++i) {
    LegacyModemRecord record;
    std::uint32_t size = 0;
    // The size is compared with the bytes left before the resize, so a damaged length cannot
    // demand a huge buffer.
    if (archive::ReadString(file, record.channel) != archive::StringStatus::Ok || !file.u32le(record.line) ||
        !file.u32le(size) || size > file.remaining())
      break;
    record.config.resize(size);
    file.bytes(size, record.config.data());
    records.push_back(std::move(record));
  }
  return records;
}

}  // namespace nx::project::files
