// The building catalogue's tables: the first byte picks one of the table files and the input
// takes its place; the catalogue is read from the type list and that one file, as the table
// tests read theirs. A fault in a table must come out as a load error; anything else escaping
// is a fault of the reader.
#include <vector>

#include "catalogue/catalogue.hpp"
#include "catalogue/embedded_data.hpp"
#include "fuzz_game.hpp"
#include "fuzz_target.hpp"

QF_FUZZ_TARGET(catalogue_tables) {
  using namespace qf;
  const auto builtIn = catalogue::embeddedCatalogueFiles();
  const EmbeddedText& picked = builtIn[fuzz::pick(data, size, builtIn.size())];
  const std::string table = fuzz::text(data, size);
  std::vector<EmbeddedText> files{{picked.name, table}};
  if (picked.name != "types.json")
    for (const EmbeddedText& f : builtIn)
      if (f.name == "types.json") files.insert(files.begin(), f);
  try {
    catalogue::Catalogue read(files);
  } catch (const catalogue::LoadError&) {
  }
  return 0;
}
