// "save" and "updatesaved" under the base root and the Ashdeep yard root. A save is merged
// into the stored yard (resources arrive as deltas) and answered with a new save id and the
// yard's timed update records the client has not read. Saves
// are idempotent on "basesaveid": the same request sent again (its reply never arrived) is
// answered with the first one's reply and changes nothing; a record rebuilt with the id of the
// save last applied (the client's retry, which carries what the lost one did and more)
// replaces that save instead of adding to it, the quest Radud it paid included.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <set>
#include <string>

#include "mail_threads.hpp"
#include "alliances.hpp"
#include "achievements.hpp"
#include "attacks.hpp"
#include "building_prices.hpp"
#include "crypto.hpp"
#include "bunker_prices.hpp"
#include "champion_prices.hpp"
#include "developed_yard.hpp"
#include "heal_prices.hpp"
#include "kit_prices.hpp"
#include "invasion.hpp"
#include "mushroom_radud.hpp"
#include "page_payments.hpp"
#include "platform/core/value.hpp"
#include "production_prices.hpp"
#include "quest_rewards.hpp"
#include "gift_news.hpp"
#include "routes.hpp"
#include "siege_prices.hpp"
#include "store_items.hpp"
#include "store_prices.hpp"
#include "tutorial_protection.hpp"
#include "world.hpp"
#include "yard_records.hpp"

