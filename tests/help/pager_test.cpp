// The instructions pager through the key path: the cycle of six pages, the
// header with its page number, full rows that leave nothing of the page
// before, and the texts' required beginnings.
#include <gtest/gtest.h>

#include <string>

#include "calculator/calculator_state.h"
#include "help/help_pages.h"
#include "help/pager.h"
#include "support/run_script.h"

namespace nus {
namespace {

using test::RowColours;
using test::RowText;
using test::RunScript;

std::string Presses(int n) {
  std::string keys = "x";
  keys.append(static_cast<size_t>(n), 'i');
  return keys;
}

TEST(Pager, SevenPressesShowPagesOneToSixThenOne) {
  for (int presses = 1; presses <= 7; ++presses) {
    RunScript(Presses(presses));
    const int page = (presses - 1) % 6 + 1;
    EXPECT_EQ(HelpPage, page);
    const std::string header =
        "ISTRUZIONI" + std::string(61, ' ') + "Pag. " + std::to_string(page) + "   ";
    EXPECT_EQ(RowText(37), header) << presses;
    EXPECT_EQ(RowColours(37), std::string(78, '7') + "..") << presses;
    for (int line = 0; line < 16; ++line) {
      EXPECT_EQ(RowText(38 + line), std::string(HELP_PAGES[page - 1][line], 80))
          << presses << " row " << 38 + line;
      EXPECT_EQ(RowColours(38 + line), std::string(80, '7')) << presses << " row " << 38 + line;
    }
    for (int row = 54; row <= 60; ++row) EXPECT_EQ(RowColours(row), std::string(80, '.')) << row;
  }
}

TEST(Pager, PageSixEndsWithTheDownloadLine) {
  RunScript(Presses(6));
  EXPECT_EQ(RowText(53), std::string(51, ' ') + "nusteligon.example/download  ");
  EXPECT_EQ(RowText(52),
            "   crea un file '.pif' per il corretto funzionamento del programma MS-DOS.      ");
}

TEST(Pager, FootersAndIndexLinesStandWhereTheyBelong) {
  const std::string next =
      std::string(39, ' ') + "PREMERE 'I' PER PROSEGUIRE" + std::string(15, ' ');
  for (int page = 2; page <= 5; ++page)
    EXPECT_EQ(std::string(HELP_PAGES[page - 1][14], 80), next) << page;
  EXPECT_EQ(std::string(HELP_PAGES[0][14], 80),
            std::string(39, ' ') + "PREMERE 'I' PER LEGGERE LE ISTRUZIONI    ");
  EXPECT_EQ(std::string(HELP_PAGES[1][10], 80),
            "   nel modo seguente:  A. INSERIMENTO DEL PREZZO IN EURO O LIRE.........pag. 3  ");
  EXPECT_EQ(std::string(HELP_PAGES[1][11], 80),
            std::string(23, ' ') + "B. MODALITA' DI PAGAMENTO IN EURO E/O LIRE.......pag. 4  ");
  EXPECT_EQ(std::string(HELP_PAGES[1][12], 80),
            std::string(23, ' ') + "C CALCOLO DEL RESTO IN EURO E/O LIRE.............pag. 5  ");
}

TEST(Pager, LinesBeginAsTheOriginalsDid) {
  // Page, screen row, the line's beginning after its three blanks ("" for an
  // empty row of 80 blanks).
  // clang-format off
  struct Line {
    int page, row;
    const char* begins;
  } const lines[] = {
      {1, 38, ""}, {1, 39, "NOTE LEGALI"}, {1, 51, ""}, {1, 53, ""},
      {2, 39, "A COSA SERVE IL PROGRAMMA?"}, {2, 40, "Questo programma consente"},
      {2, 41, "e pagamenti nella doppia valuta"}, {2, 42, "i negozianti che debbano"},
      {2, 43, "parte in Euro e in parte"}, {2, 44, "una delle due valute"}, {2, 45, "mente automatico e"},
      {2, 46, "cos\x8D un basso rischio"}, {2, 47, "transitorio dal 1\xF8 gennaio"},
      {3, 39, "A. INSERIMENTO DEL PREZZO IN EURO O LIRE"}, {3, 40, "Premuto un tasto qualsiasi"},
      {3, 41, "lavoro. Per inserire il prezzo"}, {3, 42, "pi un alto"}, {3, 43, "sinistra se il prezzo"},
      {3, 44, "destra se per un qualsiasi motivo"}, {3, 45, "uno dei due campi"},
      {3, 46, "Il campo attivo"}, {3, 47, "ma non attivi."}, {3, 48, "cano i totali"},
      {3, 49, ""}, {3, 51, ""},
      {4, 39, "B. MODALITA' DI PAGAMENTO IN EURO E/O LIRE"}, {4, 40, "Posizionatevi sul campo 'B1'"},
      {4, 41, "date dal cliente:"}, {4, 42, "gio, sia in Lire"}, {4, 43, "tamente con i contanti"},
      {4, 44, "so indicato in 'B2'"}, {4, 45, "da dare al vostro cliente"}, {4, 46, ""}, {4, 51, ""},
      {5, 39, "C. CALCOLO DEL RESTO IN EURO E/O LIRE"}, {5, 40, "Il calcolo del resto"},
      {5, 41, "solo indicare la moneta"}, {5, 42, "somma data come resto"}, {5, 43, "nete) ed il programma"},
      {5, 44, "Lire o in Euro. Si ricorda"}, {5, 45, "Euro gi\x85 nel periodo transitorio"},
      {5, 46, "sanzione per chi d\x85 il resto"}, {5, 47, ""},
      {5, 48, "Seguono le note tecniche su tasti funzione, requisiti del programma e sui"},
      {5, 49, "problemi eventuali di funzionamento."}, {5, 50, ""},
      {6, 39, "TASTI FUNZIONE"}, {6, 40, "Per cancellare il calcolo e ricominciare premete 'R'"},
      {6, 41, "programma premete 'ESC'"}, {6, 42, "il tasto 'C'."}, {6, 43, "campo corrente."},
      {6, 44, "CARATTERISTICHE TECNICHE"}, {6, 45, "Il programma \x8A stato creato"},
      {6, 46, "n\x82 di particolari requisiti"}, {6, 47, "le animazioni della presentazione"},
      {6, 48, "mo su un PC"}, {6, 49, "PROBLEMI DI FUNZIONAMENTO"},
      {6, 50, "Non vi sono particolari problemi."}, {6, 51, "sentare una schermata blu."},
  };
  // clang-format on
  for (const Line& l : lines) {
    const std::string text(HELP_PAGES[l.page - 1][l.row - 38], 80);
    const std::string begins = l.begins;
    if (begins.empty()) {
      EXPECT_EQ(text, std::string(80, ' ')) << l.page << " " << l.row;
    } else {
      EXPECT_EQ(text.substr(0, 3 + begins.size()), "   " + begins) << l.page << " " << l.row;
    }
  }
}

TEST(Pager, RClearsTheHelpAreaAndStartsTheCycleAgain) {
  RunScript("xiiir");
  EXPECT_EQ(HelpPage, 0);
  for (int row = 37; row <= 60; ++row) EXPECT_EQ(RowColours(row), std::string(80, '.')) << row;
  RunScript("xiiiri");
  EXPECT_EQ(HelpPage, 1);
  EXPECT_EQ(RowText(39).substr(0, 14), "   NOTE LEGALI");
}

TEST(Pager, TypingWhileAPageIsShownLeavesTheHelpAreaAlone) {
  RunScript("xii");
  std::string before[17];
  for (int row = 37; row <= 53; ++row) before[row - 37] = RowText(row) + RowColours(row);
  RunScript("xii1250{DOWN}1000{BS}c{UP}{RIGHT}7");
  for (int row = 37; row <= 53; ++row)
    EXPECT_EQ(RowText(row) + RowColours(row), before[row - 37]) << row;
  EXPECT_EQ(RowText(15).substr(55, 11), "          7");
}

}  // namespace
}  // namespace nus
