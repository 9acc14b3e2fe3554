// The instructions pager through the key path: the cycle of six pages, the
// header with its page number, full rows that leave nothing of the page
// before, and the texts' required beginnings.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "calculator/calculator_state.h"
#include "console/maker_address.h"
#include "help/help_pages.h"
#include "help/pager.h"
#include "support/run_script.h"
#include "support/watched_files.h"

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

// What each row of a page must hold. Rows given word for word are the
// original's own text and stand byte for byte, misspellings included; for a
// line of prose only its beginning is fixed, the rest being ours.
enum class Form {
  Empty,     // 80 blanks
  Heading,   // three blanks, the heading, blanks to 80
  Begins,    // three blanks, the text as given, then more prose
  Whole,     // three blanks, the text as given, blanks to 80
  Prose,     // three blanks, then our own text (no fixed beginning)
  Footer,    // 39 blanks, the footer, blanks to 80
  Exact,     // the 80 bytes as given
  Download,  // 51 blanks, the download address, two blanks
};

struct RowRule {
  Form form;
  const char* text;
};

constexpr RowRule E{Form::Empty, ""};
constexpr RowRule P{Form::Prose, ""};
constexpr RowRule H(const char* t) { return {Form::Heading, t}; }
constexpr RowRule B(const char* t) { return {Form::Begins, t}; }
constexpr RowRule W(const char* t) { return {Form::Whole, t}; }
constexpr RowRule F(const char* t) { return {Form::Footer, t}; }
constexpr RowRule X(const char* t) { return {Form::Exact, t}; }

constexpr const char* FOOTER_FIRST = "PREMERE 'I' PER LEGGERE LE ISTRUZIONI";
constexpr const char* FOOTER_NEXT = "PREMERE 'I' PER PROSEGUIRE";

// Rows 38 to 53 of each page. Accented letters are code page 437 bytes: \x85
// a grave, \x8A e grave, \x8D i grave, \xF8 the degree sign.
// clang-format off
const RowRule PAGE_RULES[6][16] = {
    {E, H("NOTE LEGALI"), P, P, P, P, P, P, P, P, P, P, P, E, F(FOOTER_FIRST), E},
    {E, H("A COSA SERVE IL PROGRAMMA?"), B("Questo programma consente"),
     B("e pagamenti nella doppia valuta"), B("i negozianti che debbano"),
     B("parte in Euro e parte"), B("una delle due valute"), B("mente automatico e"),
     B("cos\x8D un basso rischio"), B("transitorio dal 1\xF8 gennaio"),
     X("   nel modo seguente:  A. INSERIMENTO DEL PREZZO IN EURO O LIRE.........pag. 3  "),
     X("                       B. MODALITA' DI PAGAMENTO IN EURO E/O LIRE.......pag. 4  "),
     X("                       C CALCOLO DEL RESTO IN EURO E/O LIRE.............pag. 5  "),
     E, F(FOOTER_NEXT), E},
    {E, H("A. INSERIMENTO DEL PREZZO IN EURO O LIRE"), B("Premuto un tasto qualsiasi"),
     B("lavoro. Per inserire il prezzo"), B("pi un alto"), B("sinistra se il prezzo"),
     B("destra se per un qualsiasi motivo"), B("uno dei due campi"), B("Il campo attivo"),
     B("ma non attivi."), B("cano i totali"), E, E, E, F(FOOTER_NEXT), E},
    {E, H("B. MODALITA' DI PAGAMENTO IN EURO E/O LIRE"), B("Posizionatevi sul campo 'B1'"),
     B("date dal cliente:"), B("gio, sia in Lire"), B("tamente con i contanti"),
     B("so indicate in 'B2'"), B("da dare al vostro cliente"), E, E, E, E, E, E,
     F(FOOTER_NEXT), E},
    {E, H("C. CALCOLO DEL RESTO IN EURO E/O LIRE"), B("Il calcolo del resto"),
     B("solo indicare la moneta"), B("somma data come resto"), B("nete) ed il programma"),
     B("Lire o in Euro. Si ricorda"), B("Euro gi\x85 nel periodo transitorio"),
     B("sanzione per chi d\x85 il resto"), E,
     W("Seguono le note tecniche su tasti funzione, caratteristiche tecniche e sui"),
     W("problemi eventuali di funzionamento."), E, E, F(FOOTER_NEXT), E},
    // Row 38 is not part of the last page's own text; it is left empty so the
    // page still covers the whole help area.
    {E, H("TASTI FUNZIONE"), B("Per cancellare il calcolo e ricominciare premete 'R'"),
     B("programma premete 'ESC'"), B("il tasto 'C'."), B("campo corrente."),
     H("CARATTERISTICHE TECNICHE"), B("Il programma \x8A stato creato"),
     B("n\x8A di particolari requisiti"), B("le animazioni della presentazione"),
     B("mo su un PC"), H("PROBLEMI DI FUNZIONAMENTO"),
     B("Non vi sono particolari problemi."), B("sentare una schermata blu."),
     W("\x8A creato un file '.pif' per il corretto funzionamento del programma MS-DOS."),
     {Form::Download, ""}},
};
// clang-format on

