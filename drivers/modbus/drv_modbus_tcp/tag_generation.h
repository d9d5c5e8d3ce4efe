// Automatic tag generation for one device: the device's Concept variable file is imported on
// a thread of its own while the request worker that runs it is idle, and the tags (or the
// failure) go to the server once the thread has ended.
#pragma once

#include <memory>

#include "drivers/vallib_3/background_job.h"

class CChannelContext;
class CDevice;
class CTagDatabaseContainer;

namespace nx::modbus_tcp {

class TagGeneration {
 public:
  TagGeneration(CChannelContext* context, CDevice* device);
  TagGeneration(const TagGeneration&) = delete;
  TagGeneration& operator=(const TagGeneration&) = delete;

  CDevice* Device() const { return device_; }

  // The first call starts the import; later calls look whether it has ended. True once the
  // tags (or the failure, 2503 when the thread cannot start) have been handed to the server.
  bool Poll();

 private:
  CChannelContext* const context_;
  CDevice* const device_;
  CBackgroundJob<std::unique_ptr<CTagDatabaseContainer>> import_;
};

}  // namespace nx::modbus_tcp
