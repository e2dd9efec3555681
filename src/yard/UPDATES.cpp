/*
 * Carries yard changes between players as small records of the form [time, code, arguments].
 * Incoming entries are decoded by Process into a queue, and Check applies those whose time has
 * come through Action, which passes them to the handler for their code. Helps applied on the way
 * are gathered and shown together in one thank-you window. Outgoing records get their time in
 * CreateB and wait in an outbox that posts one at a time; the replies may bring new records, which
 * go back into Process. Setup starts all of this afresh for the next yard, and replies to the old
 * yard's posts are recognised by their expired outbox.
 */
#include "yard/UPDATES.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "buildings/BFOUNDATION.hpp"
#include "buildings/CHAMPIONCAGE.hpp"
#include "catalogue/building_props.hpp"
#include "platform/core/reader.hpp"
#include "platform/text/html_text.hpp"
#include "player/Player.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/LOGGER.hpp"
#include "shell/URLLoaderApi.hpp"
#include "shell/debug/CallTrace.hpp"
#include "shell/managers/InstanceManager.hpp"
#include "ui/POPUPS.hpp"
#include "yard/BASE.hpp"
#include "yard/OpenWindows.hpp"
#include "yard/inventory/InventoryManager.hpp"
#include "shell/TimeInText.hpp"

