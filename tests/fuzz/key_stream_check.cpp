// The checking host: a headless host whose key poll first verifies what the
// previous key did. By the time the program polls again the key has been
// handled to the end and a refresh pass has run, so the tables are settled.
#include "tests/fuzz/key_stream_check.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>

#include "app/program.h"
#include "calculator/arithmetic.h"
#include "calculator/calculator_state.h"
#include "calculator/legend.h"
#include "calculator/work_screen.h"
#include "console/amount_format.h"
#include "console/failure.h"
#include "console/keys.h"
#include "console/random.h"
#include "console/run_counters.h"
#include "console/text_screen.h"
#include "help/pager.h"
#include "presentation/banner.h"
#include "replay/headless_host.h"
#include "tests/support/exact_units.h"
#include "tests/support/forwarding_host.h"

namespace nus::fuzz {

std::vector<ScriptEvent> KeyStreamEvents(const uint8_t* data, size_t size) {
  std::vector<ScriptEvent> events;
  events.reserve(size);
  for (size_t i = 0; i < size; ++i) {
    const uint8_t byte = data[i];
    const bool hasNext = i + 1 < size;
    if (byte == SCAN_PREFIX && hasNext) {
      events.push_back(ScriptEvent{ScriptEvent::Kind::Key, ScanKey(data[++i]), 0, {}});
    } else if (byte == WAIT_PREFIX && hasNext) {
      events.push_back(ScriptEvent{ScriptEvent::Kind::Wait, {}, data[++i] & WAIT_MASK, {}});
    } else {
      events.push_back(ScriptEvent{ScriptEvent::Kind::Key, CharKey(byte), 0, {}});
    }
  }
  return events;
}

namespace {

constexpr int64_t INT32_LOW = std::numeric_limits<int32_t>::min();
constexpr int64_t INT32_HIGH = std::numeric_limits<int32_t>::max();
// Typed amounts stay within 32 bits; a recomputed residual is a sum of four
// of them, so no cell or total can pass 2^33 lire.
constexpr int64_t REACH = int64_t{1} << 33;

// The state a key is judged against: taken when the key is handed out.
struct Snapshot {
  double amounts[AMOUNT_ROWS][CURRENCY_COLUMNS];
  uint64_t lengths[AMOUNT_ROWS][CURRENCY_COLUMNS];
  uint64_t activeLength;
  FieldPosition cursor;
  int16_t helpPage;
  uint64_t beeps;
};

Snapshot Before;

// The strings as the rules give them, kept here as plain text apart from the
// program's own storage: appended to, set to "0" and shortened by the keys
// the checker judges. They only grow with a run's keys and are reused.
std::string Model[AMOUNT_ROWS][CURRENCY_COLUMNS];

void Take(Snapshot& s) {
  std::memcpy(s.amounts, AmountTable, sizeof s.amounts);
  for (int r = 0; r < AMOUNT_ROWS; ++r)
    for (int c = 0; c < CURRENCY_COLUMNS; ++c) s.lengths[r][c] = EntryTable[r][c].length;
  s.cursor = FieldCursor;
  s.activeLength = EntryTable[s.cursor.row][s.cursor.column].length;
  s.helpPage = HelpPage;
  s.beeps = Counters.beeps;
}

// Whether the stored runs spell exactly the text, without building it.
bool SameString(const EntryString& e, std::string_view text) {
  if (e.length != text.size() || e.runCount > ENTRY_RUN_CAPACITY) return false;
  size_t at = 0;
  for (uint32_t i = 0; i < e.runCount; ++i) {
    if (e.runs[i].count == 0 || e.runs[i].count > text.size() - at) return false;
    if (i > 0 && e.runs[i].digit == e.runs[i - 1].digit) return false;  // runs are maximal
    for (uint64_t k = 0; k < e.runs[i].count; ++k)
      if (text[at++] != e.runs[i].digit) return false;
  }
  return at == text.size();
}

// The value of the last ten (EURO) or eleven (LIRE) characters.
int64_t WindowValue(std::string_view t, int column) {
  const size_t window = column == COLUMN_EURO ? 10 : 11;
  if (t.size() > window) t.remove_prefix(t.size() - window);
  int64_t v = 0;
  for (char d : t) v = v * 10 + (d - '0');
  return v;
}

// Whether the rules refuse the candidate t for field (r, c), judged from the
// state before the key: the character-order test, the other column's amount,
// and the amount or its conversion leaving the signed 32-bit range.
bool ModelRefuses(int r, int c, std::string_view t) {
  const bool euro = c == COLUMN_EURO;
  if (!(t < std::string_view(euro ? "9999999999" : "99999999"))) return true;
  if (euro ? Before.amounts[r][COLUMN_LIRE] >= 99999999.99
           : Before.amounts[r][COLUMN_EURO] >= 99999.99)
    return true;
  const int64_t v = WindowValue(t, c);
  if (v > INT32_HIGH) return true;
  const int64_t other =
      euro ? (v * 193627 + 5000) / 10000 : (2 * v * 10000 + 193627) / (2 * 193627);
  return other > INT32_HIGH;
}

enum class Effect { None, Digit, Help, Restart, Clear, Backspace, Arrow, Splash };

// What a key is for, decided from its bytes alone, in the work screen's order
// of tests (digit first, then the key upper-cased).
Effect Classify(const KeyCode& key, const Snapshot& before) {
  if (key.length == 1 && key.bytes[0] >= '0' && key.bytes[0] <= '9') return Effect::Digit;
  auto upper = [](uint8_t b) { return static_cast<uint8_t>(b >= 'a' && b <= 'z' ? b - 32 : b); };
  if (key.length == 1) {
    switch (upper(key.bytes[0])) {
      case 'I':
        return Effect::Help;
      case 'R':
        return Effect::Restart;
      case 'C':
        return Effect::Clear;
      case 8:
        return before.activeLength > 0 ? Effect::Backspace : Effect::None;
      default:
        return Effect::None;
    }
  }
  if (key.length == 2 && key.bytes[0] == 0) {
    switch (upper(key.bytes[1])) {
      case 'H':
      case 'P':
      case 'K':
      case 'M':
        return Effect::Arrow;
      default:
        return Effect::None;
    }
  }
  return Effect::None;
}

int64_t CellLire(double cell) { return static_cast<int64_t>(cell); }
int64_t CellCents(double cell) { return std::llround(cell * 100.0); }

class CheckingHost final : public test::ForwardingHost {
 public:
  explicit CheckingHost(std::vector<ScriptEvent> events) : ForwardingHost(std::move(events)) {}

