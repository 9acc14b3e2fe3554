// Keys as curses reads them, turned into the PC's key codes.
#if !NUS_NO_TERMINAL
#include "platform/terminal/terminal_keys.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <gtest/gtest.h>

#include <string>

#include "console/cp437.h"

namespace nus::term {
namespace {

// Length 1 expects the character b0; length 2 expects the scan code b1, and b0 is then just the
// leading zero.
struct KeyCase {
  bool functionKey;
  uint32_t value;
  int length;  // 0: dropped
  uint8_t b0, b1;
};

TEST(TerminalKeysTest, CursesKeysBecomePcKeyCodes) {
  const KeyCase cases[] = {
      {false, '5', 1, '5', 0},      {false, 'r', 1, 'r', 0},      {false, 'I', 1, 'I', 0},
      {false, 127, 1, 8, 0},        {false, 8, 1, 8, 0},          {false, 3, 1, 3, 0},
      {false, 13, 1, 13, 0},        {false, 27, 1, 27, 0},        {false, 0xE8, 1, 0x8A, 0},
      {false, 0x4E00, 0, 0, 0},     {true, KEY_UP, 2, 0, 72},     {true, KEY_DOWN, 2, 0, 80},
      {true, KEY_LEFT, 2, 0, 75},   {true, KEY_RIGHT, 2, 0, 77},  {true, KEY_HOME, 2, 0, 71},
      {true, KEY_END, 2, 0, 79},    {true, KEY_PPAGE, 2, 0, 73},  {true, KEY_NPAGE, 2, 0, 81},
      {true, KEY_IC, 2, 0, 82},     {true, KEY_DC, 2, 0, 83},     {true, KEY_F(1), 2, 0, 59},
      {true, KEY_F(10), 2, 0, 68},  {true, KEY_F(11), 2, 0, 133}, {true, KEY_BACKSPACE, 1, 8, 0},
      {true, KEY_ENTER, 1, 13, 0},  {true, KEY_MOUSE, 0, 0, 0},   {true, KEY_A1, 2, 0, 71},
      {true, KEY_F(12), 2, 0, 134}, {true, KEY_F(13), 0, 0, 0},   {false, 0, 0, 0, 0},
  };
  for (const KeyCase& c : cases) {
    KeyCode key;
    const bool kept = TranslateKey(c.functionKey, c.value, key);
    EXPECT_EQ(kept, c.length != 0) << c.value;
    // A dropped key has no result to compare, so key is not read.
    if (!kept) continue;
    const KeyCode expected = c.length == 1 ? CharKey(c.b0) : ScanKey(c.b1);
    EXPECT_TRUE(key == expected) << c.value;
  }
}

TEST(TerminalKeysTest, EscWithALetterOrDigitIsAlt) {
  // Ctrl+Alt with a key comes as ESC and the key's control character: Ctrl+R
  // is 18, Ctrl+C 3, Ctrl+\ 28.
  const struct {
    uint32_t value;
    int scan;  // -1: not an Alt key
  } cases[] = {{'q', 16},  {'Q', 16},  {'a', 30},  {'x', 45}, {'m', 50}, {'1', 120},
               {'0', 129}, {'-', 130}, {'=', 131}, {',', 51}, {';', 39}, {'/', 53},
               {']', 27},  {'[', -1},  {27, -1},   {18, 19},  {3, 46},   {9, 165},
               {28, 43},   {31, 130},  {127, 14},  {0, -1},   {'!', -1}, {0xE8, -1}};
  for (const auto& c : cases) {
    KeyCode key;
    // A control character counts as the key 64 above it: 18 gives 82, 'R', whose scan code is 19.
    // Tab (9) and Backspace (127) have Alt codes of their own, 165 and 14. '[' is refused; ESC
    // followed by it also begins terminal key sequences.
    const bool alt = AltKey(c.value, key);
    EXPECT_EQ(alt, c.scan >= 0) << c.value;
    if (alt) {
      EXPECT_TRUE(key == ScanKey(static_cast<uint8_t>(c.scan))) << c.value;
    }
  }
}

// What follows ESC "[" until the sequence ends: "+" a step that is still
// part of it, "k" the end with a key, "d" the end without one, "x" a
// character that is not part of it (given up, taken as itself). What comes
// after the end is the host's again ("[A": the "A" is a typed A).
TEST(TerminalKeysTest, ControlSequencesAreReadToTheirEnd) {
  const struct {
    const char* sent;
    const char* steps;
    int scan;  // the key at "k"
  } cases[] = {
      {"B", "k", 80},       {"A", "k", 72},
      {"H", "k", 71},       {"1;5B", "+++d", 0},
      {"11~", "++d", 0},    {"200~", "+++d", 0},
      {"I", "d", 0},        {"[A", "d", 0},
      {"12\x03", "++x", 0}, {"12345678901234567", "++++++++++++++++x", 0},
  };
  for (const auto& c : cases) {
    ControlSequence sequence;
    sequence.open = true;
    std::string steps;
    for (const char* at = c.sent; *at && sequence.open; ++at) {
      KeyCode key;
      const SequenceStep step = FeedSequence(sequence, false, static_cast<unsigned char>(*at), key);
      steps += step == SequenceStep::More      ? '+'
               : step == SequenceStep::Key     ? 'k'
               : step == SequenceStep::Dropped ? 'd'
                                               : 'x';
      if (step == SequenceStep::Key) {
        EXPECT_TRUE(key == ScanKey(static_cast<uint8_t>(c.scan))) << c.sent;
      }
    }
    EXPECT_EQ(steps, c.steps) << c.sent;
    EXPECT_EQ(sequence.open, steps.back() == '+') << c.sent;
  }
  // A key curses knows is not part of a sequence either.
  ControlSequence sequence;
  sequence.open = true;
  KeyCode key;
  EXPECT_EQ(FeedSequence(sequence, true, KEY_DOWN, key), SequenceStep::NotPart);
}

TEST(TerminalKeysTest, TypedCharactersComeBackAsTheirCodePage437Bytes) {
  for (int b = 32; b < 256; ++b) {
    if (b == 127) continue;  // DEL is Backspace
    KeyCode key;
    // For example, 0x8A becomes U+00E8 and must return as 0x8A. Two bytes sharing one Unicode
    // character could not both pass.
    ASSERT_TRUE(TranslateKey(false, static_cast<uint32_t>(CP437_TO_UNICODE[b]), key)) << b;
    EXPECT_TRUE(key == CharKey(static_cast<uint8_t>(b))) << b;
  }
}

}  // namespace
}  // namespace nus::term
#endif
