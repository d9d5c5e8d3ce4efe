/*
 * Keeps value groups in a binary file so that they can be read back and sent later. The file holds
 * a 12-byte header and then records, each with its own checksum. WriteGroup turns entries into
 * records, and ReadGroups parses the records and rebuilds the groups. Writes go to the current
 * file position, which Reset leaves after the header and ReadGroups leaves at the end. After Open
 * the caller checks HeaderValid and calls Reset where it is false. File exceptions are caught here
 * and, except in HeaderValid, logged through Failed.
 */
#include "plugins/oracle/oraiface/store_file.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <cstring>
#include <filesystem>

#include "platform/files/file.h"
#include "platform/paths/paths.h"
#include "platform/text/utf.h"
#include "plugins/oracle/oraiface/readings.h"
#include "plugins/oracle/oraiface/vext.h"

namespace {

// Writes the lowest byte first whatever the machine's own order, and GetU32 reads it back the same
// way: 0x01020304 is stored as 04 03 02 01.
void PutU32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint32_t GetU32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// Four bytes of "ORSF", four of the number 2 and four of checksum, as StoreHeader writes them.
constexpr size_t kHeaderSize = 12;
// The marker and the payload length, which come before the payload and are not counted in it.
constexpr size_t kRecordHead = 8;

}  // namespace

// Writes two lower-case digits per byte, high half first, so the 16 bytes of an MD5 digest give 32
// characters.
std::string Md5Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_md5(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (unsigned int i = 0; i < length; ++i) {
    text.push_back(kHex[digest[i] >> 4]);
    text.push_back(kHex[digest[i] & 0xF]);
  }
  return text;
}

uint32_t Crc32(const void* data, size_t size) {
  return static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), static_cast<const Bytef*>(data), static_cast<uInt>(size)));
}

// The name depends on the connect string, user name, password and database type, so the same
// configuration finds its file again after a restart and a change to one of them leads to another
// file. Without a storage path the bare name is returned.
std::u16string StoreFileName(const vextdbconfig& config, const WCHAR* storagePath) {
  const auto text = [](const char* s) { return std::string(s != nullptr ? s : ""); };
  const std::string digest = Md5Hex(text(config.getDbConnectString()) + text(config.getDbUserName()) +
                                    text(config.getDbPassword()) + std::to_string(config.getDbType()));
  std::u16string name = nx::text::Utf8ToUtf16("__oraiface_" + digest + ".dat");
  if (storagePath == nullptr || *storagePath == 0) return name;
  return std::u16string(storagePath) + u"\\" + name;
}

std::string StoreHeader() {
  std::string header = "ORSF";
  PutU32(header, 2);
  // The checksum covers the eight bytes written so far; it is computed before PutU32 appends to
  // the string.
  PutU32(header, Crc32(header.data(), header.size()));
  return header;
}

std::string StoreRecord(int32_t groupIndex, const FILETIME& timestamp, const std::string& tagCode,
                        const std::string& valueText, uint16_t quality) {
  std::string record;
  PutU32(record, 1);
  // The 16 stands for the group index and two time halves (12 bytes), two terminators and two
  // quality bytes. Tag "T1" with value "5" gives a payload of 19 and a record of 8 + 19 + 4 = 31
  // bytes. ParseStoredReadings relies on this layout, so both must change together.
  PutU32(record, static_cast<uint32_t>(tagCode.size() + valueText.size() + 16));
  PutU32(record, static_cast<uint32_t>(groupIndex));
  PutU32(record, timestamp.dwHighDateTime);
  PutU32(record, timestamp.dwLowDateTime);
  record += tagCode;
  record.push_back('\0');
  record += valueText;
  record.push_back('\0');
  record.push_back(static_cast<char>(quality & 0xFF));
  record.push_back(static_cast<char>(quality >> 8));
  PutU32(record, Crc32(record.data(), record.size()));
  return record;
}

