/*
 * Turns hand-written text lines into typed waves and holds the hover text that goes with each. A
 * line is cut at its bars, each piece is trimmed and becomes either a wait or a monster group, and
 * the result keeps the order of the line, which is the order a round sends it in. Parsing happens
 * on the first call of the accessor, and later calls share the same constant table. A malformed
 * piece ends in one throwing helper that quotes the whole line, so nothing is skipped or guessed.
 */
#include "invasion/InvasionWaves.hpp"

#include <cstdlib>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace qf::invasion {

namespace {

// Each line is one wave, in order; the counts of waves 7 and 20 differ from their texts, and
// both are kept as the event has them.
// clang-format off
const char* const kWaveLines[kWaveCount] = {
    /*  1 */ "IC1x10 N L1 F",
    /*  2 */ "IC2x6 N L1 F | +1 | IC3x6 N L1",
    /*  3 */ "IC2x8 N L1 F | +1 | IC1x8 N L1",
    /*  4 */ "IC2x10 N L1 F | +10 | IC3x10 N L1 | IC1x10 N L1",
    /*  5 */ "IC1x16 N L3 F | +6 | IC1x16 S L3 F",
    /*  6 */ "IC2x12 N L1 F | +2 | IC1x5 N L4",
    /*  7 */ "IC2x15 N L3 F | +5 | IC3x40 N L1",
    /*  8 */ "IC1x40 N L1 F | +10 | IC5x5 N L1",
    /*  9 */ "IC2x20 N L1 F | +1 | IC1x15 N L1 | IC7x3 N L1 | +15 | IC3x10 N L1",
    /* 10 */ "IC2x20 N L3 F | +2 | IC7x5 N L1 | IC4x5 N L1 | +15 | IC3x10 N L2 | IC5x5 N L1",
    /* 11 */ "IC4x10 W L1 F | IC4x10 E L1 | +15 | IC1x25 W L1 | IC1x25 E L1",
    /* 12 */ "IC4x8 E L2 F | IC4x8 E L2 | IC2x18 E L3 F | IC2x18 W L3 | +30 | IC6x8 N L1 F | IC6x8 S L1",
    /* 13 */ "IC2x15 E L4 F | IC2x15 W L4 | +5 | IC7x3 W L1 | IC7x3 E L1 | +15 | IC5x4 W L1 R15 | IC5x4 E L1 R15 | +45 | IC1x10 N L1 | IC1x10 S L1 | IC3x10 N L2 F | IC3x10 S L2",
    /* 14 */ "IC7x7 E L1 F | IC7x7 W L1 | +15 | IC6x10 N L1 F | IC6x10 S L1 | +15",
    /* 15 */ "IC1x10 N L4 F | IC1x10 W L4 | IC1x10 S L4 | IC1x10 E L4 | +15 | IC5x9 N L1 F | IC5x9 W L1 | IC5x9 S L1 | IC5x9 E L1 | +10 | IC3x10 N L4 | IC3x10 S L4",
    /* 16 */ "IC1x15 N L4 R25 F | IC1x15 W L4 R25 | IC1x15 S L4 R25 | IC1x15 E L4 R25",
    /* 17 */ "IC2x12 E L1 R30 F | IC2x12 W L1 R30 | +15 | IC1x30 N L5 F | IC1x30 S L5 | +15 | IC5x15 N L1 F",
    /* 18 */ "IC2x10 N L2 R30 F | IC2x10 S L2 R30 | +15 | IC7x5 N L4 | IC7x5 S L4 | IC1x10 N L4 | IC1x10 W L4 | IC1x10 S L4 | IC1x10 E L4 | +15 | IC1x10 N L4 | IC1x10 W L4 | IC1x10 S L4 | IC1x10 E L4 | +15",
    /* 19 */ "IC1x10 N L5 | IC1x10 W L5 | IC1x10 S L5 | IC1x10 E L5 | +30 | IC1x10 N L5 | IC1x10 W L5 | IC1x10 S L5 | IC1x10 E L5 | +30 | IC1x10 N L5 | IC1x10 W L5 | IC1x10 S L5 | IC1x10 E L5 | +30 | IC1x10 N L5 | IC1x10 W L5 | IC1x10 S L5 | IC1x10 E L5 | +30 | IC1x10 N L4 | IC1x10 W L4 | IC1x10 S L4 | IC1x10 E L4 | +30 | IC1x10 N L4 | IC1x10 W L4 | IC1x10 S L4 | IC1x10 E L4",
    /* 20 */ "IC4x10 N L4 F | IC4x10 W L4 | IC4x10 S L4 | IC4x10 E L4 | +15 | IC5x10 N L4 | IC5x10 W L4 | IC5x10 S L4 | IC5x10 E L4 | +15 | IC2x10 N L4 R30 F | IC2x10 W L4 R30 | IC2x10 S L4 R30 | IC2x10 E L4 R30 | +5 | IC7x5 N L1 | IC7x5 S L1 | +30 | IC6x5 N L1 F | IC6x5 S L1 | +30 | IC8x5 N L1 R30 F | IC8x5 S L1 R30",
    /* 21 */ "IC6x30 N L6 R45 F | +30 | IC5x60 N L6 F",
    /* 22 */ "IC2x30 S L6 F | +2 | IC2x30 E L6 | +2 | IC2x30 N L6 | +2 | IC2x30 W L6 | +10 | IC7x15 S L3 | +2 | IC7x15 E L3 | +2 | IC7x15 N L3 | +2 | IC7x15 W L3 | +45 | IC6x25 S L6 F | +2 | IC6x25 E L6 | +2 | IC6x25 N L6 | +2 | IC6x25 W L6 | +10",
    /* 23 */ "IC8x20 E L3 F | +15 | IC8x20 E L3 F | +15 | IC8x20 E L3 F | +15 | IC5x30 E L3 F",
    /* 24 */ "IC2x25 N L6 F | +5 | IC2x25 S L6 | +5 | IC2x25 E L6 | +5 | IC2x25 W L6 | +15 | IC5x20 N L6 F | +5 | IC7x30 N L6 R45 F | +15 | IC6x30 N L6 F | +15 | IC6x30 N L6 F",
    /* 25 */ "IC2x60 N L6 R30 F | +20 | IC8x30 N L3 R25",
    /* 26 */ "IC1x40 N L6 F | +15 | IC1x40 N L6 | +15 | IC2x30 N L6 R25 F | +15 | IC7x20 N L6 F | +15 | IC8x10 N L6 R45 F | +15 | IC8x10 N L6 R45 F",
    /* 27 */ "IC4x20 N L6 P3 R20 F | +15 | IC4x20 N L6 P3 R20 F | +15 | IC4x20 N L6 P3 R20 F | +15 | IC4x20 N L6 P3 R20 F | +15 | IC8x10 N L6 P3 R30 | IC8x10 S L6 P3 R30 | IC8x10 E L6 P3 R30",
    /* 28 */ "IC7x20 N L6 P3 F | +10 | IC7x20 N L6 P3 F | +10 | IC7x20 N L6 P3 F | +10 | IC7x20 N L6 P3 F | +30 | IC8x20 N L6 P3 R30 F | +10 | IC8x20 N L6 P3 R30 F",
    /* 29 */ "IC8x5 N L6 P3 R30 F | +15 | IC8x5 E L6 P3 R30 F | +15 | IC8x5 S L6 P3 R30 F | +15 | IC8x5 W L6 P3 R30 F | +15 | IC8x5 N L6 P3 R30 F | +15 | IC8x5 E L6 P3 R30 F | +15 | IC8x5 S L6 P3 R30 F | +15 | IC8x5 W L6 P3 R30 F | +15 | IC8x5 N L6 P3 R30 F | +15 | IC8x5 E L6 P3 R30 F | +15 | IC8x5 S L6 P3 R30 F | +15 | IC8x5 W L6 P3 R30 F | +15 | IC8x5 N L6 P3 R30 F | +15 | IC8x5 E L6 P3 R30 F | +15 | IC8x5 S L6 P3 R30 F",
    /* 30 */ "IC7x10 N L6 P3 R45 F | +1 | IC7x10 N L6 P3 R45 | +1 | IC7x10 N L6 P3 R45 | +1 | IC7x10 N L6 P3 R45 | +30 | IC6x5 N L6 P3 R30 F | +2 | IC6x5 E L6 P3 R30 | +2 | IC6x5 S L6 P3 R30 | +2 | IC6x5 W L6 P3 R30 | +2 | IC6x5 N L6 P3 R30 | +2 | IC6x5 E L6 P3 R30 | +2 | IC6x5 S L6 P3 R30 | +2 | IC6x5 W L6 P3 R30 | +2 | IC6x5 N L6 P3 R30 | +2 | IC6x5 E L6 P3 R30 | +2 | IC6x5 S L6 P3 R30 | +2 | IC6x5 W L6 P3 R30 | +2 | IC6x5 N L6 P3 R30 | +2 | IC6x5 E L6 P3 R30 | +2 | IC6x5 E L6 P3 R30 | +2 | IC6x5 S L6 P3 R30 | +60 | IC8x32 N L6 P3 R30 F",
    /* 31 */ "IC2x25 N L6 P3 R45 F | +1 | IC2x25 E L6 P3 R45 | +1 | IC2x25 S L6 P3 R45 | +1 | IC2x25 W L6 P3 R45 | +45 | IC5x6 N L6 R35 | +1 | IC5x6 E L6 R35 | +1 | IC5x6 S L6 R35 | +1 | IC5x6 W L6 R35 | +1 | IC7x10 N L6 P3 R30 F | +1 | IC7x10 E L6 P3 R30 | +1 | IC7x10 S L6 P3 R30 | +1 | IC7x10 W L6 P3 R30 | +40 | IC3x50 N L1 R30 F | +2 | IC3x50 S L1 R30 | +2 | IC3x50 W L1 R30 | +2 | IC3x50 E L1 R30 | +45 | IC8x10 N L6 P3 R30 F | +1 | IC8x10 E L6 P3 R30 | +1 | IC8x10 S L6 P3 R30 | +1 | IC8x10 W L6 P3 R30",
    /* 32 */ "IC4x12 N L6 P3 R20 F | +5 | IC4x12 N L6 P3 R20 F | +5 | IC4x12 N L6 P3 R20 F | +5 | IC4x12 N L6 P3 R20 F | +25 | IC1x50 N L6 P3 R30 F | +5 | IC1x50 S L6 P3 R30 | +5 | IC1x50 E L6 P3 R30 | +5 | IC1x50 W L6 P3 R30 | +60 | IC5x25 W L6 R35 | IC5x25 E L6 R35 | +45 | IC7x15 N L6 P3 R45 F | +1 | IC7x15 N L6 P3 R45 | +1 | IC7x15 N L6 P3 R45 | +1 | IC7x15 N L6 P3 R45 | +40 | IC6x5 N L6 P3 R15 F | +5 | IC6x5 E L6 P3 R15 | +5 | IC6x5 S L6 P3 R15 | +5 | IC6x5 W L6 P3 R15 | +5 | IC6x5 N L6 P3 R15 | +5 | IC6x5 E L6 P3 R15 | +5 | IC6x5 S L6 P3 R15 | +5 | IC6x5 W L6 P3 R15 | +45 | IC8x60 N L6 P3 R45 F | +5",
};
// Entry i belongs to entry i of the wave lines, but nothing ties the two: the texts are written by
// hand, so a change to a wave's groups does not reach its text. Wave 5, for one, sends two groups
// of 16 and its text gives the sum, 32. The array length is fixed, so an extra entry fails to
// compile, while a missing one would leave a null pointer at the end.
const char* const kWaveTexts[kWaveCount] = {
    "<b>Wave 1</b><br>10 Spurtz",
    "<b>Wave 2</b><br>6 Zagnoid, 6 Malphus",
    "<b>Wave 3</b><br>8 Zagnoid, 8 Spurtz",
    "<b>Wave 4</b><br>10 Zagnoid, 10 Spurtz, 10 Malphus",
    "<b>Wave 5</b><br>32 Spurtz",
    "<b>Wave 6</b><br>12 Zagnoid, 5 Spurtz",
    "<b>Wave 7</b><br>10 Zagnoid, 40 Malphus",
    "<b>Wave 8</b><br>40 Spurtz, 5 Balthazar",
    "<b>Wave 9</b><br>20 Zagnoid, 15 Spurtz, 3 Sabnox, 10 Malphus",
    "<b>Wave 10</b><br>20 Zagnoid, 5 Sabnox, 5 Valgos, 10 Malphus, 5 Balthazar",
    "<b>Wave 11</b><br>20 Valgos, 50 Spurtz",
    "<b>Wave 12</b><br>16 Valgos, 36 Zagnoids, 16 Grokus",
    "<b>Wave 13</b><br>30 Zagnoid, 6 Sabnox, 20 Spurtz, 20 Malphus, 8 Balthazar ",
    "<b>Wave 14</b><br>14 Sabnox, 20 Grokus",
    "<b>Wave 15</b><br>40 Spurtz, 36 Balthazars, 20 Malphus",
    "<b>Wave 16</b><br>60 enraged Spurtz",
    "<b>Wave 17</b><br>24 enraged Zagnoid, 60 Spurtz, 15 Balthazar",
    "<b>Wave 18</b><br>20 enraged Zagnoid, 10 Sabnox, 80 Spurtz",
    "<b>Wave 19</b><br>240 Spurtz",
    "<b>Wave 20</b><br>40 Valgos, 40 Balthazar, 10 Sabnox, 30 enraged Zagnoid, 10 Grokus, 10 enraged King Wormzer",
    "<b>Wave 21</b><br>60 L6 Balthazar, 30 enraged Grokus",
    "<b>Wave 22</b><br>120 Zagnoid, 60 Sabnox, 100 Grokus",
    "<b>Wave 23</b><br>60 King Wormzer, 30 Balthazar",
    "<b>Wave 24</b><br>100 Zagnoid, 20 Balthazar, 30 enraged Sabnox, 60 Grokus",
    "<b>Wave 25</b><br>60 enraged L6 Zagnoid, 30 enraged King Wormzer",
    "<b>Wave 26</b><br>80 L6 Spurtz, 30 L6 enraged Zagnoid, 20 L6 Sabnox, 20 L6 King Wormzer",
    "<b>Wave 27</b><br>80 MAX Valgos, 30 enraged King Wormzer",
    "<b>Wave 28</b><br>80 MAX Sabnox, 40 MAX King Wormzer",
    "<b>Wave 29</b><br>75 MAX King Wormzer",
    "<b>Wave 30</b><br>40 Max enraged Sabnox, 80 MAX enraged Grokus, 32 max enraged King Wormzer",
    "<b>Bonus Wave</b><br>??????",
    "<b>Bonus Wave 2</b><br>??????",
};
// clang-format on

struct Compass {
  // Compared exactly, so a lower-case letter in a wave line is a bad direction.
  char letter;
  // The direction before the round's turn: SendWave adds a multiple of 90 and wraps the sum at
  // 360.
  int degrees;
};
// Degrees of the yard's plane: 0 is +x (east), 90 is +y (south).
constexpr Compass kCompass[] = {{'N', 270}, {'S', 90}, {'E', 0}, {'W', 180}};

// Being noreturn, it lets a value function such as compassDegrees end in this call, and lets
// callers go on as if their check held. The whole line is quoted because the same piece can occur
// in several waves.
[[noreturn]] void malformed(const std::string& what, const std::string& line) {
  throw std::invalid_argument("wave line: " + what + " in \"" + line + "\"");
}

int wholeNumber(const std::string& text, const std::string& line) {
  // atoi would quietly read "12a" as 12 and an empty text as 0, so anything but digits is refused
  // first. That also bars signs: a wait such as "+-5" throws.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) malformed("bad number " + text, line);
  return std::atoi(text.c_str());
}

int compassDegrees(const std::string& token, const std::string& line) {
  // The size test guards token[0], since a group without a direction arrives here as an empty
  // string, and it keeps "NE" from passing as N.
  if (token.size() == 1)
    for (const Compass& c : kCompass)
      if (c.letter == token[0]) return c.degrees;
  malformed("bad direction " + token, line);
}

// Reads the id and count, then the direction, then the optional marks in any order. "IC2x20 N L3
// F" gives id IC2, count 20, direction 270, level 3, focus 1, power-up 0 and no rage. Marks are
// checked for digits but not for range, and a repeated mark overwrites the earlier one.
WaveGroup parseGroup(const std::string& entry, const std::string& line) {
  std::istringstream in(entry);
  std::string head, direction, token;
  in >> head >> direction;
  // The first x ends the id, so an id cannot contain that letter. In "IC1x10" it stands at 3: the
  // id is the three characters before it and the count the text after it. An x at 0 would mean an
  // empty id.
  const std::size_t times = head.find('x');
  if (times == std::string::npos || times == 0) malformed("bad group " + entry, line);
  WaveGroup g;
  g.wave.id = head.substr(0, times);
  g.wave.behaviour = "bounce";
  g.wave.count = wholeNumber(head.substr(times + 1), line);
  g.wave.direction = compassDegrees(direction, line);
  // The level has a default of 1 in the struct, so leaving it out could not be told from L1
  // afterwards. The flag makes the omission an error.
  bool levelSeen = false;
  while (in >> token) {
    // Reading with >> succeeds only with at least one character, so token[0] exists and a lone
    // letter leaves an empty rest, which wholeNumber refuses for L, P and R.
    const std::string rest = token.substr(1);
    switch (token[0]) {
      case 'L':
        g.level = wholeNumber(rest, line);
        levelSeen = true;
        break;
      case 'P': g.powerup = wholeNumber(rest, line); break;
      case 'R': g.rage = wholeNumber(rest, line); break;
      case 'F':
        // F is a bare mark; "F2" is refused so that a typing slip does not pass as a focus.
        if (!rest.empty()) malformed("bad focus " + token, line);
        g.wave.focus = 1;
        break;
      default: malformed("bad token " + token, line);
    }
  }
  if (!levelSeen) malformed("no level in " + entry, line);
  return g;
}

std::string trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return "";
  // Both ends are inclusive, hence the + 1: for " +15 " the first kept position is 1 and the last
  // 3, which gives 3 characters. Only spaces are trimmed, not tabs.
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

}  // namespace

