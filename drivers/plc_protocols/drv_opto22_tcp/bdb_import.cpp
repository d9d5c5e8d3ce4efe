/*
 * Reads a whole browser database into memory, turns its records into tags and logs what was left
 * out. ImportBrowserDatabase does the file and logging work; ImportRecords sees only bytes, the
 * device's octets and a tag builder, and returns its messages as notes, so nothing of the records
 * is logged until all of them are done. Each record passes its filters in a fixed order: readable
 * fields, target, repetition, address check, read-and-clear.
 */
#include "drivers/plc_protocols/drv_opto22_tcp/bdb_import.h"

#include <unordered_set>

#include "common/contract/device.h"
#include "common/contract/tag_database_container.h"
#include "drivers/kit/jobs/tag_builder.h"
#include "drivers/kit/text/csv_fields.h"
#include "drivers/kit/text/import_lines.h"
#include "drivers/plc_protocols/drv_opto22_tcp/addresses.h"
#include "drivers/plc_protocols/drv_opto22_tcp/strings.h"
#include "drivers/vallib_3/driver_hooks.h"
#include "drivers/vallib_3/services.h"
#include "platform/files/file_exception.h"
#include "platform/files/text_file.h"
#include "platform/mfc/cstring_view.h"

namespace nx::opto22 {
namespace {

constexpr std::size_t kLineCharacters = 1022;
constexpr std::size_t kFieldCharacters = 1023;
constexpr int kHeaderRecords = 9;
constexpr int kAddressField = 7;
constexpr DWORD kScanRateMs = 100;

// The tag's name: the address without its target, '.' and '"' as '_', a leading '_' as '0'.
std::u16string TagName(const OptoAddress& address) {
  // For example, "I32;VALUE.5;Count" becomes "I32;VALUE_5;Count". The leading character is tested
  // after the replacement, so a name that began with '.' also ends up starting with '0'.
  std::u16string name = NormalBody(address);
  for (char16_t& c : name) {
    if (c == u'.' || c == u'"') c = u'_';
  }
  if (!name.empty() && name.front() == u'_') name.front() = u'0';
  return name;
}

}  // namespace

std::vector<ImportNote> ImportRecords(std::string_view contents, const std::array<std::uint32_t, 4>& octets,
                                      kit::TagBuilder& builder) {
  std::vector<ImportNote> notes;
  std::unordered_set<std::u16string> seen;
  bool otherTargets = false;
  int imported = 0;
  int record = 0;
  kit::ImportLineReader lines(contents, kLineCharacters);
  while (const auto line = lines.Next()) {
    // An empty line ends the import, even inside the header records; lines after it are not looked
    // at.
    if (line->bytes.empty()) break;
    if (++record <= kHeaderRecords) continue;
    const std::u16string text = line->Text();
    kit::CsvFieldReader<char16_t> fields(text, u',');
    std::u16string field;
    int failedField = 0;
    // The fields are read one after another into the same string, so after the loop it holds the
    // seventh. The first unreadable field stops the loop and its number is kept for the message; 0
    // means none failed.
    for (int number = 1; number <= kAddressField && failedField == 0; ++number) {
      if (fields.Next(kFieldCharacters, field) != kit::CsvField::Ok) failedField = number;
    }
    if (failedField != 0) {
      notes.push_back({.id = strings::kImportFieldError, .item = {}, .record = record, .field = failedField});
      continue;
    }
    int dataType = DATATYPE_DEFAULT;
    int access = kAccessDriverChooses;
    OptoAddress address;
    const int code = CheckOptoAddress(field, dataType, access, address);
    // A valid address without a target counts as foreign too, since nothing ties it to this
    // device. An invalid one without a target goes on, so that the array messages below can still
    // name it.
    if ((code == kAddressValid && !address.target) || (address.target && address.target->octets != octets)) {
      otherTargets = true;
      continue;
    }
    // Repetition is judged on the field's text as written, not on the normal form. Testing it
    // before the array and read-and-clear checks gives a repeated address one message at most.
    if (!seen.insert(field).second) continue;
    if (code == kAddressBadArraySize || code == kAddressNoArrays) {
      notes.push_back({.id = code == kAddressBadArraySize ? strings::kArraySizeSkipped : strings::kArraysSkipped,
                       .item = field,
                       .record = record});
      continue;
    }
    // Other invalid addresses are dropped without a note.
    if (code != kAddressValid) continue;
    if (address.readClear) {
      notes.push_back({.id = strings::kReadClearSkipped, .item = field, .record = record});
      continue;
    }
    const CString name(TagName(address).c_str());
    // The data type and access are those CheckOptoAddress wrote back. A tag counts as imported
    // only when the builder took it, which decides the closing note below.
    if (builder.Add(CString(), name, CString(field.c_str()), CString(), static_cast<DATATYPE>(dataType), kScanRateMs,
                    access == kAccessReadWrite ? 1 : 0)) {
      ++imported;
    }
  }
  if (otherTargets) notes.push_back({.id = strings::kOtherTargets, .item = {}});
  if (imported == 0) notes.push_back({.id = strings::kNothingImported, .item = {}});
  return notes;
}

bool ImportBrowserDatabase(CDevice& device, const CString& file, CTagDatabaseContainer& tags) {
  FwLogMessage(strings::kImporting, static_cast<const WCHAR*>(file));
  const WCHAR* id = device.GetStringId();
  const auto octets = DeviceOctets(id != nullptr ? id : u"");
  CStdioFile input;
  CFileException error;
  // The octets are tested first, so without a usable device ID the file is not opened. Binary mode
  // leaves the line ends to the line reader.
  if (!octets || !input.Open(file, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary, &error)) {
    tags.SetMessageText(error.GetErrorMessage().c_str());
    return false;
  }
  std::string contents;
  try {
    char chunk[4096];
    // A read of 0 bytes is the end of the file: 10000 bytes arrive as 4096, 4096 and 1808, then 0.
    for (UINT got = input.Read(chunk, sizeof chunk); got > 0; got = input.Read(chunk, sizeof chunk)) {
      contents.append(chunk, got);
    }
  } catch (const CFileException&) {
    CString text;
    text.LoadString(strings::kFileException);
    tags.SetMessageText(text);
    return false;
  }
  kit::TagBuilder builder(tags);
  for (const ImportNote& note : ImportRecords(contents, *octets, builder)) {
    // The arguments must fit each message's text: record and field for a field error, none for a
    // note about the whole file, item and record for the rest.
    if (note.id == strings::kImportFieldError) {
      FwLogMessage(note.id, note.record, note.field);
    } else if (note.item.empty()) {
      FwLogMessage(note.id);
    } else {
      FwLogMessage(note.id, note.item.c_str(), note.record);
    }
  }
  return true;
}

}  // namespace nx::opto22
