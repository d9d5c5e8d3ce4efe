#include "drivers/bacnet/drv_bacnet_ip/csv_import.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "drivers/bacnet/drv_bacnet_ip/csv_keywords.h"
#include "drivers/bacnet/drv_bacnet_ip/strings.h"
#include "drivers/kit/text/import_lines.h"
#include "drivers/kit/text/text_cursor.h"
#include "drivers/vallib_3/services.h"
#include "platform/paths/paths.h"

namespace nx::bacnet {
namespace {

constexpr std::size_t kLineCharacters = 126;
constexpr std::size_t kKeywordCharacters = 128;
constexpr std::uint32_t kDeviceType = 8;

// The characters up to `end` (taken too); nothing when the text ends first.
std::optional<std::u16string_view> TakeUntil(kit::TextCursor& cursor, char16_t end) {
  const std::size_t start = cursor.Position();
  const std::size_t at = cursor.Text().find(end, start);
  if (at == std::u16string_view::npos) return std::nullopt;
  cursor.Rewind(at + 1);
  return cursor.Text().substr(start, at - start);
}

CsvParse ParseNamed(kit::TextCursor& cursor, CsvRecord& out) {
  const std::optional<std::u16string_view> name = TakeUntil(cursor, u'(');
  if (!name) return cursor.Rest().size() > kKeywordCharacters ? CsvParse::TooLong : CsvParse::Malformed;
  if (name->size() > kKeywordCharacters) return CsvParse::TooLong;
  std::uint64_t instance = 0;
  while (!cursor.Take(u')')) {
    const char16_t c = cursor.Peek();
    if (cursor.AtEnd() || c < u'0' || c > u'9') return CsvParse::Malformed;
    instance = instance * 10 + static_cast<std::uint64_t>(c - u'0');
    // No object has an instance beyond 22 bits.
    if (instance > kMaxInstance) return CsvParse::Malformed;
    cursor.Advance();
  }
  out.instance = static_cast<std::uint32_t>(instance);
  out.objectType = out.kind == CsvRecordKind::Device
                       ? (*name == u"device" ? static_cast<std::int32_t>(kDeviceType) : -1)
                       : FindObjectTypeKeyword(*name);
  if (out.objectType < 0) return CsvParse::UnknownType;
  out.text = std::u16string(*name) + u"(";
  for (const char c : std::to_string(out.instance)) out.text.push_back(static_cast<char16_t>(c));
  out.text.push_back(u')');
  return CsvParse::Ok;
}

void LogParseFailure(int record) { FwLogMessage(strings::kCsvRecordNotParsed, record); }

}  // namespace

CsvParse ParseCsvRecord(std::u16string_view line, CsvRecord& out) {
  out = CsvRecord{};
  const std::u16string text = kit::WithoutBlanks(line, kit::Blanks::AnyWhiteSpace);
  kit::TextCursor cursor(text);
  const std::optional<std::u16string_view> keyword = TakeUntil(cursor, u':');
  if (!keyword) return text.size() > kKeywordCharacters ? CsvParse::TooLong : CsvParse::Malformed;
  if (keyword->size() > kKeywordCharacters) return CsvParse::TooLong;
  if (*keyword == u"begindevice" || *keyword == u"beginobject") {
    out.kind = *keyword == u"begindevice" ? CsvRecordKind::Device : CsvRecordKind::Object;
    return ParseNamed(cursor, out);
  }
  out.kind = CsvRecordKind::Property;
  if (cursor.Take(u'R')) {
    out.access = 0;
  } else if (cursor.Take(u'W')) {
    out.access = 1;
  } else {
    return CsvParse::Malformed;
  }
  out.property = FindPropertyKeyword(*keyword);
  return out.property < 0 ? CsvParse::UnknownProperty : CsvParse::Ok;
}

void ImportCsvText(std::string_view contents, std::uint32_t instance, ObjectList& list) {
  kit::ImportLineReader lines(contents, kLineCharacters);
  std::int64_t lastDevice = -1;
  bool inside = false;
  bool skipping = false;  // the properties of an object of an unknown type
  int record = 0;
  while (const std::optional<kit::ImportLine> line = lines.Next()) {
    ++record;
    if (line->bytes.empty()) continue;
    CsvRecord parsed;
    const CsvParse result = ParseCsvRecord(line->Text(), parsed);
    if (result == CsvParse::TooLong || result == CsvParse::Malformed) {
      LogParseFailure(record);
      break;
    }
    if (result == CsvParse::UnknownType) {
      if (parsed.kind == CsvRecordKind::Object) skipping = true;
      continue;
    }
    if (result == CsvParse::UnknownProperty) continue;
    if (parsed.kind == CsvRecordKind::Device) {
      if (inside && parsed.instance != instance) break;  // the section has ended
      lastDevice = parsed.instance;
      inside = parsed.instance == instance;
    }
    if (!inside) continue;
    if (parsed.kind == CsvRecordKind::Property) {
      if (skipping || list.empty()) continue;
      ImportProperty property(static_cast<std::uint32_t>(parsed.property));
      property.access = parsed.access;
      property.keyword = std::u16string(PropertyKeyword(parsed.property));
      list.back().properties.push_back(std::move(property));
      continue;
    }
    skipping = false;
    ImportObject object({static_cast<std::uint32_t>(parsed.objectType), parsed.instance});
    object.name = parsed.text;
    list.push_back(std::move(object));
  }
  if (lastDevice != static_cast<std::int64_t>(instance)) {
    FwLogMessage(strings::kCsvDeviceNotFound, static_cast<int>(instance));
  }
}

bool ImportCsvFile(const std::u16string& path, std::uint32_t instance, ObjectList& list) {
  FwLogMessage(strings::kImportingFile, path.c_str());
  std::ifstream file(nx::paths::ToOs(path), std::ios::binary);
  if (!file) {
    FwLogFormatted(u"BACnet - the import file '%s' cannot be opened.", path.c_str());
    return false;
  }
  std::string text;
  try {
    text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    if (file.bad()) throw std::ios_base::failure("read");
  } catch (const std::exception&) {
    FwLogMessage(strings::kCsvFileException);
    return true;
  }
  ImportCsvText(text, instance, list);
  return true;
}

}  // namespace nx::bacnet
