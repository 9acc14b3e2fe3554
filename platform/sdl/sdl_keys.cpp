#include "platform/sdl/sdl_keys.h"

namespace nus {

namespace {

// The keys that are not letters, by their place on the keyboard.
struct PlaceOf {
  SDL_Scancode scancode;
  PcKey key;
};

// clang-format off
constexpr PlaceOf PLACES[] = {
    {SDL_SCANCODE_1, PcKey::Digit1},       {SDL_SCANCODE_2, PcKey::Digit2},
    {SDL_SCANCODE_3, PcKey::Digit3},       {SDL_SCANCODE_4, PcKey::Digit4},
    {SDL_SCANCODE_5, PcKey::Digit5},       {SDL_SCANCODE_6, PcKey::Digit6},
    {SDL_SCANCODE_7, PcKey::Digit7},       {SDL_SCANCODE_8, PcKey::Digit8},
    {SDL_SCANCODE_9, PcKey::Digit9},       {SDL_SCANCODE_0, PcKey::Digit0},
    {SDL_SCANCODE_MINUS, PcKey::Minus},    {SDL_SCANCODE_EQUALS, PcKey::Equals},
    {SDL_SCANCODE_LEFTBRACKET, PcKey::LeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, PcKey::RightBracket},
    {SDL_SCANCODE_BACKSLASH, PcKey::Backslash},
    {SDL_SCANCODE_SEMICOLON, PcKey::Semicolon}, {SDL_SCANCODE_APOSTROPHE, PcKey::Quote},
    {SDL_SCANCODE_GRAVE, PcKey::Backquote}, {SDL_SCANCODE_COMMA, PcKey::Comma},
    {SDL_SCANCODE_PERIOD, PcKey::Period},  {SDL_SCANCODE_SLASH, PcKey::Slash},
    {SDL_SCANCODE_SPACE, PcKey::Space},    {SDL_SCANCODE_RETURN, PcKey::Enter},
    {SDL_SCANCODE_RETURN2, PcKey::Enter},  {SDL_SCANCODE_ESCAPE, PcKey::Escape},
    {SDL_SCANCODE_BACKSPACE, PcKey::Backspace},
    {SDL_SCANCODE_TAB, PcKey::Tab},        {SDL_SCANCODE_F1, PcKey::F1},
    {SDL_SCANCODE_F2, PcKey::F2},          {SDL_SCANCODE_F3, PcKey::F3},
    {SDL_SCANCODE_F4, PcKey::F4},          {SDL_SCANCODE_F5, PcKey::F5},
    {SDL_SCANCODE_F6, PcKey::F6},          {SDL_SCANCODE_F7, PcKey::F7},
    {SDL_SCANCODE_F8, PcKey::F8},          {SDL_SCANCODE_F9, PcKey::F9},
    {SDL_SCANCODE_F10, PcKey::F10},        {SDL_SCANCODE_F11, PcKey::F11},
    {SDL_SCANCODE_F12, PcKey::F12},        {SDL_SCANCODE_UP, PcKey::Up},
    {SDL_SCANCODE_DOWN, PcKey::Down},      {SDL_SCANCODE_LEFT, PcKey::Left},
    {SDL_SCANCODE_RIGHT, PcKey::Right},    {SDL_SCANCODE_HOME, PcKey::Home},
    {SDL_SCANCODE_END, PcKey::End},        {SDL_SCANCODE_PAGEUP, PcKey::PageUp},
    {SDL_SCANCODE_PAGEDOWN, PcKey::PageDown},
    {SDL_SCANCODE_INSERT, PcKey::Insert},  {SDL_SCANCODE_DELETE, PcKey::Delete},
    {SDL_SCANCODE_KP_0, PcKey::Keypad0},   {SDL_SCANCODE_KP_1, PcKey::Keypad1},
    {SDL_SCANCODE_KP_2, PcKey::Keypad2},   {SDL_SCANCODE_KP_3, PcKey::Keypad3},
    {SDL_SCANCODE_KP_4, PcKey::Keypad4},   {SDL_SCANCODE_KP_5, PcKey::Keypad5},
    {SDL_SCANCODE_KP_6, PcKey::Keypad6},   {SDL_SCANCODE_KP_7, PcKey::Keypad7},
    {SDL_SCANCODE_KP_8, PcKey::Keypad8},   {SDL_SCANCODE_KP_9, PcKey::Keypad9},
    {SDL_SCANCODE_KP_PERIOD, PcKey::KeypadPoint},
    {SDL_SCANCODE_KP_ENTER, PcKey::KeypadEnter},
};
// clang-format on

// The PC key a press stands for. A letter is the one the layout puts on the
// key (SDL's key symbol), so that Ctrl+Z is Ctrl+Z on any Latin layout, and
// the letter of the key's place where the layout has none there.
PcKey KeyOf(const SDL_Keysym& sym) {
  if (sym.sym >= SDLK_a && sym.sym <= SDLK_z) return LetterKey(static_cast<char32_t>(sym.sym));
  if (sym.scancode >= SDL_SCANCODE_A && sym.scancode <= SDL_SCANCODE_Z)
    return LetterKey(static_cast<char32_t>('a' + (sym.scancode - SDL_SCANCODE_A)));
  for (const PlaceOf& p : PLACES)
    if (p.scancode == sym.scancode) return p.key;
  return PcKey::Other;
}

// What one key press gives, apart from its text. Returns true when the press
// is answered here (with a key, or with nothing as on the PC), so its text
// must not count as well.
bool KeyDown(const SDL_Keysym& sym, KeyQueue& queue) {
  PcModifiers modifiers;
  modifiers.shift = (sym.mod & KMOD_SHIFT) != 0;
  modifiers.ctrl = (sym.mod & KMOD_CTRL) != 0;
  // The right Alt is AltGr on most layouts (SDL reports it as the right Alt
  // or as the mode key; Windows adds a left Ctrl): its characters come as
  // text. Ctrl with the left Alt is the PC's Ctrl+Alt and gives Alt codes.
  modifiers.alt = (sym.mod & KMOD_LALT) != 0;
  modifiers.altGraph = (sym.mod & (KMOD_RALT | KMOD_MODE)) != 0;
  modifiers.numLock = (sym.mod & KMOD_NUM) != 0;
  const PcPress press = PcKeyPress(KeyOf(sym), modifiers);
  if (press.gives == PcGives::Character) return false;
  if (press.gives == PcGives::Code) queue.Push(press.code);
  return true;
}

}  // namespace

void SdlKeyTranslator::Feed(const SDL_Event& event, KeyQueue& queue) {
  switch (event.type) {
    case SDL_KEYDOWN: {
      const SDL_Keysym& sym = event.key.keysym;
      const bool plain =
          (sym.mod & (KMOD_SHIFT | KMOD_CTRL | KMOD_ALT | KMOD_GUI | KMOD_MODE)) == 0;
      digitOfPress =
          plain && sym.sym >= SDLK_0 && sym.sym <= SDLK_9 ? static_cast<char>(sym.sym) : 0;
      swallowText = KeyDown(sym, queue);
      break;
    }
    case SDL_KEYUP:
      swallowText = false;
      digitOfPress = 0;
      break;
    case SDL_TEXTINPUT: {
      if (swallowText) {
        swallowText = false;
        break;
      }
      const char* text = event.text.text;
      char32_t character = 0;
      bool typed = false;
      while (int length = DecodeUtf8(text, character)) {
        text += length;
        if (uint8_t byte = UnicodeToCp437(character)) {
          queue.Push(CharKey(byte));
          typed = true;
        }
      }
      if (!typed && digitOfPress) queue.Push(CharKey(static_cast<uint8_t>(digitOfPress)));
      digitOfPress = 0;
      break;
    }
    default:
      break;
  }
}

}  // namespace nus
