// The data source passwords of the data logger's side file, sealed as the data logger seals
// them when it saves its configuration: a project written before passwords were sealed (or
// by hand) would otherwise put them on disk in the clear while the server runs.
#pragma once

#include <string>

namespace nx::plugins {

// The key the data logger reads beside its configuration file.
inline constexpr const char16_t* kLoggerPasswordKeyFileName = u"tablogger.key";

// The configuration text with every plain "Password" element's text sealed under the key
// file; sealed and empty ones are left as they are. The text unchanged when the key cannot
// be read or made.
std::string SealPlainPasswords(const std::string& configuration, const std::u16string& keyPath);

}  // namespace nx::plugins
