#include "plugins/dx/tests/stored_file.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace nx::dx::testing {

StoredFile& StoredFile::U32(std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) m_bytes.push_back(static_cast<std::uint8_t>(value >> shift));
  return *this;
}

StoredFile& StoredFile::Float(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return U32(bits);
}

StoredFile& StoredFile::Text(const std::u16string& text) {
  U32(static_cast<std::uint32_t>(text.size()));
  for (char16_t unit : text) {
    m_bytes.push_back(static_cast<std::uint8_t>(unit));
    m_bytes.push_back(static_cast<std::uint8_t>(unit >> 8));
  }
  return *this;
}

StoredFile& StoredFile::Image(std::uint16_t type, std::uint64_t data) {
  m_bytes.push_back(static_cast<std::uint8_t>(type));
  m_bytes.push_back(static_cast<std::uint8_t>(type >> 8));
  m_bytes.insert(m_bytes.end(), 6, 0);
  U32(static_cast<std::uint32_t>(data));
  return U32(static_cast<std::uint32_t>(data >> 32));
}

StoredFile& StoredFile::Header(const std::u16string& version, std::uint32_t tag) {
  return U32(tag).U32(1).Text(version);
}

StoredFile& StoredFile::SourceServer(const std::u16string& name, const std::u16string& url, bool connected) {
  return U32(1)
      .Text(name)
      .Text(u"DX.SourceServers." + name)
      .Text(u"")
      .Text(u"{11111111-2222-3333-4444-555555555555}")
      .Text(u"a source")
      .Text(u"COM-DA2.05")
      .Text(url)
      .U32(connected ? 1 : 0);
}

StoredFile& StoredFile::DxConnection(const Connection& connection) {
  U32(1).Text(connection.name).U32(static_cast<std::uint32_t>(connection.browsePaths.size()));
  for (const auto& path : connection.browsePaths) Text(path);
  Text(u"DX.DXConnectionsRoot." + connection.name).Text(u"");
  Text(u"{AAAAAAAA-2222-3333-4444-555555555555}").Text(u"a connection").Text(u"kw");
  U32(1).U32(connection.defaultTargetConnected ? 1 : 0).U32(0);
  Image(connection.overrideType, connection.overrideData);
  if (connection.overrideType == 8) Text(connection.overrideText);
  Image(0, 0);
  U32(0);
  Text(u"Channel1.Device1").Text(connection.targetName).Text(connection.sourceServer).Text(u"").Text(u"Random.Int4");
  U32(connection.queueSize).U32(250).Float(1.5f);
  return Text(u"vendor");
}

void StoredFile::WriteTo(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(m_bytes.data()), static_cast<std::streamsize>(m_bytes.size()));
}

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace nx::dx::testing
