// Sealing the passwords of a data logger side file on any bytes: it must not crash, and a
// text it has sealed is left as it is by the next sealing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/text/utf.h"
#include "server/runtime/plugin_hosts/logger_side_passwords.h"

namespace {

const std::u16string& KeyPath() {
  static const std::u16string path = [] {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "logger_side_passwords_fuzz";
    std::filesystem::create_directories(folder);
    return nx::text::Utf8ToUtf16((folder / "tablogger.key").string());
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string configuration(reinterpret_cast<const char*>(data), size);
  const std::string sealed = nx::plugins::SealPlainPasswords(configuration, KeyPath());
  if (nx::plugins::SealPlainPasswords(sealed, KeyPath()) != sealed) std::abort();
  return 0;
}
