// The program's options, said once. The parser's getopt entries, the
// usage line and the lines of --help all come from this one table, and
// the tests hold the man page's OPTIONS, the README's table and the list
// in docs/quirks.md to it: an option is added or reworded here.
#pragma once
#include <getopt.h>

#include <array>
#include <cstddef>
#include <string>

namespace nus {

// The window's whole-number scales that --scale accepts.
inline constexpr int MIN_WINDOW_SCALE = 1;
inline constexpr int MAX_WINDOW_SCALE = 8;

// The short options are their own letters; the long-only ones are numbered
// above every byte, so that a stray byte given as a short option ("-\x03")
// can never be taken for one of them.
enum OptionId {
  OPT_HELP = 'h',
  OPT_VERSION = 'V',
  OPT_WINDOW = 256,
  OPT_TERMINAL,
  OPT_FULLSCREEN,
  OPT_SCALE,
  OPT_MUTE,
  OPT_INTEGER
};

struct OptionSpec {
  OptionId id;
  char shortName;         // 0: long name only
  const char* longName;   // without the leading "--"
  const char* valueName;  // the value's name in the usage and the help; nullptr: takes none
  int usageGroup;         // options sharing a group other than 0 exclude each other: "[a | b]"
  bool windowOnly;        // means something only to the window: refused with --terminal
  const char* help;       // the help's line for it, in Italian
  // The line in the Windows program's help, where what is true there differs
  // (it has no terminal host); nullptr: the same line.
  const char* windowsHelp = nullptr;
};

// In the order the usage and the help give them, and the man page and the
// README too. The help's lines are held within 79 columns by a test.
inline constexpr OptionSpec OPTION_TABLE[] = {
    {OPT_WINDOW, 0, "window", nullptr, 1, false,
     "solo la finestra; se non si apre, spiega perché ed esce"},
    {OPT_TERMINAL, 0, "terminal", nullptr, 1, false,
     "solo il terminale (almeno 80 colonne per 60 righe)",
     "questa versione per Windows non ha il terminale: esce con 1"},
    {OPT_FULLSCREEN, 0, "fullscreen", nullptr, 0, true,
     "finestra a schermo intero (Alt+Invio lo attiva e lo toglie)"},
    {OPT_SCALE, 0, "scale", "N", 0, true,
     "finestra di N volte 640 x 480, N da 1 a 8 (meno, se non entra)"},
    {OPT_INTEGER, 0, "integer", nullptr, 0, true,
     "immagine ingrandita solo per multipli interi, con bande nere"},
    {OPT_MUTE, 0, "mute", nullptr, 0, false, "nessun segnale acustico"},
    {OPT_HELP, 'h', "help", nullptr, 0, false, "mostra questo aiuto"},
    {OPT_VERSION, 'V', "version", nullptr, 0, false, "mostra la versione del programma"},
};
inline constexpr size_t OPTION_COUNT = std::size(OPTION_TABLE);
// The --scale line says "da 1 a 8" in so many words.
static_assert(MIN_WINDOW_SCALE == 1 && MAX_WINDOW_SCALE == 8,
              "the --scale help line names the range");

// getopt_long's entries, ending in the empty one it looks for.
inline constexpr std::array<option, OPTION_COUNT + 1> LONG_OPTIONS = [] {
  std::array<option, OPTION_COUNT + 1> entries{};
  for (size_t i = 0; i < OPTION_COUNT; ++i) {
    const OptionSpec& o = OPTION_TABLE[i];
    entries[i] = {o.longName, o.valueName ? required_argument : no_argument, nullptr, o.id};
  }
  entries[OPTION_COUNT] = {nullptr, 0, nullptr, 0};
  return entries;
}();

// getopt's short options: "+" (the first word that is not an option ends
// the options, whatever POSIXLY_CORRECT says), ":" (a missing value is told
// apart from an unknown option), then each short letter, with ':' after it
// when it takes a value.
inline constexpr std::array<char, 3 + 2 * OPTION_COUNT> SHORT_OPTIONS = [] {
  std::array<char, 3 + 2 * OPTION_COUNT> text{};
  size_t n = 0;
  text[n++] = '+';
  text[n++] = ':';
  for (const OptionSpec& o : OPTION_TABLE) {
    if (!o.shortName) continue;
    text[n++] = o.shortName;
    if (o.valueName) text[n++] = ':';
  }
  return text;
}();

// The option as the help's left column names it: "--scale N", "-h, --help".
std::string OptionTitle(const OptionSpec& option);

// The usage, wrapped within `width` columns, each line ending in '\n'.
std::string UsageText(size_t width);

// The systems whose programs' helps differ: the Windows one has neither the
// terminal host nor POSIX's signals.
enum class HelpSystem { Posix, Windows };

// The help's list of options, one line for each, as the system's help says.
std::string OptionLines(HelpSystem system = HelpSystem::Posix);

}  // namespace nus
