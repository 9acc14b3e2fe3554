#include "frontend/options.h"

#include <getopt.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/shared/text/user_text.h"

namespace nus {

namespace {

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

constexpr option LONG_OPTIONS[] = {
    {"help", no_argument, nullptr, OPT_HELP},
    {"version", no_argument, nullptr, OPT_VERSION},
    {"window", no_argument, nullptr, OPT_WINDOW},
    {"terminal", no_argument, nullptr, OPT_TERMINAL},
    {"fullscreen", no_argument, nullptr, OPT_FULLSCREEN},
    {"scale", required_argument, nullptr, OPT_SCALE},
    {"mute", no_argument, nullptr, OPT_MUTE},
    {"integer", no_argument, nullptr, OPT_INTEGER},
    {nullptr, 0, nullptr, 0},
};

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
  bool help = false, version = false, window = false, terminal = false, windowOnly = false;
  const char* windowOnlyName = nullptr;

  // Its own messages are English; the program words its own. Starting from
  // optind 0 makes the C library forget any earlier parse.
  opterr = 0;
  optind = 0;
  // "+": the first word that is not an option ends the options (it is then
  // refused below), whatever POSIXLY_CORRECT says. ":": a missing value is
  // told apart from an unknown option.
  int id;
  for (;;) {
    // The word being read: optind names it before the call (0 on the first
    // call means 1), whether the option is long, a short one in a cluster
    // such as "-hV", or takes its value from the next word.
    const char* word = args[static_cast<size_t>(optind > 0 ? optind : 1)];
    if ((id = getopt_long(argc, args.data(), "+:hV", LONG_OPTIONS, nullptr)) == -1) break;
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
        windowOnly = true;
        windowOnlyName = "--fullscreen";
        break;
      case OPT_SCALE:
        if (!ReadScale(optarg, parsed.host.scale))
          return Problem("--scale vuole un numero intero da " + std::to_string(MIN_WINDOW_SCALE) +
                         " a " + std::to_string(MAX_WINDOW_SCALE) + ", non \"" + Shown(optarg) +
                         "\"");
        windowOnly = true;
        windowOnlyName = "--scale";
        break;
      case OPT_MUTE:
        parsed.host.mute = true;
        break;
      case OPT_INTEGER:
        parsed.host.integer = true;
        windowOnly = true;
        windowOnlyName = "--integer";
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
        for (const option& known : LONG_OPTIONS)
          if (known.name && optopt != 0 && known.val == optopt && known.has_arg == no_argument)
            return Problem(std::string("--") + known.name + " non vuole un valore");
        return Problem("opzione non riconosciuta: " + Shown(word));
      }
    }
  }
  if (optind < argc)
    return Problem("argomento inatteso: " + Shown(args[static_cast<size_t>(optind)]));
  if (window && terminal) return Problem("--window e --terminal si escludono");
  if (terminal && windowOnly)
    return Problem(std::string(windowOnlyName) + " vale solo per la finestra, non con --terminal");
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

void PrintUsage(std::FILE* out) {
  std::fputs(
      "Uso: nusteligon [--window | --terminal] [--fullscreen] [--scale N] [--integer]\n"
      "                [--mute] [-h | --help] [-V | --version]\n",
      out);
}

void PrintHelp(std::FILE* out) {
  PrintUsage(out);
  std::fprintf(out,
               "\n"
               "Assistente di cassa per il passaggio dalla lira all'euro (1936,27 lire per\n"
               "euro): si battono il prezzo, i contanti ricevuti e il resto dato, in euro o\n"
               "in lire, e il programma mostra l'altra valuta, il resto dovuto e i totali.\n"
               "Senza opzioni apre una finestra sul desktop; senza desktop usa il terminale,\n"
               "se l'uscita standard è un terminale. Con l'ingresso standard da un file, da\n"
               "una pipe o da un socket, i tasti vengono da lì, un byte per tasto.\n"
               "\n"
               "  --window       solo la finestra: se non si apre, il programma lo dice e finisce\n"
               "  --terminal     solo il terminale (almeno 80 colonne per 60 righe)\n"
               "  --fullscreen   finestra a tutto schermo (Alt+Invio passa dall'una all'altro)\n"
               "  --scale N      finestra N volte 640 x 480, N da %d a %d (meno, se non entra)\n"
               "  --integer      immagine ingrandita solo di volte intere (bande nere attorno)\n"
               "  --mute         nessun segnale acustico\n"
               "  -h, --help     questo aiuto\n"
               "  -V, --version  la versione del programma\n"
               "\n"
               "Tasti: cifre, frecce, C (azzera), Backspace, I (istruzioni), R (da capo),\n"
               "ESC (fine).\n"
               "Uscita: 0 con ESC, con la chiusura della finestra o alla fine dei tasti da\n"
               "file; 1 quando nessuno schermo si apre o uno schermo si guasta; 2 per opzioni\n"
               "errate; 128 + n alla fine per il segnale n.\n",
               MIN_WINDOW_SCALE, MAX_WINDOW_SCALE);
}

}  // namespace nus
