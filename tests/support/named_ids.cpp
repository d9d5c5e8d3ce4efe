#include "tests/support/named_ids.h"

#include <fstream>
#include <regex>

namespace nx::test {

std::vector<NamedId> NamedIds(const std::string& header) {
  // A constant of its own or an entry of an enumeration.
  static const std::regex kLine(R"(^\s*(?:inline constexpr UINT )?(k\w+) = (\d+)[;,])");
  std::vector<NamedId> ids;
  std::ifstream in(std::string(NX_SOURCE_DIR) + "/" + header);
  std::string line;
  std::smatch match;
  while (std::getline(in, line)) {
    if (std::regex_search(line, match, kLine)) {
      ids.push_back(NamedId{match[1].str(), static_cast<UINT>(std::stoul(match[2].str()))});
    }
  }
  return ids;
}

}  // namespace nx::test
