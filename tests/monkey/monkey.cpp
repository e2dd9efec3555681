#include "monkey/monkey.hpp"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "platform/clips/button_clip.hpp"
#include "platform/core/json.hpp"
#include "platform/display/event.hpp"
#include "platform/display/keycodes.hpp"
#include "platform/text/process_stats.hpp"
#include "shell/ERRORMESSAGE.hpp"
#include "shell/GLOBAL.hpp"
#include "support/dead_screen.hpp"
#include "support/text_contrast.hpp"
#include "support/whole_texts.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"

namespace qf::test {

namespace {

// Every this many steps the texts of the open windows are read for cuts and contrast.
constexpr int kReadEvery = 4;

// What a crash prints: the run's seed, step and latest acts, kept ready outside the handler.
char crashNote[8192];

void onCrash(int sig) {
  const char head[] = "\n*** the random player crashed the game\n";
  (void)!write(STDERR_FILENO, head, sizeof head - 1);
  (void)!write(STDERR_FILENO, crashNote, strnlen(crashNote, sizeof crashNote));
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void armCrashNote() {
  static bool armed = false;
  if (armed) return;
  armed = true;
  for (int sig : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL}) std::signal(sig, onCrash);
}

bool hasPressHandler(const DisplayObject& o) { return ScreenPlayer::takesPresses(o); }

// A control the player would see as switched off.
bool switchedOff(const DisplayObject& o) {
  if (auto b = dynamic_cast<const Button*>(&o)) return !b->Enabled();
  if (auto b = dynamic_cast<const Checkbox*>(&o)) return !b->Enabled();
  return false;
}

bool isInput(const DisplayObject& o) {
  auto t = dynamic_cast<const TextField*>(&o);
  return t && t->type() == TextFieldType::Input && o.mouseEnabled();
}

// Names of what the player is told to try when met: buying, finishing at once, using a
// held item, speeding up.
bool eagerName(const std::string& name) {
  static const char* const kinds[] = {"buy", "Buy", "finish", "Finish", "instant", "Instant",
                                      "use", "Use", "speed", "Speed", "Fix", "fix"};
  return std::any_of(std::begin(kinds), std::end(kinds),
                     [&](const char* k) { return name.find(k) != std::string::npos; });
}

std::string describeDrawn(const DisplayObject& o) { return ScreenPlayer::describe(&o); }

}  // namespace

Monkey::Monkey(StagePtr stage, std::uint64_t seed, std::string yard, Hooks hooks)
    : stage_(stage), player_(stage), seed_(seed), yard_(std::move(yard)), hooks_(std::move(hooks)), rng_(seed) {
  player_.setStep([this] { runFrames(1); });
  stage_->addEventListener(events::kEnterFrame, [this](Event&) { ++framesSeen_; });
  armCrashNote();
}

const std::vector<std::string>& Monkey::hostileTexts() {
  static const std::vector<std::string> texts = [] {
    std::vector<std::string> t = {
        "<b>bold</b><i>tilted</i><font color=\"#ff0000\" size=\"40\">big</font><a href=\"event:x\">link</a>",
        "<script>alert(1)</script>&amp;&lt;&gt;&#0;&#x202E;<img src=\"x\">",
        "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD8\xB9\xD8\xA7\xD9\x84\xD9\x85 \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7",
        "\xF0\x9F\x90\x89\xF0\x9F\x94\xA5\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD \xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91"
        "\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",
        "#v1# #1# %s %n %d {0} \\u0000 \\\" ' ; DROP TABLE players; --",
        "\n\n\t  \r\n",
    };
    std::string longLine;
    while (longLine.size() < 2000) longLine += "Quillfen\xE2\x80\x94";  // an em dash between
    longLine.resize(2000);
    // Cut back to a whole character.
    while (!longLine.empty() && (static_cast<unsigned char>(longLine.back()) & 0xC0) == 0x80) longLine.pop_back();
    if (!longLine.empty() && static_cast<unsigned char>(longLine.back()) >= 0xC0) longLine.pop_back();
    t.push_back(longLine);
    return t;
  }();
  return texts;
}

const std::set<std::string>& Monkey::languageKeys() {
  static const std::set<std::string> keys = [] {
    std::set<std::string> out;
    std::ifstream in(std::string(QF_SOURCE_DIR) + "/assets/lang/english.json");
    std::stringstream all;
    all << in.rdbuf();
    const auto j = qf::json::decode(all.str());
    for (auto it = j.begin(); it != j.end(); ++it) out.insert(it.key());
    return out;
  }();
  return keys;
}

bool Monkey::looksLikeKey(const std::string& text, const std::set<std::string>& keys) {
  if (keys.count(text)) return true;
  // The code's keys are lower-case words joined by underscores, some wrapped in hashes.
  static const std::regex shape("#?[a-z][a-z0-9]*(_[a-z0-9]+)+#?");
  return std::regex_match(text, shape);
}

std::vector<Monkey::Control> Monkey::controls() const {
  std::vector<Control> out;
  player_.visitShown([&](const DisplayObjectPtr& o) {
    if (!o->interactive() || !o->mouseEnabled()) return;
    if (!hasPressHandler(*o)) return;
    if (switchedOff(*o)) return;
    // The middle first; a control covered there is tried at its quarters.
    const Rect r = player_.onScreen(*o);
    if (r.empty()) return;
    const Point tries[] = {{r.x + r.width / 2, r.y + r.height / 2},
                           {r.x + r.width / 4, r.y + r.height / 4},
                           {r.x + r.width * 3 / 4, r.y + r.height / 4},
                           {r.x + r.width / 4, r.y + r.height * 3 / 4},
                           {r.x + r.width * 3 / 4, r.y + r.height * 3 / 4}};
    for (const Point& p : tries)
      if (player_.reachesAt(*o, p)) {
        out.push_back({o, p, eagerName(o->name()) ? 4 : 1});
        return;
      }
  });
  return out;
}

void Monkey::runFrames(int n) {
  for (int i = 0; i < n; ++i) {
    hooks_.frame();
    if (++frames_ % 2400 == 0)
      if (auto rss = residentMemoryBytes()) memory_.push_back(*rss);
  }
}

void Monkey::act() {
  std::uniform_int_distribution<int> percent(0, 99);
  const int roll = percent(rng_);
  const double w = stage_->stageWidth(), h = stage_->stageHeight();
  auto anyPoint = [&] {
    return Point{std::uniform_real_distribution<double>(0, w - 1)(rng_),
                 std::uniform_real_distribution<double>(0, h - 1)(rng_)};
  };
  if (roll < 72) {
    const std::vector<Control> found = controls();
    if (!found.empty()) {
      int total = 0;
      for (const Control& c : found) total += c.weight;
      int pick = std::uniform_int_distribution<int>(0, total - 1)(rng_);
      const Control* chosen = &found.front();
      for (const Control& c : found)
        if ((pick -= c.weight) < 0) {
          chosen = &c;
          break;
        }
      if (isInput(*chosen->object)) {
        const auto& texts = hostileTexts();
        const std::string& text = texts[std::uniform_int_distribution<std::size_t>(0, texts.size() - 1)(rng_)];
        player_.pressAt(chosen->at);
        player_.typeText(text);
        if (percent(rng_) < 50) player_.key(keys::kEnter, '\r');
      } else {
        player_.pressAt(chosen->at);
      }
      return;
    }
  }
  if (roll < 80) {
    player_.drag(anyPoint(), anyPoint(), 1 + static_cast<int>(rng_() % 6));
  } else if (roll < 87) {
    static const int codes[] = {keys::kEscape, keys::kEnter, keys::kSpace, keys::kLeft, keys::kRight,
                                keys::kUp,     keys::kDown,  keys::kTab,   keys::kBackspace, 'A',
                                'M',           'S',          'Z',          keys::kF1};
    const int code = codes[rng_() % std::size(codes)];
    player_.key(code, code >= 'A' && code <= 'Z' ? static_cast<std::uint32_t>(code + 32) : 0);
  } else if (roll < 92) {
    player_.hoverAt(anyPoint());
  } else if (roll < 95) {
    player_.wheel(anyPoint(), percent(rng_) < 50 ? -3 : 3);
  } else {
    player_.pressAt(anyPoint());
  }
}

std::optional<std::string> Monkey::dimmedWithoutWindow() {
  auto dead = deadScreen(player_);
  if (!dead) return std::nullopt;
  std::string what = *dead;
  if (const DisplayObjectPtr& w = POPUPS::currentWindow()) {
    const bool drawsNothing = !player_.draws(*w);
    what += "; the queue's window is " + describeDrawn(*w) + (w->onStage() ? "" : " (not on the stage)") +
            (drawsNothing ? " and draws nothing" : "");
    undrawnLock_ = drawsNothing;
  }
  return what;
}

std::optional<std::string> Monkey::keyDrawn() const {
  const auto& keys = languageKeys();
  for (const auto& t : player_.drawnTexts()) {
    std::string text = t->text();
    const auto b = text.find_first_not_of(" \t\r\n"), e = text.find_last_not_of(" \t\r\n");
    if (b == std::string::npos) continue;
    text = text.substr(b, e - b + 1);
    // What the player typed is its own.
    if (t->type() == TextFieldType::Input) continue;
    if (looksLikeKey(text, keys)) return "a language key is drawn instead of its text: \"" + text + "\" in " + describeDrawn(*t);
  }
  return std::nullopt;
}

std::optional<std::string> Monkey::unreadableText() {
  // The windows the player reads: the window and message layers (the yard's own labels move
  // with the ground, and are measured where they are drawn for a window).
  for (const DisplayObjectContainerPtr* layer : {&GLOBAL::_layerWindows(), &GLOBAL::_layerMessages(), &GLOBAL::_layerTop()}) {
    if (!*layer || !ScreenPlayer::seen(**layer)) continue;
    for (const auto& t : player_.drawnTexts()) {
      // What the player types scrolls in its field.
      if (t->type() == TextFieldType::Input) continue;
      const DisplayObject* up = t.get();
      while (up && up != layer->get()) up = up->parent();
      if (!up) continue;
      if (const std::string cut = cutOf(*t); !cut.empty())
        return "a text is drawn cut: " + describeDrawn(*t) + ": \"" + t->text() + "\" " + cut;
    }
    if (const auto dim = lowContrastTexts(*GLOBAL::stage(), player_, layer->get(), 3.0, true, true); !dim.empty())
      return "a text does not stand out from what lies under it: " + dim.front();
  }
  return std::nullopt;
}

std::optional<std::string> Monkey::serverFault() const {
  if (!hooks_.serverFaults) return std::nullopt;
  const std::vector<std::string> faults = hooks_.serverFaults();
  if (faults.empty()) return std::nullopt;
  return faults.front();
}

std::optional<std::string> Monkey::check() {
  const auto& shown = ERRORMESSAGE::state().shown;
  if (shown.size() > errorsBefore_) {
    std::string what = "an error box came up:";
    for (std::size_t i = errorsBefore_; i < shown.size(); ++i) what += " \"" + shown[i].message + "\"";
    errorsBefore_ = shown.size();
    return what;
  }
  if (GLOBAL::_halt()) return std::string("the game halted");
  if (framesSeen_ < frames_) return "the frame loop stopped: " + std::to_string(framesSeen_) + " of " +
                                    std::to_string(frames_) + " frames arrived";
  if (auto k = keyDrawn()) {
    if (!goOn_) return k;
    if (keysNoted_.insert(*k).second) passed_.push_back("step " + std::to_string(step_) + ": " + *k);
  }
  // Measuring a text's contrast draws the stage twice, and the server's log is long: every few
  // steps is enough to meet each window the play opens and each picture it asks for.
  if (step_ % kReadEvery == 0) {
    if (auto p = serverFault()) return p;
    if (auto t = unreadableText()) return t;
  }
  if (dimmedWithoutWindow()) {
    // A window may be on its way (the queue shows the next one a moment later).
    runFrames(80);
    if (auto d = dimmedWithoutWindow()) {
      if (!(undrawnLock_ && goOn_)) return d;
      passed_.push_back("step " + std::to_string(step_) + ": " + *d);
      undrawnLock_ = false;
      POPUPS::Next();
      runFrames(10);
    }
  }
  // Resident memory that grows from minute to minute: by more than a MiB in nine of the last ten
  // game minutes, by 32 MiB in all, once the first five have filled the caches. A one-off rise
  // (a map's pictures arriving) beside the allocator's small drift is no growth.
  if (memory_.size() >= 16) {
    const std::size_t n = memory_.size();
    int rises = 0;
    for (std::size_t i = n - 10; i < n; ++i) rises += memory_[i] > memory_[i - 1] + (1u << 20);
    if (rises >= 9 && memory_[n - 1] > memory_[n - 11] + (32u << 20))
      return "memory grows minute after minute: " + std::to_string(memory_[n - 11] >> 20) + " MiB to " +
             std::to_string(memory_[n - 1] >> 20) + " MiB in ten game minutes";
  }
  return std::nullopt;
}

std::string Monkey::failure(const std::string& what) {
  std::ostringstream s;
  s << "random player, yard " << yard_ << ", seed " << seed_ << ", step " << step_ << ": " << what << "\n";
  const std::string shot = "monkey-" + yard_ + "-" + std::to_string(seed_) + "-step" + std::to_string(step_) + ".png";
  if (hooks_.shot) {
    hooks_.shot(shot);
    s << "screen kept as " << shot << " in test-shots\n";
  }
  if (hooks_.serverReport) s << hooks_.serverReport();
  s << "replay: QF_MONKEY_SEED=" << seed_ << " QF_MONKEY_STEPS=" << step_
    << " qf_monkey_tests --gtest_filter='*" << yard_ << "*'\n";
  const auto& acts = player_.presses();
  // Every act, for a fault whose cause lies further back than the report shows.
  const std::string actsFile = "monkey-" + yard_ + "-" + std::to_string(seed_) + "-step" + std::to_string(step_) + ".acts.txt";
  std::filesystem::create_directories(QF_SHOTS_DIR);
  if (std::ofstream out(std::filesystem::path(QF_SHOTS_DIR) / actsFile); out) {
    for (const std::string& a : acts) out << a << "\n";
    s << "every act kept as " << actsFile << " in test-shots\n";
  }
  s << "acts so far (" << acts.size() << "):\n";
  for (std::size_t i = acts.size() > 200 ? acts.size() - 200 : 0; i < acts.size(); ++i) s << "  " << acts[i] << "\n";
  return s.str();
}

std::optional<std::string> Monkey::play(Limits limits) {
  errorsBefore_ = ERRORMESSAGE::state().shown.size();
  framesSeen_ = frames_ = 0;
  goOn_ = limits.goOn;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(limits.seconds);
  if (auto bad = check()) return failure("before the first step: " + *bad);
  for (step_ = 1;; ++step_) {
    if (limits.seconds > 0 ? std::chrono::steady_clock::now() >= until : step_ > limits.steps) break;
    {
      std::ostringstream note;
      note << "yard " << yard_ << ", seed " << seed_ << ", step " << step_ << "; last acts:\n";
      const auto& acts = player_.presses();
      for (std::size_t i = acts.size() > 12 ? acts.size() - 12 : 0; i < acts.size(); ++i) note << "  " << acts[i] << "\n";
      std::strncpy(crashNote, note.str().c_str(), sizeof crashNote - 1);
    }
    act();
    runFrames(4 + static_cast<int>(rng_() % 37));
    stage_->render();
    if (auto bad = check()) return failure(*bad);
  }
  step_ = std::max(0, step_ - 1);
  // What the server met in the last steps, which no read has seen yet.
  if (auto p = serverFault()) return failure(*p);
  return std::nullopt;
}

}  // namespace qf::test
