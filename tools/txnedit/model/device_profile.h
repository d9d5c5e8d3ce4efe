// One device's definitions: its tag groups, tag blocks and tags with their transactions, its
// dynamic ASCII format table, the start-up contents of its 256 scratch buffers and the map of
// unsolicited keys. The editor edits one; the driver keeps one per device.
#pragma once

#include <cstddef>
#include <vector>

#include "common/tables/table_obj.h"
#include "platform/files/file.h"
#include "platform/win/types.h"
#include "tools/txnedit/model/format_table.h"
#include "tools/txnedit/model/key_map.h"
#include "tools/txnedit/model/slot_buffers.h"
#include "tools/txnedit/model/tag_group.h"

namespace nx::txn {

// The profile file versions a reader takes: the editor refuses a file newer than it writes,
// the driver reads any.
enum class ProfileVersions { kUpToCurrent, kAny };
// Where the profile stands in its file: the whole file (a profile file), or from the file's
// position on (the driver's record inside a project file).
enum class ProfilePlace { kWholeFile, kAtPosition };

class CTxnDeviceProfile : public CTxnRecord {
 public:
  // `device` is the server's device the profile belongs to (none in the editor).
  explicit CTxnDeviceProfile(CTableObj* device = nullptr);
  ~CTxnDeviceProfile() override;
  CTxnDeviceProfile(const CTxnDeviceProfile&) = delete;
  CTxnDeviceProfile& operator=(const CTxnDeviceProfile&) = delete;

  CTableObj* GetDevice() const { return m_device; }

  bool AddTagGroup(CTxnTagGroup* group) { return AddWithUniqueName(m_groups, group); }
  bool AddTagBlock(CTxnTagBlock* block) { return AddWithUniqueName(m_blocks, block); }
  bool AddTag(CTxnTag* tag) { return AddWithUniqueName(m_tags, tag); }
  CTxnTagGroupTable& GetTagGroups() { return m_groups; }
  CTxnTagBlockTable& GetTagBlocks() { return m_blocks; }
  CTxnTagTable& GetTags() { return m_tags; }
  CTxnFormatTable& GetFormatTable() { return m_formats; }
  // Empties the tags, then the tag blocks, then the groups.
  void RemoveAll();

  DWORD GetUnsolicitedMode() const { return m_unsolicitedMode; }
  void SetUnsolicitedMode(DWORD mode) { m_unsolicitedMode = mode; }
  BYTE GetKeyLength() const { return m_keyLength; }
  void SetKeyLength(BYTE length) { m_keyLength = length; }

  // Scratch buffers by slot (buffer number - 1).
  bool SetScratchBuffer(const BYTE* data, std::size_t size, std::size_t slot) {
    return m_buffers.SetWorking(data, size, slot);
  }
  bool SetStartupBuffer(const BYTE* data, std::size_t size, std::size_t slot) {
    return m_buffers.SetStartup(data, size, slot);
  }
  const BYTE* GetStartupBufferData(std::size_t slot) const { return m_buffers.GetStartupData(slot); }
  std::size_t GetStartupBufferSize(std::size_t slot) const { return m_buffers.GetStartupSize(slot); }
  std::vector<BYTE>* GetScratchBuffer(std::size_t slot) { return m_buffers.Working(slot); }
  DWORD GetScratchPointer(std::size_t slot) const { return m_buffers.GetPointer(slot); }
  bool SetScratchPointer(std::size_t slot, DWORD position) { return m_buffers.SetPointer(slot, position); }
  void ClearBuffer(std::size_t slot) { m_buffers.Clear(slot); }
  void ClearAllBuffers() { m_buffers.ClearAll(); }

  // The driver's rolling buffer: at most 8192 bytes; an append that would pass them fails and
  // changes nothing.
  bool AppendRollingBuffer(const BYTE* bytes, std::size_t n);
  void ClearRollingBuffer() { m_rolling = {}; }
  const BYTE* GetRollingBufferData() const { return m_rolling.empty() ? nullptr : m_rolling.data(); }
  std::size_t GetRollingBufferSize() const { return m_rolling.size(); }

  CTxnUnsolicitedKeyMap& GetKeyMap() { return m_keys; }
  void RebuildKeyMap();
  bool AddUnsolicitedKey(const BYTE* key, std::size_t length, CTxnTransaction* transaction) {
    return m_keys.Add(key, length, transaction);
  }
  void RemoveUnsolicitedKey(const BYTE* key, std::size_t length) { m_keys.Remove(key, length); }

  // The profile file: magic 0xC778, version 2, four reserved bytes, the record. False (the
  // profile empty) for a wrong magic, a version the reader does not take, a damaged record,
  // or while the device is in use.
  bool LoadWithHeader(CFile* file, ProfileVersions accepted, ProfilePlace place = ProfilePlace::kWholeFile);
  bool SaveWithHeader(CFile* file, ProfilePlace place = ProfilePlace::kWholeFile);

 private:
  // u16 version (3 written, any read), the device name (the profile is renamed to it), the
  // unsolicited mode and key length, the groups', blocks' and tags' table blocks, from
  // version 1 the format table, from version 2 the scratch buffers.
  void TransferRecord(CFile* file, bool reading) override;

  // Destroyed after the tables, whose unsolicited transactions withdraw from it.
  CTxnUnsolicitedKeyMap m_keys;
  CTableObj* m_device;
  CTxnTagGroupTable m_groups;
  CTxnTagBlockTable m_blocks;
  CTxnTagTable m_tags;
  CTxnFormatTable m_formats;
  DWORD m_unsolicitedMode = 0;
  BYTE m_keyLength = 0;
  SlotBuffers m_buffers;
  std::vector<BYTE> m_rolling;
};

}  // namespace nx::txn