  // For a run that starts at the work screen: the key that ended the
  // presentation, judged as if the presentation had been shown.
  void PresentationEndedBy(KeyCode key) {
    Take(Before);
    key_ = key;
    effect_ = Effect::Splash;
    pending_ = true;
    ++keyIndex_;
  }

  KeyRead ReadKey(KeyCode& key) override {
    const bool workScreen = Counters.passes > 0;
    if (workScreen) {
      // The key's effect first: it brings the model strings up to date.
      if (pending_) {
        pending_ = false;
        CheckEffect();
        ++keysChecked_;
      }
      CheckTables();
      if (!failure_.empty()) RestoreAndExit(3);
    }
    const KeyRead read = inner_.ReadKey(key);
    if (read == KeyRead::Key) {
      Take(Before);
      key_ = key;
      effect_ = workScreen ? Classify(key, Before) : Effect::Splash;
      pending_ = true;
      ++keyIndex_;
    }
    return read;
  }

  const std::string& Failure() const { return failure_; }
  uint64_t KeysChecked() const { return keysChecked_; }

 private:
  // The first failure is kept; the run ends at the next poll.
  void Fail(const char* what, int row = -1, int column = -1) {
    if (!failure_.empty()) return;
    char text[200];
    std::snprintf(text, sizeof text, "key %llu (length %u, bytes %u %u), field (%d, %d): %s",
                  static_cast<unsigned long long>(keyIndex_), key_.length, key_.bytes[0],
                  key_.bytes[1], row, column, what);
    failure_ = text;
  }

