#include "drivers/clients/itclient/pages/path_fields.h"

#include "platform/paths/paths.h"

namespace nx::itclient::pages {
namespace {

constexpr std::size_t kStatusChars = 40;

}  // namespace

bool IsPathChar(WCHAR ch) {
  if ((ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9')) return true;
  return ch == u'/' || std::u16string_view(u" _:\\.!#$%^()'&@}{~-").find(ch) != std::u16string_view::npos;
}

std::u16string FolderStatusText(std::u16string_view folder) {
  if (folder.size() <= kStatusChars) return std::u16string(folder);
  std::u16string_view tail = folder.substr(folder.size() - kStatusChars);
  for (std::size_t i = 0; i < tail.size(); ++i) {
    if (nx::paths::IsSeparator(tail[i])) {
      tail.remove_prefix(i);
      break;
    }
  }
  return u"..." + std::u16string(tail);
}

}  // namespace nx::itclient::pages
