/*
 * Presents a newly taken cell and sends the player on from there. Create wires both buttons and
 * then runs setup, which chooses the texts by cell type and settles once, in m_inTutorial, whether
 * the tutorial's way home or the normal ways on are offered. The click handlers go by that stored
 * flag, not by the tutorial's current stage, so a button acts as it was labelled even if the stage
 * changes while the window is open.
 */
#include "maproom3/MapRoom3OutpostSecured.hpp"

#include "maproom3/MapRoom3Tutorial.hpp"
#include "platform/display/event.hpp"
#include "platform/text/html_text.hpp"
#include "platform/text/text_field.hpp"
#include "progression/TUTORIAL.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "shell/enums/EnumYardType.hpp"
#include "ui/Button.hpp"
#include "ui/UiLibrary.hpp"
#include "ui/frame.hpp"
#include "ui/markup.hpp"
#include "yard/BASE.hpp"

namespace qf {

namespace {

using Json = value::Json;

// Returns a pointer into the record itself, so it is good only while the record lives unchanged. A
// record that is not an object gives null just as a missing key does; a key holding a JSON null
// still gives a pointer.
const Json* field(const Json& record, const char* key) {
  if (!record.is_object()) return nullptr;
  auto it = record.find(key);
  return it == record.end() ? nullptr : &*it;
}

// The server's values go into the texts as plain text; absent ones leave their placeholder.
void addPlain(Json& placeholders, const char* name, const Json& record, const char* key) {
  if (const Json* v = field(record, key)) placeholders[name] = escapeHtml(value::toText(*v));
}
// The factor is applied before formatting: with times at 60, a value of 5 is formatted as 300.
void addFormatted(Json& placeholders, const char* name, const Json& record, const char* key, double times = 1) {
  if (const Json* v = field(record, key)) placeholders[name] = GLOBAL::FormatNumber(value::toNumber(*v) * times);
}

// The kind of the neighbour a fortification strengthens or weakens.
std::string neighbourName(const Json* type) {
  // A missing type is looked up as 0. Types outside the three cases get the literal word, which
  // does not pass through KEYS.
  switch (type ? value::toInt32(*type) : 0) {
    case EnumYardType::RESOURCE:
      return KEYS::Get("nwm_resource");
    case EnumYardType::STRONGHOLD:
      return KEYS::Get("nwm_stronghold");
    case EnumYardType::PLAYER:
      return KEYS::Get("nwm_mainyard");
    default:
      return "cell";
  }
}

}  // namespace

std::shared_ptr<MapRoom3OutpostSecured> MapRoom3OutpostSecured::Create(std::uint32_t cellType, const Json& takeover) {
  clips::ClipLibrary& lib = uiLibrary();
  if (!lib.bound(kArt)) lib.bind<MapRoom3OutpostSecured>(kArt);
  auto window = lib.create<MapRoom3OutpostSecured>(kArt);
  // The window owns its buttons and they hold the listeners, so a strong pointer captured here
  // would keep the window alive through itself.
  std::weak_ptr<MapRoom3OutpostSecured> weak = window;
  window->mcEnter()->addEventListener(events::kClick, [weak](Event&) {
    if (auto w = weak.lock()) w->pressedEnter();
  });
  window->mcMap()->addEventListener(events::kClick, [weak](Event&) {
    if (auto w = weak.lock()) w->pressedMap();
  });
  window->setup(cellType, takeover);
  return window;
}

std::shared_ptr<Button> MapRoom3OutpostSecured::mcEnter() const { return child<Button>("mcEnter"); }
std::shared_ptr<Button> MapRoom3OutpostSecured::mcMap() const { return child<Button>("mcMap"); }

void MapRoom3OutpostSecured::setup(std::uint32_t cellType, const Json& takeover) {
  m_nCellType = cellType;
  fillTexts(takeover);
  // A cell taken during the map stages ends them.
  if (TUTORIAL::_stage() < k_TUTORIAL_STAGE) TUTORIAL::_stage() = k_TUTORIAL_STAGE;
  // The stage is at least 120 by now, so this is true for a cell taken at 120 or earlier: 95 was
  // just raised to 120 and counts, while 121 does not.
  m_inTutorial = TUTORIAL::_stage() == k_TUTORIAL_STAGE;
  mcEnter()->setVisible(!m_inTutorial);
  mcEnter()->Enabled(!m_inTutorial);
  if (!m_inTutorial) mcEnter()->SetupKey("btn_enteroutpost");
  mcMap()->SetupKey(m_inTutorial ? "btn_returnhome" : "btn_openmap");
  child<frame>("mcFrame")->Setup(false);
}

void MapRoom3OutpostSecured::fillTexts(const Json& takeover) {
  std::string title, body;
  Json v = Json::object();
  switch (m_nCellType) {
    case EnumYardType::RESOURCE:
      addPlain(v, "v1", takeover, "level");
      addFormatted(v, "v2", takeover, "2", 60);
      addFormatted(v, "v3", takeover, "10");
      addPlain(v, "v4", takeover, "7");
      title = "ro_taken_title";
      body = "ro_taken_desc";
      break;
    case EnumYardType::STRONGHOLD:
      addPlain(v, "v1", takeover, "level");
      addPlain(v, "v2", takeover, "5");
      addPlain(v, "v3", takeover, "6");
      addPlain(v, "v4", takeover, "7");
      title = "sh_taken_title";
      body = "sh_taken_desc";
      break;
    case EnumYardType::FORTIFICATION: {
      const Json* fortified = field(takeover, "fortified");
      // A truthy "fortified" wins over "weakened"; if it is absent or falsy, the neighbour is read
      // from "weakened" and the other pair of texts is used.
      const bool strengthens = fortified && value::truthy(*fortified);
      v["v1"] = neighbourName(strengthens ? fortified : field(takeover, "weakened"));
      title = strengthens ? "opd_controlled_taken_title" : "opd_notcontrolled_taken_title";
      // These are lookup keys, and the body keys are spelled differently from the title keys;
      // changing the spelling here alone would ask for a different text.
      body = strengthens ? "opd_controled_taken_desc" : "opd_notcontroled_taken_desc";
      break;
    }
    default:
      return;  // a player cell or any other: no text
  }
  child<TextField>("tfTitle")->setHtmlText(boldMarkup(KEYS::Get(title)));
  child<TextField>("tfBody")->setHtmlText(KEYS::Get(body, v));
}

void MapRoom3OutpostSecured::pressedMap() {
  if (!m_inTutorial) return GLOBAL::ShowMap();
  // The tutorial moves on before the home yard is loaded, so the load starts with the new step
  // already in force.
  MapRoom3Tutorial::instance().advance();
  BASE::LoadBase("", 0, 0, "build", false, static_cast<int>(EnumYardType::MAIN_YARD));
}

void MapRoom3OutpostSecured::pressedEnter() {
  // Hidden and disabled during the tutorial, but a disabled button still delivers its clicks.
  if (m_inTutorial) return;
  BASE::LoadBase("", 0, static_cast<double>(BASE::_baseID()), "build", false, static_cast<int>(m_nCellType), 0);
}

}  // namespace qf
