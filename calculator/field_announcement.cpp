// The screen reader's sentence, worked out from the calculator's tables: the
// active field from the cursor, the figures through the form's own masks, the
// words from the form's own lines and the help pages' own text.
#include "calculator/field_announcement.h"

#include <string_view>

#include "calculator/calculator_state.h"
#include "calculator/work_screen.h"
#include "console/bounded_text.h"
#include "console/cp437.h"
#include "help/help_pages.h"

namespace nus {

namespace {

// The currency's name after a figure: one lira, two lire; the euro does not
// change.
std::string_view CurrencyName(int column, std::string_view figure) {
  if (column == COLUMN_EURO) return "euro";
  return figure == "1" || figure == "-1" ? "lira" : "lire";
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// A form line's words before its first currency label: "A) Importo da
// pagare" gives the label "A" and the name "Importo da pagare", "Resto" no
// label and the name "Resto".
struct LineWords {
  std::string_view label, name;
};

LineWords WordsOfScreenRow(int screenRow) {
  std::string_view line = FORM_LINE_TEXT[screenRow - FORM_TOP_ROW];
  line = line.substr(0, line.find(" in EURO"));
  LineWords words;
  const size_t mark = line.find(')');
  if (mark != std::string_view::npos) {
    words.label = Trimmed(line.substr(0, mark));
    line.remove_prefix(mark + 1);
  }
  words.name = Trimmed(line);
  return words;
}

static_assert(CURRENCY_COLUMNS == 2, "AmountFieldPair holds one field per currency column");

std::string_view Field(const AmountFieldPair& f, int column) {
  return std::string_view(f.text[column], static_cast<size_t>(f.length[column]));
}

AmountFieldPair FieldsOf(const double (&amounts)[CURRENCY_COLUMNS]) {
  AmountFieldPair f;
  for (int c = 0; c < CURRENCY_COLUMNS; ++c)
    f.length[c] = FormatAmount(*CURRENCY_MASK[c], amounts[c], f.text[c]);
  return f;
}

bool SameFields(const AmountFieldPair& a, const AmountFieldPair& b) {
  for (int c = 0; c < CURRENCY_COLUMNS; ++c)
    if (Field(a, c) != Field(b, c)) return false;
  return true;
}

// One figure as it is said: the screen's "-7.50" is "meno 7,50", the comma
// being the Italian decimal sign (the screen keeps the form's dot).
void PutFigure(BoundedText& w, const AmountFieldPair& f, int column) {
  std::string_view figure = Trimmed(Field(f, column));
  const std::string_view name = CurrencyName(column, figure);
  if (!figure.empty() && figure.front() == '-') {
    w.Put("meno ");
    figure.remove_prefix(1);
  }
  for (const char c : figure) w.Put(c == '.' ? std::string_view(",") : std::string_view(&c, 1));
  w.Put(" ");
  w.Put(name);
}

// Both figures, the one in `first`'s currency first.
void PutFigures(BoundedText& w, const AmountFieldPair& f, int first) {
  PutFigure(w, f, first);
  w.Put(", ");
  PutFigure(w, f, 1 - first);
}

// The name goes on after a comma, so it starts in small letters.
void PutInSmallLetters(BoundedText& w, std::string_view name) {
  if (name.empty()) return;
  const char first = name[0];
  const char small = first >= 'A' && first <= 'Z' ? static_cast<char>(first + 32) : first;
  w.Put(std::string_view(&small, 1));
  w.Put(name.substr(1));
}

// "Istruzioni, pagina 3 di 6." and the page's words as they are read, not as
// they are laid out: one blank between words, where a row of dots leads to a
// page number too; a word broken with a hyphen at a row's end joined again;
// the page's code page 437 letters in UTF-8.
void PutHelpPage(BoundedText& w, int page) {
  w.Put("Istruzioni, pagina ");
  const char number[2] = {static_cast<char>('0' + page), static_cast<char>('0' + HELP_PAGE_COUNT)};
  w.Put(std::string_view(&number[0], 1));
  w.Put(" di ");
  w.Put(std::string_view(&number[1], 1));
  w.Put(".");
  bool blank = true;  // a blank is owed before the next word
  for (const char* line : HELP_PAGES[page - 1]) {
    std::string_view words = Trimmed(line);
    // A hyphen right after a letter at the row's end: the word goes on at
    // the start of the next row, with no blank between.
    const bool broken = words.size() > 1 && words.back() == '-' && words[words.size() - 2] != ' ';
    if (broken) words.remove_suffix(1);
    for (size_t i = 0; i < words.size(); ++i) {
      const uint8_t c = static_cast<uint8_t>(words[i]);
      const bool leader =
          c == '.' && i + 2 < words.size() && words[i + 1] == '.' && words[i + 2] == '.';
      if (c == ' ' || leader) {
        blank = true;
        while (i + 1 < words.size() && (words[i + 1] == ' ' || (leader && words[i + 1] == '.')))
          ++i;
        continue;
      }
      if (blank) w.Put(" ");
      blank = false;
      char utf8[4];
      w.Put(std::string_view(utf8, static_cast<size_t>(Cp437ToUtf8(c, utf8))));
    }
    if (!words.empty() && !broken) blank = true;
  }
}

// "Resto: 10,08 euro, 19522 lire.", the euro first, the form's own name.
void PutChangeDue(BoundedText& w, const AmountFieldPair& due) {
  w.Put(WordsOfScreenRow(TOTAL_SCREEN_ROW[TOTAL_CHANGE_DUE]).name);
  w.Put(": ");
  PutFigures(w, due, COLUMN_EURO);
  w.Put(".");
}

}  // namespace

// Every printed character of the form's first line is where DrawFormLabels
// put it.
bool FormOnScreen(const GraphicsSurface& s) {
  const char* line = FORM_LINE_TEXT[0];
  for (int c = 0; line[c]; ++c) {
    const uint8_t want = static_cast<uint8_t>(line[c]);
    const ShadowCell& cell = s.cells[FORM_TOP_ROW - 1][c];
    if (want != ' ' && (!cell.standing || cell.character != want)) return false;
  }
  return true;
}

size_t DescribeActiveField(const GraphicsSurface& shown, SpokenState& spoken, char* out,
                           bool changeDueAgain) {
  out[0] = 0;
  if (!FormOnScreen(shown)) return 0;
  BoundedText w{out, ANNOUNCEMENT_CAPACITY - 1};

  const bool turnedPage =
      HelpPage != spoken.helpPage && HelpPage >= 1 && HelpPage <= HELP_PAGE_COUNT;
  spoken.helpPage = HelpPage;
  if (turnedPage) {
    spoken.changeDueSaid = false;
    PutHelpPage(w, HelpPage);
    out[w.length] = 0;
    return w.length;
  }

  const int row = FieldCursor.row, column = FieldCursor.column;
  const bool moved = !spoken.known || row != spoken.row || column != spoken.column;
  const AmountFieldPair figures = FieldsOf(AmountTable[row]);
  const AmountFieldPair due = FieldsOf(TotalsTable[TOTAL_CHANGE_DUE]);
  const AmountFieldPair rest = FieldsOf(AmountTable[ROW_C2]);
  // A key that changed nothing said (Tab, a refused digit, which beeps)
  // gives no sentence: the last one still holds. Only a change due cut off
  // is said again, alone.
  const bool dueAgain = changeDueAgain && spoken.known;
  if (!moved && SameFields(figures, spoken.figures) && SameFields(due, spoken.change) &&
      (row != ROW_C1 || SameFields(rest, spoken.stillToGive))) {
    if (!dueAgain) return 0;
    PutChangeDue(w, due);
    spoken.changeDueSaid = true;
    out[w.length] = 0;
    return w.length;
  }
  if (moved) {
    const LineWords field = WordsOfScreenRow(AMOUNT_SCREEN_ROW[row]);
    w.Put(field.label);
    w.Put(", ");
    PutInSmallLetters(w, field.name);
    w.Put(", in ");
    w.Put(CurrencyName(column, ""));
    w.Put(": ");
  }
  // The change due said on its own, short, as soon as it moves, and early:
  // the next key cuts off what is left of the sentence. Then the typed
  // figure stands alone, the other currency's left out.
  // A change due cut off before its end is said again at the end in the
  // same way.
  const bool sayDue = dueAgain || (spoken.known && !SameFields(due, spoken.change));
  if (sayDue && !moved) {
    PutFigure(w, figures, column);
  } else {
    PutFigures(w, figures, column);
  }
  w.Put(".");
  if (sayDue) {
    w.Put(" ");
    PutChangeDue(w, due);
  }
  spoken.changeDueSaid = sayDue;
  // Change given in part on C1: what C2 is left to give.
  if (spoken.known && row == ROW_C1 && !SameFields(rest, spoken.stillToGive)) {
    w.Put(" Ancora da dare, C2: ");
    PutFigures(w, rest, column);
    w.Put(".");
  }
  spoken.figures = figures;
  spoken.change = due;
  spoken.stillToGive = rest;
  spoken.row = row;
  spoken.column = column;
  spoken.known = true;
  out[w.length] = 0;
  return w.length;
}

}  // namespace nus