bool IsLetter(char c) {
  const auto b = static_cast<unsigned char>(c);
  return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || b >= 0x80;
}

// Why the row breaks its rule, or "" when it keeps it.
std::string Broken(const std::string& row, const RowRule& rule) {
  const std::string text = rule.text;
  const auto padded = [](std::string head) {
    head.resize(80, ' ');
    return head;
  };
  const bool proseForm = row.compare(0, 3, "   ") == 0 && row[3] != ' ';
  switch (rule.form) {
    case Form::Empty:
      return row == std::string(80, ' ') ? "" : "not empty";
    case Form::Heading:
    case Form::Whole:
      return row == padded("   " + text) ? "" : "not the line \"" + text + "\"";
    case Form::Begins:
      if (row.compare(0, 3 + text.size(), "   " + text) != 0)
        return "does not begin \"" + text + "\"";
      // The quoted words end where a word ends, not inside a longer one.
      return IsLetter(row[3 + text.size()]) ? "\"" + text + "\" runs on into a longer word" : "";
    case Form::Prose:
      return proseForm ? "" : "not three blanks and text";
    case Form::Footer:
      return row == padded(std::string(39, ' ') + text) ? "" : "not the footer \"" + text + "\"";
    case Form::Exact:
      return row == text ? "" : "not the line given";
    case Form::Download:
      return row == std::string(51, ' ') + std::string(MAKER_DOWNLOAD_ADDRESS) + "  "
                 ? ""
                 : "not the download line";
  }
  return "unknown rule";
}

TEST(Pager, EveryRowHoldsToItsPagesTable) {
  for (int page = 1; page <= 6; ++page) {
    RunScript(Presses(page));
    for (int line = 0; line < 16; ++line) {
      const int row = 38 + line;
      const std::string text = RowText(row);
      ASSERT_EQ(text.size(), 80u);
      EXPECT_EQ(Broken(text, PAGE_RULES[page - 1][line]), "")
          << "page " << page << " row " << row << ": \"" << text << "\"";
    }
  }
}

// Page 1 is the licence in Italian: its copyright line is LICENSE's own, it
// says the English text governs, it quotes with the display's guillemets,
// and its eleven lines of prose end before the page's last column, no word
// cut at a line's end.
TEST(Pager, PageOneIsTheLicenceWithItsCopyrightLine) {
  const std::string licence = test::ReadFile(NUS_SOURCE_DIR "/LICENSE");
  const size_t from = licence.find("\nCopyright ");
  ASSERT_NE(from, std::string::npos);
  const std::string copyright = licence.substr(from + 1, licence.find('\n', from + 1) - from - 1);
  std::string prose;
  for (int line = 2; line <= 12; ++line) {
    std::string row(HELP_PAGES[0][line], 80);
    EXPECT_EQ(row[79], ' ') << "row " << 38 + line << " fills the page";
    row.erase(row.find_last_not_of(' ') + 1);
    EXPECT_NE(row.back(), '-') << "row " << 38 + line << " cuts a word";
    if (!prose.empty()) prose += ' ';
    prose.append(row, 3);
  }
  EXPECT_EQ(prose.rfind(copyright, 0), 0u) << prose;
  EXPECT_NE(prose.find("traduzione non ufficiale: fa fede il testo inglese"), std::string::npos);
  EXPECT_NE(prose.find("\xAE" "cos\x8D com'\x8A\xAF"), std::string::npos);  // the guillemets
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
