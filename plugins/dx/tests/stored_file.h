// ".dxconfig" images built byte by byte, as another writer of the format would write them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nx::dx::testing {

class StoredFile {
 public:
  StoredFile& U32(std::uint32_t value);
  StoredFile& Float(float value);
  StoredFile& Text(const std::u16string& text);
  // A value image: the type, three reserved words, 8 data bytes.
  StoredFile& Image(std::uint16_t type, std::uint64_t data);

  // The file's header: format tag, version, configuration version.
  StoredFile& Header(const std::u16string& version, std::uint32_t tag = 0x03032003);
  StoredFile& SourceServer(const std::u16string& name, const std::u16string& url, bool connected);
  struct Connection {
    std::u16string name{};
    std::vector<std::u16string> browsePaths{};
    std::u16string targetName{};
    std::u16string sourceServer{};
    std::uint32_t queueSize = 1;
    bool defaultTargetConnected = false;
    // The default override value's image; a BSTR's text follows when `overrideText` is set.
    std::uint16_t overrideType = 0;
    std::uint64_t overrideData = 0;
    std::u16string overrideText{};
  };
  StoredFile& DxConnection(const Connection& connection);

  const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
  void WriteTo(const std::string& path) const;

 private:
  std::vector<std::uint8_t> m_bytes;
};

std::vector<std::uint8_t> ReadBytes(const std::string& path);

}  // namespace nx::dx::testing
