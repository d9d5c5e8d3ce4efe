// The access object of one device of the advanced simulator: the device's connection and
// its table read whole, the queue of requests the channel hands it, and a worker that
// looks every 250 ms on the tick (PlaybackSchedule) and serves the queue from the current
// record, moving on to the next record at the device's interval.
//
// A pass serves the requests queued when it began: column tags read the current record's
// field (once per address per pass, shared through the access tag), "MoveTo" reads 0 and a
// write of a record number (from 1; negative numbers count back from the last record)
// makes that record current. An advancing pass then moves on from the record it began on:
// to the next one, or after the last to the first (move to first on) or nowhere. Without a
// table (the data source unreachable, the table gone) every queued request fails, and the
// next pass connects again and starts at the first record.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "drivers/dbsim/odbc_common/result_set_access.h"

class CChannel;
class CDevice;
class CScanTag;

namespace nx::odbc_common {
class COdbcChannelProp;
}

namespace nx::advsim {

class CSimDeviceProp;

class CTimedTableAccess final : public nx::odbc_common::CResultSetAccess {
 public:
  // The device's settings are its own record; the ODBC client's device record stays unset.
  CTimedTableAccess(CDevice* device, CSimDeviceProp* settings, CChannel* channel,
                    nx::odbc_common::COdbcChannelProp* channelProp);
  ~CTimedTableAccess() override { Stop(); }

  // The started access object of a device whose settings name the table access; null for
  // any other device or when no worker can be started.
  static std::shared_ptr<nx::odbc_common::CDeviceAccess> Make(CDevice* device);

 protected:
  void Run() override;
  // A pass that serves the queue without moving the record.
  void Process() override { Pass(false); }
  std::optional<Source> MakeSource() override;
  nx::odbc_common::CellAddress CellOf(const std::u16string& address) const override;
  void MissingRecord(CScanTag& record, bool write) override;
  // A requery that fails closes the table: the next pass opens it again.
  bool ReportsRequeryFailure() override { return false; }
  bool RepeatsFailureReports() const override { return true; }
  void Serve(CScanTag& record, uint64_t requery) override;
  void Opened() override { m_current = 0; }

 private:
  void Pass(bool advance);
  // Moves on from the record the pass began on.
  void MoveOn(long long passStart);
  void WriteMoveTo(CScanTag& record);
  void ReadInternalTag(CScanTag& record);
  // Fails every queued request.
  void FailQueued();

  CSimDeviceProp* m_settings;
  const std::u16string m_table;
  // The current record's index from 0.
  long long m_current = 0;
};

}  // namespace nx::advsim
