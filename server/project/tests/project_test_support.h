// A project for the project tests: channel "Channel1" on the stand-in driver module (which
// records the entry points it is called through), device "Device1" with the Word tag "Tag1"
// at address R1, the server's services installed and a simulated clock.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "common/contract/channel.h"
#include "common/contract/device.h"
#include "common/contract/tag.h"
#include "platform/win/clock.h"
#include "server/model/tags/tests/tag_test_support.h"
#include "server/project/project.h"

namespace nx::project::test {

class ProjectTest : public ::testing::Test {
 protected:
  ProjectTest();
  ~ProjectTest() override;

  // A device tag of the device's own tag table.
  CTag* AddTag(CDevice& target, const WCHAR* name, const WCHAR* address, DATATYPE type);
  // A device on the channel.
  CDevice* AddDevice(CChannel& target, const WCHAR* name);
  CChannel* AddChannel(const WCHAR* name);
  // An alias mapped to the path.
  void AddAlias(const WCHAR* name, const WCHAR* path, DWORD scanRate = 0);

  model::test::TagTestEnvironment env;
  model::test::TagDriverFixture driver;
  win::SimulatedTick tick{1000};
  win::SimulatedWallClock wallClock{0};
  win::ScopedTickSource installedTick{tick};
  win::ScopedWallClock installedWallClock{wallClock};
  CProject project;
  CChannel* channel = nullptr;
  CDevice* device = nullptr;
  CTag* tag1 = nullptr;
};

// The text in ASCII, for test messages.
std::string Narrow(const WCHAR* text);

// The text of a project message formatted with one text argument.
std::u16string EventText(UINT id, const WCHAR* argument);

}  // namespace nx::project::test
