/*
 * Moves a channel's devices to and from the state file in stages: the bytes are read, decoded into
 * records, and only then applied to the devices. LoadMemItemState returns false at the first stage
 * that fails; CMemItemStore::Load turns that result into the closing message and clears the
 * devices. A direct caller of LoadMemItemState gets no such clearing and must deal with a partly
 * applied load itself.
 */
#include "drivers/dbsim/memtags/mem_persistence.h"

#include <vector>

#include "drivers/dbsim/memtags/mem_state_format.h"
#include "drivers/dbsim/memtags/strings.h"
#include "drivers/dbsim/sim_common/item_state_file.h"
#include "drivers/dbsim/sim_common/module_text.h"
#include "drivers/dbsim/sim_common/strings.h"

namespace nx::memtags {
namespace {

void LogReason(nx::dbsim::ItemStateLog& log, UINT reason) {
  log.Log(nx::dbsim::strings::kLoadFailed, nx::dbsim::ModuleText(reason));
}

}  // namespace

bool LoadMemItemState(nx::dbsim::CDeviceSlots<CMemDevice>& devices, const CString& path, bool report,
                      nx::dbsim::ItemStateLog& log) {
  std::vector<BYTE> bytes;
  const nx::dbsim::FileOutcome read = nx::dbsim::ReadStateFile(path, bytes);
  if (read.status == nx::dbsim::FileStatus::OpenFailed) {
    if (report) log.Log(nx::dbsim::strings::kLoadFailed, read.error);
    return false;
  }
  // Logged whatever `report` says, as are the CRC and damage cases below.
  if (read.status == nx::dbsim::FileStatus::TransferFailed) {
    LogReason(log, strings::kNotLoadedReason);
    return false;
  }
  std::vector<MemStateRecord> records;
  switch (DecodeMemState(bytes, records)) {
    case MemStateDecode::Ok:
      break;
    case MemStateDecode::CrcMismatch:
      LogReason(log, strings::kCrcFailedReason);
      return false;
    case MemStateDecode::Damaged:
      LogReason(log, strings::kNotLoadedReason);
      return false;
    // No reason is logged for these; through CMemItemStore::Load the cleared message still
    // appears.
    case MemStateDecode::TooShort:
    case MemStateDecode::OtherVersion:
    case MemStateDecode::UnknownBlock:
      return false;
  }
  // A false result can leave the records before the failing one already applied.
  if (ApplyMemState(records, devices)) return true;
  if (report) LogReason(log, nx::dbsim::strings::kNoDeviceMemory);
  return false;
}

void SaveMemItemState(const nx::dbsim::CDeviceSlots<CMemDevice>& devices, const CString& path,
                      nx::dbsim::ItemStateLog& log) {
  const nx::dbsim::FileOutcome written = nx::dbsim::WriteStateFile(path, EncodeMemState(devices));
  if (written.status != nx::dbsim::FileStatus::Ok) log.Log(nx::dbsim::strings::kSaveFailed, written.error);
}

void CMemItemStore::Load(const CString& path, bool report) {
  if (LoadMemItemState(m_devices, path, report, m_log)) {
    m_log.Log(strings::kRestored);
    return;
  }
  m_log.Log(nx::dbsim::strings::kLoadFailed, nx::dbsim::ModuleText(strings::kClearedReason));
  // Reaches devices that existed before the load as well as those a failed load had begun to fill.
  m_devices.ForEach([&](int, CMemDevice& device) { device.Clear(m_devices.InitStrings()); });
}

}  // namespace nx::memtags