// Stops at the first record that is cut short or damaged and returns those before it, because the
// start of the next record is known only from a sound length.
std::vector<StoredReading> ParseStoredReadings(const unsigned char* data, size_t size) {
  std::vector<StoredReading> readings;
  size_t at = 0;
  while (size - at >= kRecordHead) {
    const unsigned char* record = data + at;
    const uint32_t marker = GetU32(record);
    const uint32_t payload = GetU32(record + 4);
    // The lower limit keeps the subtraction for textBytes below from wrapping round; the upper one
    // rejects an absurd length before it is used.
    if (marker != 1 || payload > kStoreMaxPayload || payload < 16) break;
    if (size - at < kRecordHead + payload + 4) break;
    if (Crc32(record, kRecordHead + payload) != GetU32(record + kRecordHead + payload)) break;
    // Both texts end with a zero inside the payload, and the quality follows them.
    const char* texts = reinterpret_cast<const char*>(record + 20);
    const size_t textBytes = payload - 14;  // tag, value and their two terminators
    const void* tagEnd = std::memchr(texts, 0, textBytes);
    if (tagEnd == nullptr) break;
    const size_t tagLength = static_cast<size_t>(static_cast<const char*>(tagEnd) - texts);
    const char* value = texts + tagLength + 1;
    const size_t valueSpace = textBytes - tagLength - 1;
    // The value must have exactly one zero, at its very end. With "T1" and "5", textBytes is 5,
    // tagLength 2 and valueSpace 2, which leaves a value of one character.
    if (valueSpace == 0 || value[valueSpace - 1] != 0 || std::memchr(value, 0, valueSpace) != value + valueSpace - 1)
      break;
    StoredReading reading;
    reading.groupIndex = static_cast<int32_t>(GetU32(record + 8));
    reading.timestamp.dwHighDateTime = GetU32(record + 12);
    reading.timestamp.dwLowDateTime = GetU32(record + 16);
    reading.tagCode.assign(texts, tagLength);
    reading.valueText.assign(value, valueSpace - 1);
    const unsigned char* quality = record + 20 + textBytes;
    reading.quality = static_cast<uint16_t>(quality[0] | quality[1] << 8);
    readings.push_back(std::move(reading));
    at += kRecordHead + payload + 4;
  }
  return readings;
}

// Index 0 begins a new group, a higher index fills a place in the group begun last, and a negative
// one makes a group of its own without ending the one in progress. Indexes 0, 2, 0 give two
// groups, the first with three places. Values come back as strings whatever type they had when
// stored.
std::vector<ValueGroupPtr> GroupsOfReadings(const std::vector<StoredReading>& readings) {
  std::vector<ValueGroupPtr> groups;
  ValueGroupPtr begun;
  for (const auto& reading : readings) {
    __internal_vextValueEntry entry;
    entry.ownName = nx::text::Utf8ToUtf16(reading.tagCode);
    entry.quality = reading.quality;
    entry.timestamp = reading.timestamp;
    entry.value.vt = VT_BSTR;
    const std::u16string text = nx::text::Utf8ToUtf16(reading.valueText);
    entry.value.bstrVal = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
    if (reading.groupIndex < 0) {
      auto group = std::make_shared<__internal_vextValueGroup>();
      group->oneValue = true;
      group->entries.push_back(std::move(entry));
      groups.push_back(std::move(group));
      continue;
    }
    // A group never holds more places than a call can give it values; a larger index is a
    // damaged record and begins nothing.
    constexpr int32_t kMaxPlaces = 1 << 20;
    if (reading.groupIndex >= kMaxPlaces) continue;
    if (reading.groupIndex == 0 || begun == nullptr) {
      begun = std::make_shared<__internal_vextValueGroup>();
      groups.push_back(begun);
    }
    const size_t place = static_cast<size_t>(reading.groupIndex);
    // Places skipped in the file are filled with empty entries, so each value returns to its old
    // position in the group.
    while (begun->entries.size() <= place) {
      begun->entries.emplace_back();
      begun->entries.back().empty = true;
    }
    begun->entries[place] = std::move(entry);
  }
  return groups;
}

StoreFile::StoreFile(Log log) : m_log(log) {}

StoreFile::~StoreFile() { Close(); }

