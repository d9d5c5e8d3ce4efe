// The computed tags that act on a trigger (see ComputeTrigger): the derived and the complex
// tag. Holds the trigger and its settings, read and written under the record lock.
#pragma once

#include "server/computed/compute_trigger.h"
#include "server/computed/computed_tag.h"

class CAdvancedTriggeredTag : public CAdvancedTag {
 public:
  nx::computed::ComputeTrigger::Mode GetTriggerMode();
  void GetRate(DWORD* rate, DWORD* resolution);
  // Switches to by rate; marks the record modified unless it already was with this rate.
  void SetRate(DWORD rate, DWORD resolution);
  CString GetTriggerTag();
  // Each switches to by tag; marks the record modified unless it already was with this text.
  void SetTriggerTag(const WCHAR* itemId);
  CString GetCompleteTag();
  void SetCompleteTag(const WCHAR* itemId);

 protected:
  CAdvancedTriggeredTag(int kind, bool tracked) : CAdvancedTag(kind, tracked) {}
  CAdvancedTriggeredTag(const CAdvancedTriggeredTag& other) = default;

  nx::computed::ComputeTrigger m_trigger;
};