namespace qf::dev {

namespace {

// Fields the client sends as JSON text and the load reply hands back as JSON.
const char* const kJsonFields[] = {"academy",       "stats",
                                   "mushrooms",     "buildingdata",
                                   "researchdata",  "lockerdata",
                                   "quests",        "monsters",
                                   "monsterbaiter", "aiattacks",
                                   "effects",
                                   "siege",         "buildinghealthdata",
                                   "rewards",       "vodudaz",
                                   "buffs",         "buildingresources"};
// Fields kept as numbers or text.
const char* const kPlainFields[] = {"basename", "baseseed", "basevalue", "points", "tutorialstage", "flinger", "catapult"};

// A whole number sent as text, read as the client's runtime reads it; `fallback` when it
// is empty or no number.
std::int64_t number(const std::string& text, std::int64_t fallback = 0) {
  if (text.empty() || std::isnan(qf::value::textToNumber(text))) return fallback;
  return qf::value::textToInt64(text);
}

Json decoded(const std::string& text) {
  try {
    return qf::json::decode(text);
  } catch (const qf::json::DecodeError&) {
    return Json();
  }
}

// The Radud balance, when the yard holds one (a stored null leaves it out).
void withCredits(Json& reply, const Json& yard) {
  if (yard.contains("credits")) reply["credits"] = yard["credits"];
}

// The yard's timed update records after the last one the client says it has read.
Json laterUpdates(const Call& c, YardRoot root, std::int64_t user, std::int64_t base) {
  if (root != YardRoot::Base) return Json::array();
  return updatesAfter(c.ctx.store, user, base, number(c.field("lastupdate")));
}

// A save or a refresh names its yard by the base id the yard's load answered with; as in the
// load, the main yard's map id stands for the main yard the store keeps as yard 0.
std::int64_t namedBase(const Call& c, std::int64_t self) {
  const std::int64_t base = number(c.field("baseid"));
  return self != 0 && base == mainYardMapId(self) ? 0 : base;
}

// The request as sent, to know the same one sent again.
std::string formDigest(const Call& c) {
  std::string text;
  for (const auto& [name, value] : c.form) text += std::to_string(name.size()) + ":" + name + std::to_string(value.size()) + ":" + value;
  return sha256Hex(text);
}

struct YardRef {
  YardRoot root;
  std::int64_t user, base;
  std::string key() const { return yardKey(root, user, base); }
};

// Adds the deltas of a resource object to a stored one; caps replace the stored caps.
void addResources(Json& stored, const Json& sent) {
  if (!stored.is_object()) stored = Json::object();
  if (!sent.is_object()) return;
  for (int n = 1; n <= 4; ++n) {
    const std::string r = "r" + std::to_string(n);
    if (sent.contains(r) && sent[r].is_number()) {
      const double was = stored.contains(r) && stored[r].is_number() ? stored[r].get<double>() : 0;
      stored[r] = qf::value::toInt64(was + sent[r].get<double>());
    }
    if (sent.contains(r + "max")) stored[r + "max"] = sent[r + "max"];
  }
}

void appendTo(Json& record, const char* name, const Json& item) {
  if (!record.contains(name) || !record[name].is_array()) record[name] = Json::array();
  record[name].push_back(item);
}

// The musk a save sends is held to what the yard's baiter can hold: a called raid's price
// comes off the musk, and no client may call more than its baiter holds.
void keepMuskInBounds(const Call& c, Json& record, const Json& current) {
  Json& baiter = record["monsterbaiter"];
  if (!baiter.is_object()) {
    baiter = Json::object();
    return;
  }
  const Json buildings = c.has("buildingdata") ? decoded(c.field("buildingdata")) : current["buildingdata"];
  const std::int64_t limit = baiterMuskLimit(c.ctx.options.assetsDir, buildings);
  const double sent = baiter.contains("musk") && baiter["musk"].is_number() ? baiter["musk"].get<double>() : 0;
  baiter["musk"] = std::clamp<std::int64_t>(std::isnan(sent) ? 0 : qf::value::toInt64(sent), 0, limit);
}

// A purchase the server gives no price for: refused, and written to the server's error output
// so a client that sends one is seen.
std::string refusedPurchase(const Call& c, const std::string& code, std::int64_t asked) {
  std::fprintf(stderr, "quillfen-devserver: refused the purchase %s at %lld Radud of player %lld: no price\n",
               code.c_str(), static_cast<long long>(asked), static_cast<long long>(c.player ? c.player->id : 0));
  return "This purchase has no price on this yard.";
}

constexpr const char* kKitCode = "KIT";

// The item code of a save's purchase record, "" when it names none.
std::string purchaseCode(const Json& item) {
  return item.is_array() && !item.empty() && item[0].is_string() ? item[0].get<std::string>() : "";
}

// The purchase codes the game's own roads send beside the store's items and the quests'
// ("Q" + id): each is priced below from the stored yard and what the save changes, and refused
// where they give it no price. Any other code no client sends, and is refused.
bool knownPurchaseCode(const std::string& code) {
  static const std::set<std::string> kCodes = {"BRAU", "BRAB", "IBSW", "IHE", "IFD", "IEV", "FQ", "IPU", "IU",
                                               "IF", "IB", "BRTOPUP", "IUN", "ITR", "BUNK", "MHTOPUP", "HSM",
                                               "HAM"};
  return kCodes.contains(code) || (code.size() > 1 && code[0] == 'Q');
}

// What a save changes in the stored yard. A purchase above the stored balance is refused with
// its reason, and the caller applies nothing.
// `mainYard`: the player's main yard, whose buildings the main building table prices;
// `realmYard`: a yard of the realm, whose quests are the realm's.
// `earlier`: the stored record before the save that made `record`, or null.
// `gifts`: in, the promotion's gift of the save this one replaces (null for none); out, the
// gift this save holds.
// `questPaid`: out, the item of the quest whose Radud this save was paid ("" for none).
std::optional<std::string> apply(const Call& c, Json& record, const Json& earlier, std::int64_t now, bool mainYard,
                                 bool realmYard, Json& gifts, std::string& questPaid) {
  const Json ledger = record.value(kMushroomLedgerField, Json());
  Json current = loadReply(record, 0, 0, now);  // the stored values over a new yard's
  // A promotion's gift that the save acknowledges is held from this save on. The main yard's
  // gift goes into the record the save writes (a write beside it would be written over).
  // A save sent again holds the gift of the save it replaces, whose promotion is done.
  const Json replaced = gifts;
  gifts = c.has("fbpromos") && c.player
              ? acknowledgedPromoItems(c.ctx.store, c.player->id, decoded(c.field("fbpromos")))
              : Json();
  if (!gifts.is_array() && c.has("fbpromos")) gifts = replaced;
  // Every own yard's record holds the player's items while it saves (page mode's yards too).
  if (gifts.is_array()) {
    addHeldItems(current["inventory"], gifts);
    record["inventory"] = current["inventory"];
  }
  for (const char* name : kJsonFields)
    if (c.has(name)) record[name] = decoded(c.field(name));
  // The invasion's stats move only by the event's own rules.
  if (c.has("stats")) keepInvasionStats(c.ctx.store, record["stats"], current["stats"], now);
  if (c.has("quests")) {
    // A quest newly collected must be one the yard has completed, as far as the save and the
    // buildings the player's yards held before show (a sniper tower built for its quest may be
    // recycled before the quest is collected).
    QuestEvidence evidence{record["buildingdata"], record["lockerdata"],
                           record.contains("stats") ? record["stats"] : Json(),
                           c.player && qf::value::truthy(socialCounts(c.ctx, c.player->id)["fan"])};
    if (c.player) {
      seenBuildingLevels(c.ctx, c.player->id, realmYard, current["buildingdata"]);
      evidence.seenLevels = seenBuildingLevels(c.ctx, c.player->id, realmYard, record["buildingdata"]);
    }
    if (auto refused = uncompletedCollect(c.ctx.options.assetsDir, realmYard, current["quests"], record["quests"], evidence))
      return refused;
    record["quests"] = mergedQuests(current["quests"], record["quests"]);
  }
  for (const char* name : kPlainFields) {
    if (!c.has(name)) continue;
    const std::string v = c.field(name);
    const std::int64_t n = number(v, -1);
    record[name] = name == std::string("basename") || (n == -1 && v != "-1") ? Json(v) : Json(n);
  }
  grantTutorialProtection(current, record, now);
  if (c.has("champion")) record["champion"] = c.field("champion");  // the load reads it as text
  if (c.has("monsterbaiter")) keepMuskInBounds(c, record, current);
  if (c.has("resources")) {
    Json r = current["resources"];
    addResources(r, decoded(c.field("resources")));
    record["resources"] = r;
  }
  if (c.has("iresources")) {
    Json r = current["iresources"];
    addResources(r, decoded(c.field("iresources")));
    record["iresources"] = r;
  }
  if (c.has("clienttime")) record["savetime"] = number(c.field("clienttime"), now);
  if (c.has("lastupdate")) record["lastupdate"] = number(c.field("lastupdate"));
  // The inventory a save sends can only lower what the yard holds.
  const Json sentInventory = c.has("inventory") ? decoded(c.field("inventory")) : Json();
  const auto keepHeld = [&](const std::string& used) {
    const auto held = heldAfterSave(current["inventory"], current.value(kSpentItemsField, Json()),
                                    c.has("inventory") ? &sentInventory : nullptr, used);
    if (!held) return false;
    record["inventory"] = held->inventory;
    record[kSpentItemsField] = held->spent;
    return true;
  };
  if (c.has("inventory")) keepHeld("");
  if (c.has("purchase")) {
    const Json item = decoded(c.field("purchase"));
    appendTo(record, "purchases", item);
    // The quantity is the Radud paid, except for items bought to the inventory.
    const bool toInventory = item.is_array() && item.size() > 2;
    // A quest's purchase pays that quest's Radud, as the server's table has it, instead of
    // charging its quantity.
    const Json social = c.player ? socialCounts(c.ctx, c.player->id) : Json::object();
    QuestEvidence ownRecords{record["buildingdata"], record["lockerdata"], Json(),
                             qf::value::truthy(social.value("fan", Json(0))),
                             qf::value::toInt64(qf::value::toNumber(social.value("installsgenerated", Json(0))))};
    if (c.player) {
      seenBuildingLevels(c.ctx, c.player->id, realmYard, current["buildingdata"]);
      ownRecords.seenLevels = seenBuildingLevels(c.ctx, c.player->id, realmYard, record["buildingdata"]);
    }
    const std::optional<std::int64_t> questRadud =
        item.is_array() && !item.empty() && item[0].is_string() && c.player
            ? questCredit(c.ctx, c.player->id, item[0].get<std::string>(), record["quests"], ownRecords)
            : std::nullopt;
    // The store's own items: a fixed-price one costs its next tier, whatever the save says; a
    // held one must be held. Both go into the owned records.
    const std::string code = item.is_array() && !item.empty() && item[0].is_string() ? item[0].get<std::string>() : "";
    const Json storeTable = storeItemTable(c.ctx.store);
    // What the hosting page sells is paid there: the town hall's step only against a payment
    // the page took, and a page-paid item never for Radud.
    const bool paidByPage = code == kNcpCode;
    if (paidByPage && !(c.player && takePagePayment(c.ctx.store, c.player->id, code)))
      return "This purchase has not been paid.";
    if (!toInventory && pagePaidItem(storeTable, code)) return "This item is sold through the page.";
    const bool storeItem = !questRadud && storeTable.contains(code);
    std::optional<std::int64_t> storePrice;
    if (storeItem) {
      if (toInventory) {
        if (!keepHeld(inventoryKey(code))) return "No such item is held.";
      } else if (!clientPriced(code)) {
        storePrice = fixedStorePrice(storeTable, current["storedata"], code);
        if (!storePrice) return "This item is bought out.";
      }
      Json owned = current["storedata"].is_object() ? current["storedata"] : Json::object();
      recordStorePurchase(storeTable, owned, code, now);
      record["storedata"] = owned;
    }
    if (questRadud && *questRadud > 0) questPaid = code;
    if (questRadud) {
      const std::int64_t credits = current["credits"].is_number() ? qf::value::toInt64(current["credits"]) : 0;
      record["credits"] = credits + *questRadud;
    } else if (isMushroomCode(code)) {
      // Paid below, from the server's own account of the yard's mushrooms.
    } else if (code == kKitCode) {
      // A starter kit: priced from the stored outpost and the kit the save leaves in it.
      const std::int64_t asked = item.is_array() && item.size() > 1 ? qf::value::toInt64(item[1]) : 0;
      const auto price = kitPurchasePrice(c.ctx.options.assetsDir, asked, current,
                                          c.has("buildingdata") ? decoded(c.field("buildingdata")) : current["buildingdata"]);
      if (!price) return "This kit purchase does not match its price.";
      const std::int64_t credits = current["credits"].is_number() ? qf::value::toInt64(current["credits"]) : 0;
      if (*price > credits) return "Not enough Radud for this purchase.";
      record["credits"] = credits - *price;
    } else if (!paidByPage && !storeItem && !knownPurchaseCode(code)) {
      return refusedPurchase(c, code, item.is_array() && item.size() > 1 ? qf::value::toInt64(item[1]) : 0);
    } else if (!paidByPage && !toInventory && item.is_array() && item.size() > 1 && item[1].is_number()) {
      const std::int64_t credits = current["credits"].is_number() ? qf::value::toInt64(current["credits"]) : 0;
      // A price below 0 would hand Radud out; it takes none. The siege purchases are priced
      // here from the stored yard and what the save changes.
      const SentYard sent{c.has("buildingdata") ? decoded(c.field("buildingdata")) : current["buildingdata"],
                          c.has("siege") ? decoded(c.field("siege")) : current.value("siege", Json())};
      const std::optional<std::int64_t> siege = item[0].is_string()
          ? siegePurchasePrice(c.ctx.options.assetsDir, item[0].get<std::string>(), current, sent, now)
          : std::nullopt;
      // So are the monster-production purchases, from the locker and academy records.
      const SentProduction production{c.has("lockerdata") ? decoded(c.field("lockerdata")) : current["lockerdata"],
                                      c.has("academy") ? decoded(c.field("academy")) : current["academy"],
                                      sent.buildingdata};
      const std::optional<std::int64_t> own = siege ? siege
                                              : item[0].is_string()
                                                  ? productionPurchasePrice(c.ctx.options.assetsDir,
                                                                            item[0].get<std::string>(), current, production, now)
                                                  : std::nullopt;
      // And the building purchases, from the buildings and resources the save sends.
      const BuildingTable table = mainYard ? BuildingTable::Main : realmYard ? BuildingTable::Realm : BuildingTable::Outpost;
      std::optional<std::int64_t> priced =
          own ? own
          : item[0].is_string()
              ? buildingPurchasePrice(c.ctx.options.assetsDir, item[0].get<std::string>(), current, sent.buildingdata,
                                      c.has("resources") ? decoded(c.field("resources")) : Json(), table)
              : std::nullopt;
      // And the bunker purchase, from the counts the save adds to the bunkers.
      if (!priced && item[0].is_string())
        priced = bunkerPurchasePrice(item[0].get<std::string>(), current, sent.buildingdata,
                                     c.has("monsters") ? decoded(c.field("monsters")) : current["monsters"]);
      // The champion purchases carry the price the stored champion costs, or are refused.
      if (!priced && item[0].is_string()) {
        const auto prices = championPurchasePrices(c.ctx.options.assetsDir, item[0].get<std::string>(), current, now);
        if (prices) {
          const std::int64_t asked = qf::value::toInt64(item[1]);
          if (std::find(prices->begin(), prices->end(), asked) == prices->end())
            return "This champion purchase does not match its price.";
          priced = asked;
        }
      }
      // So do the housed monsters' heal purchases, by what the save (or the one before it,
      // which carries the heal itself) does to the stored monsters.
      const std::int64_t asked = qf::value::toInt64(item[1]);
      const auto healMatches = [&](const std::string& healCode) {
        const HealYards yards{current, earlier.is_object() ? loadReply(earlier, 0, 0, now) : Json(),
                              c.has("monsters") ? decoded(c.field("monsters")) : Json()};
        return healPriceMatches(c.ctx.options.assetsDir, healCode, asked, c.player ? c.player->id : 0, yards, now);
      };
      if (!priced && item[0].is_string() && !storeItem) {
        const auto matches = healMatches(item[0].get<std::string>());
        if (matches && !*matches) return "This heal purchase does not match its price.";
        if (matches) priced = asked;
      }
      // A building road's purchase the save shows no change for may pay for the change of the
      // save before (a purchase can travel apart from it).
      if (!priced && !storeItem && item[0].is_string() && buildingRoadCode(code)) {
        if (earlier.is_object())
          priced = buildingPurchasePrice(c.ctx.options.assetsDir, code, loadReply(earlier, 0, 0, now),
                                         current["buildingdata"], Json(), table);
      }
      // A road's purchase the server finds no price for is refused, whatever the save asks.
      if (!priced && !storeItem) return refusedPurchase(c, code, asked);
      if (storePrice) priced = storePrice;
      // The store items the client prices from its yard are priced again from the stored yard;
      // one the stored yard gives no price for is not sold.
      if (storeItem && clientPriced(code)) {
        if (code == kHealAllStoreCode) {
          const auto matches = healMatches(kHealAllHousingCode);
          priced = matches && *matches ? std::optional<std::int64_t>(asked) : std::nullopt;
        } else {
          Json sentFields = Json::object();
          for (const char* name : {"resources", "iresources", "buildinghealthdata"})
            if (c.has(name)) sentFields[name] = decoded(c.field(name));
          priced = yardStorePrice(c.ctx.options.assetsDir, code,
                                  StoreYard{current, production, realmYard, now, sentFields, asked, table == BuildingTable::Outpost});
        }
        if (!priced) return refusedPurchase(c, code, asked);
      }
      const std::int64_t price = std::max<std::int64_t>(0, priced ? *priced : qf::value::toInt64(item[1]));
      if (price > credits) return "Not enough Radud for this purchase.";
      record["credits"] = credits - price;
    }
  }
  // The main yard's mushrooms as the server has seen them grow; a golden one's pick is paid once.
  const std::string purchased = c.has("purchase") ? purchaseCode(decoded(c.field("purchase"))) : "";
  if (mainYard && (c.has("mushrooms") || isMushroomCode(purchased))) {
    const MushroomSettlement settled =
        settleMushrooms(ledger, current["mushrooms"], c.has("mushrooms") ? decoded(c.field("mushrooms")) : current["mushrooms"],
                        purchased, now);
    record[kMushroomLedgerField] = settled.ledger;
    if (settled.radud > 0) {
      const Json& held = record.contains("credits") ? record["credits"] : current["credits"];
      record["credits"] = (held.is_number() ? qf::value::toInt64(held) : 0) + settled.radud;
    }
  }
  if (gifts.is_array() && gifts != replaced) endPromos(c.ctx.store, c.player->id);
  if (c.player) acknowledgeGiftNews(c, c.player->id);
  if (c.has("timeplayed"))
    record["timeplayed"] = qf::value::toInt64(static_cast<double>(number(record.value("timeplayed", Json(0)).dump())) +
                                              static_cast<double>(number(c.field("timeplayed"))));
  return std::nullopt;
}

Reply save(Call& c, YardRoot root) {
  auto& store = c.ctx.store;
  // A save, an attack's too, writes a player's yard: no login, no yard (page mode logs in too).
  if (!c.player) return Reply::error("Not logged in.");
  const std::int64_t self = c.player->id;
  const YardRef yard{root, self, namedBase(c, self)};
  const std::int64_t sentId = number(c.field("basesaveid"));

  // A record of an attack goes with the attack; the yard saved here is the player's own.
  if (c.has("attackid") || c.has("over")) return attackSave(c, root);

  // The save last applied and the yard as it was before it.
  const std::string lastKey = lastSaveKey(root, yard.user, yard.base);
  const Json last = decoded(store.value(lastKey).value_or("null"));
  Json record;
  const bool repeat = last.is_object() && last["from"] == sentId;
  // Another yard of the player's saves the player's Radud, level and held items, kept with
  // the main yard (a save sent again starts from them as they were before the save it replaces).
  const bool playerFieldsElsewhere = self != 0 && !holdsPlayerFields(root, yard.base);
  if (repeat) {
    record = last["before"];
  } else {
    record = readYard(store, root, yard.user, yard.base);
    if (playerFieldsElsewhere) {
      foldYardBalances(store, self, record);
      withPlayerFields(store, self, record);
    }
  }
  const Json before = record;
  const std::int64_t newId =
      repeat ? last["id"].get<std::int64_t>() : sentId < std::numeric_limits<std::int64_t>::max() ? sentId + 1 : sentId;
  // The yard before the save that made this one (a save sent again replaces the last).
  const Json earlier = repeat ? last.value("earlier", Json())
                       : last.is_object() && record.value("id", Json()) == last["id"] ? last["before"]
                                                                                     : Json();
  // The very request sent again: what it did stands, and so does its reply.
  const std::string form = formDigest(c);
  if (repeat && last.value("form", std::string()) == form && last.contains("reply")) return Reply::json(last["reply"]);
  // A rebuilt record replaces the last save whole: the quest it was paid for is paid again
  // only when this record collects it too.
  if (repeat && self != 0 && last.value("questpaid", std::string()) != "")
    unpayQuest(c.ctx, self, last["questpaid"].get<std::string>());
  Json gifts = repeat ? last.value("gifts", Json()) : Json();
  std::string questPaid;
  if (const std::optional<std::string> refused = apply(c, record, earlier, c.ctx.now(),
                                                       root == YardRoot::Base && yard.base == 0, root == YardRoot::Ashdeep,
                                                       gifts, questPaid))
    return Reply::refused(*refused);
  keepOwnRewards(record, before, root == YardRoot::Base);
  record["id"] = newId;
  const Json answered = record;
  if (playerFieldsElsewhere) keepPlayerFields(store, self, record);
  writeYard(store, root, yard.user, yard.base, record);
  if (root == YardRoot::Ashdeep && yard.base == 0 && self != 0 && c.has("stats"))
    keepPlayerStats(store, self, record["stats"]);
  // The front page's seen state is the player's: only the own main yard's saves carry it.
  if (root == YardRoot::Base && (yard.base == 0 || yard.base == mainYardMapId(self)) && c.has("frontpage"))
    keepFrontPage(store, self, decoded(c.field("frontpage")));
  // So is the events' state: a save of another yard keeps none.
  if (root == YardRoot::Base && (yard.base == 0 || yard.base == mainYardMapId(self)) && self != 0 && c.has("events"))
    keepEvents(store, self, decoded(c.field("events")));
  // The housing records of the player's other yards that the map changed.
  if (root == YardRoot::Base && !repeat && c.has("monsterupdate"))
    applyMonsterUpdates(c.ctx, self, decodedOr(c.field("monsterupdate"), Json()));
  // Checked against the yards as this save left them; a save sent again credits nothing twice.
  if (self != 0 && c.has("achieved"))
    creditAchievements(c.ctx, self, decoded(c.field("achieved")), c.ctx.now());

  const Json now = loadReply(answered, yard.user, yard.base, c.ctx.now());
  Json reply{{"error", 0},
             {"basesaveid", newId},
             {"resources", now["resources"]},
             {"protected", now.value("protected", Json(0))},
             {"updates", laterUpdates(c, root, yard.user, yard.base)}};
  addSocialCounts(c.ctx, self, reply);
  reply.erase("giftsentcount");  // the save reply carries no gift count
  withCredits(reply, now);
  store.putValue(lastKey, qf::json::encode(Json{{"from", sentId},
                                                {"id", newId},
                                                {"before", before},
                                                {"earlier", earlier},
                                                {"gifts", gifts},
                                                {"form", form},
                                                {"questpaid", questPaid},
                                                {"reply", reply}}));
  return Reply::json(reply);
}

Reply page(Call& c, YardRoot root) {
  // The refresh answers the caller's own yard and takes its gift news: a login's only.
  if (!c.player) return Reply::error("Not logged in.");
  const std::int64_t self = c.player->id;
  const std::int64_t base = namedBase(c, self);
  Json record = readYard(c.ctx.store, root, self, base);
  if (self != 0 && !holdsPlayerFields(root, base)) withPlayerFields(c.ctx.store, self, record);
  const Json now = loadReply(record, self, base, c.ctx.now());
  Json reply{{"error", 0},
             {"flags", now["flags"]},
             {"unreadmessages", now.value("unreadmessages", Json(0))},
             {"protected", now.value("protected", Json(0))},
             {"resources", now["resources"]},
             {"updates", laterUpdates(c, root, self, base)}};
  // The same flags as the yard's load: a refresh must not switch off what the server runs with.
  applyServerFlags(reply, c.ctx.options.flags);
  applyPageFlags(c.ctx.store, reply);
  addSocialCounts(c.ctx, self, reply);
  if (!record.contains("unreadmessages")) addUnreadMail(c.ctx, self, reply);
  withCredits(reply, now);
  // The alliance power-ups of the yard's side and of an attacker's side, as the yard holds them.
  for (const char* key : {"buildingresources", "powerups", "attpowerups"})
    if (record.contains(key)) reply[key] = record[key];
  if (root == YardRoot::Base && self != 0) addAllianceFields(c.ctx, reply, self, self, base == 0);
  return Reply::json(reply);
}

}  // namespace

void addSaveRoutes(Router& r) {
  r.root("base/save", [](Call& c) { return save(c, YardRoot::Base); });
  r.api("base/save", [](Call& c) { return save(c, YardRoot::Base); });
  r.api("qf/base/save", [](Call& c) { return save(c, YardRoot::Ashdeep); });
  r.root("base/updatesaved", [](Call& c) { return page(c, YardRoot::Base); });
  r.api("base/updatesaved", [](Call& c) { return page(c, YardRoot::Base); });
  r.api("qf/base/updatesaved", [](Call& c) { return page(c, YardRoot::Ashdeep); });
}

}  // namespace qf::dev
