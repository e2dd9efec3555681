/*
 * Builds the thank-you window for a purchased item code. textsOf finds the code in the picture
 * table and derives the language keys from its lower-case form; Create puts those texts on the
 * frame named after the code and wires the brag button, whose click sends the story to the page
 * and moves the popup queue on.
 */
#include "store/popup_purchase.hpp"

#include <algorithm>
#include <cctype>

#include "platform/display/event.hpp"
#include "platform/text/text_field.hpp"
#include "shell/GLOBAL.hpp"
#include "shell/KEYS.hpp"
#include "ui/Button.hpp"
#include "ui/POPUPS.hpp"
#include "ui/UiLibrary.hpp"
#include "yard/QUEUE.hpp"

namespace qf {

namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

struct PurchasePicture {
  const char* code;
  const char* image;
};
// Codes are matched whole, case included, so ENL and ENLI need separate entries. A code without an
// entry has no window: textsOf returns nothing and shows() is false.
constexpr PurchasePicture kPurchasePictures[] = {
    {"BEW", "purchased-worker.v2.png"},     {"BST", "purchased-tools.v2.png"},
    {"ENLI", "purchased-enlarge.v2.png"},   {"ENL", "purchased-enlarge.v2.png"},
    {"BIP", "purchased-packing.v2.png"},    {"HOD", "purchased-hatchery.v2.png"},
    {"HOD2", "purchased-hatchery.v2.png"},  {"HOD3", "purchased-hatchery.v2.png"},
    {"HODI", "purchased-hatchery.v2.png"},  {"HOD2I", "purchased-hatchery.v2.png"},
    {"HOD3I", "purchased-hatchery.v2.png"}, {"TOD", "purchased-tod3.png"},
    {"TODI", "purchased-todi.png"},         {"MOD", "purchased-mod3.png"},
    {"MDOD", "purchased-mdod3.png"},        {"MSOD", "purchased-msod3.png"},
    {"EXH", "purchased-exh.png"},           {"CLOD", "purchased-locker.v2.png"},
    {"PRO1", "purchased-protection1.png"},  {"PRO2", "purchased-protection2.png"},
    {"PRO3", "purchased-protection3.png"},
};

// The overdrives and extra housing title their window with keys of their own.
bool ownTitleKeys(const std::string& code) {
  return code == "TOD" || code == "TODI" || code == "MOD" || code == "MDOD" || code == "MSOD" || code == "EXH";
}

}  // namespace

std::optional<popup_purchase::Texts> popup_purchase::textsOf(const std::string& code) {
  const auto* p = std::find_if(std::begin(kPurchasePictures), std::end(kPurchasePictures),
                               [&](const PurchasePicture& e) { return code == e.code; });
  if (p == std::end(kPurchasePictures)) return std::nullopt;
  const std::string lc = lower(code);
  const std::string stem = "str_code_" + lc;
  Texts t;
  // TOD gives "tod_title2" and "tod_body", MOD gives "mod_title" and "mod_body", and BST gives
  // "str_code_bst_title" and "str_code_bst_body".
  const bool towers = code == "TOD" || code == "TODI";
  t.title = ownTitleKeys(code) ? lc + (towers ? "_title2" : "_title") : stem + "_title";
  t.body = ownTitleKeys(code) ? lc + "_body" : stem + "_body";
  t.feedTitle = stem + "_stream";
  // The enlargements use their feed title as the feed body too, the PRO codes keep an empty body
  // key, and the rest get a key such as "str_code_bst_streambody".
  if (code == "ENL" || code == "ENLI") {
    t.feedBody = t.feedTitle;
  } else if (code.rfind("PRO", 0) != 0) {
    t.feedBody = stem + "_streambody";
  }
  t.image = p->image;
  return t;
}

clips::LibraryClipPtr popup_purchase::Create(const std::string& code) {
  // The result is dereferenced without a test, so the caller must pass a code that shows()
  // accepts.
  const Texts t = *textsOf(code);
  // Only the BEW texts are given a value to fill in, the current worker count; the other codes
  // pass null.
  const value::Json workers = code == "BEW" ? value::Json{{"v1", QUEUE::_workerCount()}} : value::Json(nullptr);
  clips::LibraryClipPtr mc = uiLibrary().create(kArt);
  // The frame label is the item code itself. The texts and the button are looked up after this
  // step because the frame change lays the parts out again.
  mc->gotoAndStop(code);
  // The frame change lays the art's parts out again and leaves the frame's drawn border, which
  // is no part of the art, on top of them: it goes back under the window's parts.
  if (const auto border = mc->getChildByName("frameArt")) mc->setChildIndex(border.get(), 0);
  mc->child<TextField>("tA")->setHtmlText("<b>" + KEYS::Get(t.title) + "</b>");
  mc->child<TextField>("tB")->setText(KEYS::Get(t.body, workers));
  auto post = mc->child<Button>("bPost");
  post->SetupKey("btn_brag");
  post->Highlight(true);
  const std::string feedTitle = KEYS::Get(t.feedTitle);
  // An empty key means no feed body, so it is passed on as an empty string without a language
  // lookup.
  const std::string feedBody = t.feedBody.empty() ? std::string() : KEYS::Get(t.feedBody, workers);
  const value::Json story = value::Json::array({"store-" + code, feedTitle, feedBody, t.image});
  // The story is captured by value, since the click comes long after Create's locals are gone; it
  // therefore carries the texts and worker count from when the window was made.
  post->addEventListener(events::kClick, [story](Event&) {
    GLOBAL::CallJS("sendFeed", story);
    POPUPS::Next();
  });
  return mc;
}

}  // namespace qf
