#include "platform/registry/registry_file.h"

#include <optional>

#include "platform/registry/registry.h"
#include "platform/registry/value_bytes.h"
#include "platform/text/compare.h"
#include "platform/text/format.h"
#include "platform/text/utf.h"

namespace nx::registry {
namespace {

constexpr std::u16string_view kDwordTag = u"dword:";
constexpr std::u16string_view kHexTag = u"hex(";

// ---- writing ----

void AppendQuoted(std::u16string& out, std::u16string_view text) {
  out.push_back(u'"');
  for (const char16_t c : text) {
    if (c == u'\\' || c == u'"') {
      out.push_back(u'\\');
      out.push_back(c);
    } else if (c < 0x20) {
      out += text::Format(u"\\x%02X", static_cast<unsigned>(c));
    } else {
      out.push_back(c);
    }
  }
  out.push_back(u'"');
}

// The text of a REG_SZ that is exactly one text and its zero and survives UTF-8.
std::optional<std::u16string> PlainText(const RegValue& value) {
  if (value.type != REG_SZ || value.data.size() < 2 || value.data.size() % 2 != 0) return std::nullopt;
  std::u16string units = UnitsFromBytes(value.data);
  if (units.back() != 0) return std::nullopt;
  units.pop_back();
  if (units.find(u'\0') != std::u16string::npos) return std::nullopt;
  if (text::Utf8ToUtf16(text::Utf16ToUtf8(units)) != units) return std::nullopt;
  return units;
}

void AppendValue(std::u16string& out, const RegValue& value) {
  if (value.name.empty()) {
    out.push_back(u'@');
  } else {
    AppendQuoted(out, value.name);
  }
  out.push_back(u'=');
  if (value.type == REG_DWORD && value.data.size() == 4) {
    out += text::Format(u"dword:%08x", DwordFromBytes(value.data));
  } else if (const std::optional<std::u16string> plain = PlainText(value)) {
    AppendQuoted(out, *plain);
  } else {
    out += text::Format(u"hex(%x):", value.type);
    for (std::size_t i = 0; i < value.data.size(); ++i) {
      out += text::Format(i == 0 ? u"%02x" : u",%02x", value.data[i]);
    }
  }
  out.push_back(u'\n');
}

void AppendKey(std::u16string& out, const RegKey& key, const std::u16string& path, bool isRoot) {
  if (!isRoot || !key.values.empty()) {
    out += u"[" + path + u"]\n";
    for (const RegValue& value : key.values) AppendValue(out, value);
    out.push_back(u'\n');
  }
  for (const RegKey& subkey : key.subkeys) AppendKey(out, subkey, path + u"\\" + subkey.name, false);
}

// ---- reading ----

class LineReader {
 public:
  explicit LineReader(std::u16string_view line) : m_rest(line) {}

  bool AtEnd() const { return m_rest.empty(); }

  bool Take(std::u16string_view expected) {
    if (!m_rest.starts_with(expected)) return false;
    m_rest.remove_prefix(expected.size());
    return true;
  }

  std::optional<unsigned> HexDigit() {
    if (m_rest.empty()) return std::nullopt;
    const char16_t c = m_rest.front();
    unsigned digit;
    if (c >= u'0' && c <= u'9')
      digit = c - u'0';
    else if (c >= u'a' && c <= u'f')
      digit = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F')
      digit = c - u'A' + 10;
    else
      return std::nullopt;
    m_rest.remove_prefix(1);
    return digit;
  }

  // One to `maxDigits` hex digits.
  std::optional<DWORD> HexNumber(int maxDigits) {
    DWORD value = 0;
    int digits = 0;
    while (digits < maxDigits) {
      const std::optional<unsigned> digit = HexDigit();
      if (!digit) break;
      value = (value << 4) | *digit;
      ++digits;
    }
    if (digits == 0) return std::nullopt;
    return value;
  }

