/*
 * Reads export files whole, splits them into lines and turns each record into a tag handed to the
 * tag builder. A line is either a section header, which sets the column layout for what follows,
 * or a record whose fields fill a Draft column by column until AddTag uses it. The current section
 * and block carry over from line to line and start afresh with each file, while the reserved group
 * names last as long as the importer. Those names must be in place before the first block is
 * named, so both public entry points reserve them first.
 */
#include "drivers/honeywell_roc/hw_hc900_eth/export/tag_importer.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <system_error>
#include <utility>

#include "common/tables/unique_name.h"
#include "drivers/honeywell_roc/hw_hc900_eth/export/export_names.h"
#include "drivers/honeywell_roc/hw_hc900_eth/generation/generated_items.h"
#include "drivers/honeywell_roc/hw_hc900_eth/strings.h"
#include "drivers/kit/text/csv_fields.h"
#include "drivers/kit/text/import_lines.h"
#include "platform/paths/paths.h"
#include "platform/text/compare.h"

namespace nx::hc900 {
namespace {

constexpr std::size_t kMaxDescription = 64;
constexpr std::size_t kMaxDecimalDigits = 128;
// The last column a partitioned record needs (the Tag Type of a variable record).
constexpr int kLastNeededPartitionColumn = 8;
// Both limits are zero-based positions in the partitioned layout, where Access is 8 and Tag Type
// is 11; they must follow that layout if its columns move.
constexpr int kLastNeededPartitionVariableColumn = 11;

// The group names generation uses, which imported blocks do not take.
constexpr UINT kGeneratedGroups[] = {strings::kLoopGroup,          strings::kVariablesGroup,
                                     strings::kSignalTagsGroup,    strings::kProgrammerGroup,
                                     strings::kUserVariablesGroup, strings::kUserSignalTagsGroup,
                                     strings::kInfoVariablesGroup, strings::kInfoSignalTagsGroup};

bool Is(std::u16string_view text, std::u16string_view name) { return text::CompareNoCase(text, name) == 0; }

CString Text(UINT id) {
  CString text;
  text.LoadString(id);
  return text;
}

std::u16string Lower(std::u16string text) {
  text::MakeLower(text);
  return text;
}

std::optional<DATATYPE> DataTypeNamed(std::u16string_view text) {
  constexpr std::pair<const char16_t*, DATATYPE> kTypes[] = {{u"unsigned 16", DATATYPE_WORD},
                                                             {u"signed 16", DATATYPE_SHORT},
                                                             {u"unsigned 32", DATATYPE_DWORD},
                                                             {u"signed 32", DATATYPE_LONG},
                                                             {u"float 32", DATATYPE_FLOAT}};
  for (const auto& [name, type] : kTypes) {
    if (Is(text, name)) return type;
  }
  return std::nullopt;
}

std::optional<DWORD> AccessNamed(std::u16string_view text) {
  // "W" alone also gives read and write access.
  if (Is(text, u"R/W") || Is(text, u"W")) return kReadWrite;
  if (Is(text, u"R")) return kReadOnly;
  return std::nullopt;
}

std::optional<DATATYPE> TagTypeNamed(std::u16string_view text) {
  if (Is(text, u"Analog")) return DATATYPE_FLOAT;
  if (Is(text, u"Digital")) return DATATYPE_BOOLEAN;
  return std::nullopt;
}

// "4" and the digits: a holding register typed from 1.
std::optional<std::u16string> HoldingAddress(std::u16string_view digits) {
  if (digits.empty() || digits.size() > kMaxDecimalDigits) return std::nullopt;
  for (const char16_t c : digits) {
    if (c < u'0' || c > u'9') return std::nullopt;
  }
  // The digits are joined as text, never converted, so a long number cannot overflow and leading
  // zeros stay: "1" gives "41" and "00001" gives "400001".
  return u"4" + std::u16string(digits);
}

// The file's bytes; nothing when it cannot be opened (`reason` says why) or read.
std::optional<std::string> ReadWhole(const std::u16string& path, std::u16string& reason) {
  const std::string osPath = paths::ToOs(path);
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(osPath, error);
  // A directory or other special file has a valid status, so it is turned into an error here,
  // before the open.
  if (!error && !std::filesystem::is_regular_file(status)) error = std::make_error_code(std::errc::invalid_argument);
  std::ifstream file;
  if (!error) {
    file.open(osPath, std::ios::binary);
    if (!file) error = std::error_code(errno, std::generic_category());
  }
  if (error) {
    const std::string message = error.message();
    reason.assign(message.begin(), message.end());
    return std::nullopt;
  }
  std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // `reason` stays empty on this path; ImportFiles uses that to tell a failed read from a failed
  // open.
  if (file.bad()) return std::nullopt;
  return contents;
}

}  // namespace

// What a record has given so far.
struct CHc900TagImporter::Draft {
  std::u16string hexAddress;
  // Set for a block listing line with both addresses empty: it names a block and gives no tag.
  bool blockHeader = false;
  std::u16string address;
  std::u16string partition;
  std::u16string name;
  // Zero-based position of the name, kept for the messages AddTag logs after the fields are gone.
  int nameColumn = 0;
  std::u16string description;
  std::u16string type;
  bool variableRecord = false;  // a partitioned record of a variable or signal tag
  // Filled from the Type column in user-defined and tag information sections, and by AddTag in the
  // other two.
  CString group;
  DATATYPE dataType = DATATYPE_DEFAULT;
  DWORD access = kReadOnly;
};

CHc900TagImporter::CHc900TagImporter(kit::TagBuilder& tags, ExportImportOptions options, ExportLog log)
    : m_tags(tags), m_options(options), m_log(std::move(log)) {}

template <typename... Args>
void CHc900TagImporter::Log(UINT id, const Args&... args) {
  CString text;
  // The arguments go to a printf-style format from the string table, so their number and types
  // must suit that string; callers pass plain integers and c_str() pointers, not string objects.
  text.Format(Text(id), args...);
  m_log(id, std::u16string(static_cast<const WCHAR*>(text), static_cast<std::size_t>(text.GetLength())));
}

bool CHc900TagImporter::ReserveGeneratedGroups() {
  // A filled set means the work is done, so ImportFiles and ReadFile can both call this, and block
  // names given earlier survive.
  if (!m_groupNames.empty()) return true;
  try {
    for (const UINT id : kGeneratedGroups) m_groupNames.insert(Lower(static_cast<const WCHAR*>(Text(id))));
  } catch (const std::bad_alloc&) {
    // A half-filled set would pass for a complete one at the next call, so it is emptied.
    m_groupNames.clear();
    Log(strings::kImportNoResources);
    return false;
  }
  return true;
}

bool CHc900TagImporter::ImportFiles(std::span<const std::u16string> paths) {
  if (!ReserveGeneratedGroups()) return false;
  for (const std::u16string& path : paths) {
    Log(strings::kImporting, path.c_str());
    std::u16string reason;
    const std::optional<std::string> contents = ReadWhole(path, reason);
    if (!contents) {
      if (reason.empty()) {
        Log(strings::kImportFileException);
      } else {
        Log(strings::kImportCannotOpen, path.c_str(), reason.c_str());
      }
      // Tags added from earlier files stay; nothing is taken back here.
      return false;
    }
    ReadFile(*contents);
  }
  return true;
}

void CHc900TagImporter::ReadFile(std::string_view contents) {
  if (!ReserveGeneratedGroups()) return;
  // Without this reset, the lines before a file's first header would be read in the layout and
  // block of the previous file. m_groupNames is left alone, so block names stay unique across
  // files.
  m_section.reset();
  m_block.clear();
  m_headerSeen = false;
  kit::ImportLineReader lines(contents, kMaxExportLineCharacters);
  int record = 0;
  while (const std::optional<kit::ImportLine> line = lines.Next()) {
    // Blank lines are not counted, so the record number in messages counts the non-blank lines,
    // headers included, from 1.
    if (line->bytes.empty() && !line->cut) continue;
    ++record;
    // Only a notice: the part of the line that was kept is still parsed.
    if (line->cut) Log(strings::kImportLineTooLong, record);
    // A NUL byte ends the text of its line: names and descriptions are C strings.
    std::u16string text = line->Text();
    if (const std::size_t nul = text.find(u'\0'); nul != std::u16string::npos) text.resize(nul);
    ParseRecord(text, record);
  }
  if (!m_headerSeen) Log(strings::kImportUnsupportedFile);
}

void CHc900TagImporter::ParseRecord(std::u16string_view line, int record) {
  // The header test comes before any record parsing, so a new header can switch the layout
  // anywhere in the file.
  if (const std::optional<ExportSection> section = MatchSectionHeader(line)) {
    m_section = section;
    m_headerSeen = true;
    return;
  }
  // Lines ahead of the first header are passed over without a message.
  if (m_section) ParseSectionRecord(line, record);
}

void CHc900TagImporter::ParseSectionRecord(std::u16string_view line, int record) {
  kit::CsvFieldReader<char16_t> fields(line, u',', kit::CsvTrailingDelimiter::EmptyField);
  Draft draft;
  std::u16string field;
  int index = 0;
  for (const ExportColumn column : ColumnsOf(*m_section)) {
    if (fields.Next(kMaxFieldCharacters, field) != kit::CsvField::Ok) {
      // Only partitioned records may end early. With 9 fields, the field at index 9 is missing: a
      // plain record (9 > 8) is complete and goes on to AddTag, but a variable record (9 > 11 is
      // false) still lacks its Tag Type and is dropped. The Type column at index 5 has set
      // variableRecord before either limit can be passed.
      const int lastNeeded = draft.variableRecord ? kLastNeededPartitionVariableColumn : kLastNeededPartitionColumn;
      if (m_section == ExportSection::Partitioned && index > lastNeeded) break;
      Log(strings::kImportMissingField, index, record);
      return;
    }
    if (!TakeField(column, index, field, draft, record)) return;
    // A block line ends at its name; the fields after it are not read, so they cannot fail a
    // check.
    if (draft.blockHeader && column == ExportColumn::TagName) {
      StartBlock(field, index, record);
      return;
    }
    ++index;
  }
  AddTag(draft, record);
}

bool CHc900TagImporter::TakeField(ExportColumn column, int index, const std::u16string& field, Draft& draft,
                                  int record) {
  // Holds a value here because ParseRecord passes records on only once a section is set.
  const ExportSection section = *m_section;
  const auto refuse = [&](UINT id) {
    Log(id, index, record);
    return false;
  };
  switch (column) {
    case ExportColumn::HexAddr:
      draft.hexAddress = field;
      return true;
    case ExportColumn::DecAddr: {
      // Relies on the hex address column coming first. An empty decimal address beside a filled
      // hex address is no block line and is refused below as a bad address.
      if (section == ExportSection::BlockListing && field.empty() && draft.hexAddress.empty()) {
        draft.blockHeader = true;
        return true;
      }
      std::optional<std::u16string> address = HoldingAddress(field);
      if (!address) return refuse(strings::kImportBadDecimalAddress);
      draft.address = std::move(*address);
      return true;
    }
    case ExportColumn::PartitionName:
      draft.partition = field;
      return true;
    case ExportColumn::TagName:
      draft.name = field;
      draft.nameColumn = index;
      return true;
    case ExportColumn::Description:
      if (m_options.descriptions) draft.description = field.substr(0, kMaxDescription);
      return true;
    case ExportColumn::Type: {
      draft.type = field;
      if (section == ExportSection::Partitioned) {
        // Any type text is accepted in this section, since it also becomes a level of the group
        // path; these two types additionally make the Tag Type column count.
        draft.variableRecord = Is(field, u"Variable") || Is(field, u"Signal Tag");
        return true;
      }
      if (section == ExportSection::BlockListing) return true;
      const bool info = section == ExportSection::TagInformation;
      if (Is(field, u"Variable")) {
        draft.group = Text(info ? strings::kInfoVariablesGroup : strings::kUserVariablesGroup);
        // Final for tag information, which has no Access column. In a user-defined section the
        // Access column comes later and replaces this value.
        draft.access = kReadWrite;
      } else if (Is(field, u"Signal Tag")) {
        draft.group = Text(info ? strings::kInfoSignalTagsGroup : strings::kUserSignalTagsGroup);
        draft.access = kReadOnly;
      } else {
        return refuse(strings::kImportBadType);
      }
      return true;
    }
    case ExportColumn::DataType: {
      // This section takes its data type from the Tag Type column instead, so the text here is not
      // checked.
      if (section == ExportSection::TagInformation) return true;
      const std::optional<DATATYPE> type = DataTypeNamed(field);
      if (!type) return refuse(strings::kImportBadDataType);
      draft.dataType = *type;
      return true;
    }
    case ExportColumn::Access: {
      const std::optional<DWORD> access = AccessNamed(field);
      if (!access) return refuse(strings::kImportBadAccess);
      draft.access = *access;
      return true;
    }
    case ExportColumn::TagType: {
      // Where the column counts, it overrides the Data Type read earlier: a partitioned variable
      // with "float 32" and "Digital" ends up boolean. In the cases skipped here the Data Type
      // stands.
      if (section == ExportSection::UserDefined || (section == ExportSection::Partitioned && !draft.variableRecord)) {
        return true;
      }
      const std::optional<DATATYPE> type = TagTypeNamed(field);
      if (!type) return refuse(strings::kImportBadTagType);
      draft.dataType = *type;
      return true;
    }
    // These columns are read to keep the position right, but their contents are neither checked
    // nor used.
    case ExportColumn::None:
    case ExportColumn::Count:
    case ExportColumn::DecimalPlaces:
    case ExportColumn::Eu:
    case ExportColumn::OnLabel:
    case ExportColumn::OffLabel:
    case ExportColumn::InitialSource:
      break;
  }
  return true;
}

void CHc900TagImporter::StartBlock(const std::u16string& text, int index, int record) {
  // Cleared before the new name is checked, so that after a refused block its records are dropped
  // by AddTag instead of landing in the previous block's group.
  m_block.clear();
  const std::optional<std::u16string> coerced = CoerceBlockName(text, m_options.namingStyle);
  std::optional<CString> name;
  if (coerced) {
    // Only the Legacy and Enhanced styles reserve a unique name. In any other style the name is
    // used as it stands, and two blocks of the same name share one group.
    name = m_options.namingStyle == kLegacyNaming || m_options.namingStyle == kEnhancedNaming
               ? ReserveGroupName(*coerced)
               : CString(coerced->c_str());
  }
  if (!name) {
    Log(strings::kImportBadBlockName, text.c_str(), index, record);
    return;
  }
  m_block.assign(static_cast<const WCHAR*>(*name), static_cast<std::size_t>(name->GetLength()));
  // Covers both kinds of change, replaced characters and a name altered to be unique.
  if (m_block != text) Log(strings::kImportBlockNameChanged, text.c_str(), index, record, m_block.c_str());
}

std::optional<CString> CHc900TagImporter::ReserveGroupName(const std::u16string& name) {
  CString unique(name.c_str());
  const auto taken = [this](const CString& candidate) {
    // Candidates are compared in lower case like the stored names, so "Loop1" and "LOOP1" count as
    // the same group.
    return m_groupNames.contains(Lower(static_cast<const WCHAR*>(candidate)));
  };
  if (!tables::MakeUniqueName(unique, taken)) return std::nullopt;
  // Stores the name that was settled on, which may differ from the one asked for, so the next
  // block cannot get it again.
  m_groupNames.insert(Lower(static_cast<const WCHAR*>(unique)));
  return unique;
}

void CHc900TagImporter::AddTag(Draft& draft, int record) {
  // The name as the file means it, and the tag name made of it.
  std::u16string_view meant = draft.name;
  std::optional<std::u16string> name;
  switch (*m_section) {
    case ExportSection::BlockListing:
      if (m_block.empty()) {
        Log(strings::kImportNoBlock, record);
        return;
      }
      draft.group = CString(m_block.c_str());
      // In Enhanced style "LOOP1.PV" in block "LOOP1" becomes "PV", while Legacy keeps the whole
      // text as "LOOP1_PV". Since `meant` itself is shortened, dropping the block name is not
      // reported as a changed name.
      if (m_options.namingStyle == kEnhancedNaming) meant = StripBlockPrefix(meant, m_block);
      name = CoerceTagName(meant, m_options.namingStyle);
      break;
    case ExportSection::Partitioned: {
      // Partitioned names follow one fixed replacement whatever the naming style is.
      PartitionName split = SplitPartitionTagName(draft.name);
      draft.group = CString(BuildPartitionGroup(draft.partition, draft.type, split.prefix).c_str());
      const std::size_t dot = draft.name.find(u'.');
      // The prefix has moved into the group, so it is left out of the comparison below: for
      // "X.Y.Z" the meant name is "Y.Z", and the tag name "Y_Z" is logged as changed.
      if (dot != std::u16string::npos) meant.remove_prefix(dot + 1);
      name = std::move(split.name);
      break;
    }
    case ExportSection::UserDefined:
    case ExportSection::TagInformation:
      name = CoerceTagName(meant, m_options.namingStyle);
      break;
  }
  std::optional<CString> added;
  // A name that was refused, or is empty as after "X.", never reaches the builder and is logged
  // like one the builder turns down.
  if (name && !name->empty()) {
    added = m_tags.Add(draft.group, CString(name->c_str()), CString(draft.address.c_str()),
                       CString(draft.description.c_str()), draft.dataType, kTagScanRateMs, draft.access);
  }
  if (!added) {
    Log(strings::kImportBadTagName, draft.name.c_str(), draft.nameColumn, record);
    return;
  }
  // Compares the name the builder returned, not the one passed in, so a change made while adding
  // the tag is reported as well as replaced characters.
  if (std::u16string_view(*added, static_cast<std::size_t>(added->GetLength())) != meant) {
    Log(strings::kImportTagNameChanged, draft.name.c_str(), draft.nameColumn, record,
        static_cast<const WCHAR*>(*added));
  }
}

}  // namespace nx::hc900
