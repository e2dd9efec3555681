#pragma once
// A hosting page for tests, over the recording page. Every call is recorded; a page function
// may be given answers, each a callback fired with exact text at the next frame, after more
// than the offer's 5-second wait, or never. Balance and promotion replies are signed with the
// test salt and hn rule the client's settings are given (`sign`). Built in, as the payment
// page acts: "kq.showTopup" credits the devserver and answers "fbcAdd" and a signed
// "updateCredits"; a paid "kq.fbcBuyItem" or town-hall payment is recorded on the devserver
// ("pagepay") before it is answered. Once told the player's login token (`logsIn`), the page
// answers "kq.initApplication" as a hosting page logs a player in: it asks the devserver for
// a page session ("player/pagelogin", the token as its bearer) and hands the record back,
// signed, through the callback the client named.
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/clock.hpp"
#include "platform/core/md5.hpp"
#include "platform/core/page_bridge.hpp"
#include "platform/core/settings.hpp"
#include "platform/core/value.hpp"
#include "support/devserver_process.hpp"

namespace qf::test {

class ScriptedPage final : public PageBridge {
 public:
  using Json = value::Json;
  static constexpr const char* kSalt = "test-salt";
  static constexpr std::int64_t kMultiply = 3, kAdd = 7;
  static constexpr std::int64_t kLateMs = 5001;

  enum class When { NextFrame, Late, Never };
  struct Answer {
    std::string callback;
    std::string text;
    When when = When::NextFrame;
  };
  // What a page function answers to its arguments (the list after the function's name).
  using Script = std::function<std::vector<Answer>(const Json& args)>;

  ScriptedPage(FakeClock& clock, DevServer& server, std::int64_t playerId)
      : clock_(clock), server_(server), player_(std::to_string(playerId)) {
    script("kq.showTopup", [this](const Json&) { return topUp(); });
    script("kq.fbcBuyItem", [this](const Json& args) { return buyItem(args); });
    script("kq.ncp", [this](const Json& args) { return ncp(args); });
  }

  // The settings that make the client check replies as this page signs them.
  static void sign(Settings& s) {
    s.extra["pageHashSalt"] = kSalt;
    s.extra["pageHashRule"] = Json{{"multiply", kMultiply}, {"add", kAdd}};
  }
  // A reply as the page signs it: the fields, then "h" and "hn" last.
  static std::string signedText(const Json& fields, std::int64_t hn = 41, const std::string& salt = kSalt) {
    std::string head = json::encode(fields);
    head.pop_back();  // the closing brace
    const std::string h = md5Hex(salt + head + "}" + std::to_string(hn * kMultiply + kAdd));
    return head + R"(,"h":")" + h + R"(","hn":)" + std::to_string(hn) + "}";
  }

  bool available() const override { return recording_.available(); }
  Json call(const std::string& name, const Json& args) override {
    Json result = recording_.call(name, args);
    if (name == "callFunc" && args.is_array() && !args.empty() && args[0].is_string()) {
      const std::string function = args[0].get<std::string>();
      const Json fnArgs = args.size() > 1 ? args[1] : Json::array();
      if (auto it = scripts_.find(function); it != scripts_.end())
        for (Answer& a : it->second(fnArgs)) queue(std::move(a));
    }
    return result;
  }
  void addCallback(const std::string& name, Callback callback) override { recording_.addCallback(name, std::move(callback)); }

  void script(const std::string& function, Script s) { scripts_[function] = std::move(s); }
  // Every call of the function answered with these.
  void answer(const std::string& function, std::vector<Answer> answers) {
    script(function, [answers](const Json&) { return answers; });
  }

  // The page logs the player in with this login token from now on.
  void logsIn(std::string loginToken) {
    script("kq.initApplication", [this, loginToken = std::move(loginToken)](const Json& args) {
      return pageLogin(loginToken, args);
    });
  }

  // The page sells a promotion: the devserver holds its items, and "purchaseReceive" brings
  // the signed delivery at the next frame.
  void deliver(const Json& items) {
    server_.control("pagedeliver", {{"id", player_}, {"items", json::encode(items)}});
    queue({"purchaseReceive", signedText(Json{{"error", 0}, {"items", items}})});
  }

