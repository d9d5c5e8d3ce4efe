#include "drivers/clients/opclink/server_identity.h"

#include <vector>

#include "platform/com/class_registry.h"
#include "platform/com/guid.h"
#include "platform/com/task_memory.h"
#include "platform/paths/paths.h"
#include "platform/registry/registry_read.h"
#include "platform/text/compare.h"
#include "platform/win/computer_name.h"

namespace nx::opclink {
namespace {

// The host name however long it is (a name longer than a fixed buffer must not pass as
// another computer's).
std::u16string ThisComputerName() {
  DWORD size = 0;
  WCHAR none[1] = {};
  if (GetComputerNameW(none, &size) || size == 0) return {};
  std::vector<WCHAR> buffer(size);
  if (!GetComputerNameW(buffer.data(), &size)) return {};
  return std::u16string(buffer.data(), size);
}

// The folder of a path: everything before its last '/' (empty without one).
std::u16string_view FolderOf(std::u16string_view path) {
  const std::size_t cut = path.find_last_of(u'/');
  return cut == std::u16string_view::npos ? std::u16string_view{} : path.substr(0, cut);
}

}  // namespace

bool IsLocalMachineName(std::u16string_view name) {
  if (name.empty() || name == u"127.0.0.1") return true;
  if (nx::text::CompareNoCase(name, u"localhost") == 0) return true;
  const std::u16string own = ThisComputerName();
  return !own.empty() && nx::text::CompareNoCase(name, own) == 0;
}

bool IsOwnServerProgID(std::u16string_view progId) {
  const std::u16string id(progId);
  CLSID clsid{};
  if (FAILED(CLSIDFromProgID(id.c_str(), &clsid))) return false;
  LPOLESTR text = nullptr;
  if (FAILED(StringFromCLSID(clsid, &text)) || text == nullptr) return false;
  const std::u16string clsidText(text);
  CoTaskMemFree(text);
  return IsOwnServerClsid(clsidText);
}

bool IsOwnServerClsid(std::u16string_view clsidText) {
  std::u16string server = nx::registry::ReadString(
      HKEY_CLASSES_ROOT, u"CLSID\\" + std::u16string(clsidText) + u"\\LocalServer32", u"", u"");
  if (!server.empty() && server.front() == u'"') {
    const std::size_t close = server.find(u'"', 1);
    server = server.substr(1, close == std::u16string::npos ? std::u16string::npos : close - 1);
  }
  const std::u16string_view serverFolder = FolderOf(server);
  const std::u16string programFolder = nx::paths::ProgramFolder();
  const std::u16string_view ownFolder = FolderOf(programFolder);
  return !serverFolder.empty() && !ownFolder.empty() && nx::text::CompareNoCase(serverFolder, ownFolder) == 0;
}

std::u16string FormatServerNode(std::u16string_view machine, std::u16string_view progId) {
  return (machine.empty() ? std::u16string(u"localhost") : std::u16string(machine)) + u"//" + std::u16string(progId);
}

}  // namespace nx::opclink
