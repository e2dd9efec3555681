/*
 * Builds the seven categories, fills four of them with newly made messages and finds a category or
 * message by name. initialize must run the two steps in this order, because addMessages puts
 * messages into the category pointers that addCategories has just stored in the shared State. A
 * rebuild replaces those objects, so seen marks and rotation positions are fresh until a saved
 * record is applied.
 */
#include "frontPage/FrontPageLibrary.hpp"

#include <memory>

#include "frontPage/messages/FrontPageContent.hpp"

namespace qf {

void FrontPageLibrary::initialize() {
  addCategories();
  addMessages();
}

void FrontPageLibrary::addCategories() {
  State& s = state();
  s.EVENTS = std::make_shared<frontPage::ReplayableEventsCategory>();
  s.PROMOTIONS = std::make_shared<frontPage::Promotions>();
  s.NEWS = std::make_shared<frontPage::News>();
  s.WHATS_AVAILABLE = std::make_shared<frontPage::WhatsAvailable>();
  s.UNDERUSED_FEATURES = std::make_shared<frontPage::UnderusedFeatures>();
  s.LONG_TERM = std::make_shared<frontPage::LongTerm>();
  s.PRO_TIPS = std::make_shared<frontPage::ProTips>();
  // Lookups by name walk this order, which is independent of the priority numbers: EVENTS stands
  // first although it is constructed with priority 6.
  s.CATEGORIES = {s.EVENTS, s.PROMOTIONS, s.NEWS, s.WHATS_AVAILABLE, s.UNDERUSED_FEATURES, s.LONG_TERM, s.PRO_TIPS};
}

namespace {

// The fold runs left to right, so the order of the type list becomes the rotation order within the
// category.
template <class... Kinds>
void add(const std::shared_ptr<frontPage::Category>& category) {
  (category->addMessage(std::make_shared<Kinds>()), ...);
}

}  // namespace

// Made anew at every load, so the messages whose button depends on the yard decide it now.
void FrontPageLibrary::addMessages() {
  using namespace frontPage;
  State& s = state();
  // The categories already exist at this point, so the hook can fill them.
  if (s.testMessages) return s.testMessages();
  add<BuildTree_01_SniperCannonTowers, BuildTree_02_RadioTower, BuildTree_03_MonsterLocker, BuildTree_04_BoobyTraps,
      BuildTree_05_Blocks, BuildTree_06_Catapult, BuildTree_07_StoneBlocks, BuildTree_08_MonsterAcademy,
      BuildTree_09_HCC, BuildTree_10_YardPlanner, BuildTree_11_MonsterJuicer, BuildTree_12_MonsterBunker,
      BuildTree_13_MonsterBaiter, BuildTree_14_TeslaTower, BuildTree_15_LaserTower, BuildTree_16_AerialTower,
      BuildTree_18_MetalBlocks, BuildTree_19_ChampionChamber>(s.WHATS_AVAILABLE);
  add<News01MagmaTower, News02AshdeepYardExpansion, News03Vorg, News04Slimeattikus, News05YardPlanner2,
      News06TownHallLevel10>(s.NEWS);
  add<Promo03RecapturedVedar, Promo04RecapturedRurid, Promo05RecapturedDudad, Promo06RecapturedVavevi>(s.PROMOTIONS);
  add<Underused01MonsterLocker, Underused02Academy>(s.UNDERUSED_FEATURES);
}

FrontPageLibrary::CategoryPtr FrontPageLibrary::getCategoryByName(const std::string& name) {
  for (const CategoryPtr& c : CATEGORIES())
    if (c->name == name) return c;
  return nullptr;
}

// The first match wins, so a name held by two categories yields the message of the earlier one; an
// unknown name yields null.
FrontPageLibrary::MessagePtr FrontPageLibrary::getMessageByName(const std::string& name) {
  for (const CategoryPtr& c : CATEGORIES())
    if (MessagePtr m = c->getMessageByName(name)) return m;
  return nullptr;
}

}  // namespace qf
