/*
 * Reads a whole file into memory and converts it with RtfToText, turning file exceptions, excess
 * length and short reads into an empty result.
 */
#include "platform/ui/rtf_file.h"

#include "platform/files/file.h"
#include "platform/files/file_exception.h"
#include "platform/text/rtf_text.h"

namespace nx::ui {

std::optional<std::u16string> ReadRtfFileText(const std::u16string& path, std::size_t maxBytes) {
  try {
    CFile file(path.c_str(), CFile::modeRead | CFile::shareDenyWrite);
    const auto length = static_cast<std::size_t>(file.GetLength());
    // Checked before the buffer is allocated, so `maxBytes` also bounds its size.
    if (length > maxBytes) return std::nullopt;
    std::string bytes(length, '\0');
    if (file.Read(bytes.data(), static_cast<UINT>(length)) != length) return std::nullopt;
    return nx::text::RtfToText(bytes);
  } catch (const CFileException&) {
    return std::nullopt;
  }
}

}  // namespace nx::ui