  // Fires the answers that are due: the next-frame ones, and the late ones once the clock has
  // run past their wait. Answers queued by a callback wait for the next frame.
  void frame() {
    std::vector<Pending> due, later;
    for (Pending& p : pending_) (p.dueMs <= clock_.nowMs() ? due : later).push_back(std::move(p));
    pending_ = std::move(later);
    for (const Pending& p : due) recording_.invoke(p.answer.callback, p.answer.text);
  }
  std::size_t waiting() const { return pending_.size(); }

  // The page functions called, in order, and one function's argument lists.
  std::vector<Json> callsTo(const std::string& function) const {
    std::vector<Json> out;
    for (const Json& c : recording_.callsTo("callFunc"))
      if (c.is_array() && !c.empty() && c[0] == function) out.push_back(c.size() > 1 ? c[1] : Json());
    return out;
  }
  RecordingPageBridge& recording() { return recording_; }
  void clearCalls() { recording_.clearCalls(); }

  // The built-in answers' choices.
  std::int64_t topUpAmount = 500;
  bool payItems = true;                // "kq.fbcBuyItem" is paid ({"success": 1})
  std::string eligibility = "1";       // the town-hall offer's answer
  When eligibilityWhen = When::NextFrame;
  bool payNcp = true;                  // the town-hall payment is made ("1")

 private:
  struct Pending {
    Answer answer;
    std::int64_t dueMs;
  };
  void queue(Answer a) {
    if (a.when == When::Never) return;
    const std::int64_t due = clock_.nowMs() + (a.when == When::Late ? kLateMs : 0);
    pending_.push_back({std::move(a), due});
  }
  // A refused login comes back as the server's envelope, unsigned.
  std::vector<Answer> pageLogin(const std::string& loginToken, const Json& args) {
    if (!args.is_array() || args.size() < 2 || !args[1].is_string()) return {};
    const std::string callback = args[1].get<std::string>();
    const std::string api = server_.apiUrl().substr(server_.baseUrl().size() - 1);
    const RawReply r = rawHttp(server_.port(), "POST", api + "player/pagelogin", "",
                               {{"Authorization", "Bearer " + loginToken},
                                {"Content-Type", "application/x-www-form-urlencoded"}});
    Json record;
    try {
      record = json::decode(r.body);
    } catch (const std::exception&) {
    }
    if (!record.is_object() || record.value("error", Json(1)) != Json(0)) return {{callback, r.body}};
    return {{callback, signedText(record)}};
  }
  std::vector<Answer> topUp() {
    const Json credited = server_.control("credit", {{"id", player_}, {"amount", std::to_string(topUpAmount)}});
    return {{"fbcAdd", R"({"status":"settled"})"},
            {"updateCredits", signedText(Json{{"error", 0}, {"credits", credited["credits"]}})}};
  }
  std::vector<Answer> buyItem(const Json& args) {
    const std::string code = args.is_array() && !args.empty() && args[0].is_string() ? args[0].get<std::string>() : "";
    if (!payItems) return {{"fbcBuyItem", R"({"success":0})"}};
    server_.control("pagepay", {{"id", player_}, {"code", code}});
    return {{"fbcBuyItem", R"({"success":1})"}};
  }
  std::vector<Answer> ncp(const Json& args) {
    const std::string action = args.is_array() && !args.empty() && args[0].is_string() ? args[0].get<std::string>() : "";
    if (action == "checkEligibility") return {{"fbcNcp", eligibility, eligibilityWhen}};
    if (action == "showPaymentDialog") {
      if (!payNcp) return {{"fbcNcpConfirm", "0"}};
      server_.control("pagepay", {{"id", player_}, {"code", "NCP"}});
      return {{"fbcNcpConfirm", "1"}};
    }
    return {};
  }

  FakeClock& clock_;
  DevServer& server_;
  std::string player_;
  RecordingPageBridge recording_;
  std::map<std::string, Script> scripts_;
  std::vector<Pending> pending_;
};

}  // namespace qf::test
