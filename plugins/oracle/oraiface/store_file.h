// The store-and-forward file of a connection: a 12-byte header ("ORSF", version 2, the
// CRC-32 of both) and then one record per reading, little-endian:
//   marker 1, payload length n = t + v + 16, group index (-1: a one-value group, else the
//   entry's place in its group), the FILETIME's high and low halves, the tag code and the
//   value text (UTF-8, each zero-terminated), the quality (16 bits), and the CRC-32 of the
//   record's first n + 8 bytes.
// Its name is "__oraiface_" and the MD5 digest (lowercase hex) of the connect string, user
// name, password and type, followed by ".dat", in the storage folder. The file is held
// with an exclusive share lock while its connection runs, so a second connection with the
// same settings cannot open it. Folder and file are private to the user (0700, 0600).
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "plugins/oracle/oraiface/value_group.h"

class CFile;
class vextdbconfig;

inline constexpr uint32_t kStoreMaxPayload = 32760;

// The MD5 digest of the bytes, as 32 lowercase hex digits.
std::string Md5Hex(const std::string& bytes);
uint32_t Crc32(const void* data, size_t size);

// "__oraiface_<digest>.dat" after the storage folder and a backslash (none without one).
std::u16string StoreFileName(const vextdbconfig& config, const WCHAR* storagePath);

std::string StoreHeader();
std::string StoreRecord(int32_t groupIndex, const FILETIME& timestamp, const std::string& tagCode,
                        const std::string& valueText, uint16_t quality);

struct StoredReading {
  int32_t groupIndex = -1;
  FILETIME timestamp{};
  std::string tagCode;
  std::string valueText;
  uint16_t quality = 0;
};

// The readings of the bytes after the header, up to the first record that is not whole,
// not marked 1, longer than the limit or whose CRC does not match.
std::vector<StoredReading> ParseStoredReadings(const unsigned char* data, size_t size);
// The groups the readings make: index -1 a one-value group; 0 begins a group; k above 0 is
// entry k of the group begun last (a second reading for k replaces the first; with no group
// begun it begins one). Places no reading filled are marked empty. The values are texts.
std::vector<ValueGroupPtr> GroupsOfReadings(const std::vector<StoredReading>& readings);

class StoreFile {
 public:
  using Log = void (*)(const WCHAR*);
  explicit StoreFile(Log log);
  ~StoreFile();
  StoreFile(const StoreFile&) = delete;
  StoreFile& operator=(const StoreFile&) = delete;

  // Opens or creates the file (and a missing folder) under an exclusive share lock.
  bool Open(const std::u16string& path);
  void Close();
  bool IsOpen() const;
  bool HeaderValid();
  // Empties the file and writes a fresh header.
  void Reset();
  // Appends the readings of a group (without the item prefix), one write per record.
  void WriteGroup(const __internal_vextValueGroup& group);
  // The groups the file holds after its header; the file is left as it is.
  std::vector<ValueGroupPtr> ReadGroups();
  // Commits what was written to the disk.
  void Sync();

 private:
  void Write(const std::string& bytes);
  void Failed(const char* what);

  Log m_log;
  std::unique_ptr<CFile> m_file;
  std::u16string m_path;
  bool m_failing = false;
};
