#pragma once
// The developed yard opened inside a scripted hosting page: replies signed with the test
// salt, the page's callbacks registered as start-up registers them, and frames that run the
// display, the timers, the page's answers and the server's replies.
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/display/event.hpp"
#include "shell/GAME.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "store/store_server_fixture.hpp"
#include "support/english.hpp"
#include "support/scripted_page.hpp"

namespace qf::test {

class PageStoreTest : public StoreServerTest {
 protected:
  void SetUp() override {
    StoreServerTest::SetUp();
    ScriptedPage::sign(GameContext::current().settings());
    page = std::make_shared<ScriptedPage>(*clock, server, owner.id);
    GLOBAL::setPageBridge(page);
    GAME::registerPageCallbacks(*page);
    LOGGER::localSinks().file = [this](const std::string& line) { logLines.push_back(line); };
    useEnglish();
  }
  void TearDown() override {
    LOGGER::localSinks().file = nullptr;
    StoreServerTest::TearDown();
  }
  // One frame: the display's frame event, due timers, the page's due answers, then the
  // server's replies.
  void frame() {
    EventDispatcher::broadcast(events::kEnterFrame);
    GLOBAL::timers().poll();
    page->frame();
    GameContext::current().http().poll(std::chrono::milliseconds(0));
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) frame();
  }
  // The saves asked for so far sent at once, each after the one on its way (a save asked for
  // while one is on its way waits for the next).
  void flushSaves() {
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(waitFor([] { return !BASE::_saving(); }));
      if (BASE::saveSettled()) break;
      BASE::Save(0, false, true);
    }
    settle();
  }
  bool logged(const std::string& part) const {
    for (const std::string& l : logLines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
  // The form fields of the yard saves the client sent, oldest first.
  std::vector<std::map<std::string, std::string>> saves() {
    std::vector<std::map<std::string, std::string>> out;
    for (const Json& e : server.log()) {
      const std::string path = e["path"].get<std::string>();
      if (!path.ends_with("base/save")) continue;
      std::map<std::string, std::string> form;
      for (const Json& f : e["form"]) form[f["name"].get<std::string>()] = f["value"].get<std::string>();
      out.push_back(std::move(form));
    }
    return out;
  }
  // Sets a server flag every yard load carries.
  void flag(const std::string& name, const std::string& value) {
    server.control("flag", {{"name", name}, {"value", value}});
  }

  std::shared_ptr<ScriptedPage> page;
  std::vector<std::string> logLines;
};

}  // namespace qf::test
