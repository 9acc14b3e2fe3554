// The PC keyboard's rules as every host applies them: a physical key with its
// modifiers gives the code the PC's BIOS gave, a typed character its code
// page 437 byte, and the hosts' UTF-8 text decodes one way.
#include "platform/shared/pc/pc_keyboard.h"

#include <gtest/gtest.h>

#include <ostream>

#include "console/cp437.h"

namespace nus {
namespace {

// One bit for each modifier, so that a row can join them with |. The values belong to this test
// alone; the loop that runs the rows turns them into the fields of PcModifiers.
enum Mods : unsigned { NONE = 0, SHIFT = 1, CTRL = 2, ALT = 4, NUM = 8, ALTGR = 16 };

// Both markers are negative to keep them apart from real results, which take 0 to 255 for one byte
// and 256 upwards for a scan code.
constexpr int NOTHING = -1;
constexpr int TEXT = -2;
// Adding 256 lets one int hold either form. S(30) is 286, and the test takes 256 off again to get
// scan code 30, while a plain 30 is the single byte that Ctrl+6 gives.
constexpr int S(int scan) { return 256 + scan; }  // 0 and the scan code

// The name serves only to identify a failing row. A row gives the state of the modifiers while the
// key goes down, with no events or text, so TEXT means that the character is left to the host.
struct PressCase {
  const char* name;
  PcKey key;
  unsigned mods;
  int expected;  // NOTHING, TEXT, 0..255 one byte, S(scan)
};

// Many rows exist for the order in which modifiers count, so a new combination should be placed
// against them. AltGr beats Ctrl and Alt on a typing key, yet F1 and Enter ignore it. Alt beats
// Ctrl, so Ctrl+Alt+C is 46 and not 3. Function key codes count up from the start of their group:
// Alt+F10 is 104 + 9 = 113, and Ctrl+F12 is 137 + 1 = 138.
const PressCase PRESSES[] = {
    // Letters: typed as the layout types them; Ctrl gives 1-26, Alt the
    // key's scan code, and so does Ctrl with Alt (Alt counts first); AltGr,
    // with Ctrl and Alt or without, the typed character.
    {"a", PcKey::A, NONE, TEXT},
    {"shift a", PcKey::A, SHIFT, TEXT},
    {"ctrl a", PcKey::A, CTRL, 1},
    {"ctrl c is just 3", PcKey::C, CTRL, 3},
    {"ctrl shift c", PcKey::C, CTRL | SHIFT, 3},
    {"ctrl z", PcKey::Z, CTRL, 26},
    {"alt a", PcKey::A, ALT, S(30)},
    {"alt c", PcKey::C, ALT, S(46)},
    {"alt m", PcKey::M, ALT, S(50)},
    {"alt q", PcKey::Q, ALT, S(16)},
    {"alt r", PcKey::R, ALT, S(19)},
    {"alt x", PcKey::X, ALT, S(45)},
    {"alt z", PcKey::Z, ALT, S(44)},
    {"ctrl alt r is alt r", PcKey::R, CTRL | ALT, S(19)},
    {"ctrl alt c is alt c", PcKey::C, CTRL | ALT, S(46)},
    {"ctrl alt shift i is alt i", PcKey::I, CTRL | ALT | SHIFT, S(23)},
    {"altgr e", PcKey::E, ALTGR, TEXT},
    {"altgr e reported with ctrl and alt", PcKey::E, CTRL | ALT | ALTGR, TEXT},
    {"altgr shift e", PcKey::E, SHIFT | ALTGR, TEXT},
    // The top row: Alt gives 120-131; Ctrl only 2 and 6 and minus.
    {"digit", PcKey::Digit5, NONE, TEXT},
    {"alt 1", PcKey::Digit1, ALT, S(120)},
    {"alt 9", PcKey::Digit9, ALT, S(128)},
    {"alt 0", PcKey::Digit0, ALT, S(129)},
    {"alt minus", PcKey::Minus, ALT, S(130)},
    {"alt equals", PcKey::Equals, ALT, S(131)},
    {"ctrl 1 gives nothing", PcKey::Digit1, CTRL, NOTHING},
    {"ctrl 2 is the NUL character", PcKey::Digit2, CTRL, S(3)},
    {"ctrl 6", PcKey::Digit6, CTRL, 30},
    {"ctrl minus", PcKey::Minus, CTRL, 31},
    {"ctrl equals gives nothing", PcKey::Equals, CTRL, NOTHING},
    {"ctrl left bracket", PcKey::LeftBracket, CTRL, 27},
    {"ctrl backslash", PcKey::Backslash, CTRL, 28},
    {"ctrl right bracket", PcKey::RightBracket, CTRL, 29},
    {"alt left bracket", PcKey::LeftBracket, ALT, S(26)},
    {"alt right bracket", PcKey::RightBracket, ALT, S(27)},
    {"alt backslash", PcKey::Backslash, ALT, S(43)},
    {"semicolon", PcKey::Semicolon, SHIFT, TEXT},
    {"ctrl semicolon gives nothing", PcKey::Semicolon, CTRL, NOTHING},
    {"alt semicolon", PcKey::Semicolon, ALT, S(39)},
    {"alt quote", PcKey::Quote, ALT, S(40)},
    {"alt backquote", PcKey::Backquote, ALT, S(41)},
    {"alt comma", PcKey::Comma, ALT, S(51)},
    {"alt period", PcKey::Period, ALT, S(52)},
    {"alt slash", PcKey::Slash, ALT, S(53)},
    {"ctrl alt 1 is alt 1", PcKey::Digit1, CTRL | ALT, S(120)},
    {"ctrl alt 2 is alt 2", PcKey::Digit2, CTRL | ALT, S(121)},
    {"ctrl alt minus is alt minus", PcKey::Minus, CTRL | ALT, S(130)},
    {"ctrl alt semicolon is alt semicolon", PcKey::Semicolon, CTRL | ALT, S(39)},
    {"ctrl alt slash is alt slash", PcKey::Slash, CTRL | ALT, S(53)},
    {"ctrl alt backslash is alt backslash", PcKey::Backslash, CTRL | ALT, S(43)},
    {"altgr semicolon", PcKey::Semicolon, CTRL | ALT | ALTGR, TEXT},
    {"altgr 2", PcKey::Digit2, ALTGR, TEXT},
    {"a key with no codes of its own", PcKey::Other, SHIFT, TEXT},
    {"ctrl with a key with no codes", PcKey::Other, CTRL, NOTHING},
    {"alt with a key with no codes", PcKey::Other, ALT, NOTHING},
    {"ctrl alt with a key with no codes", PcKey::Other, CTRL | ALT, NOTHING},
    {"altgr with a key with no codes", PcKey::Other, CTRL | ALT | ALTGR, TEXT},
    {"space", PcKey::Space, NONE, TEXT},
    {"ctrl space", PcKey::Space, CTRL, ' '},
    {"alt space", PcKey::Space, ALT, ' '},
    // Control keys.
    {"enter", PcKey::Enter, NONE, 13},
    {"shift enter", PcKey::Enter, SHIFT, 13},
    {"ctrl enter", PcKey::Enter, CTRL, 10},
    {"alt enter", PcKey::Enter, ALT, S(28)},
    {"keypad enter", PcKey::KeypadEnter, NONE, 13},
    {"ctrl keypad enter", PcKey::KeypadEnter, CTRL, 10},
    {"alt keypad enter", PcKey::KeypadEnter, ALT, S(166)},
    {"escape", PcKey::Escape, NONE, 27},
    {"shift escape", PcKey::Escape, SHIFT, 27},
    {"ctrl escape", PcKey::Escape, CTRL, 27},
    {"alt escape", PcKey::Escape, ALT, S(1)},
    {"backspace", PcKey::Backspace, NONE, 8},
    {"ctrl backspace", PcKey::Backspace, CTRL, 127},
    {"alt backspace", PcKey::Backspace, ALT, S(14)},
    {"tab", PcKey::Tab, NONE, 9},
    {"shift tab", PcKey::Tab, SHIFT, S(15)},
    {"ctrl tab", PcKey::Tab, CTRL, S(148)},
    {"alt tab", PcKey::Tab, ALT, S(165)},
    // Function keys: F1-F10 from 59, 84, 94, 104; F11 and F12 from 133, 135,
    // 137, 139. Alt counts before Ctrl, Ctrl before Shift.
    {"F1", PcKey::F1, NONE, S(59)},
    {"F5", PcKey::F5, NONE, S(63)},
    {"F10", PcKey::F10, NONE, S(68)},
    {"shift F1", PcKey::F1, SHIFT, S(84)},
    {"shift F10", PcKey::F10, SHIFT, S(93)},
    {"ctrl F1", PcKey::F1, CTRL, S(94)},
    {"ctrl F10", PcKey::F10, CTRL, S(103)},
    {"alt F1", PcKey::F1, ALT, S(104)},
    {"alt F10", PcKey::F10, ALT, S(113)},
    {"ctrl alt F1", PcKey::F1, CTRL | ALT, S(104)},
    {"F11", PcKey::F11, NONE, S(133)},
    {"F12", PcKey::F12, NONE, S(134)},
    {"shift F11", PcKey::F11, SHIFT, S(135)},
    {"ctrl F12", PcKey::F12, CTRL, S(138)},
    {"alt F12", PcKey::F12, ALT, S(140)},
    // The cursor block: Shift gives the plain code.
    {"up", PcKey::Up, NONE, S(72)},
    {"down", PcKey::Down, NONE, S(80)},
    {"left", PcKey::Left, NONE, S(75)},
    {"right", PcKey::Right, NONE, S(77)},
    {"home", PcKey::Home, NONE, S(71)},
    {"end", PcKey::End, NONE, S(79)},
    {"page up", PcKey::PageUp, NONE, S(73)},
    {"page down", PcKey::PageDown, NONE, S(81)},
    {"insert", PcKey::Insert, NONE, S(82)},
    {"delete", PcKey::Delete, NONE, S(83)},
    {"shift up", PcKey::Up, SHIFT, S(72)},
    {"ctrl up", PcKey::Up, CTRL, S(141)},
    {"ctrl down", PcKey::Down, CTRL, S(145)},
    {"ctrl left", PcKey::Left, CTRL, S(115)},
    {"ctrl right", PcKey::Right, CTRL, S(116)},
    {"ctrl home", PcKey::Home, CTRL, S(119)},
    {"ctrl end", PcKey::End, CTRL, S(117)},
    {"ctrl page up", PcKey::PageUp, CTRL, S(132)},
    {"ctrl page down", PcKey::PageDown, CTRL, S(118)},
    {"ctrl insert", PcKey::Insert, CTRL, S(146)},
    {"ctrl delete", PcKey::Delete, CTRL, S(147)},
    {"alt up", PcKey::Up, ALT, S(152)},
    {"alt down", PcKey::Down, ALT, S(160)},
    {"alt left", PcKey::Left, ALT, S(155)},
    {"alt right", PcKey::Right, ALT, S(157)},
    {"alt home", PcKey::Home, ALT, S(151)},
    {"alt end", PcKey::End, ALT, S(159)},
    {"alt page up", PcKey::PageUp, ALT, S(153)},
    {"alt page down", PcKey::PageDown, ALT, S(161)},
    {"alt insert", PcKey::Insert, ALT, S(162)},
    {"alt delete", PcKey::Delete, ALT, S(163)},
    // The keypad: Num Lock on types, off gives the cursor keys; Shift turns
    // one into the other; Ctrl gives the cursor keys' Ctrl codes either way.
    {"keypad 8, num lock off", PcKey::Keypad8, NONE, S(72)},
    {"keypad 2, num lock off", PcKey::Keypad2, NONE, S(80)},
    {"keypad 4, num lock off", PcKey::Keypad4, NONE, S(75)},
    {"keypad 6, num lock off", PcKey::Keypad6, NONE, S(77)},
    {"keypad 7, num lock off", PcKey::Keypad7, NONE, S(71)},
    {"keypad 1, num lock off", PcKey::Keypad1, NONE, S(79)},
    {"keypad 9, num lock off", PcKey::Keypad9, NONE, S(73)},
    {"keypad 3, num lock off", PcKey::Keypad3, NONE, S(81)},
    {"keypad 0, num lock off", PcKey::Keypad0, NONE, S(82)},
    {"keypad point, num lock off", PcKey::KeypadPoint, NONE, S(83)},
    {"keypad 5, num lock off", PcKey::Keypad5, NONE, NOTHING},
    {"keypad 8, num lock on", PcKey::Keypad8, NUM, TEXT},
    {"keypad 0, num lock on", PcKey::Keypad0, NUM, TEXT},
    {"keypad point, num lock on", PcKey::KeypadPoint, NUM, TEXT},
    {"keypad 5, num lock on", PcKey::Keypad5, NUM, TEXT},
    {"keypad 8, num lock on, shift", PcKey::Keypad8, NUM | SHIFT, S(72)},
    {"keypad 8, num lock off, shift", PcKey::Keypad8, SHIFT, TEXT},
    {"ctrl keypad 8", PcKey::Keypad8, CTRL, S(141)},
    {"ctrl keypad 8, num lock on", PcKey::Keypad8, CTRL | NUM, S(141)},
    {"ctrl keypad 5", PcKey::Keypad5, CTRL, S(143)},
    {"ctrl keypad point", PcKey::KeypadPoint, CTRL, S(147)},
    {"alt keypad 8", PcKey::Keypad8, ALT, NOTHING},
    {"ctrl alt keypad 8", PcKey::Keypad8, CTRL | ALT, NOTHING},
    {"altgr F1 is F1", PcKey::F1, ALTGR, S(59)},
    {"altgr enter is enter", PcKey::Enter, ALTGR, 13},
    // No key: whatever text the host has.
    {"no key", PcKey::None, NONE, TEXT},
};

TEST(PcKeyboard, EachKeyWithItsModifiersGivesThePcCode) {
  for (const PressCase& c : PRESSES) {
    // Made anew for each row, so no modifier stays held from the row before.
    PcModifiers m;
    m.shift = (c.mods & SHIFT) != 0;
    m.ctrl = (c.mods & CTRL) != 0;
    m.alt = (c.mods & ALT) != 0;
    m.numLock = (c.mods & NUM) != 0;
    m.altGraph = (c.mods & ALTGR) != 0;
    const PcPress press = PcKeyPress(c.key, m);
    // Puts the row's name on the failures below it. The checks of gives print only the enum
    // values, which would not tell the rows apart.
    SCOPED_TRACE(c.name);
    // The markers have to be tested before the number is used. NOTHING is below 256 as well, and
    // would otherwise be cast to a byte and become CharKey(255).
    if (c.expected == NOTHING) {
      EXPECT_EQ(press.gives, PcGives::Nothing);
    } else if (c.expected == TEXT) {
      EXPECT_EQ(press.gives, PcGives::Character);
    } else {
      // The code is compared only once the press is known to give one. ASSERT_EQ leaves the whole
      // test, so after a failure here the later rows are not run.
      ASSERT_EQ(press.gives, PcGives::Code);
      // Undoes S(): 13 becomes CharKey(13), while S(166), which is 422, becomes ScanKey(166). Both
      // casts fit because the rows keep each part within 0 to 255.
      const KeyCode want = c.expected < 256 ? CharKey(static_cast<uint8_t>(c.expected))
                                            : ScanKey(static_cast<uint8_t>(c.expected - 256));
      // Compared with == inside EXPECT_TRUE, so the message has to spell out what was received.
      // The int casts make the bytes print as numbers and not as characters.
      EXPECT_TRUE(press.code == want)
          << "got length " << int(press.code.length) << " bytes " << int(press.code.bytes[0]) << ","
          << int(press.code.bytes[1]);
    }
  }
}

// Goes through the whole alphabet where the table above has only samples, and joins LetterKey to
// PcKeyPress as a host that knows just the letter could.
TEST(PcKeyboard, AltWithEachLetterGivesTheScanCodeOfItsPlace) {
  // The letter keys' scan codes, row by row of the keyboard.
  const struct {
    const char* letters;
    // Scan codes run on without a gap along a row, so the first one and the position give the
    // rest: 'e' is third in its row, 16 + 2 = 18, and 'm' is seventh in its row, 44 + 6 = 50.
    int firstScan;
  } rows[] = {{"qwertyuiop", 16}, {"asdfghjkl", 30}, {"zxcvbnm", 44}};
  PcModifiers alt;
  // Sets one flag and relies on a new PcModifiers having the others off; a default of true for any
  // of them could change the codes expected here.
  alt.alt = true;
  for (const auto& row : rows) {
    for (int i = 0; row.letters[i]; ++i) {
      // Passes the lower-case letter; the Ctrl check below passes the capital, so LetterKey must
      // find the same key for both.
      const PcPress press = PcKeyPress(LetterKey(static_cast<char32_t>(row.letters[i])), alt);
      EXPECT_TRUE(press.code == ScanKey(static_cast<uint8_t>(row.firstScan + i))) << row.letters[i];
      PcModifiers ctrl;
      ctrl.ctrl = true;
      const char letter = row.letters[i];
      // Ctrl follows the alphabet and not the keyboard: 'q' gives 17 although its scan code is 16.
      // The arithmetic expects consecutive letters, as in ASCII: 'c' becomes 'C' for the call and
      // 3 for the result.
      EXPECT_TRUE(PcKeyPress(LetterKey(static_cast<char32_t>(letter - 'a' + 'A')), ctrl).code ==
                  CharKey(static_cast<uint8_t>(letter - 'a' + 1)))
          << letter;
    }
  }
}

// Checks the ends of each range and a character outside it. An accented letter has no key of its
// own name and gives None, as a digit does when asked for as a letter.
TEST(PcKeyboard, LettersAndDigitsNameTheirKeys) {
  EXPECT_EQ(LetterKey('a'), PcKey::A);
  EXPECT_EQ(LetterKey('Z'), PcKey::Z);
  EXPECT_EQ(LetterKey('1'), PcKey::None);
  EXPECT_EQ(LetterKey(U'\u00E8'), PcKey::None);
  EXPECT_EQ(DigitKey('1'), PcKey::Digit1);
  EXPECT_EQ(DigitKey('9'), PcKey::Digit9);
  // Zero needs its own check because it stands after 9 on the top row, as its Alt code 129 after
  // 128 shows, although its character comes before '1'.
  EXPECT_EQ(DigitKey('0'), PcKey::Digit0);
  EXPECT_EQ(DigitKey('a'), PcKey::None);
}

TEST(PcKeyboard, UnicodeToCodePage437) {
  // A byte of 0 means that the character cannot be typed. U+263A and U+2302 are glyphs of code
  // page 437 at positions 1 and 127, but they must give 0: those bytes already mean Ctrl+A and
  // Ctrl+Backspace to the program.
  const struct {
    char32_t unicode;
    int byte;
  } cases[] = {
      {U'A', 65},
      {U' ', 32},
      {U'~', 126},
      {U'\u00E0', 133},
      {U'\u00E8', 138},
      {U'\u00EC', 141},
      {U'\u00F9', 151},
      {U'\u00B0', 248},
      {U'\u2550', 205},
      {U'\u2500', 196},
      {U'\u00A0', 255},  // no-break space
      // Not typed characters: the control range is the control keys'.
      {U'\u20AC', 0},
      {U'\x7F', 0},
      {U'\t', 0},
      {U'\r', 0},
      {U'\x1B', 0},
      {U'\u263A', 0},
      {U'\u2302', 0},
      {U'\u4E00', 0},
      {0, 0},
  };
  // The cast makes a failure print the code point as a decimal number, 8364 for U+20AC, since a
  // char32_t does not stream as a character.
  for (const auto& c : cases)
    EXPECT_EQ(UnicodeToCp437(c.unicode), c.byte) << static_cast<uint32_t>(c.unicode);
}

TEST(PcKeyboard, EveryCodePage437CharacterAboveAsciiMapsBack) {
  // Coming back to the same byte also proves that no two entries of this upper half share a
  // character. The loop starts at 128 because control positions below it do not map back, and it
  // uses an int because a uint8_t would wrap to 0 before reaching 256.
  for (int b = 128; b < 256; ++b) EXPECT_EQ(UnicodeToCp437(CP437_TO_UNICODE[b]), b) << b;
}

// The result is the number of bytes used, so a caller can step through a text by adding it and
// stop at 0. In the two-byte row, C3 gives the bits 3 and A8 gives 28 hex: 3 * 64 + 40 = 232,
// which is U+00E8. In the row cut short, the terminator stands where a continuation byte is due
// and must end the decoding.
TEST(PcKeyboard, Utf8DecodesOneCharacterAtATime) {
  const struct {
    const char* name;
    const char* text;
    int length;  // 0: end or malformed
    char32_t character;
  } cases[] = {
      {"ascii", "a", 1, U'a'},
      {"two bytes", "\xC3\xA8", 2, U'\u00E8'},
      {"three bytes", "\xE2\x82\xAC", 3, U'\u20AC'},
      {"four bytes", "\xF0\x9F\x98\x80", 4, U'\U0001F600'},
      {"only the first of several", "12", 1, U'1'},
      {"end of text", "", 0, 0},
      {"continuation byte first", "\x80", 0, 0},
      {"cut short", "\xC3", 0, 0},
      {"bad continuation", "\xE2\x28\xA1", 0, 0},
      {"lead byte of five", "\xF8\x88\x80\x80\x80", 0, 0},
  };
  for (const auto& c : cases) {
    char32_t out = 0;
    EXPECT_EQ(DecodeUtf8(c.text, out), c.length) << c.name;
    // After a 0 the character is not compared, so these rows lay down nothing about what a failed
    // call leaves in out.
    if (c.length) {
      EXPECT_EQ(out, c.character) << c.name;
    }
  }
}

}  // namespace
}  // namespace nus
