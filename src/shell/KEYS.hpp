#pragma once
// The language texts. Setup fetches the file of a language from the content server;
// Get answers with the text of a key, its #placeholders# filled. Before the file arrives,
// and for keys it lacks, Get answers with the key itself.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "platform/core/value.hpp"

namespace qf {

class KEYS {
 public:
  KEYS() = delete;
  using Json = value::Json;
  using Listener = std::function<void()>;

  static constexpr const char* LANGUAGE_FILE_LOADED = "languageFileLoaded";
  static constexpr const char* DEFAULT_LANGUAGE = "english";

  // Starts loading "<_storageURL><language>.json". A name that is not letters, digits, '-'
  // and '_' falls back to the default language.
  static void Setup(const std::string& language = DEFAULT_LANGUAGE);
  // Starts loading the language list ("supportedLangs" under the API root).
  static void GetSupportedLanguages();
  static std::string Get(const std::string& key, const Json& placeholders = nullptr);
  // Get with the placeholders given as texts, in order (a line made often, say on every
  // blow, is made without building a Json object for them).
  using Filler = std::pair<std::string_view, std::string_view>;
  static std::string Fill(const std::string& key, std::initializer_list<Filler> fillers);
  // Fill into `out`, in the room it already has.
  static void FillInto(std::string& out, std::string_view key, std::initializer_list<Filler> fillers);

  static void ioErrorListener(Listener listener);
  static void securityErrorListener(Listener listener);
  // The security-failure handling of the language file.
  static void noConnection(const std::string& failure);

  static Json& languageFileJson();        // null until a file arrives
  static Json& supportedLanguagesJson();  // null until the list arrives
  static bool& _setup();
  static std::string& _storageURL();
  static std::string& errorMessage();
  // Whether the download of the language file failed (not the language list's).
  static bool languageFileFailed();

  static bool isLanguageName(const std::string& name);
};

}  // namespace qf
