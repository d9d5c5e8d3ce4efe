#include "drivers/dbsim/odbc_common/channel_generations.h"

namespace nx::odbc_common {
namespace {

kit::GenerationHandOver HandOverFound(CChannelContext* context) {
  return [context](CTagDatabaseContainer& tags) {
    if (tags.HasFailed()) {
      FwLogMessage(strings::kGenerationFailed, tags.GetDevice()->GetName());
    } else if (tags.GetCount() > 0) {
      FwAddGeneratedTags(context, &tags);
    }
  };
}

}  // namespace

// Every failure is logged by the hand-over with the device's name, so the job needs no text.
ChannelGenerations::ChannelGenerations(CChannelContext* context) : m_job(HandOverFound(context), CString()) {}

}  // namespace nx::odbc_common
