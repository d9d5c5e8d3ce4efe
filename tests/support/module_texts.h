// The check that every text ID a module names has its text in the module's string tables.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "platform/resources/string_table.h"
#include "tests/support/named_ids.h"

namespace nx::test {

// `inThisModule` is any address in the module whose tables are meant (the test program's
// own when it links the module's strings.cpp).
inline void ExpectEveryNamedIdHasText(const void* inThisModule, std::initializer_list<const char*> headers) {
  for (const char* header : headers) {
    const std::vector<NamedId> ids = NamedIds(header);
    EXPECT_FALSE(ids.empty()) << header << " names no text";
    for (const NamedId& named : ids) {
      const std::optional<std::u16string> text = resources::LoadStringOfModuleAt(inThisModule, named.id);
      EXPECT_TRUE(text && !text->empty()) << header << ": " << named.name << " (" << named.id << ")";
    }
  }
}

}  // namespace nx::test
