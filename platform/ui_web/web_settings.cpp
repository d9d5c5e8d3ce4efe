/*
 * Moves the page server's settings between an ini file and a WebSettings value, and judges whether
 * a set of them can be served. Reading and writing use the same section and the same four keys, so
 * a key renamed in one must be renamed in the other. The session lifetime, message limit and page
 * folder are not in the file and keep their defaults after a read. Neither direction runs the
 * check; that is a separate call.
 */
#include "platform/ui_web/web_settings.h"

#include <boost/asio/ip/address.hpp>
#include <string>

#include "platform/registry/profile.h"
#include "platform/text/utf.h"

namespace nx::ui::web {

// Text that does not parse as an IP address counts as not loopback, so a host name such as
// localhost gives false.
bool IsLoopbackAddress(const std::string& address) {
  boost::system::error_code error;
  const auto parsed = boost::asio::ip::make_address(address, error);
  return !error && parsed.is_loopback();
}

WebSettings ReadWebSettings(const std::u16string& iniPath) {
  WebSettings settings;
  WCHAR buffer[260];
  GetPrivateProfileString(u"Web", u"Address", u"127.0.0.1", buffer, 260, iniPath.c_str());
  settings.address = nx::text::Utf16ToUtf8(buffer);
  settings.port = static_cast<std::uint16_t>(GetPrivateProfileInt(u"Web", u"Port", kDefaultPort, iniPath.c_str()));
  GetPrivateProfileString(u"Web", u"Certificate File", u"", buffer, 260, iniPath.c_str());
  settings.certificateFile = nx::text::Utf16ToUtf8(buffer);
  GetPrivateProfileString(u"Web", u"Key File", u"", buffer, 260, iniPath.c_str());
  settings.keyFile = nx::text::Utf16ToUtf8(buffer);
  return settings;
}

void WriteWebSettings(const std::u16string& iniPath, const WebSettings& settings) {
  const auto write = [&iniPath](const WCHAR* key, const std::string& value) {
    WritePrivateProfileString(u"Web", key, nx::text::Utf8ToUtf16(value).c_str(), iniPath.c_str());
  };
  write(u"Address", settings.address);
  write(u"Port", std::to_string(settings.port));
  write(u"Certificate File", settings.certificateFile.string());
  write(u"Key File", settings.keyFile.string());
}

std::string CheckWebSettings(const WebSettings& settings) {
  boost::system::error_code error;
  boost::asio::ip::make_address(settings.address, error);
  if (error) return "The address \"" + settings.address + "\" is not an IP address.";
  // True when exactly one of the two files is named. The TLS test below looks at the certificate
  // alone, so the pair has to be settled first.
  if (settings.certificateFile.empty() != settings.keyFile.empty())
    return "TLS needs both a certificate file and a key file.";
  if (!IsLoopbackAddress(settings.address) && !UsesTls(settings))
    return "Serving the page on \"" + settings.address + "\" needs TLS: name a certificate file and a key file.";
  if (settings.maxMessageBytes == 0) return "The largest message from the page must not be 0 bytes.";
  return {};
}

}  // namespace nx::ui::web
