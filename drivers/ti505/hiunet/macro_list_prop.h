// The channel's macro lists as a settings object of their own (the sixth member of the
// channel's settings): the binary form behind the settings header (version 1) and the XML under
// the adapter element. A load that finds macros sets the lists' pending initialization and
// makes their secondary list again.
#pragma once

#include <cstdint>

#include "common/contract/custom_prop.h"
#include "drivers/ti505/hiunet/macros.h"

namespace nx::ti505 {

// Told the number of each XML link macro left out because its trigger is no read macro.
using LeftOutLinkLog = void (*)(std::uint32_t linkNumber);

class CTiwayMacroListProp final : public CCustomProp {
 public:
  static constexpr WORD kVersion = 1;

  CTiwayMacroListProp(CTableObj* owner, LeftOutLinkLog log) : CCustomProp(owner, kVersion), m_log(log) {}

  TiwayMacroList& List() { return m_list; }
  const TiwayMacroList& List() const { return m_list; }

  using CCustomProp::Load;
  using CCustomProp::Save;
  // A short record, more than 254 macros or an unknown memory type throws as the record layer
  // does; the lists keep what they held.
  int Load(CFile* file) override;
  int Save(CFile* file) override;
  // No element: empty lists. False, the lists as they were, when the lists cannot load.
  bool Load(CXmlFile* xml, void* element, const WCHAR* prefix) override;
  bool Save(CXmlFile* xml, void* element, const WCHAR* prefix) override;

 private:
  void Take(TiwayMacroLists lists);

  TiwayMacroList m_list;
  LeftOutLinkLog m_log;
};

}  // namespace nx::ti505
