// CChannel: its device table and phone book as members, and the device operations that go
// through the table.
#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "server/model/devices/device_table.h"
#include "server/model/modem/phone_book.h"

void CChannel::CreateDeviceTableAndPhoneBook() {
  m_devices = new CDeviceTable;
  m_devices->SetOwner(this);
  m_phoneBook = new CPhoneBook;
  m_phoneBook->SetOwner(this);
}

int CChannel::GetDeviceCount() const { return m_devices != nullptr ? m_devices->GetCount() : 0; }

CDevice* CChannel::FindDevice(const WCHAR* name) const {
  return m_devices != nullptr ? static_cast<CDevice*>(m_devices->Find(name)) : nullptr;
}

int CChannel::EditDevice(CDevice* device, CWnd* parent) {
  return m_devices != nullptr ? m_devices->EditDevice(device, parent) : 0;
}
