// A user's project of the interface card driver in the server's application object, in this
// process (cardnet_project.xml): a DH+ channel on a KT card with a PLC-5 and an SLC 500, and a
// DH-485 channel on a KTX(D) card with a modular SLC 500. The cards are virtual mailbox cards
// plugged in behind the card kit's stand-in under their board names, started with the
// driver's placeholder images, and each request they take is answered by the controller at
// its destination from its data tables. An OPC client reads the integer, float and bit tags
// and writes them, and the writes land in the right words of the right controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "common/contract/channel.h"
#include "drivers/ab_pccc/tests/sim/cards/mailbox_card.h"
#include "platform/com/variant.h"
#include "platform/paths/paths.h"
#include "platform/sync/ordered_mutex.h"
#include "platform/text/utf.h"
#include "server/model/channels/channel_table.h"
#include "server/project/project.h"
#include "server/runtime/app/app_plugin_server.h"
#include "server/runtime/plugin_hosts/plugin_server.h"
#include "tests/end_to_end/item_values.h"
#include "tests/end_to_end/nexhost_fixture.h"
#include "tests/end_to_end/opc_group_client.h"
#include "tests/fakes/driverx/driverx_control.h"
#include "tests/fakes/driverx/plugged_card.h"
#include "tests/sim/pccc/card_answers.h"
#include "tests/sim/pccc/pccc_responder.h"
#include "tests/sim/simulator.h"

namespace nx::app::test {
namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;

// A controller at a station of a card's network: its bit (B3), integer (N7) and float (F8)
// files behind a simulator.
struct Controller {
  explicit Controller(std::uint8_t at) : station(at) {
    data.AddFile(3, 4);
    data.AddFile(7, 16);
    data.AddFile(8, 8);
    simulator.SetPlan({});
  }
  // A float's two words in the controller's order: a PLC-5 keeps the high half first.
  void SetFloat(std::size_t element, std::uint32_t bits, bool highFirst) {
    data.SetWord(8, element * 2, static_cast<std::uint16_t>(highFirst ? bits >> 16 : bits));
    data.SetWord(8, element * 2 + 1, static_cast<std::uint16_t>(highFirst ? bits : bits >> 16));
  }
  std::uint32_t Float(std::size_t element, bool highFirst) const {
    const std::uint32_t first = data.Word(8, element * 2);
    const std::uint32_t second = data.Word(8, element * 2 + 1);
    return highFirst ? first << 16 | second : second << 16 | first;
  }

  std::uint8_t station;
  sim::PcccResponder data;
  sim::Simulator simulator{data};
};

// A virtual mailbox card on its own thread, plugged in behind its board name: the controller
// at a request's destination answers it; a request to any other station goes unanswered.
class NetworkCard {
 public:
  NetworkCard(const char* board, sim::MailboxCardScript script, std::vector<Controller*> controllers)
      : m_controllers(std::move(controllers)),
        m_card(std::move(script),
               [this](std::uint8_t destination, std::span<const std::uint8_t> message) -> std::optional<Bytes> {
                 for (Controller* controller : m_controllers) {
                   if (controller->station == destination) {
                     return sim::AnswerCardMessage(controller->simulator, destination, message);
                   }
                 }
                 return std::nullopt;
               }),
        m_plugged(board, m_card) {
    m_card.Start();
  }
  ~NetworkCard() { m_card.Stop(); }
  NetworkCard(const NetworkCard&) = delete;
  NetworkCard& operator=(const NetworkCard&) = delete;

 private:
  std::vector<Controller*> m_controllers;
  sim::VirtualMailboxCard m_card;
  PluggedCard<sim::VirtualMailboxCard> m_plugged;
};

sim::MailboxCardScript Dh485KtxCard() {
  sim::MailboxCardScript script;
  script.network = sim::CardNetwork::Dh485;
  script.ktxKey = true;
  return script;
}

constexpr std::uint32_t kFloat2_5 = 0x40200000;
constexpr std::uint32_t kFloatMinus1_25 = 0xBFA00000;

class CardnetEndToEndTest : public ::testing::Test {
 protected:
  CardnetEndToEndTest() {
    press_.data.SetWord(7, 0, 1234);
    press_.SetFloat(0, kFloat2_5, true);
    press_.data.SetWord(3, 0, 0x0020);  // B3:0/5
    filler_.data.SetWord(7, 1, 77);
    filler_.SetFloat(1, kFloat2_5, false);
    filler_.data.SetWord(3, 1, 0x8000);  // B3:1/0 clear, B3:1/15 set
    capper_.data.SetWord(7, 2, 500);
    capper_.SetFloat(0, kFloatMinus1_25, false);
    std::filesystem::copy_file(NX_CARDNET_PROJECT, project_);
  }

