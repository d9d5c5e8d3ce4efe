// Reading and writing the fields of one definition record through a CFile, with one function
// per record that serves both directions: a field read from a stored version that lacks it
// keeps its default. Every failure (a short read, a bad string, a count past its limit or past
// the bytes left, a version above the record's limit) raises the int -1, as the table loaders
// of common/tables expect.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/tables/file_string.h"
#include "common/tables/record_fields.h"
#include "platform/files/file.h"
#include "platform/mfc/cstring.h"
#include "platform/win/types.h"

namespace nx::txn {

class RecordIo {
 public:
  // Reads a record of the given stored version.
  static RecordIo Reader(CFile* file, unsigned version) { return RecordIo(file, true, version); }
  // Writes a record as the given (current) version.
  static RecordIo Writer(CFile* file, unsigned version) { return RecordIo(file, false, version); }

  bool Reading() const { return m_reading; }
  CFile* File() const { return m_file; }
  unsigned Version() const { return m_version; }
  // The record holds the fields that came with version v.
  bool Since(unsigned v) const { return m_version >= v; }
  // The record holds the fields that version v alone had.
  bool Only(unsigned v) const { return m_version == v; }

  template <tables::records::RecordField T>
  void Field(T& value) {
    if (m_reading)
      value = tables::records::Read<T>(m_file);
    else
      tables::records::Write<T>(m_file, value);
  }
  // A field the current form no longer uses: read and dropped, written as 0.
  template <tables::records::RecordField T>
  void Unused() {
    T value{};
    Field(value);
  }
  void Text(CString& text);
  // A u32 count and that many bytes; a stored count above `limit` or past the bytes left is
  // damage.
  void Bytes(std::vector<BYTE>& bytes, std::size_t limit);

 private:
  RecordIo(CFile* file, bool reading, unsigned version) : m_file(file), m_reading(reading), m_version(version) {}

  CFile* m_file;
  bool m_reading;
  unsigned m_version;
};

// A record's u16 version: written as `written`, or read and refused above `readLimit`
// (kAnyRecordVersion: no limit); the record's fields follow through the RecordIo.
inline constexpr unsigned kAnyRecordVersion = 0xFFFF;
RecordIo OpenRecord(CFile* file, bool reading, unsigned written, unsigned readLimit);

// The bytes from the file's position to its end.
std::size_t BytesLeft(CFile* file);
// Raises -1 unless `count` items of at least `itemBytes` each fit in what is left of the file
// and `count` is within `limit`: checked before anything is allocated for them.
void CheckCount(CFile* file, std::uint64_t count, std::size_t itemBytes, std::size_t limit);

}  // namespace nx::txn

namespace nx::txn {

// The version of the device profile file being read, which some step records depend on: set
// for the duration of one file's read on the reading thread; the current version otherwise.
inline constexpr unsigned kProfileFileVersion = 2;
unsigned ProfileFileVersionBeingRead();
class ProfileFileVersionScope {
 public:
  explicit ProfileFileVersionScope(unsigned version);
  ~ProfileFileVersionScope();
  ProfileFileVersionScope(const ProfileFileVersionScope&) = delete;
  ProfileFileVersionScope& operator=(const ProfileFileVersionScope&) = delete;

 private:
  unsigned m_previous;
};

// Counts how deep the records being read nest on this thread (groups in groups, action tables
// in test steps), refusing more than `limit`.
class NestingGuard {
 public:
  NestingGuard(int& depth, int limit);
  ~NestingGuard() { --m_depth; }
  NestingGuard(const NestingGuard&) = delete;
  NestingGuard& operator=(const NestingGuard&) = delete;

 private:
  int& m_depth;
};

}  // namespace nx::txn