  // What must hold at every poll of the work screen, whatever came before.
  void CheckTables() {
    for (int r = 0; r < AMOUNT_ROWS; ++r) {
      for (int c = 0; c < CURRENCY_COLUMNS; ++c) {
        const EntryString& e = EntryTable[r][c];
        if (!SameString(e, Model[r][c])) Fail("entry string is not the one the keys typed", r, c);
        CheckReach(Model[r][c], c, r);
        const double cell = AmountTable[r][c];
        if (!std::isfinite(cell) || std::fabs(cell) > 1e12) {
          Fail("amount not a finite number in range", r, c);
          continue;
        }
        const int64_t units = c == COLUMN_EURO ? CellCents(cell) : CellLire(cell);
        if (!test::HoldsUnits(cell, units, c == COLUMN_EURO))
          Fail(c == COLUMN_EURO ? "EURO cell not whole cents" : "LIRE cell not whole lire", r, c);
        if (units < -REACH || units > REACH) Fail("amount beyond the reach of the form", r, c);
        CheckShown(c, cell, r);
      }
    }
    if (FieldCursor.row < 0 || FieldCursor.row >= AMOUNT_ROWS || FieldCursor.column < 0 ||
        FieldCursor.column >= CURRENCY_COLUMNS)
      Fail("field cursor off the ten fields", FieldCursor.row, FieldCursor.column);
    if (HelpPage < 0 || HelpPage > 6) Fail("help page counter outside 0-6");
    if (ColourSet.labelColour != 7 || ColourSet.editableColour != 10 ||
        ColourSet.computedColour != 11 || ColourSet.activeColour != 12)
      Fail("colour roles changed");
    CheckTotals();
  }

  // Every string the form can reach is a run of zeros and at most nine
  // (EURO) or ten (LIRE) digits after it: a digit other than 0 further back
  // would read an amount beyond 32 bits, which is refused.
  void CheckReach(std::string_view t, int c, int r) {
    for (char d : t)
      if (d < '0' || d > '9') Fail("entry string holds a non-digit", r, c);
    const size_t firstNonZero = t.find_first_not_of('0');
    if (firstNonZero != std::string_view::npos &&
        t.size() - firstNonZero > (c == COLUMN_EURO ? 9u : 10u))
      Fail("a digit other than 0 stands beyond the amount's reach", r, c);
    if (EntryTable[r][c].runCount > 11) Fail("more runs than a reachable string has", r, c);
  }

  // A value reached by the form fits its mask: the field has the mask's
  // width, no overflow mark, and reads back as the value.
  void CheckShown(int c, double value, int r) {
    const AmountMask& mask = c == COLUMN_EURO ? EURO_MASK : LIRE_MASK;
    // Every amount the form reaches takes the quick rounding, and it gives
    // what the decimal form gives.
    RoundedAmount quick, general;
    RoundByDecimalForm(mask, value, general);
    if (!RoundWholeUnits(mask, value, quick)) {
      Fail("a reachable amount misses the quick rounding", r, c);
    } else if (quick.negative != general.negative || quick.length != general.length ||
               std::memcmp(quick.digits, general.digits, static_cast<size_t>(quick.length)) != 0) {
      Fail("the quick rounding differs from the decimal form", r, c);
    }
    char field[AMOUNT_FIELD_MAX + 1];
    const int n = FormatAmount(mask, value, field);
    field[n] = '\0';
    if (n != (c == COLUMN_EURO ? 12 : 11) || field[0] == '%') {
      Fail("a reachable amount does not fit its mask", r, c);
      return;
    }
    const int64_t shown = c == COLUMN_EURO ? std::llround(std::strtod(field, nullptr) * 100.0)
                                           : std::strtoll(field, nullptr, 10);
    const int64_t units = c == COLUMN_EURO ? CellCents(value) : CellLire(value);
    if (shown != units) Fail("a field does not show its amount", r, c);
  }