// Closes the current file first, so a false result leaves none open. The contents are not checked
// and no header is written.
bool StoreFile::Open(const std::u16string& path) {
  Close();
  namespace fs = std::filesystem;
  const fs::path os = nx::paths::ToOs(path);
  std::error_code error;
  if (os.has_parent_path() && !fs::exists(os.parent_path(), error)) {
    if (!fs::create_directories(os.parent_path(), error)) return false;
    // Applies to a directory just created here; one that already existed keeps its permissions.
    fs::permissions(os.parent_path(), fs::perms::owner_all, error);
  }
  auto file = std::make_unique<CFile>();
  // modeNoTruncate keeps the readings of an existing file, which modeCreate alone would wipe.
  if (!file->Open(path.c_str(), CFile::modeReadWrite | CFile::modeCreate | CFile::modeNoTruncate |
                                    CFile::shareExclusive | CFile::typeBinary))
    return false;
  fs::permissions(os, fs::perms::owner_read | fs::perms::owner_write, error);
  m_file = std::move(file);
  m_path = path;
  m_failing = false;
  return true;
}

void StoreFile::Close() {
  if (m_file) m_file->Abort();
  m_file.reset();
}

bool StoreFile::IsOpen() const { return m_file != nullptr; }

// A file shorter than the header, such as one just created, is not valid. A successful read leaves
// the position at the first record.
bool StoreFile::HeaderValid() {
  if (!m_file) return false;
  unsigned char header[kHeaderSize];
  try {
    m_file->SeekToBegin();
    if (m_file->Read(header, kHeaderSize) != kHeaderSize) return false;
  } catch (const CFileException&) {
    return false;
  }
  return Crc32(header, 8) == GetU32(header + 8);
}

// Logs the first failure of a run and stays quiet until a write, a reset or a new Open clears
// m_failing, so a full disk does not fill the log.
void StoreFile::Failed(const char* what) {
  if (m_failing) return;
  m_failing = true;
  if (m_log == nullptr) return;
  const std::u16string line = u"storage-forward file: " + nx::text::Utf8ToUtf16(what) + u" failed: " + m_path;
  m_log(line.c_str());
}

void StoreFile::Reset() {
  if (!m_file) return;
  try {
    m_file->SetLength(0);
    m_file->SeekToBegin();
    const std::string header = StoreHeader();
    m_file->Write(header.data(), static_cast<UINT>(header.size()));
    m_failing = false;
  } catch (const CFileException&) {
    Failed("reset");
  }
}

// Expects an open file, which WriteGroup checks. A failed write is logged and swallowed, so the
// next records are still tried.
void StoreFile::Write(const std::string& bytes) {
  try {
    m_file->Write(bytes.data(), static_cast<UINT>(bytes.size()));
    m_failing = false;
  } catch (const CFileException&) {
    Failed("write");
  }
}

void StoreFile::WriteGroup(const __internal_vextValueGroup& group) {
  if (!m_file) return;
  for (size_t place = 0; place < group.entries.size(); ++place) {
    ReadingSet readings;
    try {
      readings = BuildReadings(group.entries[place], nullptr);
    } catch (const vextexception&) {
      continue;  // an array of unreadable type has no readings to keep
    }
    // The index is the place in the group, not a running count: an empty entry writes no record,
    // but those after it keep their numbers. A single value gets -1, which GroupsOfReadings turns
    // back into a group of its own.
    const int32_t index = group.oneValue ? -1 : static_cast<int32_t>(place);
    for (size_t i = 0; i < readings.tagCodes.size(); ++i)
      Write(StoreRecord(index, readings.timestamp, readings.tagCodes[i], readings.valueTexts[i], readings.quality));
  }
}

std::vector<ValueGroupPtr> StoreFile::ReadGroups() {
  if (!m_file) return {};
  std::vector<unsigned char> bytes;
  try {
    m_file->Seek(static_cast<LONG>(kHeaderSize), CFile::begin);
    unsigned char buffer[32768];
    for (;;) {
      const UINT got = m_file->Read(buffer, sizeof buffer);
      bytes.insert(bytes.end(), buffer, buffer + got);
      // A short read marks the end; if the data fills the last buffer exactly, one more read
      // returns 0 and ends the loop.
      if (got < sizeof buffer) break;
    }
    // Moves to the end so that later writes append instead of overwriting stored records.
    m_file->SeekToEnd();
  } catch (const CFileException&) {
    Failed("read");
  }
  // After a read error, the bytes gathered so far are still parsed, and the records complete in
  // them are returned.
  return GroupsOfReadings(ParseStoredReadings(bytes.data(), bytes.size()));
}

void StoreFile::Sync() {
  if (!m_file) return;
  try {
    m_file->Flush();
  } catch (const CFileException&) {
    Failed("sync");
  }
}
