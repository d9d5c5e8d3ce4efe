// The tag sheet's scaling page: none, linear or square-root scaling from a raw range onto a
// scaled range in a data type of its own, with clamps, negation and units. Raw Boolean and
// String tags take no scaling: the page switches it off for them.
#pragma once

#include "common/values/datatype.h"
#include "platform/ui/property_page.h"
#include "server/model/tags/scaling.h"
#include "server/widgets/filter_edits.h"

class CTag;

namespace nx::ui::tags {

class CTagPropertySheet;

class CTagScalingPage : public CPropertyPage {
 public:
  explicit CTagScalingPage(CTagPropertySheet& sheet);

  // Takes the scaling (the tag's, or the default one for a tag without); `modified` marks
  // the page changed from the start (a loaded scaling that does not fit the tag).
  void Load(const CScaling& scaling, bool modified);
  // Writes the page's scaling into the tag, changed or not.
  void Write(CTag& tag);
  void ClearModified() { SetModifiedState(false); }

  BOOL OnSetActive() override;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

 private:
  void MarkModified();
  void SetModifiedState(bool modified);
  // The general page's raw type, an array type as its element type.
  DATATYPE RawType() const;
  void EnableControls();
  void OnTypeClicked();

  CTagPropertySheet& m_sheet;
  bool m_activated = false;
  bool m_modified = false;
  CScaling m_scaling;
  int m_type = CScaling::kNone;
  nx::widgets::CRealNumberEdit m_rangeEdits[4];
};

}  // namespace nx::ui::tags
