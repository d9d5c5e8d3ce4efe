// The table of a channel's devices. It makes and copies devices for the channel's driver,
// gives each device that enters it the lowest device number free in the channel (the number
// drivers read with GetDriverNum), prepares each device that enters it (hints, a fresh
// check of its tags, its internal aliases) and adds and edits devices for the user.
#pragma once

#include "common/tables/table.h"
#include "platform/mfc/cstring.h"

class CChannel;
class CDevice;
class CDriver;
class CWnd;

namespace nx::bytes {
class ByteReader;
}

class CDeviceTable : public CTable {
 public:
  CDeviceTable();
  ~CDeviceTable() override;

  // A new device for the owning channel's driver; null when the device cannot be made.
  CTableObj* CreateRecord() override;
  // Numbers the device (the lowest number no device of the table has), then gives the
  // sorted position.
  int FindInsertPos(CTableObj* record) const override;
  // An XML device, numbered as it is inserted, then prepared. 1 loaded, else 0.
  int LoadRecord(CXmlFile* xml, void* element, const WCHAR* prefix, int& index) override;
  // A binary device: its number is its index in the file; then prepared. 1 loaded, else 0.
  int LoadRecord(CFile* file, int index) override;
  // A copy of the device at the index for the owning channel's driver; null outside the
  // table or when the copy cannot be made.
  CTableObj* CopyRecord(int index) const override;

  // The device at the index, or null.
  CDevice* GetDevice(int index) const;

  // Adds a device: a given one under a name unique in the table (its property sheet first
  // when asked, for the channel's second and later devices or with a driver that wants it);
  // without one the new-device wizard makes it. Refused when the channel already holds the
  // most devices the driver's first model allows. `name`, when given, receives the device's
  // name. 1 added, 0 not (a given device then stays the caller's).
  int AddDevice(CDevice* device, bool showProperties, CWnd* parent, CString* name);
  // Runs the device property sheet on a device of the table; the sheet's result.
  int EditDevice(CDevice* device, CWnd* parent);

  // A legacy ".kdp" device list: a count (with the record version in a leading word whose
  // top bit is set), then the devices. 0 at the first device that fails; the devices before
  // it stay.
  int LoadKDP(nx::bytes::ByteReader& archive);

 private:
  CChannel* GetChannel() const;
  CDriver* GetDriver() const;
  // Hints, tag checks and internal aliases of a device that entered the table.
  static void Prepare(CDevice* device);
  // The lowest number in 0..count-1 that no device has, else count; -1 when that cannot be
  // worked out.
  int FreeDeviceNumber() const;
};
