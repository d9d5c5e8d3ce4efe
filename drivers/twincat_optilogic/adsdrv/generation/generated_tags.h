// The tags a generation hands to the server, named as this driver names them: the tag name is
// the last name of the variable's path ("U" in front of one that starts with '_', which the
// server refuses), the group path the levels before it (at most eight, separated by '\'), the
// description the comment in lower case. Tags from the symbol file are named and addressed in
// upper case; tags uploaded from the controller keep the case they came with.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/values/datatype.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/twincat_optilogic/adsdrv/settings/opc_settings.h"
#include "platform/mfc/cstring.h"

namespace nx::adsdrv {

class GeneratedTags {
 public:
  GeneratedTags(nx::kit::TagBuilder& builder, CString deviceName, OpcSettings options)
      : m_builder(builder), m_deviceName(std::move(deviceName)), m_options(std::move(options)) {}

  const OpcSettings& Options() const { return m_options; }

  // One tag: `fullName` gives the group path, `tagName` the name; OPC access 1 (read only)
  // makes it read only.
  void Add(std::string_view fullName, std::string_view tagName, std::string_view address, std::string_view comment,
           DATATYPE type, std::uint8_t access, bool upperCase);
  // 2526 for the variable, with the type name (or "POINTER").
  void Unsupported(std::string_view fullName, std::string_view typeName);
  // 2529 for the variable.
  void SyntaxError(std::string_view fullName);

 private:
  nx::kit::TagBuilder& m_builder;
  const CString m_deviceName;
  const OpcSettings m_options;
};

// The tag name of the last name of a path: "U" in front of one that starts with '_'.
std::string TagNameOf(std::string_view name);
// The group path of a full name: the levels up to its last period (at most eight), a leading
// period dropped, '\' between them; `prefixEachLevel` puts "U" before every level that starts
// with '_' (else only before a full name that does).
std::string GroupPathOf(std::string_view fullName, bool prefixEachLevel);
std::string UpperCase(std::string_view text);

}  // namespace nx::adsdrv
