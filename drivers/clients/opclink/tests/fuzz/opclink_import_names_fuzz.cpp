// Browse names a server hands out: any UTF-16 texts, split at NUL into a branch path, made
// into tag names and a tag-group path. What comes out holds no character a tag or group name
// may not have, keeps within its caps and has at most eight levels.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "drivers/clients/opclink/import_names.h"

namespace {

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::u16string> path(1);
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const auto c = static_cast<char16_t>(data[i] | data[i + 1] << 8);
    if (c == 0) {
      path.emplace_back();
    } else {
      path.back() += c;
    }
  }
  for (const std::u16string& name : path) {
    const auto tag = nx::opclink::SanitizeTagName(name);
    Check(tag.has_value() == (name.size() <= nx::opclink::kMaxTagNameLength));
    if (tag) {
      Check(tag->size() == name.size());
      Check(tag->find_first_of(u".\"") == std::u16string::npos);
      Check(tag->empty() || tag->front() != u'_');
    }
  }
  if (const auto group = nx::opclink::BuildGroupPath(path)) {
    Check(group->find_first_of(u".\"") == std::u16string::npos);
    std::size_t levels = path.size() > 1 ? 1 : 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < group->size(); ++i) {
      if ((*group)[i] != u'\\') continue;
      Check(i - start <= nx::opclink::kMaxTagNameLength);
      start = i + 1;
      ++levels;
    }
    Check(group->size() - start <= nx::opclink::kMaxTagNameLength);
    Check(levels <= nx::opclink::kMaxGroupLevels);
  }
  return 0;
}