namespace qf {
namespace {

using Json = json::Json;

// A missing argument reads as a null value, so the handlers need no length checks; the static
// object keeps the returned reference valid.
const Json& arg(const Json& record, std::size_t i) {
  static const Json none;
  return record.is_array() && i < record.size() ? record[i] : none;
}
bool inAshdeep() { return BASE::isAshdeepMainYardOrOutpost(); }

// The building named by the record's first argument; the action runs only when it exists.
template <class F>
void onBuilding(const Json& record, F&& action) {
  if (BFOUNDATION* b = UPDATES::GetBuilding(value::toInt64(arg(record, 2)))) action(*b);
}

void applyHelp(const UPDATES::Queued& q) {
  onBuilding(q.data, [&q](BFOUNDATION& b) {
    b._helpList.push_back(value::toInt64(arg(q.data, 3)));
    const int seconds = b.HelpB();
    // The help is applied in any mode, but only one that took off time in build mode goes on the
    // list for the window.
    if (seconds > 0 && GLOBAL::mode() == GLOBAL::e_BASE_MODE().BUILD) {
      const std::string key = b._buildingProps ? b._buildingProps->name : "";
      UPDATES::_catchupList().push_back({"build", q.fbid, q.name, key, seconds});
    }
  });
}

void applyPlaced(const Json& record) {
  if (GLOBAL::mode() == GLOBAL::e_BASE_MODE().BUILD) return;
  const Json& fields = arg(record, 3);
  if (BFOUNDATION* b = BASE::addBuildingC(value::toInt32(arg(record, 2))))
    b->Setup(fields.is_object() ? fields : Json::object());
}

void applyGifting(const Json& record) {
  onBuilding(record, [&record](BFOUNDATION& b) {
    // Only a sign takes a sender: on another building a visitor's record would give it one,
    // and with it the sign's window.
    if (b._class != "taunt") {
      LOGGER::Log("err", "UPDATES.BT on a building that is no sign: " + value::toText(arg(record, 2)));
      return;
    }
    b._threadid = value::toInt64(arg(record, 3));
    b._subject = value::toText(arg(record, 4));
    b._senderid = value::toInt64(arg(record, 5));
    b._senderName = value::toText(arg(record, 6));
    b._senderPic = value::toText(arg(record, 7));
  });
}

// A visitor's sign spend: taken straight off the balances, without a resource delta, and
// never below nothing.
void applySpend(const Json& record) {
  const auto spent = [](double held, const Json& amount) { return std::max(0.0, held - value::toNumber(amount)); };
  for (int n = 1; n <= 4; ++n) {
    // The four amounts sit at indexes 3 to 6 and the credits at 7; index 2 is not read here. A
    // balance of 500 with a spend of 800 ends at 0.
    SecNum& amount = BASE::_resources().amount(n);
    amount.Set(spent(static_cast<double>(amount.Get()), arg(record, static_cast<std::size_t>(2 + n))));
  }
  BASE::_credits().Set(spent(static_cast<double>(BASE::_credits().Get()), arg(record, 7)));
}

// Buildings put into storage: the count drives the loop, so one beyond what storage can
// hold is a bad record, logged and skipped.
void applyStored(const Json& record) {
  const auto count = value::boundedCount(arg(record, 3), InventoryManager::k_MAX_STORED_BUILDINGS);
  if (!count) {
    LOGGER::Log("err", "UPDATES.BS count out of range: " + value::toText(arg(record, 3)));
    return;
  }
  const int type = value::toInt32(arg(record, 2));
  for (std::int64_t i = 0; i < *count; ++i) InventoryManager::buildingStorageAdd(type);
}

// The server's monster update: each element's kind loses `count` monsters from any house (a
// negative count adds them at full health), when the roster holds that kind at all.
void applyMonsterUpdate(const Json& record) {
  const std::shared_ptr<Player>& player = GLOBAL::player();
  if (!player || player->monsterList().empty()) return;
  // Elements start at index 2, behind the time and the code.
  for (std::size_t i = 2; i < (record.is_array() ? record.size() : 0); ++i) {
    const value::Reader element(record[i]);
    MonsterData* entry = player->monsterListByID(element.text("creatureID"));
    if (!entry || entry->numCreeps() == 0) continue;
    const double count = element.number("count");
    // Written as a negated "within range" so that a NaN is refused too: every ordered comparison
    // with NaN is false, and a plain "greater than" would let it through.
    if (!(std::abs(count) <= static_cast<double>(Player::k_MAX_CREEPS_PER_TYPE))) {
      LOGGER::Log("err", "UPDATES.BMU count out of range: " + value::toText(element.at("count")));
      continue;
    }
    // The sign turns round because the record counts losses: a count of 3 calls add with -3, a
    // count of -3 calls it with 3.
    entry->add(-value::toInt32(count), nullptr, true);
  }
}

// The server's champion refund: [time, "CMR", type, level, feeds, power level], the numbers
// brought into the champion's range.
void applyChampionRefund(const Json& record) {
  if (inAshdeep()) return;
  constexpr int kTopLevel = 6, kTopPowerLevel = 3;
  const int type = value::toInt32(arg(record, 2));
  // Checked before the other numbers, so an unknown kind changes nothing and leaves a log line.
  if (CHAMPIONCAGE::getGuardianClassType(type) == 0) {
    LOGGER::Log("err", "UPDATES.CMR unknown champion: " + value::toText(arg(record, 2)));
    return;
  }
  const int level = std::min(value::toInt32(arg(record, 3)), kTopLevel);
  const int feeds = std::max(value::toInt32(arg(record, 4)), 0);
  const int powerLevel = std::clamp(value::toInt32(arg(record, 5)), 0, kTopPowerLevel);
  CHAMPIONCAGE::RefundGuardian(type, level, feeds, powerLevel);
}

// The name a reward handler must register under with addAction; until then Action leaves reward
// records in the queue.
constexpr const char* kRewardsAction = "rewards";

bool isRewardCode(const std::string& code) { return code == "RA" || code == "RR" || code == "RV"; }

// Picks the handler by code. A code that matches no branch does nothing, yet its record still
// counts as applied and leaves the queue.
void applyRecord(const UPDATES::Queued& q) {
  const Json& r = q.data;
  const std::string code = value::toText(arg(r, 1));
  if (code == "BMU") {
    applyMonsterUpdate(r);
    return;
  }
  if (code == "CMR") {
    applyChampionRefund(r);
    return;
  }
  if (isRewardCode(code)) {
    // at() throws when no handler is registered, so this function relies on the test that Action
    // makes first.
    UPDATES::state().actions.at(kRewardsAction)(r);
    return;
  }
  if (code == "BU") {
    onBuilding(r, [](BFOUNDATION& b) { b.UpgradeB(); });
  } else if (code == "BUC") {
    onBuilding(r, [](BFOUNDATION& b) { b.UpgradeCancelC(); });
  } else if (code == "BF") {
    onBuilding(r, [](BFOUNDATION& b) { b.FortifyB(); });
  } else if (code == "BFC") {
    onBuilding(r, [](BFOUNDATION& b) { b.FortifyCancelC(); });
  } else if (code == "BH") {
    applyHelp(q);
  } else if (code == "BP") {
    applyPlaced(r);
  } else if (code == "BT") {
    applyGifting(r);
  } else if (code == "DBU") {
    // The warning time is the record's own time, not one of its arguments.
    BASE::_damagedBaseWarnTime() = value::toNumber(arg(r, 0));
  } else if (code == "BE") {
    applySpend(r);
  } else if (code == "BS") {
    applyStored(r);
  }
}

// Bold outermost: the window shows a title that begins bold as it stands.
std::string bold(const std::string& text, int size = 0) {
  return size ? "<b><font size=\"" + std::to_string(size) + "\">" + text + "</font></b>"
              : "<b>" + text + "</b>";
}

}  // namespace

UPDATES::State& UPDATES::state() { return GameContext::current().service<State>(); }

void UPDATES::Setup() {
  State& s = state();
  // Records made in the yard left behind still go, at once, before the next yard's load.
  const std::shared_ptr<Outbox> left = std::exchange(s.outbox, std::make_shared<Outbox>());
  for (auto& post : left->waiting) post();
  left->waiting.clear();
  s.updates.clear();
  s.catchupList.clear();
  s.actions.clear();
  // Ids are remembered per yard; keeping them would make Process skip entries of the next yard
  // that carry an id already seen.
  s.seenIds.clear();
  s.applied.clear();
  s.lastUpdateID = 0;
}

// Registering a name again replaces the earlier handler.
void UPDATES::addAction(Handler handler, const std::string& name) {
  state().actions[name] = std::move(handler);
}

void UPDATES::Process(const json::Json& entries) {
  if (!GLOBAL::_save() || !entries.is_array()) return;
  for (const auto& entry : entries) {
    if (!entry.is_object() || !entry.contains("data")) continue;
    const auto& raw = entry["data"];
    if (!raw.is_string() || raw.get<std::string>().empty()) continue;
    const std::int64_t id = entry.contains("id") ? value::toInt64(entry["id"]) : 0;
    // The id is noted before decoding, so an entry that comes again is skipped even if its data
    // could not be read the first time. An entry without an id counts as id 0.
    if (!state().seenIds.insert(id).second) continue;
    // The highest id seen goes out with each new record as "lastupdate"; entries may arrive in any
    // order.
    if (id > _lastUpdateID()) _lastUpdateID() = id;
    json::Json records;
    try {
      records = json::decode(raw.get<std::string>());
    } catch (const json::DecodeError&) {
      continue;
    }
    if (!records.is_array()) continue;
    // Gives text whether the field came as a string or as a number: both "123" and 123 become 123
    // in text form.
    auto text = [&](const char* key) {
      if (!entry.contains(key)) return std::string();
      const auto& v = entry[key];
      return v.is_string() ? v.get<std::string>() : json::encode(v);
    };
    for (const auto& r : records) {
      // Check and quiet read the first element as a number without testing it, so this shape test
      // must stay in front of the queue.
      if (r.is_array() && r.size() >= 2 && r[0].is_number() && r[1].is_string())
        _updates().push_back({text("fbid"), text("name"), r});
    }
  }
}

void UPDATES::Check() {
  CallTrace::note("UPDATES.Check");
  if (!GLOBAL::_save()) return;
  const std::int64_t now = GLOBAL::Timestamp();
  // Applying may queue further records (a placed building's own records): walk by index and
  // take out only the records that were applied.
  auto& q = _updates();
  for (std::size_t i = 0; i < q.size();) {
    if (q[i].data[0].get<double>() <= static_cast<double>(now)) {
      // A copy, because applying may append to the queue, and a growing vector would leave a
      // reference into it dangling.
      const Queued record = q[i];
      if (Action(record)) {
        q.erase(q.begin() + static_cast<std::ptrdiff_t>(i));
        // The erase moves the next record into index i, so the index stays. For records A, B, C
        // with A applied, B is now at 0.
        continue;
      }
    }
    // Reached by a record that is not due yet or that Action refused; it stays queued for a later
    // call.
    ++i;
  }
  // While the catch-up runs, helps just collect, so that they end up in one window and not in
  // several.
  if (!_catchupList().empty() && !GLOBAL::_catchup()) Catchup();
}

// Tells whether Check would have nothing left to do now, without applying anything.
bool UPDATES::quiet() {
  if (!GLOBAL::_save()) return true;
  const double now = static_cast<double>(GLOBAL::Timestamp());
  const bool rewardsWait = !state().actions.count(kRewardsAction);
  for (const Queued& q : _updates()) {
    // A due reward without its handler cannot be applied yet; counting it would keep the answer
    // false until the handler registers.
    if (rewardsWait && isRewardCode(value::toText(arg(q.data, 1)))) continue;
    if (q.data[0].get<double>() <= now) return false;
  }
  return _catchupList().empty() || GLOBAL::_catchup();
}

// False means "not applied, keep it": Check erases a record just when this returns true.
bool UPDATES::Action(const Queued& record) {
  if (!GLOBAL::_save() || inAshdeep()) return false;
  // Reward records wait for the reward handler, which registers at the end of the yard load
  // (after the catch-up that may already find them due).
  if (isRewardCode(value::toText(arg(record.data, 1))) && !state().actions.count(kRewardsAction)) return false;
  _applied().push_back(record.data);
  applyRecord(record);
  return true;
}

// Sums up the collected helps: Ann 60 s, Bob 30 s and Ann 60 s again give two helpers and 150
// seconds. Helpers are told apart by name, buildings by their key, and both keep the order of
// first appearance.
void UPDATES::Catchup() {
  if (!GLOBAL::_save() || inAshdeep() || _catchupList().empty()) return;
  std::vector<std::pair<std::string, std::string>> helpers;  // (fbid, name), once by name
  std::vector<std::string> buildings;
  int seconds = 0;
  for (const Help& h : _catchupList()) {
    if (std::none_of(helpers.begin(), helpers.end(), [&h](const auto& p) { return p.second == h.name; }))
      helpers.emplace_back(h.fbid, h.name);
    if (std::find(buildings.begin(), buildings.end(), h.buildingKey) == buildings.end())
      buildings.push_back(h.buildingKey);
    seconds += h.seconds;
  }
  std::vector<std::string> buildingNames;
  for (const std::string& key : buildings) buildingNames.push_back(KEYS::Get(key));
  const std::string joinedBuildings = GLOBAL::Array2StringB(buildingNames);
  const std::string duration = ToTimeInText(seconds, false, false, false, false);
  const bool one = helpers.size() == 1;
  const std::string joining = GLOBAL::_catchup()
                                  ? KEYS::Get("pop_helped_1a")
                                  : " " + KEYS::Get(one ? "pop_helped_1b" : "pop_helped_1c") + " ";
  HelpedWindow w;
  if (one) {
    const auto& [fbid, raw] = helpers.front();
    // Player names come from the server: escaped where they go into the window's markup.
    const std::string name = escapeHtml(raw);
    w.title = bold(KEYS::Get("pop_helped_title", Json{{"v1", name}}), 14);
    w.body =
        name + joining +
        KEYS::Get(buildings.size() > 1 ? "pop_helped_2a" : "pop_helped_2b", Json{{"v1", joinedBuildings}}) +
        ", " + bold(KEYS::Get("pop_helped_3a", Json{{"v1", duration}}));
    w.button = KEYS::Get("pop_helped_saythanks_btn", Json{{"v1", name}});
    // The post takes the name as it came; the escaped copy is for the window's markup.
    w.thanks = GiveThanks(fbid, KEYS::Get("pop_helped_streamtitle"),
                          KEYS::Get("pop_helped_pl_streambody", Json{{"v1", raw}}), "quests/build.v2.png");
  } else {
    // Two lists in the same order: the plain names for the post, the escaped ones for the window.
    std::vector<std::string> names, escaped;
    for (const auto& h : helpers) {
      names.push_back(h.second);
      escaped.push_back(escapeHtml(h.second));
    }
    const std::string joinedNames = GLOBAL::Array2StringB(names);
    w.title = bold(KEYS::Get("pop_helped_title_pl"), 14);
    w.body = KEYS::Get("pop_helped_pl_1a", Json{{"v1", GLOBAL::Array2StringB(escaped)},
                                                {"v2", joining},
                                                {"v3", joinedBuildings},
                                                {"v4", duration}});
    w.button = KEYS::Get("pop_saythanks_btn");
    w.thanks =
        GiveThanks("0", KEYS::Get("pop_helped_streamtitle"),
                   KEYS::Get("pop_helped_pl_streambody", Json{{"v1", joinedNames}}), "quests/build.v2.png");
  }
  state().windows.push_back(w);
  auto window = std::make_shared<YardWindow>();
  window->kind = "helped";
  window->title = w.title;
  window->text = w.body;
  window->image = "build.v2.png";
  window->buttons.push_back({w.button, true, w.thanks});
  POPUPS::Push(window, {}, nullptr, "", "build.v2.png");
  // Emptied once the window is queued, or the next Check would report the same helps again.
  _catchupList().clear();
}

std::function<void()> UPDATES::GiveThanks(const std::string& fbid, const std::string& title,
                                          const std::string& body, const std::string& image) {
  // The strings are captured by copy, since the button is pressed long after the caller's locals
  // are gone.
  return [fbid, title, body, image] {
    GLOBAL::CallJS("sendFeed", Json::array({"thanks", title, body, image, fbid}));
    POPUPS::Next();
  };
}

// Searches all building instances for the id and gives null when none has it; callers must test
// for that.
BFOUNDATION* UPDATES::GetBuilding(std::int64_t id) {
  for (BFOUNDATION* b : InstanceManager::getInstancesByClass<BFOUNDATION>())
    if (b && static_cast<std::int64_t>(b->_id) == id) return b;
  return nullptr;
}

void UPDATES::Create(json::Json& record, std::int64_t yardId) {
  if (inAshdeep()) return;
  // A yard id of 0 stands for the loaded yard.
  CreateB(record, yardId != 0 ? yardId : BASE::_loadedBaseID(), _lastUpdateID());
}

// Checks whether a record may go out, stamps it and puts it in the outbox. The caller's record is
// changed in place, so it must come without a time and must not be passed in twice.
void UPDATES::CreateB(json::Json& record, std::int64_t yardId, std::int64_t lastUpdate) {
  if (!GLOBAL::_save() || inAshdeep() || !record.is_array()) return;
  // A player still in the tutorial sends none, unless the yard was opened from the page.
  if (GLOBAL::_openBase().is_null() && TUTORIAL::isRunning()) return;
  // In build mode a player without friends sends nothing.
  if (GLOBAL::mode() == GLOBAL::e_BASE_MODE().BUILD && GLOBAL::_friendCount() == 0) return;
  // The time goes in front: ["BU", 12] becomes [1000, "BU", 12], the layout that Process and
  // applyRecord read.
  record.insert(record.begin(), json::Json(GLOBAL::Timestamp()));
  const std::string root = GLOBAL::_baseURL2().empty() ? GLOBAL::_baseURL() : GLOBAL::_baseURL2();
  const bool help = GLOBAL::mode() == "help" || GLOBAL::mode() == "ihelp";
  // Built now and not at posting time, so a record that waits keeps the yard, mode and last update
  // id it was made with.
  URLLoaderApi::Pairs form{{"baseid", yardId},
                           {"data", json::encode(json::Json::array({record}))},
                           {"lastupdate", lastUpdate},
                           {"help", help ? "true" : "false"}};
  const std::shared_ptr<Outbox>& box = state().outbox;
  // The box holds the posting function; a strong pointer inside it would keep the box alive for
  // good, and Setup could no longer make it expire.
  std::weak_ptr<Outbox> weak = box;
  box->waiting.push_back([url = root + "saveupdate", form = std::move(form), weak] {
    URLLoaderApi loader;
    // An address refused shows its orange box; the records after it still go.
    loader.onRefused([weak](const std::string&) { postNext(weak); });
    // Each way a post can end calls postNext. A path that left it out would keep the box marked as
    // posting, and the records behind it would wait until the next Setup.
    loader.load(
        url, form,
        [weak](const json::Json& reply) {
          if (value::replySucceeded(reply)) {
            // The reply's records are the yard's it was posted from: after a yard load they
            // belong to a yard that is gone.
            if (reply.contains("updates") && !weak.expired()) Process(reply["updates"]);
            postNext(weak);
            return;
          }
          // The next record goes on its way before the error is shown.
          postNext(weak);
          LOGGER::Log("err", "UPDATES.Create: " + json::encode(reply));
          GLOBAL::ErrorMessage("UPDATES.Create");
        },
        [weak](const std::string&) {
          postNext(weak);
          LOGGER::Log("err", "UPDATES.Create HTTP");
        });
  });
  // Starts an idle box only; with a post under way, its answer will fetch this record.
  if (!box->posting) postNext(weak, false);
}

// Moves the outbox on by one record. With answered false it is a request to start, ignored while a
// post is out; with answered true the post under way has ended. For A and B waiting, A goes at
// once and B after A's answer, and the answer to B clears the posting flag.
void UPDATES::postNext(const std::weak_ptr<Outbox>& outbox, bool answered) {
  // A yard load since sent what waited of this box.
  const std::shared_ptr<Outbox> box = outbox.lock();
  if (!box || (box->posting && !answered)) return;
  box->posting = !box->waiting.empty();
  if (!box->posting) {
    // The hook is taken out before it runs, so it runs once and may itself set a new one.
    if (const std::function<void()> then = std::exchange(box->afterSent, nullptr)) then();
    return;
  }
  // Taken off the list before it runs, because a post that ends at once comes back into this
  // function and must find the next record in front.
  const std::function<void()> post = std::move(box->waiting.front());
  box->waiting.pop_front();
  post();
}

bool UPDATES::sending() {
  const Outbox& box = *state().outbox;
  return box.posting || !box.waiting.empty();
}

// Runs the function at once when nothing is out or waiting, otherwise after the last answer. There
// is room for one: a later call replaces the function still waiting.
void UPDATES::afterSent(std::function<void()> then) {
  if (!sending()) {
    if (then) then();
    return;
  }
  state().outbox->afterSent = std::move(then);
}

}  // namespace qf