// Walks the line from bar to bar. "IC2x12 N L1 F | +2 | IC1x5 N L4" becomes three entries: a
// group, the wait 2 and a group. Neighbouring groups need no wait between them, and a line may end
// in a wait, as wave 14 does.
Wave parseWave(const std::string& line) {
  Wave wave;
  std::size_t from = 0;
  // The test is <= so that a bar at the very end still yields one last, empty piece and is
  // reported; with < it would be dropped in silence. An empty line is refused the same way, so a
  // returned wave has at least one entry.
  while (from <= line.size()) {
    const std::size_t bar = line.find('|', from);
    // Without a further bar the rest of the line is taken; otherwise only the characters before
    // the bar.
    const std::string entry = trimmed(line.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
    if (entry.empty()) malformed("empty entry", line);
    // A plus sign marks a wait, and its type, int, is what SendWave later uses to tell it from a
    // group.
    if (entry[0] == '+')
      wave.emplace_back(wholeNumber(entry.substr(1), line));
    else
      wave.emplace_back(parseGroup(entry, line));
    if (bar == std::string::npos) break;
    from = bar + 1;
  }
  return wave;
}

const std::vector<Wave>& waves() {
  // A function-local static is built once, on first use, even with several threads. If a line is
  // malformed the exception leaves through this first call and the table stays unbuilt, so the
  // next call parses again. The returned reference stays valid until the program ends.
  static const std::vector<Wave> table = [] {
    std::vector<Wave> out;
    for (const char* line : kWaveLines) out.push_back(parseWave(line));
    return out;
  }();
  return table;
}

const std::vector<std::string>& waveDescriptions() {
  // Copied in array order, so a caller holding wave number n must subtract 1 and check the range
  // itself, as WaveShow does.
  static const std::vector<std::string> texts(std::begin(kWaveTexts), std::end(kWaveTexts));
  return texts;
}

}  // namespace qf::invasion
