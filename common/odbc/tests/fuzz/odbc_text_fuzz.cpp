// Configuration texts on their way to the driver: a connect string built from arbitrary keys
// and values reads back as exactly those pairs, a quoted identifier is the name between
// two quotes with no quote or control character inside, a qualified name splits into parts
// without dots that join to it again, and is quoted as those parts.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "common/odbc/connect_string.h"

namespace {

using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;

// Reads "KEY={value};..." back; false when the text does not have that form.
bool ReadBack(const std::u16string& text, Pairs& pairs) {
  size_t at = 0;
  while (at < text.size()) {
    const size_t equals = text.find(u"={", at);
    if (equals == std::u16string::npos) return false;
    const size_t close = text.find(u'}', equals + 2);
    if (close == std::u16string::npos) return false;
    pairs.emplace_back(text.substr(at, equals - at), text.substr(equals + 2, close - equals - 2));
    at = close + 1;
    if (at < text.size() && text[at++] != u';') return false;
  }
  return true;
}

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::u16string text;
  for (size_t i = 0; i + 1 < size; i += 2) text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
  // Fields separated by U+0001: name, quote, then keys and values in turn.
  std::vector<std::u16string> fields(1);
  for (const char16_t c : text) {
    if (c == 1)
      fields.emplace_back();
    else
      fields.back().push_back(c);
  }
  const std::u16string& name = fields[0];
  const std::u16string quote = fields.size() > 1 ? fields[1] : u"\"";
  if (const auto quoted = nx::odbc::QuoteIdentifier(name, quote)) {
    Check(!name.empty() && name.size() <= nx::odbc::kMaxIdentifierLength);
    for (const char16_t c : name) Check(c >= 0x20 && c != 0x7F);
    if (!quote.empty() && quote != u" ") {
      Check(name.find(quote) == std::u16string::npos);
      Check(*quoted == quote + name + quote);
    } else {
      Check(*quoted == name);
    }
  }
  const nx::odbc::QualifiedName parts = nx::odbc::SplitQualifiedName(name);
  Check(parts.name.find(u'.') == std::u16string::npos && parts.schema.find(u'.') == std::u16string::npos);
  const size_t dots = static_cast<size_t>(std::count(name.begin(), name.end(), u'.'));
  if (dots == 0) {
    Check(parts.name == name && parts.schema.empty() && parts.catalog.empty());
  } else if (dots == 1 && name[0] == u'.') {
    Check(u"." + parts.name == name && parts.schema.empty() && parts.catalog.empty());
  } else if (dots == 1) {
    Check(parts.schema + u"." + parts.name == name && parts.catalog.empty());
  } else {
    Check(parts.catalog + u"." + parts.schema + u"." + parts.name == name);
  }
  if (const auto quoted = nx::odbc::QuoteQualifiedName(name, quote)) {
    std::u16string expected;
    for (const std::u16string* part : {&parts.catalog, &parts.schema}) {
      if (!part->empty() || !expected.empty()) expected += *nx::odbc::QuoteIdentifier(*part, quote) + u".";
    }
    Check(*quoted == expected + *nx::odbc::QuoteIdentifier(parts.name, quote));
  }
  Pairs pairs;
  for (size_t i = 2; i + 1 < fields.size(); i += 2) pairs.emplace_back(fields[i], fields[i + 1]);
  if (const auto built = nx::odbc::BuildConnectString(pairs)) {
    Pairs read;
    Check(ReadBack(*built, read));
    Check(read == pairs);
  }
  return 0;
}
