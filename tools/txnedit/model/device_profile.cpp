#include "tools/txnedit/model/device_profile.h"

#include <cstdint>

#include "tools/txnedit/model/model_texts.h"
#include "tools/txnedit/model/record_io.h"

namespace nx::txn {
namespace {

constexpr unsigned kProfileVersion = 3;
constexpr std::uint16_t kProfileFileMagic = 0xC778;

}  // namespace

CTxnDeviceProfile::CTxnDeviceProfile(CTableObj* device) : CTxnRecord(kTypeDeviceProfile), m_device(device) {
  m_groups.SetOwner(this);
  m_blocks.SetOwner(this);
  m_tags.SetOwner(this);
  m_formats.SetOwner(this);
  SetName(GetDefaultName(DefaultName::kDevice));
  SetModified(false);
}

CTxnDeviceProfile::~CTxnDeviceProfile() { RemoveAll(); }

void CTxnDeviceProfile::RemoveAll() {
  m_tags.DeleteAll();
  m_blocks.DeleteAll();
  m_groups.DeleteAll();
}

bool CTxnDeviceProfile::AppendRollingBuffer(const BYTE* bytes, std::size_t n) {
  if (m_rolling.size() + n > kMaxBufferBytes) return false;
  m_rolling.insert(m_rolling.end(), bytes, bytes + n);
  return true;
}

void CTxnDeviceProfile::RebuildKeyMap() {
  m_keys.RemoveAll();
  m_keys.AddTransactionsOf(this);
}

void CTxnDeviceProfile::TransferRecord(CFile* file, bool reading) {
  RecordIo io = OpenRecord(file, reading, kProfileVersion, kAnyRecordVersion);
  CString deviceName = GetName();
  io.Text(deviceName);
  if (reading) SetName(deviceName);
  io.Field(m_unsolicitedMode);
  io.Field(m_keyLength);
  TransferTable(m_groups, file, reading);
  TransferTable(m_blocks, file, reading);
  TransferTable(m_tags, file, reading);
  if (io.Since(1)) m_formats.Transfer(file, reading);
  if (io.Since(2)) m_buffers.Transfer(file, reading, SlotBuffers::Unflagged::kClear);
}

bool CTxnDeviceProfile::LoadWithHeader(CFile* file, ProfileVersions accepted, ProfilePlace place) {
  if (m_device != nullptr && m_device->GetRefCount() != 0) return false;
  RemoveAll();
  m_keys.RemoveAll();
  try {
    using tables::records::Read;
    if (place == ProfilePlace::kWholeFile) file->SeekToBegin();
    if (Read<std::uint16_t>(file) != kProfileFileMagic) return false;
    const unsigned version = Read<std::uint16_t>(file);
    if (accepted == ProfileVersions::kUpToCurrent && version > kProfileFileVersion) return false;
    if (version != 0) Read<std::uint32_t>(file);
    ProfileFileVersionScope scope(version);
    Load(file, false);
  } catch (...) {
    RemoveAll();
    return false;
  }
  if (m_unsolicitedMode != 0) RebuildKeyMap();
  return true;
}

bool CTxnDeviceProfile::SaveWithHeader(CFile* file, ProfilePlace place) {
  try {
    using tables::records::Write;
    if (place == ProfilePlace::kWholeFile) file->SeekToBegin();
    Write<std::uint16_t>(file, kProfileFileMagic);
    Write<std::uint16_t>(file, kProfileFileVersion);
    Write<std::uint32_t>(file, 0);
    return Save(file, false) != 0;
  } catch (...) {
    return false;
  }
}

}  // namespace nx::txn
