#include "frontend/options.h"

#include <getopt.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/shared/text/user_text.h"

namespace nus {

namespace {

// How much of a word the user gave an error message shows.
constexpr size_t SHOWN_WORD_LIMIT = 60;

std::string Shown(const char* word) { return EscapedText(word, SHOWN_WORD_LIMIT); }

// A whole number in range, digits only: "3", not "+3", " 3", "3x" or "0x3".
bool ReadScale(const char* text, int& scale) {
  if (!text || *text < '0' || *text > '9') return false;
  errno = 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || value < MIN_WINDOW_SCALE || value > MAX_WINDOW_SCALE)
    return false;
  scale = static_cast<int>(value);
  return true;
}

ParsedOptions Problem(std::string text) {
  ParsedOptions parsed;
  parsed.outcome = OptionsOutcome::Usage;
  parsed.problem = std::move(text);
  return parsed;
}

}  // namespace

ParsedOptions ParseOptions(int argc, char* const* argv) {
  // getopt_long reads the words up to a null pointer, which a caller's array
  // need not have (the tests' have none): it works on a copy that ends in
  // one. The "+" below keeps it from reordering them.
  std::vector<char*> args(argv, argv + argc);
  args.push_back(nullptr);
  ParsedOptions parsed;
  bool help = false, version = false, window = false, terminal = false;
  const char* windowOnlyName = nullptr;  // the last option given that only the window takes

  // Its own messages are English; the program words its own. Starting from
  // optind 0 makes the C library forget any earlier parse.
  opterr = 0;
  optind = 0;
  // A word that is not an option ends them (see SHORT_OPTIONS); it is
  // refused below.
  int id;
  for (;;) {
    // The word being read: optind names it before the call (0 on the first
    // call means 1), whether the option is long, a short one in a cluster
    // such as "-hV", or takes its value from the next word.
    const char* word = args[static_cast<size_t>(optind > 0 ? optind : 1)];
    id = getopt_long(argc, args.data(), SHORT_OPTIONS.data(), LONG_OPTIONS.data(), nullptr);
    if (id == -1) break;
    for (const OptionSpec& known : OPTION_TABLE)
      if (known.id == id && known.windowOnly) windowOnlyName = known.longName;
    switch (id) {
      case OPT_HELP:
        help = true;
        break;
      case OPT_VERSION:
        version = true;
        break;
      case OPT_WINDOW:
        window = true;
        break;
      case OPT_TERMINAL:
        terminal = true;
        break;
      case OPT_FULLSCREEN:
        parsed.host.fullscreen = true;
        break;
      case OPT_SCALE:
        if (!ReadScale(optarg, parsed.host.scale))
          return Problem("--scale richiede un numero intero da " +
                         std::to_string(MIN_WINDOW_SCALE) + " a " +
                         std::to_string(MAX_WINDOW_SCALE) + ", non \"" + Shown(optarg) + "\"");
        break;
      case OPT_MUTE:
        parsed.host.mute = true;
        break;
      case OPT_INTEGER:
        parsed.host.integer = true;
        break;
      case ':':
        return Problem("manca il valore di " + Shown(word));
      default: {
        // An unknown short option, an unknown long option, an ambiguous
        // abbreviation, or a value given to a long option that takes none.
        const bool longOption = word[0] == '-' && word[1] == '-';
        if (!longOption) {
          const char letter = static_cast<char>(optopt);
          return Problem("opzione non riconosciuta: -" + EscapedText({&letter, 1}));
        }
        // The C library names the option that was given a value it takes none of.
        for (const OptionSpec& known : OPTION_TABLE)
          if (optopt != 0 && known.id == optopt && !known.valueName)
            return Problem(std::string("--") + known.longName + " non accetta valori");
        return Problem("opzione non riconosciuta: " + Shown(word));
      }
    }
  }
  if (optind < argc)
    return Problem("argomento non previsto: " + Shown(args[static_cast<size_t>(optind)]));
  if (window && terminal) return Problem("--window e --terminal si escludono a vicenda");
  if (terminal && windowOnlyName)
    return Problem(std::string("--") + windowOnlyName +
                   " riguarda solo la finestra e non si usa con --terminal");
  if (help) {
    parsed.outcome = OptionsOutcome::Help;
  } else if (version) {
    parsed.outcome = OptionsOutcome::Version;
  }
  parsed.host.choice = window     ? HostChoice::Window
                       : terminal ? HostChoice::Terminal
                                  : HostChoice::Best;
  return parsed;
}

