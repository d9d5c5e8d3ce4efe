#include "drivers/vallib_3/ports/transmit_buffer.h"

bool CTransmitBuffer::Put(const BYTE* data, DWORD length, CDevice* device) {
  if (length > kCapacity || length == 0) return false;
  std::lock_guard lock(m_mutex);
  if (!m_frame.empty()) return false;
  m_frame.assign(data, data + length);
  m_lastDevice = device;
  return true;
}

bool CTransmitBuffer::IsWaiting() const {
  std::lock_guard lock(m_mutex);
  return !m_frame.empty();
}

bool CTransmitBuffer::Peek(std::vector<BYTE>& frame) const {
  std::lock_guard lock(m_mutex);
  frame = m_frame;
  return !frame.empty();
}

void CTransmitBuffer::Drop() {
  std::lock_guard lock(m_mutex);
  m_frame.clear();
}

CDevice* CTransmitBuffer::LastDevice() const {
  std::lock_guard lock(m_mutex);
  return m_lastDevice;
}
