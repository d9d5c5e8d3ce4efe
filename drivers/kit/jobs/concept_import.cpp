/*
 * Reads a text file of variable records line by line and adds a tag for each usable one.
 * ImportConceptVariableFile opens the file and loops, ReadRecordLine delivers the lines, and
 * ConceptImport parses each and passes the result to the TagBuilder. A record that cannot be used
 * is logged or skipped and the import goes on; only a failed open or a file exception makes it
 * return false.
 */
#include "drivers/kit/jobs/concept_import.h"

#include <string>

#include "common/contract/tag_database_container.h"
#include "drivers/kit/jobs/concept_record.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/vallib_3/services.h"
#include "platform/files/file_exception.h"
#include "platform/files/text_file.h"
#include "platform/ui/message_box.h"

namespace nx::kit {
namespace {

constexpr DWORD kScanRateMs = 100;
constexpr int kErrorEvent = 1;

// The file error goes to the event log; the box is the platform's, which never waits for an
// answer when no display is attached.
void ReportOpenFailure(const CFileException& error) {
  const std::u16string text = error.GetErrorMessage();
  FwLogText(text.c_str(), kErrorEvent);
  MessageBoxW(nullptr, text.c_str(), nullptr, MB_OK | MB_ICONEXCLAMATION);
}

// Holds the messages by reference and is built on the caller's tag container, so it must not
// outlive either; it is made as a local of a single import.
class ConceptImport {
 public:
  ConceptImport(CTagDatabaseContainer& tags, bool displayDescriptions, const ImportMessages& messages)
      : m_tags(tags, displayDescriptions), m_displayDescriptions(displayDescriptions), m_messages(messages) {}

  // One record line (without its line end), counted from 1.
  void ImportRecord(std::u16string_view line, int number) {
    const ConceptRecord record = ParseConceptRecord(line);
    switch (record.outcome) {
      case ConceptRecord::Outcome::Skipped:
        return;
      case ConceptRecord::Outcome::BadField:
        FwLogMessage(m_messages.badField, number, record.badField);
        return;
      case ConceptRecord::Outcome::Tag:
        // A cut description is worth a message only if descriptions are displayed and some text is
        // left. The tag is added either way.
        if (record.descriptionCut && m_displayDescriptions && !record.description.empty()) {
          FwLogMessage(m_messages.descriptionTruncated, number);
        }
        AddTag(record);
        return;
    }
  }

 private:
  void AddTag(const ConceptRecord& record) {
    // The type is checked before the name, so a record of an unsupported type logs that alone and
    // no name change.
    const std::optional<DATATYPE> type = ConceptDataType(record.type);
    if (!type) {
      FwLogMessage(m_messages.unsupportedType, record.name.c_str(), record.type.c_str());
      return;
    }
    const std::u16string name = FixTagName(record.name);
    // Logs the old and the new name together, so that a renamed tag can be traced back to its
    // record.
    if (name != record.name) FwLogMessage(m_messages.nameChanged, record.name.c_str(), name.c_str());
    GeneratedTagEntry entry;
    // The strings behind these pointers are the local name and the caller's record, and both live
    // until Add has returned.
    entry.name = name.c_str();
    entry.address = record.address.c_str();
    entry.description = record.description.c_str();
    entry.dataType = *type;
    entry.scanRate = kScanRateMs;
    entry.access = IsWritableAddress(record.address) ? 1 : 0;
    entry.scaledDataType = DATATYPE_DOUBLE;
    m_tags.Add(entry);
  }

  nx::kit::TagBuilder m_tags;
  const bool m_displayDescriptions;
  const ImportMessages& m_messages;
};

// The next line of the file without its line end, at most kMaxRecordCharacters of it; the
// rest of a longer line is read and dropped. False at the end of the file.
bool ReadRecordLine(CStdioFile& file, std::u16string& line) {
  // The extra character is for the terminating null, which ReadString counts in the size it is
  // given.
  WCHAR buffer[kMaxRecordCharacters + 1];
  if (file.ReadString(buffer, kMaxRecordCharacters + 1) == nullptr) return false;
  line = buffer;
  // ReadString keeps the line end it reads, so a missing one means that the line was longer than
  // the buffer or is the file's last. The loop below reads on to the line end, so the rest of a
  // long line is not taken for a new record.
  bool ended = !line.empty() && line.back() == u'\n';
  while (!ended) {
    WCHAR rest[kMaxRecordCharacters + 1];
    // The file ended without a line end: the text already read is still returned, and the next
    // call reports the end.
    if (file.ReadString(rest, kMaxRecordCharacters + 1) == nullptr) break;
    const std::u16string_view part(rest);
    ended = !part.empty() && part.back() == u'\n';
  }
  while (!line.empty() && (line.back() == u'\n' || line.back() == u'\r')) line.pop_back();
  return true;
}

}  // namespace

bool ImportConceptVariableFile(CTagDatabaseContainer& tags, const CString& path, bool displayDescriptions,
                               const ImportMessages& messages) {
  FwLogMessage(messages.importing, static_cast<const WCHAR*>(path));
  CStdioFile file;
  CFileException error;
  // Others may read the file during the import but not write to it, so the records do not change
  // under the loop.
  if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite | CFile::typeText, &error)) {
    ReportOpenFailure(error);
    return false;
  }
  ConceptImport import(tags, displayDescriptions, messages);
  try {
    std::u16string line;
    // An empty line ends the import just as the end of the file does. The number goes up for
    // skipped and bad records too, so the number in a message is the line's place in the file.
    for (int number = 1; ReadRecordLine(file, line) && !line.empty(); ++number) {
      import.ImportRecord(line, number);
    }
  } catch (const CFileException&) {
    // Tags added from earlier records are not taken back here, so false can come with part of the
    // file imported.
    FwLogMessage(messages.fileException);
    return false;
  }
  // True means that reading ended normally, not that a tag was added: a file whose records were
  // all refused gets here too.
  return true;
}

}  // namespace nx::kit
