#include "platform/web/screen_text.h"

#include <cstring>

#include "calculator/calculator_state.h"
#include "calculator/work_screen.h"
#include "console/cp437.h"

namespace nus {

namespace {

// Where the form's texts stand on a row (columns from 1, both ends included):
// the row's label, the label before each column's amount, and the amounts.
constexpr int ROW_LABEL_FIRST = 1, ROW_LABEL_LAST = 25;
constexpr int EURO_LABEL_FIRST = 26, EURO_LABEL_LAST = 32;
constexpr int LIRE_LABEL_FIRST = 45, LIRE_LABEL_LAST = 55;
constexpr int EURO_WIDTH = 12, LIRE_WIDTH = 11;

int AmountWidth(int column) { return column == COLUMN_EURO ? EURO_WIDTH : LIRE_WIDTH; }

uint8_t CharacterAt(const GraphicsSurface& s, int row, int column) {
  const ShadowCell& cell = s.cells[row - 1][column - 1];
  return cell.shown && cell.character ? cell.character : ' ';
}

// Appends to a bounded buffer; text past the end is dropped.
struct Writer {
  char* out;
  size_t capacity;
  size_t length = 0;

  void Put(const char* text, size_t n) {
    if (n > capacity - length) n = capacity - length;
    std::memcpy(out + length, text, n);
    length += n;
  }
  void Put(const char* text) { Put(text, std::strlen(text)); }
  void PutCp437(uint8_t byte) {
    char utf8[4];
    Put(utf8, static_cast<size_t>(Cp437ToUtf8(byte, utf8)));
  }
};

// The text of columns first..last of a row, leading and trailing blanks
// dropped, as UTF-8.
void PutTrimmed(Writer& w, const GraphicsSurface& s, int row, int first, int last) {
  while (first <= last && CharacterAt(s, row, first) == ' ') ++first;
  while (last >= first && CharacterAt(s, row, last) == ' ') --last;
  for (int c = first; c <= last; ++c) w.PutCp437(CharacterAt(s, row, c));
}

void PutAmounts(Writer& w, const GraphicsSurface& s, int row) {
  for (int c = 0; c < CURRENCY_COLUMNS; ++c) {
    int first = AMOUNT_SCREEN_COLUMN[c];
    if (c > 0) w.Put(", ");
    PutTrimmed(w, s, row, first, first + AmountWidth(c) - 1);
    w.Put(" ");
    if (c == COLUMN_EURO)
      PutTrimmed(w, s, row, EURO_LABEL_FIRST, EURO_LABEL_LAST);
    else
      PutTrimmed(w, s, row, LIRE_LABEL_FIRST, LIRE_LABEL_LAST);
  }
}

// The form stands on screen: every printed character of its first line is
// where the form's labels put it.
bool FormShowing(const GraphicsSurface& s) {
  const char* line = FORM_LINE_TEXT[0];
  for (int c = 1; line[c - 1]; ++c) {
    uint8_t want = static_cast<uint8_t>(line[c - 1]);
    if (want != ' ' && CharacterAt(s, FORM_TOP_ROW, c) != want) return false;
  }
  return true;
}

bool ShownInColour(const GraphicsSurface& s, int row, int first, int width, int colour) {
  for (int c = first; c < first + width; ++c) {
    const ShadowCell& cell = s.cells[row - 1][c - 1];
    if (cell.shown && cell.colour == colour) return true;
  }
  return false;
}

}  // namespace

void ReadShadowText(const GraphicsSurface& surface, ShadowText& out) {
  for (int r = 0; r < SHADOW_ROWS; ++r)
    for (int c = 0; c < GRID_COLUMNS; ++c)
      out.characters[r][c] = CharacterAt(surface, r + 1, c + 1);
}

size_t FormatScreenText(const ShadowText& text, char* out) {
  Writer w{out, SCREEN_TEXT_CAPACITY};
  for (int r = 0; r < SHADOW_ROWS; ++r) {
    int end = GRID_COLUMNS;
    while (end > 0 && text.characters[r][end - 1] == ' ') --end;
    for (int c = 0; c < end; ++c) w.PutCp437(text.characters[r][c]);
    w.Put("\n", 1);
  }
  return w.length;
}

size_t DescribeActiveField(const GraphicsSurface& surface, SpokenChange& spoken, char* out) {
  out[0] = 0;
  if (!FormShowing(surface)) return 0;
  int activeRow = -1, activeColumn = -1;
  for (int r = 0; r < AMOUNT_ROWS && activeRow < 0; ++r) {
    for (int c = 0; c < CURRENCY_COLUMNS; ++c) {
      if (ShownInColour(surface, AMOUNT_SCREEN_ROW[r], AMOUNT_SCREEN_COLUMN[c], AmountWidth(c),
                        ColourSet.activeColour)) {
        activeRow = r;
        activeColumn = c;
        break;
      }
    }
  }
  if (activeRow < 0) return 0;

  Writer w{out, ANNOUNCEMENT_CAPACITY - 1};
  const int row = AMOUNT_SCREEN_ROW[activeRow];
  w.Put("Campo attivo ");
  PutTrimmed(w, surface, row, ROW_LABEL_FIRST, ROW_LABEL_LAST);
  w.Put(" ");
  if (activeColumn == COLUMN_EURO)
    PutTrimmed(w, surface, row, EURO_LABEL_FIRST, EURO_LABEL_LAST);
  else
    PutTrimmed(w, surface, row, LIRE_LABEL_FIRST, LIRE_LABEL_LAST);
  w.Put(": ");
  PutAmounts(w, surface, row);
  w.Put(".");

  // The change due, kept as its two figures to tell when it moves.
  const int dueRow = TOTAL_SCREEN_ROW[TOTAL_CHANGE_DUE];
  char euro[sizeof spoken.euro] = {}, lire[sizeof spoken.lire] = {};
  for (int i = 0; i < EURO_WIDTH; ++i)
    euro[i] =
        static_cast<char>(CharacterAt(surface, dueRow, AMOUNT_SCREEN_COLUMN[COLUMN_EURO] + i));
  for (int i = 0; i < LIRE_WIDTH; ++i)
    lire[i] =
        static_cast<char>(CharacterAt(surface, dueRow, AMOUNT_SCREEN_COLUMN[COLUMN_LIRE] + i));
  bool changed = std::memcmp(euro, spoken.euro, sizeof euro) != 0 ||
                 std::memcmp(lire, spoken.lire, sizeof lire) != 0;
  if (changed && spoken.known) {
    w.Put(" ");
    PutTrimmed(w, surface, dueRow, ROW_LABEL_FIRST, ROW_LABEL_LAST);
    w.Put(": ");
    PutAmounts(w, surface, dueRow);
    w.Put(".");
  }
  std::memcpy(spoken.euro, euro, sizeof euro);
  std::memcpy(spoken.lire, lire, sizeof lire);
  spoken.known = true;
  out[w.length] = 0;
  return w.length;
}

}  // namespace nus
