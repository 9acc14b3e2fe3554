// The screen reader's sentence, worked out from the calculator's tables: the
// active field from the cursor, the figures through the form's own masks, the
// words from the form's own lines.
#include "calculator/field_announcement.h"

#include <string_view>

#include "calculator/calculator_state.h"
#include "calculator/work_screen.h"
#include "console/bounded_text.h"

namespace nus {

namespace {

constexpr const char* CURRENCY_NAME[CURRENCY_COLUMNS] = {"euro", "lire"};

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

// The form stands on screen: every printed character of its first line is
// where DrawFormLabels put it.
bool FormShowing(const GraphicsSurface& s) {
  const char* line = FORM_LINE_TEXT[0];
  for (int c = 0; line[c]; ++c) {
    const uint8_t want = static_cast<uint8_t>(line[c]);
    const ShadowCell& cell = s.cells[FORM_TOP_ROW - 1][c];
    if (want != ' ' && (!cell.standing || cell.character != want)) return false;
  }
  return true;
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

void PutFigures(BoundedText& w, const AmountFieldPair& f) {
  for (int c = 0; c < CURRENCY_COLUMNS; ++c) {
    if (c > 0) w.Put(", ");
    w.Put(Trimmed(Field(f, c)));
    w.Put(" ");
    w.Put(CURRENCY_NAME[c]);
  }
}

}  // namespace

size_t DescribeActiveField(const GraphicsSurface& shown, SpokenChange& spoken, char* out) {
  out[0] = 0;
  if (!FormShowing(shown)) return 0;
  BoundedText w{out, ANNOUNCEMENT_CAPACITY - 1};

  const int row = FieldCursor.row, column = FieldCursor.column;
  const LineWords field = WordsOfScreenRow(AMOUNT_SCREEN_ROW[row]);
  w.Put("Campo attivo ");
  w.Put(field.label);
  w.Put(" in ");
  w.Put(CURRENCY_NAME[column]);
  w.Put(", ");
  // The name goes on after a comma, so it starts in small letters.
  if (!field.name.empty()) {
    const char first = field.name[0];
    const char small = first >= 'A' && first <= 'Z' ? static_cast<char>(first + 32) : first;
    w.Put(std::string_view(&small, 1));
    w.Put(field.name.substr(1));
  }
  w.Put(": ");
  PutFigures(w, FieldsOf(AmountTable[row]));
  w.Put(".");

  const AmountFieldPair due = FieldsOf(TotalsTable[TOTAL_CHANGE_DUE]);
  if (spoken.known && !SameFields(due, spoken.change)) {
    w.Put(" ");
    w.Put(WordsOfScreenRow(TOTAL_SCREEN_ROW[TOTAL_CHANGE_DUE]).name);
    w.Put(": ");
    PutFigures(w, due);
    w.Put(".");
  }
  spoken.change = due;
  spoken.known = true;
  out[w.length] = 0;
  return w.length;
}

}  // namespace nus
