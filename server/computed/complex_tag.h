// The complex tag: gathers samples of several items (its elements, each sampled by its own
// trigger) and, when its own trigger says so, packs them into one record that it delivers to
// its client items as a byte array (see complex_record.h), then resets the elements. Its
// consumers are plug-ins that unpack the record; other computed tags cannot take it as a
// source.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "server/computed/complex_tag_element.h"
#include "server/computed/triggered_tag.h"

class CAdvancedComplexTag final : public CAdvancedTriggeredTag {
 public:
  // Elements keyed and ordered by item ID.
  using Elements = std::map<CString, std::unique_ptr<CComplexTagElement>>;

  explicit CAdvancedComplexTag(bool tracked = true);
  // The configuration: copies of the elements and the trigger; no run-time state.
  CAdvancedComplexTag(const CAdvancedComplexTag& other);
  ~CAdvancedComplexTag() override;

  // After the shared fields. Binary: element count, the elements, a reserved 16-bit zero, the
  // trigger. XML: "ElementList" of "Element" (written only when there are elements; a missing
  // list loads as none), then "Trigger".
  int Load(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Load(CFile* file, bool settingsOnly) override;
  int Save(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  int Save(CFile* file, bool settingsOnly) override;

  void Activate() override;
  void Deactivate() override;
  void Process(DWORD milliseconds) override;
  // Nothing to refresh: 0.
  int Refresh() override;
  // A complex tag is no source of other tags: false.
  bool References(const WCHAR* itemId) override;

  // Replaces the caller's map with copies of the elements.
  void GetElements(Elements& elements);
  void GetElementNames(std::vector<CString>& names);
  // Replaces the elements with copies of the caller's; always marks the record modified.
  void SetElements(const Elements& elements);

 private:
  // Packs the elements, delivers the record to every client item and resets the elements.
  void SendRecord();

  Elements m_elements;
};