  void CheckTotals() {
    double shown[TOTAL_ROWS][CURRENCY_COLUMNS];
    std::memcpy(shown, TotalsTable, sizeof shown);
    ComputeTotals();
    if (std::memcmp(shown, TotalsTable, sizeof shown) != 0)
      Fail("totals differ from ComputeTotals");
    // And the sums themselves, in whole units of each column.
    for (int c = 0; c < CURRENCY_COLUMNS; ++c) {
      int64_t u[AMOUNT_ROWS];
      for (int r = 0; r < AMOUNT_ROWS; ++r)
        u[r] = c == COLUMN_EURO ? CellCents(AmountTable[r][c]) : CellLire(AmountTable[r][c]);
      const int64_t cash = u[ROW_B1] + u[ROW_B2];
      const int64_t due = cash > u[ROW_A] ? cash - u[ROW_A] : 0;
      const int64_t change = u[ROW_C1] + u[ROW_C2];
      const bool cents = c == COLUMN_EURO;
      if (!test::HoldsUnits(shown[TOTAL_CASH][c], cash, cents) ||
          !test::HoldsUnits(shown[TOTAL_CHANGE_DUE][c], due, cents) ||
          !test::HoldsUnits(shown[TOTAL_CHANGE][c], change, cents))
        Fail("totals are not the sums of their column", -1, c);
      for (int k = 0; k < TOTAL_ROWS; ++k) CheckShown(c, shown[k][c], -1 - k);
    }
  }

  bool RowUnchanged(int r) const {
    return AmountTable[r][0] == Before.amounts[r][0] && AmountTable[r][1] == Before.amounts[r][1];
  }

  bool ActiveStringIs(std::string_view expected) const {
    return SameString(EntryTable[Before.cursor.row][Before.cursor.column], expected);
  }

  // Every string other than the active field's keeps its length; the active
  // one is checked by the caller.
  void CheckOtherStrings() {
    for (int r = 0; r < AMOUNT_ROWS; ++r)
      for (int c = 0; c < CURRENCY_COLUMNS; ++c)
        if ((r != Before.cursor.row || c != Before.cursor.column) &&
            EntryTable[r][c].length != Before.lengths[r][c])
          Fail("a string other than the active field's changed", r, c);
  }

  void CheckNothingChanged(bool activeStringKept = true) {
    for (int r = 0; r < AMOUNT_ROWS; ++r)
      if (!RowUnchanged(r)) Fail("amounts changed", r);
    CheckOtherStrings();
    if (activeStringKept && !ActiveStringIs(Model[Before.cursor.row][Before.cursor.column]))
      Fail("active string changed", Before.cursor.row, Before.cursor.column);
  }

  void CheckFreshStart() {
    for (int r = 0; r < AMOUNT_ROWS; ++r)
      for (int c = 0; c < CURRENCY_COLUMNS; ++c) {
        Model[r][c].assign(1, '0');
        if (!SameString(EntryTable[r][c], "0")) Fail("string not \"0\" after a start", r, c);
        if (AmountTable[r][c] != 0) Fail("amount not zero after a start", r, c);
      }
    for (auto& row : TotalsTable)
      if (row[0] != 0 || row[1] != 0) Fail("total not zero after a start");
    if (FieldCursor.row != ROW_A || FieldCursor.column != COLUMN_EURO)
      Fail("cursor not on A EURO after a start");
    if (HelpPage != 0) Fail("help page not 0 after a start");
  }

