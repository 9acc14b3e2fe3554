// The key dispatch on its own, with no program run first: the arrows are
// known from the start, and R and ESC come back as outcomes for the caller.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "calculator/calculator_state.h"
#include "calculator/main_loop.h"
#include "console/keys.h"

namespace nus {
namespace {

struct DispatchCase {
  const char* name;
  KeyCode key;
  KeyOutcome outcome;
  FieldPosition cursor;  // from A / EURO
};

const DispatchCase DISPATCH_CASES[] = {
    {"Up", KEY_UP, KeyOutcome::Continue, {ROW_C2, COLUMN_EURO}},
    {"Down", KEY_DOWN, KeyOutcome::Continue, {ROW_B1, COLUMN_EURO}},
    {"Left", KEY_LEFT, KeyOutcome::Continue, {ROW_A, COLUMN_LIRE}},
    {"Right", KEY_RIGHT, KeyOutcome::Continue, {ROW_A, COLUMN_LIRE}},
    {"LowerCaseScanActsAsUp", ScanKey('h'), KeyOutcome::Continue, {ROW_C2, COLUMN_EURO}},
    {"Home", ScanKey(SCAN_HOME), KeyOutcome::Continue, {ROW_A, COLUMN_EURO}},
    {"Esc", CharKey(27), KeyOutcome::End, {ROW_A, COLUMN_EURO}},
    {"R", CharKey('R'), KeyOutcome::Restart, {ROW_A, COLUMN_EURO}},
    {"LowerR", CharKey('r'), KeyOutcome::Restart, {ROW_A, COLUMN_EURO}},
};

void PrintTo(const DispatchCase& c, std::ostream* os) { *os << c.name; }

class Dispatch : public testing::TestWithParam<DispatchCase> {};

TEST_P(Dispatch, ActsWithoutAProgramRun) {
  const DispatchCase& c = GetParam();
  ResetEntries();
  SetColourSet();
  ResetAmountsAndCursor();
  EXPECT_EQ(DispatchKey(c.key), c.outcome);
  EXPECT_EQ(FieldCursor.row, c.cursor.row);
  EXPECT_EQ(FieldCursor.column, c.cursor.column);
  EXPECT_EQ(EntryTable[ROW_A][COLUMN_EURO].Text(), "0");
}

INSTANTIATE_TEST_SUITE_P(Keys, Dispatch, testing::ValuesIn(DISPATCH_CASES),
                         [](const testing::TestParamInfo<DispatchCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace nus
