#pragma once
// The windows that frame the descent: the invitation into the portal, the descent leader's
// taunt, whimper and gloat, the battle report of a won descent attack and the capture of the
// last base, which passes the descent and leads into the realm's yard. All go through the
// popup queue and show one after another.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/clips/library_clip.hpp"
#include "platform/display/geometry.hpp"
#include "shell/GameContext.hpp"
#include "shell/utils/HolderSet.hpp"

namespace qf {

class ASHDEEP_DESCENT_POPUPS {
 public:
  ASHDEEP_DESCENT_POPUPS() = delete;
  // Resources 1 to 4 as whole amounts.
  using Amounts = std::array<std::uint64_t, 4>;

  static constexpr const char* kNeutralPortrait = "portrait_zoviza.png";
  static constexpr const char* kGloatPortrait = "portrait_muloch_gloat.png";
  static constexpr const char* kWhimperPortrait = "portrait_muloch_whimper.png";
  static constexpr Point kPortraitOffset{-75, 50};
  static constexpr const char* kEnticeArt = "popup_ashdeepentice_CLIP";
  static constexpr const char* kCaptureArt = "popup_ashdeepemerge_dialog";
  // The descent levels whose battle report offers a brag.
  static constexpr std::array<unsigned, 3> kBragLevels{1, 4, 7};

  // The descent level of the last post-attack popups; the brag button reads it.
  static unsigned& _level() { return state().level; }

  // A descent base is under attack: a realm yard loaded for a wild-monster attack while the
  // descent is not passed.
  static bool isInDescent();
  // The invitation shown instead of the portal's window until the player enters through it.
  static void ShowEnticePopup();
  static void ShowTauntDialog(int level);
  // After a descent attack: the leader's answer, and for a win the battle report (and the
  // capture after the last base).
  static void ShowPostAttackPopup(int level, bool won, const Amounts& loot, const Amounts& descentLoot);
  static std::shared_ptr<clips::LibraryClip> ShowGloatDialog(int level);
  static std::shared_ptr<clips::LibraryClip> ShowWhimperDialog(int level);
  static void ShowBattleReport(int level, const Amounts& loot, const Amounts& total);
  static void ShowCapturePopup();

  // r1 to r4 of a holder set, negatives as 0.
  static Amounts amountsOf(const HolderSet& resources);

 private:
  struct State {
    unsigned level = 0;
  };
  static State& state() { return GameContext::current().service<State>(); }
};

// The report of a won descent attack: title, body and one row per resource amount.
class AshdeepBattleReportPopup : public clips::LibraryClip {
 public:
  static constexpr const char* kArt = "popup_ashdeepdescent_battle_report";
  // Resource names of rows 1 to 5.
  static constexpr std::array<const char*, 5> kResourceKeys{"#r_bone#", "#r_coal#", "#r_sulfur#", "#r_magma#",
                                                            "#r_radud#"};
  static std::shared_ptr<AshdeepBattleReportPopup> create(const std::string& title, const std::string& body,
                                                          const std::vector<std::uint64_t>& amounts);
};

}  // namespace qf
