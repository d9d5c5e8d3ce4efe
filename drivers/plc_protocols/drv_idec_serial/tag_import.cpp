/*
 * Turns the text of a tag file into entries of a tag database. The work that TagImportWork returns
 * builds a TagBuilder over the container it is given and hands it to ImportTagFile, which reads
 * the bytes, and then to ImportTagRecords, which walks them line by line. Each usable line goes to
 * RecordImport, which splits and checks it, mends the name, translates the address and adds one to
 * three tags. A bad record costs only itself, while a failed read or a caught exception makes the
 * result false. The log callback may be empty, so it is tested before each use.
 */
#include "drivers/plc_protocols/drv_idec_serial/tag_import.h"

#include <exception>
#include <optional>
#include <utility>
#include <vector>

#include "drivers/kit/text/import_lines.h"
#include "drivers/plc_protocols/drv_idec_serial/strings.h"
#include "platform/files/file.h"
#include "platform/files/file_exception.h"
#include "platform/text/format.h"

namespace nx::idec {
namespace {

constexpr std::size_t kLineCharacters = 128;
constexpr std::size_t kLongestName = 31;
constexpr std::size_t kLongestAddress = 31;
constexpr std::size_t kLongestDescription = 64;
constexpr DWORD kScanRateMs = 100;

std::u16string Text(UINT id) {
  CString text;
  text.LoadString(id);
  return static_cast<const WCHAR*>(text);
}

// A record's fields: tabs part them, a double quote switches quoting on and off (a tab inside
// quotes belongs to the field, the quotes are not kept), leading blanks of a field are passed
// over.
std::vector<std::u16string> FieldsOf(std::u16string_view line) {
  // Starting with one empty field keeps back() valid from the first character, and an empty line
  // still gives one field.
  std::vector<std::u16string> fields(1);
  bool quoted = false;
  for (const char16_t c : line) {
    std::u16string& field = fields.back();
    if (c == u'"') {
      // The state is not reset at a field's end: after a quote without a partner, the tabs in the
      // rest of the line no longer part fields.
      quoted = !quoted;
    } else if (c == u'\t' && !quoted) {
      fields.emplace_back();
    } else if (!field.empty() || (c != u' ' && c != u'\t')) {
      // Blanks are dropped only while the field is still empty, so inner and trailing ones stay. A
      // quoted tab at the very start of a field is dropped as well.
      field.push_back(c);
    }
  }
  return fields;
}

bool IsAlnum(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }

// Replaces characters one for one, so a name that passed the length check keeps its length. The
// first character must be a letter or digit and becomes 0 otherwise, even when it is an
// underscore; later ones become underscores: "_a b" gives "0a_b".
std::u16string MendedName(std::u16string name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (i == 0 && !IsAlnum(name[i])) name[i] = u'0';
    if (i > 0 && !IsAlnum(name[i]) && name[i] != u'_') name[i] = u'_';
  }
  return name;
}

// What the driver puts in place of the address's letter, with the type and access of the tag:
// access is 1 where a client may write and 0 where it may only read.
struct Translation {
  const char16_t* prefix;
  DATATYPE type;
  DWORD access;
};

// The driver's operand for a WindLDR address's first letter on the model.
std::optional<Translation> Translate(char16_t letter, Model model) {
  const bool micro1 = model == Model::Micro1;
  const bool openNet = model == Model::OpenNet;
  const bool fa = model == Model::Fa2 || model == Model::Fa2j || model == Model::Fa3sCp11 || model == Model::Fa3sCp12;
  switch (letter) {
    case u'I':
      return Translation{u"I", DATATYPE_BOOLEAN, 0};
    case u'Q':
      return Translation{u"Q", DATATYPE_BOOLEAN, 1};
    case u'M':
      return Translation{u"M", DATATYPE_BOOLEAN, 1};
    case u'D':
      if (micro1) return std::nullopt;
      return Translation{u"DW", DATATYPE_WORD, 1};
    case u'L':
      if (!openNet) return std::nullopt;
      return Translation{u"L", DATATYPE_WORD, 1};
    case u'T':
      return Translation{u"TW", DATATYPE_WORD, 0};
    case u'C':
      return Translation{u"CW", DATATYPE_WORD, 0};
    case u'R':
      // R depends on the model family: a writable bit on Micro1, a read-only byte on the Fa models
      // and a writable word on the rest.
      if (micro1) return Translation{u"R", DATATYPE_BOOLEAN, 1};
      if (fa) return Translation{u"RB", DATATYPE_BYTE, 0};
      return Translation{u"RW", DATATYPE_WORD, 1};
    default:
      return std::nullopt;
  }
}

char16_t Upper(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// `text` with every `from` replaced by `to` (none: removed), and how many were.
std::pair<std::u16string, int> Replaced(const std::u16string& text, char16_t from, std::optional<char16_t> to) {
  std::u16string out;
  int count = 0;
  for (const char16_t c : text) {
    if (c != from) {
      out.push_back(c);
      continue;
    }
    ++count;
    if (to) out.push_back(*to);
  }
  return {out, count};
}

// Keeps references to the builder and the log, so both must outlive it; ImportTagRecords holds it
// as a local for one run.
class RecordImport {
 public:
  RecordImport(Model model, kit::TagBuilder& tags, const kit::ImportLog& log)
      : m_model(model), m_tags(tags), m_log(log) {}

  void Take(const std::u16string& line, int number) {
    std::vector<std::u16string> fields = FieldsOf(line);
    // Missing trailing fields become empty ones. This has to come before the references below are
    // taken, since a resize may move the strings.
    fields.resize(std::max<std::size_t>(fields.size(), 3));
    const std::u16string& name = fields[0];
    const std::u16string& written = fields[1];
    std::u16string description = fields[2];
    // The checks for empty also protect upper[0] and written[0] further down.
    if (name.empty() || name.size() > kLongestName || written.empty() || written.size() > kLongestAddress) {
      Log(text::Format(Text(strings::kRecordNotParsed).c_str(), number), kit::kImportError);
      return;
    }
    // An overlong description is shortened, not refused, and the message appears only when the
    // builder takes descriptions at all.
    if (description.size() > kLongestDescription) {
      description.resize(kLongestDescription);
      if (m_tags.Descriptions()) Log(text::Format(Text(strings::kDescriptionCut).c_str(), number), kit::kImportError);
    }
    const std::u16string mended = MendedName(name);
    if (mended != name) {
      Log(text::Format(Text(strings::kNameChanged).c_str(), name.c_str(), mended.c_str()), kit::kImportError);
    }
    std::u16string upper;
    for (const char16_t c : written) upper.push_back(Upper(c));
    const auto translation = Translate(upper[0], m_model);
    if (!translation) {
      // An address that begins with a digit is passed over without a message; any other letter
      // without a translation is logged under the mended name.
      if (!(upper[0] >= u'0' && upper[0] <= u'9')) {
        Log(text::Format(Text(strings::kNotSupportedByModel).c_str(), mended.c_str()), kit::kImportError);
      }
      return;
    }
    // Only the letter is exchanged, so leading zeros stay: D0010 becomes DW0010 and C005 becomes
    // CW005.
    const std::u16string address = translation->prefix + upper.substr(1);
    Add(mended, address, description, translation->type, translation->access);
    if (written[0] != u'C' && written[0] != u'T') return;
    // A counter's or timer's preset and output.
    const auto [preset, presetChanges] = Replaced(address, u'W', u'P');
    // CW005 gives CP005 for the preset, and taking out the P gives C005 for the output. The count
    // must be exactly one, so an address with a further W after its prefix gets neither tag.
    if (presetChanges == 1) Add(mended + Text(strings::kPresetSuffix), preset, u"", translation->type, 1);
    const auto [output, outputChanges] = Replaced(preset, u'P', std::nullopt);
    if (outputChanges == 1) Add(mended + Text(strings::kOutputSuffix), output, u"", DATATYPE_BOOLEAN, 0);
  }

 private:
  void Add(const std::u16string& name, const std::u16string& address, const std::u16string& description, DATATYPE type,
           DWORD access) {
    GeneratedTagEntry entry = kit::TagBuilder::Entry(CString(), CString(name.c_str()), CString(address.c_str()),
                                                     CString(description.c_str()), type, kScanRateMs, access);
    entry.scaledDataType = DATATYPE_DOUBLE;
    m_tags.Add(std::move(entry));
  }
  void Log(const std::u16string& text, int type) const {
    if (m_log) m_log(text, type);
  }

  const Model m_model;
  kit::TagBuilder& m_tags;
  const kit::ImportLog& m_log;
};

}  // namespace

bool ImportTagRecords(std::string_view contents, Model model, kit::TagBuilder& tags, const kit::ImportLog& log) {
  try {
    RecordImport import(model, tags, log);
    kit::ImportLineReader lines(contents, kLineCharacters);
    int number = 0;
    while (const auto line = lines.Next()) {
      // Counted before any check, so overlong lines count too and the numbers in messages match
      // the lines of the input.
      ++number;
      if (line->cut) {
        if (log) log(text::Format(Text(strings::kRecordTooLong).c_str(), number), kit::kImportError);
        continue;
      }
      if (line->bytes.empty()) break;  // the first empty line ends the file
      import.Take(line->Text(), number);
    }
    return true;
  } catch (const std::exception&) {
    if (log) log(Text(strings::kBadFile), kit::kImportError);
    return false;
  }
}

bool ImportTagFile(const std::u16string& path, Model model, kit::TagBuilder& tags, const kit::ImportLog& log) {
  if (log) log(text::Format(Text(strings::kImporting).c_str(), path.c_str()), kit::kImportInformation);
  std::string contents;
  CFile file;
  CFileException error;
  // Other writers are shut out while the file is open, so its length cannot change between
  // GetLength and Read.
  if (!file.Open(path.c_str(), CFile::modeRead | CFile::shareDenyWrite, &error)) {
    if (log) log(error.GetErrorMessage(), kit::kImportError);
    return false;
  }
  try {
    contents.resize(file.GetLength());
    // Trims the buffer to the bytes actually read, so a short read leaves no zero bytes at the end
    // to be parsed.
    contents.resize(file.Read(contents.data(), static_cast<UINT>(contents.size())));
  } catch (const CFileException&) {
    if (log) log(Text(strings::kBadFile), kit::kImportError);
    return false;
  }
  return ImportTagRecords(contents, model, tags, log);
}

kit::GenerationWork TagImportWork(std::u16string path, Model model, bool descriptions, kit::ImportLog log) {
  // The work owns its path and log, so it can run after the caller has returned; the builder lives
  // only for the length of one run.
  return [path = std::move(path), model, descriptions, log = std::move(log)](CTagDatabaseContainer& container) {
    kit::TagBuilder builder(container, descriptions);
    return ImportTagFile(path, model, builder, log);
  };
}

}  // namespace nx::idec
