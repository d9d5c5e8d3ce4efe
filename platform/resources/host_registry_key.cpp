#include "platform/resources/host_registry_key.h"

#include "platform/resources/version.h"
#include "platform/text/format.h"

namespace nx::resources {
namespace {

struct HostNames {
  std::u16string company;
  std::u16string product;
};

std::optional<HostNames> HostRegistryNames() {
  std::optional<ModuleVersion> version = GetModuleVersion(nullptr);
  if (!version || version->companyName.empty() || version->productName.empty()) return std::nullopt;
  return HostNames{std::move(version->companyName), std::move(version->productName)};
}

}  // namespace

std::optional<std::u16string> HostApplicationKeyPath() {
  const std::optional<HostNames> host = HostRegistryNames();
  if (!host) return std::nullopt;
  return text::Format(u"Software\\%s\\%s", host->company.c_str(), host->product.c_str());
}

std::u16string DriverKeyPath(std::u16string_view driverName) {
  const std::u16string driver(driverName);
  if (const std::optional<HostNames> host = HostRegistryNames()) {
    return text::Format(u"Software\\%s\\%s\\Drivers\\%s", host->company.c_str(), host->product.c_str(), driver.c_str());
  }
  return text::Format(u"Software\\Valdora\\Fieldset\\Drivers\\%s", driver.c_str());
}

}  // namespace nx::resources