  std::optional<std::u16string> Quoted() {
    if (!Take(u"\"")) return std::nullopt;
    std::u16string text;
    while (!m_rest.empty()) {
      const char16_t c = m_rest.front();
      m_rest.remove_prefix(1);
      if (c == u'"') return text;
      if (c != u'\\') {
        text.push_back(c);
      } else if (Take(u"x")) {
        const std::optional<DWORD> code = HexNumber(2);
        if (!code) return std::nullopt;
        text.push_back(static_cast<char16_t>(*code));
      } else if (!m_rest.empty()) {
        text.push_back(m_rest.front());
        m_rest.remove_prefix(1);
      }
    }
    return std::nullopt;
  }

 private:
  std::u16string_view m_rest;
};

std::optional<RegValue> ParseValue(std::u16string_view line) {
  LineReader reader(line);
  RegValue value;
  if (!reader.Take(u"@")) {
    std::optional<std::u16string> name = reader.Quoted();
    if (!name || name->empty()) return std::nullopt;
    value.name = std::move(*name);
  }
  if (!reader.Take(u"=")) return std::nullopt;
  if (reader.Take(kDwordTag)) {
    const std::optional<DWORD> dword = reader.HexNumber(8);
    if (!dword) return std::nullopt;
    value.type = REG_DWORD;
    value.data = DwordBytes(*dword);
  } else if (reader.Take(kHexTag)) {
    const std::optional<DWORD> type = reader.HexNumber(8);
    if (!type || !reader.Take(u"):")) return std::nullopt;
    value.type = *type;
    while (!reader.AtEnd()) {
      if (!value.data.empty() && !reader.Take(u",")) return std::nullopt;
      const std::optional<DWORD> byte = reader.HexNumber(2);
      if (!byte) return std::nullopt;
      value.data.push_back(static_cast<BYTE>(*byte));
    }
  } else {
    const std::optional<std::u16string> text = reader.Quoted();
    if (!text) return std::nullopt;
    value.type = REG_SZ;
    value.data = TextBytes(*text);
  }
  if (!reader.AtEnd()) return std::nullopt;
  return value;
}

std::optional<Hive> HiveNamed(std::u16string_view name) {
  for (std::size_t i = 0; i < kHiveCount; ++i) {
    if (text::CompareNoCase(HiveName(static_cast<Hive>(i)), name) == 0) return static_cast<Hive>(i);
  }
  return std::nullopt;
}

// The key a bracketed path names, created with any keys above it; null for an unknown hive.
RegKey* KeyForHeader(Hives& hives, std::u16string_view path, std::uint64_t& nextId) {
  const std::vector<std::u16string> names = SplitKeyPath(path);
  if (names.empty()) return nullptr;
  const std::optional<Hive> hive = HiveNamed(names.front());
  if (!hive) return nullptr;
  RegKey* key = &hives.Root(*hive);
  for (std::size_t i = 1; i < names.size(); ++i) {
    RegKey* subkey = key->FindSubkey(names[i]);
    key = subkey ? subkey : &key->AddSubkey(names[i], nextId++);
  }
  return key;
}

std::u16string_view WithoutLineEnd(std::u16string_view line) {
  while (!line.empty() && (line.back() == u'\r' || line.back() == u' ' || line.back() == u'\t')) {
    line.remove_suffix(1);
  }
  return line;
}

}  // namespace

std::string WriteRegistryText(const Hives& hives) {
  std::u16string out;
  for (const RegKey& root : hives.roots) AppendKey(out, root, root.name, true);
  return text::Utf16ToUtf8(out);
}

Hives ReadRegistryText(std::string_view utf8, std::uint64_t& nextId) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (utf8.starts_with(kByteOrderMark)) utf8.remove_prefix(kByteOrderMark.size());
  const std::u16string all = text::Utf8ToUtf16(utf8);
  Hives hives = EmptyHives();
  RegKey* current = nullptr;
  std::u16string_view rest = all;
  while (!rest.empty()) {
    const std::size_t end = std::min(rest.find(u'\n'), rest.size());
    const std::u16string_view line = WithoutLineEnd(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
    if (line.empty() || line.front() == u';') continue;
    if (line.front() == u'[' && line.back() == u']') {
      current = KeyForHeader(hives, line.substr(1, line.size() - 2), nextId);
    } else if (current != nullptr) {
      if (std::optional<RegValue> value = ParseValue(line)) {
        current->SetValue(value->name, value->type, std::move(value->data));
      }
    }
  }
  return hives;
}

}  // namespace nx::registry