std::string OptionTitle(const OptionSpec& option) {
  std::string title;
  if (option.shortName) title = std::string("-") + option.shortName + ", ";
  title += std::string("--") + option.longName;
  if (option.valueName) title += std::string(" ") + option.valueName;
  return title;
}

std::string UsageText(size_t width) {
  // One bracket for each option, or for each group of options that exclude
  // each other; a short name and its long one are alternatives too.
  std::vector<std::string> brackets;
  int group = 0;
  for (const OptionSpec& o : OPTION_TABLE) {
    std::string spelling;
    if (o.shortName) spelling = std::string("-") + o.shortName + " | ";
    spelling += std::string("--") + o.longName;
    if (o.valueName) spelling += std::string(" ") + o.valueName;
    if (o.usageGroup != 0 && o.usageGroup == group)
      brackets.back() += " | " + spelling;
    else
      brackets.push_back(spelling);
    group = o.usageGroup;
  }
  // Lines after the first are indented to stand under the first bracket.
  constexpr char HEAD[] = "Uso: nusteligon";
  constexpr size_t INDENT = sizeof HEAD - 1;
  std::string text = HEAD;
  size_t lineLength = INDENT;
  for (const std::string& inside : brackets) {
    if (lineLength + inside.size() + 3 > width) {
      text.push_back('\n');
      text.append(INDENT, ' ');
      lineLength = INDENT;
    }
    text.append(" [").append(inside).push_back(']');
    lineLength += inside.size() + 3;
  }
  text.push_back('\n');
  return text;
}

std::string OptionLines(HelpSystem system) {
  // The titles in a column wide enough for the longest, two blanks after it.
  size_t column = 0;
  for (const OptionSpec& o : OPTION_TABLE) column = std::max(column, OptionTitle(o).size());
  std::string lines;
  for (const OptionSpec& o : OPTION_TABLE) {
    const std::string title = OptionTitle(o);
    const bool own = system == HelpSystem::Windows && o.windowsHelp;
    lines += "  " + title + std::string(column + 2 - title.size(), ' ') +
             (own ? o.windowsHelp : o.help) + "\n";
  }
  return lines;
}

void PrintUsage(std::FILE* out) { std::fputs(UsageText(HELP_WIDTH).c_str(), out); }

void PrintUsageAndPointer(std::FILE* out) {
  PrintUsage(out);
  std::fputs("Per l'elenco delle opzioni: nusteligon --help\n", out);
}

std::string HelpText(HelpSystem system) {
  const bool windows = system == HelpSystem::Windows;
  std::string text = UsageText(HELP_WIDTH);
  text +=
      "\n"
      "Assistente di cassa per il passaggio dalla lira all'euro (1936,27 lire per\n"
      "euro): si battono il prezzo, i contanti ricevuti e il resto dato, in euro o\n"
      "in lire, e il programma mostra ogni importo anche nell'altra valuta, il resto\n";
  // Without a desktop the POSIX program goes on to the terminal; the Windows
  // one has none to go on to.
  text += windows
              ? "dovuto e i totali. Senza opzioni apre una finestra sul desktop; se non si\n"
                "apre, spiega perché ed esce (questa versione non ha il terminale). Se\n"
                "l'ingresso standard viene da un file, da una pipe o da un socket, i tasti si\n"
                "leggono da lì, un byte per tasto.\n"
              : "dovuto e i totali. Senza opzioni apre una finestra sul desktop; senza desktop\n"
                "usa il terminale, se l'uscita standard è un terminale. Se l'ingresso standard\n"
                "viene da un file, da una pipe o da un socket, i tasti si leggono da lì, un\n"
                "byte per tasto.\n";
  text += "\n";
  text += OptionLines(system);
  text +=
      "\n"
      "Tasti: cifre, frecce, C (azzera il campo), Backspace (cancella l'ultima\n"
      "cifra), I (istruzioni), R (ricomincia), ESC (esce dal programma).\n"
      "Stato di uscita: 0 con ESC, con la chiusura della finestra o alla fine dei\n"
      "tasti da file; 1 se nessuno schermo si apre o se uno schermo smette di\n";
  // Windows ends a program by no signal number.
  text += windows ? "funzionare; 2 per opzioni errate.\n"
                  : "funzionare; 2 per opzioni errate; 128 + n se il programma viene terminato\n"
                    "dal segnale n.\n";
  return text;
}

void PrintHelp(std::FILE* out) {
  // The help of this system's own program.
#ifdef _WIN32
  constexpr HelpSystem system = HelpSystem::Windows;
#else
  constexpr HelpSystem system = HelpSystem::Posix;
#endif
  std::fputs(HelpText(system).c_str(), out);
}

}  // namespace nus
