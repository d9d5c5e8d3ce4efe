// Where and how the browser display of the user interface is served. The page is served on
// the loopback address by default; any other address needs TLS (certificate and key files)
// and a login, since the page edits the server's configuration.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace nx::ui::web {

// The port the page is served on unless the settings name another (see README.md).
inline constexpr std::uint16_t kDefaultPort = 8087;

struct WebSettings {
  std::string address = "127.0.0.1";
  std::uint16_t port = kDefaultPort;      // 0: any free port (tests)
  std::filesystem::path certificateFile;  // PEM; both files empty: no TLS
  std::filesystem::path keyFile;
  std::chrono::seconds sessionLifetime{30 * 60};
  std::size_t maxMessageBytes = 64 * 1024;  // a longer message from the page closes its connection
  std::filesystem::path pageFolder;         // the page's files; empty: web/ in the program folder
};

bool IsLoopbackAddress(const std::string& address);
inline bool UsesTls(const WebSettings& settings) { return !settings.certificateFile.empty(); }
// The page needs a login everywhere but on the loopback address.
inline bool NeedsLogin(const WebSettings& settings) { return !IsLoopbackAddress(settings.address); }

// The settings of the "Web" section of an ini file ("Address", "Port", "Certificate File",
// "Key File"); what the section leaves out keeps its default.
WebSettings ReadWebSettings(const std::u16string& iniPath);
// Writes the four keys that ReadWebSettings reads.
void WriteWebSettings(const std::u16string& iniPath, const WebSettings& settings);

// Empty when the settings can be served; else why not.
std::string CheckWebSettings(const WebSettings& settings);

}  // namespace nx::ui::web