  // After an accepted edit of the field: its amount is read from its string,
  // the row's other cell is the conversion, the dependent row is recomputed
  // in whole lire, and no other row moved.
  void CheckAcceptedEdit() {
    const int r = Before.cursor.row;
    const int c = Before.cursor.column;
    const int64_t cents = CellCents(AmountTable[r][COLUMN_EURO]);
    const int64_t lire = CellLire(AmountTable[r][COLUMN_LIRE]);
    const int64_t read = WindowValue(Model[r][c], c);
    if ((c == COLUMN_EURO ? cents : lire) != read) Fail("field amount is not its string's", r, c);
    if (cents < INT32_LOW || cents > INT32_HIGH || lire < INT32_LOW || lire > INT32_HIGH)
      Fail("an edited row outside the signed 32-bit range", r, c);
    // The conversion, judged against the exact quotient rather than the
    // program's own integer formula: within half a unit, halves going up.
    if (c == COLUMN_EURO) {
      const long double exact = static_cast<long double>(cents) * 193627.0L / 10000.0L;
      const long double off = static_cast<long double>(lire) - exact;
      if (lire != EuroToLire(cents) || off <= -0.5L || off > 0.5L)
        Fail("LIRE cell is not the conversion", r, c);
    } else {
      const long double exact = static_cast<long double>(lire) * 10000.0L / 193627.0L;
      const long double off = static_cast<long double>(cents) - exact;
      if (cents != LireToEuro(lire) || off < -0.5L || off > 0.5L)
        Fail("EURO cell is not the conversion", r, c);
    }
    int dependent = -1;
    int64_t l[AMOUNT_ROWS];
    for (int i = 0; i < AMOUNT_ROWS; ++i) l[i] = CellLire(AmountTable[i][COLUMN_LIRE]);
    if (r == ROW_B1) {
      dependent = ROW_B2;
      if (l[ROW_B2] != l[ROW_A] - l[ROW_B1]) Fail("B2 is not the balance A - B1", r, c);
    } else if (r == ROW_C1 || r == ROW_C2) {
      dependent = r == ROW_C1 ? ROW_C2 : ROW_C1;
      if (l[ROW_C1] + l[ROW_C2] != l[ROW_B1] + l[ROW_B2] - l[ROW_A])
        Fail("C1 + C2 is not the change due", r, c);
    }
    if (dependent >= 0 &&
        CellCents(AmountTable[dependent][COLUMN_EURO]) != LireToEuro(l[dependent]))
      Fail("recomputed row's EURO is not the conversion of its LIRE", dependent, COLUMN_EURO);
    for (int i = 0; i < AMOUNT_ROWS; ++i)
      if (i != r && i != dependent && !RowUnchanged(i)) Fail("an unrelated row changed", i);
  }

  void CheckEffect() {
    const uint64_t beeps = Counters.beeps - Before.beeps;
    const bool editKey =
        effect_ == Effect::Digit || effect_ == Effect::Clear || effect_ == Effect::Backspace;
    if (beeps > (editKey ? 1u : 0u)) Fail("beep for a key that edits nothing, or more than one");
    if (effect_ != Effect::Help && effect_ != Effect::Restart && effect_ != Effect::Splash &&
        HelpPage != Before.helpPage)
      Fail("help page changed");
    if (effect_ != Effect::Arrow && effect_ != Effect::Restart && effect_ != Effect::Splash &&
        (FieldCursor.row != Before.cursor.row || FieldCursor.column != Before.cursor.column))
      Fail("cursor moved");
    const bool refused = beeps == 1;
    const int r = Before.cursor.row;
    const int c = Before.cursor.column;
    std::string& model = Model[r][c];
    switch (effect_) {
      case Effect::Splash:
      case Effect::Restart:
        CheckFreshStart();
        break;
      case Effect::None:
      case Effect::Arrow:
        CheckNothingChanged();
        if (effect_ == Effect::Arrow) CheckArrow();
        break;
      case Effect::Help:
        CheckNothingChanged();
        if (HelpPage != (Before.helpPage >= 6 ? 1 : Before.helpPage + 1))
          Fail("help page did not advance by one");
        break;
      case Effect::Digit:
        // The candidate is judged by the rules, apart from the program.
        model.push_back(static_cast<char>(key_.bytes[0]));
        if (ModelRefuses(r, c, model) != refused)
          Fail(refused ? "digit refused against the rules" : "digit taken against the rules", r, c);
        if (refused) {
          model.pop_back();
          CheckNothingChanged();
        } else {
          CheckOtherStrings();
          if (!ActiveStringIs(model)) Fail("accepted digit not appended", r, c);
          CheckAcceptedEdit();
        }
        break;
      case Effect::Clear:
        // The string is "0" whatever the outcome, and "00" once accepted.
        model.assign(2, '0');
        if (ModelRefuses(r, c, model) != refused)
          Fail(refused ? "C refused against the rules" : "C taken against the rules", r, c);
        if (refused) model.pop_back();
        if (!ActiveStringIs(model)) Fail("C left a string other than 0 or 00");
        if (refused) {
          CheckNothingChanged(false);
        } else {
          CheckOtherStrings();
          if (AmountTable[r][0] != 0 || AmountTable[r][1] != 0)
            Fail("C accepted but the row is not zero", r);
          CheckAcceptedEdit();
        }
        break;
      case Effect::Backspace:
        model.pop_back();
        if (ModelRefuses(r, c, model) != refused)
          Fail(
              refused ? "Backspace refused against the rules" : "Backspace taken against the rules",
              r, c);
        if (!ActiveStringIs(model)) Fail("Backspace did not drop the last digit");
        if (refused) {
          CheckNothingChanged(false);
        } else {
          CheckOtherStrings();
          CheckAcceptedEdit();
        }
        break;
    }
  }

