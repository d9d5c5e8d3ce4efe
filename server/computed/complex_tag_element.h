// One element of a complex tag: an item sampled by its own trigger (by rate or on the rising
// edge of a trigger item), keeping the last sample's value, quality and time stamp until the
// complex tag writes it into a record and resets it.
#pragma once

#include <memory>

#include "platform/mfc/cstring.h"
#include "server/computed/compute_trigger.h"
#include "server/model/tags/value.h"

class CFile;
class CTagValue;
class CXmlFile;

class CComplexTagElement {
 public:
  explicit CComplexTagElement(const WCHAR* itemId = u"");
  // The configuration (item ID and trigger); the sample starts as after construction.
  CComplexTagElement(const CComplexTagElement& other);
  CComplexTagElement& operator=(const CComplexTagElement&) = delete;
  ~CComplexTagElement();

  const CString& GetItemId() const { return m_itemId; }
  void SetItemId(const WCHAR* itemId) { m_itemId = itemId; }
  nx::computed::ComputeTrigger& Trigger() { return m_trigger; }
  const nx::computed::ComputeTrigger& Trigger() const { return m_trigger; }

  // What an active element is connected to.
  struct Connections {
    std::unique_ptr<CTagValue> source;
    nx::computed::ComputeTrigger::Holders trigger;
  };

  // Connects the source and, by tag, the trigger and complete items; false (logged with the
  // complex tag's name) when one cannot be connected. Connecting reaches the items' drivers:
  // the complex tag connects a copy of the element with no record lock held and attaches
  // the copy's connections under it.
  bool Activate(const CString& tagName);
  // Active with the connections.
  void Attach(Connections connections);
  // Inactive: the connections, taken away for their owner to release.
  Connections Release();
  bool IsActive() const { return m_active; }

  // One pass: a sample when the trigger says so, and true written to the complete item after
  // a triggered one.
  void Process(DWORD milliseconds);

  const VARIANT& GetValue() const { return m_value; }
  WORD GetQuality() const { return m_quality; }
  const FILETIME& GetTimestamp() const { return m_timestamp; }
  // Stores a sample.
  void Store(const VARIANT& value, WORD quality, const FILETIME& timestamp);
  // After the element went into a record: the double 0.0, quality 0, now.
  void Reset();

  // Binary: item ID, an empty string, a reserved 16-bit zero, the trigger. XML: "Tag" and
  // "Trigger".
  void Load(CFile* file);
  void Save(CFile* file) const;
  bool Load(CXmlFile* xml, void* element, const WCHAR* prefix);
  bool Save(CXmlFile* xml, void* element, const WCHAR* prefix) const;

 private:
  void Sample();

  CString m_itemId;
  nx::computed::ComputeTrigger m_trigger;
  bool m_active = false;
  std::unique_ptr<CTagValue> m_source;
  CValue m_value;
  WORD m_quality = 0;
  FILETIME m_timestamp{};
};
