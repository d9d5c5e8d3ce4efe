/*
 * Plays a table back record by record on a worker thread. Make() checks the settings and starts
 * the worker; Run() then asks the schedule at each look whether a pass is due and of which kind.
 * Pass() takes the queued requests under the pass lock, hands them to the inherited ServeAll() and
 * may move on afterwards. The overrides supply what is special here: the statement, the cell of an
 * address, internal tags and missing records. They share m_current, which MoveTo writes, shrinking
 * tables and MoveOn() change.
 */
#include "drivers/dbsim/advsim/timed_table_access.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <vector>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "drivers/dbsim/advsim/addresses.h"
#include "drivers/dbsim/advsim/playback_schedule.h"
#include "drivers/dbsim/advsim/refused_request.h"
#include "drivers/dbsim/advsim/sim_device_prop.h"
#include "drivers/dbsim/odbc_common/channel_prop.h"
#include "drivers/dbsim/odbc_common/module_text.h"
#include "drivers/dbsim/odbc_common/strings.h"
#include "drivers/dbsim/odbc_common/wide_text.h"
#include "drivers/vallib_3/scan/scan_tag.h"
#include "drivers/vallib_3/services.h"
#include "platform/win/clock.h"

namespace nx::advsim {
namespace {

namespace strings = nx::odbc_common::strings;

// How long the worker sleeps between looks at the tick.
constexpr std::chrono::milliseconds kTickPoll{10};

void CompleteWrite(CScanTag& record, bool success) {
  FwCompleteWrite(&record, success, !success, kOwnWriteHandles, false);
}

}  // namespace

// The table name is copied here into a constant member, so another table needs a new access
// object. Interval and move to first are read through m_settings while running and take effect at
// once; the settings are not owned and must outlive this object.
CTimedTableAccess::CTimedTableAccess(CDevice* device, CSimDeviceProp* settings, CChannel* channel,
                                     nx::odbc_common::COdbcChannelProp* channelProp)
    : CResultSetAccess(device, nullptr, channel, channelProp),
      m_settings(settings),
      m_table(nx::odbc_common::WideText(settings->GetTableName())) {}

std::shared_ptr<nx::odbc_common::CDeviceAccess> CTimedTableAccess::Make(CDevice* device) {
  auto* settings = dynamic_cast<CSimDeviceProp*>(device->GetCustomProp());
  // A device's record lies in its channel's.
  auto* channel = static_cast<CChannel*>(device->GetParent());
  auto* channelProp =
      channel != nullptr ? dynamic_cast<nx::odbc_common::COdbcChannelProp*>(channel->GetCustomProp()) : nullptr;
  // The casts give null for records of another type, so a foreign device or channel ends here as
  // well as another access method.
  if (settings == nullptr || channelProp == nullptr || settings->GetAccessMethod() != CSimDeviceProp::kTableAccess)
    return nullptr;
  auto access = std::make_shared<CTimedTableAccess>(device, settings, channel, channelProp);
  return access->Start() ? access : nullptr;
}

void CTimedTableAccess::Run() {
  PlaybackSchedule schedule;
  DWORD lastLook = GetTickCount();
  while (!Stopping()) {
    // Sleeps in short waits until a full step has passed. A stop request ends the wait early and
    // leaves the loop.
    if (nx::win::TickElapsed(GetTickCount(), lastLook) < PlaybackSchedule::kStepMs) {
      if (WaitForStop(kTickPoll)) return;
      continue;
    }
    // Looks keep their 250 ms steps; after a pass longer than a step the next counts anew.
    lastLook += PlaybackSchedule::kStepMs;
    // Example: with lastLook at 1000, a look at 1260 sets it to 1250 and the next is due at 1500,
    // so lateness doesn't add up. A look at 1600 also gives 1250, but 350 ms are then outstanding,
    // so it becomes 1600 and the missed look is dropped.
    if (nx::win::TickElapsed(GetTickCount(), lastLook) >= PlaybackSchedule::kStepMs) lastLook = GetTickCount();
    switch (schedule.Step(m_settings->GetInterval(), QueuedCount())) {
      case PlaybackPass::kAdvance:
        Pass(true);
        break;
      case PlaybackPass::kServe:
        Pass(false);
        break;
      case PlaybackPass::kNone:
        break;
    }
  }
}

std::optional<CTimedTableAccess::Source> CTimedTableAccess::MakeSource() {
  // No statement for the table name means no source to open.
  const auto sql = TableStatement(m_table);
  if (!sql) return std::nullopt;
  return Source{*sql, {}};
}

nx::odbc_common::CellAddress CTimedTableAccess::CellOf(const std::u16string& address) const {
  return {ColumnOf(address), m_current};
}

void CTimedTableAccess::Pass(bool advance) {
  const auto lock = LockForPass();
  // The count is fixed under the lock, so requests arriving during the pass wait for the next one.
  // An empty queue returns before MoveOn(): without requests the record stands still, even in an
  // advancing pass.
  const std::size_t count = QueuedCount();
  if (count == 0) return;
  const std::vector<CScanTag*> records = TakeRequests(count);
  // The requery reads the current record with the records ahead of the column reads.
  uint64_t requery = BeginPass(records);
  // Refuses the taken requests from that index on, then whatever is still queued.
  const auto fail = [&](size_t from) {
    for (size_t i = from; i < records.size(); ++i) RefuseRequest(*records[i]);
    FailQueued();
  };
  if (m_recordset == nullptr || requery == 0) return fail(0);
  size_t served = 0;
  try {
    // The same record number after the requery, or the last record of a table that shrank.
    if (!m_recordset->HasRecord(m_current))
      m_current = std::clamp(m_current, 0LL, std::max(m_recordset->GetRecordCount() - 1, 0LL));
    // Kept before serving, because a MoveTo write among the requests changes m_current.
    const long long passStart = m_current;
    ServeAll(records, requery);
    // Set once all requests are answered, so that a database error in MoveOn() refuses none of
    // them a second time and fails just the newly queued ones.
    served = records.size();
    if (advance && !PassEnding()) MoveOn(passStart);
  } catch (const nx::odbc_common::DatabaseError&) {
    fail(served);
  } catch (const std::bad_alloc&) {
    fail(served);
  }
  EndPass();
}

void CTimedTableAccess::MoveOn(long long passStart) {
  // The record after the one the pass began on tells whether that one was the last, so
  // that moving on reads no further than the next record.
  if (!m_recordset->HasRecord(0)) return;
  // With 10 records, a pass begun on index 2 goes to 3, or to 7 if a MoveTo write chose 6. A pass
  // begun on index 9, or moved there, has no next record: it goes to 0 with move to first on and
  // otherwise leaves m_current alone.
  if (!m_recordset->HasRecord(passStart + 1) || !m_recordset->HasRecord(m_current + 1)) {
    if (m_settings->GetMoveToFirst()) m_current = 0;
  } else {
    ++m_current;
  }
}

void CTimedTableAccess::Serve(CScanTag& record, uint64_t requery) {
  // Column tags can be read but not written, so a write to one is completed as failed. The only
  // internal tag that is served is MoveTo.
  if (!TagFields<nx::odbc_common::OdbcTagFields>(record).internalTag) {
    if (record.flags.writeRequest) return CompleteWrite(record, false);
    return ServeRead(record, requery);
  }
  if (record.flags.writeRequest) return WriteMoveTo(record);
  ReadInternalTag(record);
}

void CTimedTableAccess::WriteMoveTo(CScanTag& record) {
  if (!IsMoveToAddress(TagFields<nx::odbc_common::OdbcTagFields>(record).accessTag->address))
    return CompleteWrite(record, false);
  // With 10 records, 3 selects index 2, -1 index 9 and -10 index 0. 0, 11 and -11 change nothing,
  // yet the write still completes as successful. A database error fails this write alone and
  // leaves the current record.
  const long long number = record.writeValue.GetLong();
  try {
    // Record 0 and numbers past either end leave the current record as it is.
    if (number > 0 && m_recordset->HasRecord(number - 1)) {
      m_current = number - 1;
    } else if (number < 0) {
      const long long records = m_recordset->GetRecordCount();
      if (records + number >= 0) m_current = records + number;
    }
  } catch (const nx::odbc_common::DatabaseError&) {
    return CompleteWrite(record, false);
  }
  ClearReport(record);
  CompleteWrite(record, true);
}

void CTimedTableAccess::ReadInternalTag(CScanTag& record) {
  const std::u16string& address = TagFields<nx::odbc_common::OdbcTagFields>(record).accessTag->address;
  // An internal tag with another address is logged and deactivated, and gets no value.
  if (!IsMoveToAddress(address)) {
    FwLogMessage(strings::kInvalidInternalTag, address.c_str(), DeviceName());
    FwDeactivateTag(&record);
    return;
  }
  ClearReport(record);
  record.value.SetLong(0);
  FwTagUpdate(&record, false, nullptr, nullptr);
}

void CTimedTableAccess::MissingRecord(CScanTag& record, bool write) {
  // A write is just completed as failed; a read is reported with its reason, updates the device's
  // error state and invalidates the tag.
  if (write) return CompleteWrite(record, false);
  const CString reason = nx::odbc_common::ModuleText(strings::kNoCurrentRecord);
  ReportForTag(record, strings::kReadFailed,
               TagFields<nx::odbc_common::OdbcTagFields>(record).accessTag->address.c_str(), DeviceName(),
               static_cast<const WCHAR*>(reason));
  FwUpdateDeviceErrorState(m_device, true, false);
  FwTagInvalidate(&record, nullptr, nullptr);
}

// Pops until the queue is empty, so requests added while it runs are refused too.
void CTimedTableAccess::FailQueued() {
  while (CScanTag* record = PopRequest()) RefuseRequest(*record);
}

}  // namespace nx::advsim