  void CheckArrow() {
    int row = Before.cursor.row;
    int column = Before.cursor.column;
    const uint8_t scan = key_.bytes[1] & 0xDF;  // 'h' acts as 'H'
    if (scan == 'K') column = column == 0 ? 1 : 0;
    if (scan == 'M') column = column == 1 ? 0 : 1;
    if (scan == 'H') row = row == 0 ? 4 : row - 1;
    if (scan == 'P') row = row == 4 ? 0 : row + 1;
    if (FieldCursor.row != row || FieldCursor.column != column)
      Fail("arrow moved the cursor elsewhere", row, column);
  }

  KeyCode key_{};
  Effect effect_ = Effect::None;
  bool pending_ = false;
  uint64_t keyIndex_ = 0;
  uint64_t keysChecked_ = 0;
  std::string failure_;
};

}  // namespace

namespace {

// The title banner as TitleBanner draws it on a cleared screen, kept from
// its first drawing: the band of rows it lies in.
uint8_t BannerBand[BANNER_HEIGHT][SCREEN_WIDTH];
bool BannerKept = false;

// StartWorkScreen's steps with the banner's pixels copied instead of drawn
// (292 discs drawn and filled: a sixth of an input's cost).
KeyOutcome StartWorkScreenWithTheKeptBanner() {
  ClearScreen();
  ResetEntries();
  SetColourSet();
  if (!BannerKept) {
    TitleBanner();
    std::memcpy(BannerBand, Surface.pixels, sizeof BannerBand);
    BannerKept = true;
  } else {
    std::memcpy(Surface.pixels, BannerBand, sizeof BannerBand);
    Surface.dirty = true;
  }
  DrawFormLabels();
  DrawLegendAndFooter();
  ResetAmountsAndCursor();
  return MainLoop();
}

// The program as RunProgram runs it when the first key ends the presentation
// at its first frame, without drawing that frame: the same display set-up,
// the same two random numbers drawn, the same frame count; and the work
// screen starts as StartWorkScreen starts it. A test holds the two ways to
// the same result.
int RunFromTheWorkScreen(Host& host) {
  const HostAttachment attached(host);
  try {
    SetDisplayMode();
    SetTextGrid(80, 60);
    ClearScreen();
    NextRandom();
    NextRandom();
    Counters.frames = 1;
    while (StartWorkScreenWithTheKeptBanner() == KeyOutcome::Restart) {
    }
    EndProgram();
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
}

}  // namespace

bool RunsThePresentation(const uint8_t* data, size_t size) { return size == 0 || (data[0] & 1); }

CheckedRun RunCheckedKeyStream(const uint8_t* data, size_t size) {
  ResetRandom();
  Counters = RunCounters{};
  const bool presentation = RunsThePresentation(data, size);
  CheckingHost host(KeyStreamEvents(data + !presentation, size - !presentation));
  if (!presentation) host.PresentationEndedBy(CharKey(data[0]));
  CheckedRun run;
  run.status = presentation ? RunProgram(host) : RunFromTheWorkScreen(host);
  run.failure = host.Failure();
  run.keysChecked = host.KeysChecked();
  return run;
}

}  // namespace nus::fuzz