  ProgramFolder folder_{false};
  paths::ScopedProgramFolder programFolder_{paths::FromOs(folder_.Path().string())};
  const std::filesystem::path project_ = folder_.Path() / "projects/cards.xml";
  Controller press_{4};   // PLC-5 on DH+
  Controller filler_{3};  // SLC 500 fixed I/O on DH+
  Controller capper_{2};  // SLC 500 modular I/O on DH-485
  NetworkCard dhPlus_{"DHPD4000", {}, {&press_, &filler_}};
  NetworkCard dh485_{"DHPD8000", Dh485KtxCard(), {&capper_}};
};

TEST_F(CardnetEndToEndTest, AUsersProjectReadsAndWritesPlc5AndSlc500DataTablesThroughTheCards) {
  InProcessServer server({project_.string()});
  ASSERT_TRUE(server.started);
  for (const WCHAR* name : {u"Line", u"Pack"}) {
    auto* channel = static_cast<CChannel*>(server.app.GetProject().GetChannelTable().Find(name));
    ASSERT_NE(channel, nullptr) << "the project is open";
    EXPECT_TRUE(channel->IsStarted());
  }
  // What the server logs from now on: each card's start, and no failure.
  struct Events final : plugins::CEventLogListener {
    void OnLogEvent(int, const WCHAR* text, const WCHAR*) override {
      std::lock_guard lock(mutex);
      logged.push_back(text::Utf16ToUtf8(text));
    }
    std::vector<std::string> Logged() {
      std::lock_guard lock(mutex);
      return logged;
    }
    sync::OrderedMutex mutex{sync::LockLevel::kTool};
    std::vector<std::string> logged;
  } events;
  AppPlugInServer plugIns(server.app);
  plugIns.AddLogListener(&events);
  OpcGroupClient client(server.app.GetAppClsid());
  const ReadWriteCase kTags[] = {
      {u"Line.Press.Count", 1234, VT_UI2, 4321, [&] { return press_.data.Word(7, 0) == 4321; }},
      {u"Line.Press.Speed", 2.5, VT_R4, 12.25, [&] { return press_.Float(0, true) == 0x41440000; }},
      {u"Line.Press.Run", -1, VT_BOOL, 0, [&] { return press_.data.Word(3, 0) == 0x0000; }},
      {u"Line.Filler.Level", 77, VT_UI2, 88, [&] { return filler_.data.Word(7, 1) == 88; }},
      {u"Line.Filler.Temperature", 2.5, VT_R4, -3.5, [&] { return filler_.Float(1, false) == 0xC0600000; }},
      {u"Line.Filler.Jam", 0, VT_BOOL, 1, [&] { return filler_.data.Word(3, 1) == 0x8001; }},
      {u"Pack.Capper.Caps", 500, VT_UI2, 501, [&] { return capper_.data.Word(7, 2) == 501; }},
      {u"Pack.Capper.Torque", -1.25, VT_R4, 0.5, [&] { return capper_.Float(0, false) == 0x3F000000; }},
  };
  ReadWriteAndLand(client, kTags);
  // The words next to those written are left alone.
  EXPECT_EQ(press_.data.Word(7, 1), 0);
  EXPECT_EQ(filler_.data.Word(7, 0), 0);
  plugIns.RemoveLogListener(&events);
  const std::vector<std::string> logged = events.Logged();
  for (const char* started : {"AB DH+ Protocol Load on DHPD4000 Completed", "Protocol Load on DHPD8000 Completed"}) {
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [&](const std::string& line) { return line.find(started) != std::string::npos; }),
              1)
        << started;
  }
  for (const std::string& line : logged) {
    EXPECT_EQ(line.find("Unable"), std::string::npos) << line;
    EXPECT_EQ(line.find("Failed"), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace nx::app::test
