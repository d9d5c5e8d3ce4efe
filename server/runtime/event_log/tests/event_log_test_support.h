// A folder for log files and the server's texts from this build's resource file, for the
// tests of the event log.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/paths/paths.h"
#include "platform/win/time.h"
#include "server/model/driver_host/runtime_services.h"
#include "server/runtime/event_log/event_record.h"
#include "tests/support/resource_application.h"
#include "tests/support/temp_folder.h"

namespace nx::eventlog::test {

class EventLogTest : public ::testing::Test {
 protected:
  CString Path(const std::string& name) const { return CString(folder.Wide(name).c_str()); }

  static CEventRecord Record(DWORD type, const WCHAR* message, WORD second = 0) {
    CEventRecord record;
    record.type = type;
    record.message = message;
    record.source = u"Source";
    record.user = u"Operator";
    record.time.Set(SYSTEMTIME{2026, 3, 6, 7, 15, 4, second, 0});
    return record;
  }

  TempFolder folder;
  nx::test::ResourceApplication application;
  nx::model::host::ScopedRuntimeServices services{nx::model::host::RuntimeServices{&application, nullptr, nullptr}};
};

}  // namespace nx::eventlog::test
