// The hand-over to the server, apart from the job so that programs that test the job without
// the driver framework do not bring it in.
#include "drivers/kit/jobs/generation_job.h"
#include "drivers/vallib_3/services.h"

namespace nx::kit {

GenerationHandOver HandToServer(CChannelContext* context) {
  return [context](CTagDatabaseContainer& tags) { FwAddGeneratedTags(context, &tags); };
}

}  // namespace nx::kit
