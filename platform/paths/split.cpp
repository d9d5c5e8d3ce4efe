/*
 * Splits and joins paths written with either slash, and converts them to and from UTF-8. The split
 * functions return views into the caller's text, which must outlive them. They share one rule for
 * where the file name starts, so Folder followed by FileName gives back the path.
 */
#include "platform/paths/paths.h"
#include "platform/text/utf.h"

namespace nx::paths {
namespace {

// Index just past the last separator, 0 when there is none.
std::size_t FileNameStart(std::u16string_view path) {
  // Testing i - 1 keeps the unsigned index from wrapping at the front; "a/b" gives 2.
  for (std::size_t i = path.size(); i > 0; --i) {
    if (IsSeparator(path[i - 1])) return i;
  }
  return 0;
}

// Index of the file name's last '.', or npos when the file name has none.
std::size_t ExtensionStart(std::u16string_view path) {
  const std::size_t dot = path.rfind(u'.');
  // A dot before the file name belongs to a folder, as in "/v1.2/nexhost".
  if (dot == std::u16string_view::npos || dot < FileNameStart(path)) return std::u16string_view::npos;
  return dot;
}

}  // namespace

bool IsSeparator(char16_t c) { return c == u'/' || c == u'\\'; }

std::u16string ToNative(std::u16string_view path) {
  std::u16string out(path);
  for (char16_t& c : out) {
    if (c == u'\\') c = u'/';
  }
  return out;
}

std::string ToOs(std::u16string_view path) { return text::Utf16ToUtf8(ToNative(path)); }

std::u16string FromOs(std::string_view osPath) { return text::Utf8ToUtf16(osPath); }

std::u16string Join(std::u16string_view folder, std::u16string_view name) {
  std::u16string out(folder);
  // An empty folder gets no slash, which would make a relative name absolute.
  if (!out.empty() && !IsSeparator(out.back())) out.push_back(u'/');
  out.append(name);
  return out;
}

std::u16string_view FileName(std::u16string_view path) { return path.substr(FileNameStart(path)); }

std::u16string_view Folder(std::u16string_view path) { return path.substr(0, FileNameStart(path)); }

std::u16string_view Extension(std::u16string_view path) {
  const std::size_t dot = ExtensionStart(path);
  return dot == std::u16string_view::npos ? std::u16string_view{} : path.substr(dot);
}

// An npos count takes the whole path.
std::u16string_view WithoutExtension(std::u16string_view path) { return path.substr(0, ExtensionStart(path)); }

}  // namespace nx::paths
