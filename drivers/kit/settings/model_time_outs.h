// The request and connect time-out ranges a model offers its devices, set on its model
// information in one step.
#pragma once

#include "common/contract/model_info.h"

namespace nx::kit {

struct TimeOutRange {
  int lowest = 0;
  int highest = 0;
  int initial = 0;
};

struct ModelTimeOuts {
  TimeOutRange requestMs;
  TimeOutRange connectS;
};

inline void SetTimeOuts(CModelInfo& info, const ModelTimeOuts& timeOuts) {
  info.SetMinRequestTimeout(timeOuts.requestMs.lowest);
  info.SetMaxRequestTimeout(timeOuts.requestMs.highest);
  info.SetDefRequestTimeout(timeOuts.requestMs.initial);
  info.SetMinConnectTimeout(timeOuts.connectS.lowest);
  info.SetMaxConnectTimeout(timeOuts.connectS.highest);
  info.SetDefConnectTimeout(timeOuts.connectS.initial);
}

}  // namespace nx::kit
