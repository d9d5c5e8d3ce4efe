// A time rate as a count of resolution units (milliseconds, seconds, minutes, hours or
// days), with its conversion to milliseconds and its binary and XML forms.
#pragma once

#include "platform/win/types.h"

class CFile;
class CXmlFile;

class CRate {
 public:
  enum Resolution : DWORD { kMilliseconds = 0, kSeconds = 1, kMinutes = 2, kHours = 3, kDays = 4 };

  CRate() = default;
  CRate(const CRate&) = default;
  CRate& operator=(const CRate&) = default;
  virtual ~CRate() = default;

  // The two children "Rate" and "Resolution" of the owner's element; false when either is
  // missing. A resolution name that matches none reads as seconds.
  virtual bool Load(CXmlFile* xml, void* element, const WCHAR* prefix);
  // Binary record: version (2 bytes), rate, resolution.
  virtual bool Load(CFile* file);
  virtual bool Save(CXmlFile* xml, void* element, const WCHAR* prefix) const;
  virtual bool Save(CFile* file) const;

  bool IsEqual(DWORD rate, DWORD resolution) const { return rate == m_rate && resolution == m_resolution; }
  bool Get(DWORD* rate, DWORD* resolution) const;
  // Refused (false, nothing stored) when a rate that is not 0 cannot be expressed in
  // milliseconds at a resolution above milliseconds.
  bool Set(DWORD rate, DWORD resolution);
  DWORD GetMilliseconds() const { return ToMilliseconds(m_rate, m_resolution); }

  // The rate in milliseconds; 0 when it does not fit in 32 bits or the resolution is
  // unknown.
  static DWORD ToMilliseconds(DWORD rate, DWORD resolution);

 private:
  DWORD m_rate = 1;
  DWORD m_resolution = kSeconds;
};
