// When a derived tag evaluates, a complex tag sends its record, or a complex tag's element
// takes a sample: by rate, every time the passes add up to the rate; or by tag, on each rising
// edge of a Boolean trigger item, after which true is written to a complete item so that the
// device or program behind the trigger sees that the value was taken.
//
// Holds the configuration (mode, rate, the two item IDs) with its binary and XML forms, and
// the run-time state (elapsed time, last trigger state, the two value holders). Copies take
// the configuration only. The owner's record lock guards it.
#pragma once

#include <memory>

#include "platform/mfc/cstring.h"
#include "server/model/tags/rate.h"

class CFile;
class CTagValue;
class CXmlFile;

namespace nx::computed {

class ComputeTrigger {
 public:
  enum Mode : int { kByRate = 0, kByTag = 1 };

  ComputeTrigger();
  ComputeTrigger(const ComputeTrigger& other);
  ComputeTrigger& operator=(const ComputeTrigger&) = delete;
  ~ComputeTrigger();

  Mode GetMode() const { return m_mode; }
  void GetRate(DWORD* rate, DWORD* resolution) const { m_rate.Get(rate, resolution); }
  const CString& GetTriggerItemId() const { return m_triggerItemId; }
  const CString& GetCompleteItemId() const { return m_completeItemId; }
  // Each switches the mode (rate: by rate; items: by tag) and answers whether anything
  // changed. A rate that cannot be expressed in milliseconds changes nothing.
  bool SetRate(DWORD rate, DWORD resolution);
  bool SetTriggerItemId(const WCHAR* itemId);
  bool SetCompleteItemId(const WCHAR* itemId);

  // The holders of the trigger and complete items. Connecting reaches the items' drivers, so
  // a tag connects them with no record lock held and attaches them under its lock; what is
  // detached is released after the lock, too.
  struct Holders {
    std::unique_ptr<CTagValue> trigger;
    std::shared_ptr<CTagValue> complete;
  };
  // By tag: the two holders, connected; a null trigger when its item cannot be connected
  // (the complete item is then not tried), else a null complete when that one cannot.
  Holders Connect() const;
  void Attach(Holders holders);
  // Takes the holders away and starts the time and trigger state over.
  Holders Detach();

  // By rate: adds the pass and answers whether the rate is reached (starting over then).
  bool RateReached(DWORD milliseconds);
  // By tag: reads the trigger; true on a rising edge. A missing holder, a failed read or a
  // quality that is not good changes nothing.
  bool RisingEdge();
  // Writes true to the complete item, when it is connected; inside a DeferredWriteScope when
  // the scope ends.
  void WriteComplete();

  // Binary: mode (32-bit), then the rate or the two item IDs; an unknown mode raises the int
  // -1. XML: the element "Trigger" holding "ByRate" (rate and resolution) or "ByTag"
  // ("TriggerTag", "CompleteTag").
  void Load(CFile* file);
  void Save(CFile* file) const;
  bool Load(CXmlFile* xml, void* element, const WCHAR* prefix);
  bool Save(CXmlFile* xml, void* element, const WCHAR* prefix) const;

 private:
  Mode m_mode = kByRate;
  CRate m_rate;
  CString m_triggerItemId;
  CString m_completeItemId;
  std::unique_ptr<CTagValue> m_trigger;
  std::shared_ptr<CTagValue> m_complete;  // shared with a write not yet made
  DWORD m_elapsed = 0;
  bool m_triggerState = true;
};

// A value holder of the item, connected; null when it cannot be connected (nothing stays
// attached).
std::unique_ptr<CTagValue> ConnectHolder(const CString& itemId);

}  // namespace nx::computed
