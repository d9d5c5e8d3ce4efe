// The OPC call trace reaches an installed diagnostics capture: a client's call on the server
// object becomes a captured event with its lines, and the application's own trace hears of
// none of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

#include "server/opc/diagnostics/opc_diagnostics.h"
#include "server/opc/tests/group_fixture.h"
#include "server/opc/tests/temp_program_folder.h"

namespace nx::opc::testing {
namespace {

class TraceCaptureTest : public GroupTest {
 protected:
  TraceCaptureTest()
      : m_folder(std::string("opc_trace_capture_") + ::testing::UnitTest::GetInstance()->current_test_info()->name()) {
    capture.Initialize({false, false, COpcDiagnostics::kLowestMaximum}, {});
    module->RuntimeServices().InstallDiagnostics(&capture);
  }
  ~TraceCaptureTest() override {
    module->RuntimeServices().InstallDiagnostics(nullptr);
    capture.StopCapture(true);
  }

  // The lines of the first captured event whose label ends with `title`; none when there is none.
  std::optional<std::vector<std::u16string>> Captured(const std::u16string& title) {
    for (DWORD i = 0; i < capture.GetEventCount(); ++i) {
      const int index = static_cast<int>(i);
      std::u16string label;
      if (!capture.GetEventLabel(index, label) || !label.ends_with(title)) continue;
      std::vector<std::u16string> lines(capture.GetEventLineCount(index));
      for (std::size_t line = 0; line < lines.size(); ++line)
        capture.GetEventLine(index, static_cast<int>(line), lines[line]);
      return lines;
    }
    return std::nullopt;
  }

  TempProgramFolder m_folder;
  COpcDiagnostics capture;
};

TEST_F(TraceCaptureTest, AClientsCallLandsInTheCapture) {
  app.capturing = true;
  ASSERT_TRUE(capture.StartCapture());
  OPCSERVERSTATUS* status = nullptr;
  ASSERT_EQ(server->GetStatus(&status), S_OK);
  CoTaskMemFree(status->szVendorInfo);
  CoTaskMemFree(status);
  const auto lines = Captured(u"IOPCServer::GetStatus ()");
  ASSERT_TRUE(lines.has_value());
  EXPECT_TRUE(std::any_of(lines->begin(), lines->end(), [](const std::u16string& line) {
    return line.find(u"InterfacePointer = 0x") != std::u16string::npos;
  }));
  EXPECT_TRUE(app.TraceLines().empty()) << "the application's own trace is passed by";
}

}  // namespace
}  // namespace nx::opc::testing
