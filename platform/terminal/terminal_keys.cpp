#include "platform/terminal/terminal_keys.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <cstddef>

#include "platform/shared/pc/pc_keyboard.h"

namespace nus::term {

namespace {

struct KeyOf {
  int curses;
  PcKey key;
};

// Curses' key codes and the PC keys they stand for. Cursor and editing keys
// of both blocks come as the grey block's (the PC gives both the same codes);
// the keypad's corners come as A1/A3/C1/C3 on terminals that tell them apart.
constexpr KeyOf CURSES_KEYS[] = {
    {KEY_UP, PcKey::Up},
    {KEY_DOWN, PcKey::Down},
    {KEY_LEFT, PcKey::Left},
    {KEY_RIGHT, PcKey::Right},
    {KEY_HOME, PcKey::Home},
    {KEY_END, PcKey::End},
    {KEY_PPAGE, PcKey::PageUp},
    {KEY_NPAGE, PcKey::PageDown},
    {KEY_IC, PcKey::Insert},
    {KEY_DC, PcKey::Delete},
    {KEY_A1, PcKey::Home},
    {KEY_A3, PcKey::PageUp},
    {KEY_C1, PcKey::End},
    {KEY_C3, PcKey::PageDown},
    {KEY_SELECT, PcKey::End},
    {KEY_FIND, PcKey::Home},
    {KEY_BACKSPACE, PcKey::Backspace},
    {KEY_ENTER, PcKey::KeypadEnter},
};

constexpr int FUNCTION_KEYS = 12;

PcKey CursesKey(int code) {
  if (code >= KEY_F(1) && code < KEY_F(1) + FUNCTION_KEYS)
    return static_cast<PcKey>(static_cast<int>(PcKey::F1) + (code - KEY_F(1)));
  for (const KeyOf& k : CURSES_KEYS)
    if (k.curses == code) return k.key;
  return PcKey::None;
}

bool Give(PcKey key, PcModifiers modifiers, KeyCode& out) {
  const PcPress press = PcKeyPress(key, modifiers);
  if (press.gives != PcGives::Code) return false;
  out = press.code;
  return true;
}

// What follows ESC, as the character a key sends.
struct CharacterKey {
  uint32_t character;
  PcKey key;
};

// The punctuation keys by the character they type unshifted. "[" is left
// out: after ESC it opens the terminal's own key sequences.
constexpr CharacterKey PUNCTUATION[] = {
    {'-', PcKey::Minus},      {'=', PcKey::Equals},    {']', PcKey::RightBracket},
    {'\\', PcKey::Backslash}, {';', PcKey::Semicolon}, {'\'', PcKey::Quote},
    {'`', PcKey::Backquote},  {',', PcKey::Comma},     {'.', PcKey::Period},
    {'/', PcKey::Slash},
};

// Control characters and the key Ctrl was held on (besides Ctrl with a
// letter, 1-26). Backspace, Tab and Enter send theirs without Ctrl and are
// taken as those keys.
constexpr CharacterKey CONTROL[] = {
    {8, PcKey::Backspace},  {127, PcKey::Backspace},   {9, PcKey::Tab},     {13, PcKey::Enter},
    {28, PcKey::Backslash}, {29, PcKey::RightBracket}, {30, PcKey::Digit6}, {31, PcKey::Minus},
};

template <size_t N>
PcKey Find(const CharacterKey (&table)[N], uint32_t value) {
  for (const CharacterKey& k : table)
    if (k.character == value) return k.key;
  return PcKey::None;
}

}  // namespace

bool TranslateKey(bool functionKey, uint32_t value, KeyCode& key) {
  if (functionKey) return Give(CursesKey(static_cast<int>(value)), {}, key);
  // Backspace sends DEL on most terminals and ^H on some: both are the PC's
  // Backspace.
  if (value == 127 || value == 8) return Give(PcKey::Backspace, {}, key);
  // Any other control character is the code the PC gives for the same keys
  // (Enter 13, Tab 9, Esc 27, Ctrl with a letter 1-26).
  if (value >= 1 && value < 32) {
    key = CharKey(static_cast<uint8_t>(value));
    return true;
  }
  const uint8_t byte = UnicodeToCp437(value);
  if (byte == 0) return false;
  key = CharKey(byte);
  return true;
}

bool AltKey(uint32_t value, KeyCode& key) {
  PcModifiers alt;
  alt.alt = true;
  PcKey pc = LetterKey(value);
  if (pc == PcKey::None) pc = DigitKey(value);
  if (pc == PcKey::None) pc = Find(PUNCTUATION, value);
  if (pc == PcKey::None) {
    // Ctrl+Alt with a key: the terminal sends ESC and the key's control
    // character. Alt counts first, as on the PC: Ctrl+Alt+R is Alt+R.
    pc = Find(CONTROL, value);
    if (pc == PcKey::None && value >= 1 && value <= 26)
      pc = LetterKey(static_cast<char32_t>('a' + value - 1));
    alt.ctrl = true;
  }
  if (pc == PcKey::None) return false;
  return Give(pc, alt, key);
}

SequenceStep FeedSequence(ControlSequence& sequence, bool functionKey, uint32_t value,
                          KeyCode& key) {
  // A terminal's sequences are short; past this the bytes are taken as keys
  // again, so that a stray ESC [ cannot swallow what is typed after it.
  constexpr int LONGEST = 16;
  if (functionKey || value < 0x20 || value > 0x7E || sequence.length >= LONGEST) {
    sequence = {};
    return SequenceStep::NotPart;
  }
  if (value < 0x40) {  // parameters (0-9 ; < = > ?) and intermediates
    sequence.plain = false;
    ++sequence.length;
    return SequenceStep::More;
  }
  const bool plain = sequence.plain;
  sequence = {};
  // By the sequence's final character.
  constexpr CharacterKey NORMAL_MODE[] = {
      {'A', PcKey::Up},   {'B', PcKey::Down}, {'C', PcKey::Right},
      {'D', PcKey::Left}, {'H', PcKey::Home}, {'F', PcKey::End},
  };
  if (plain)
    for (const CharacterKey& k : NORMAL_MODE)
      if (k.character == value && Give(k.key, {}, key)) return SequenceStep::Key;
  return SequenceStep::Dropped;
}

}  // namespace nus::term
