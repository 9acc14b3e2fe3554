// Ten thousand R presses in a row: a restart must leave nothing behind, so the
// screen, the tables, the stack depth and the process memory after the last
// one are those after the first start.
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include <fcntl.h>
#include <unistd.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/program.h"
#include "calculator/calculator_state.h"
#include "console/keys.h"
#include "console/random.h"
#include "console/run_counters.h"
#include "console/text_screen.h"
#include "help/pager.h"
#include "replay/headless_host.h"
#include "tests/support/forwarding_host.h"

// Every allocation through operator new in this program is counted, so the
// soak can tell that the restarts themselves allocate nothing.
std::atomic<long> NewCalls{0};

void* operator new(std::size_t size) {
  NewCalls.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// GCC takes the replaced pair for a mismatch of new and free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace nus {
namespace {

constexpr int RESTARTS = 10000;

// The address on row 34, columns 51 to 68, takes a fresh random colour on
// every pass and the generator is not restarted by R: its cells are compared
// by character and by which pixels are lit, not by colour.
constexpr int ADDRESS_ROW = 34 - 1;
constexpr int ADDRESS_FIRST_COLUMN = 51 - 1;
constexpr int ADDRESS_LAST_COLUMN = 68 - 1;

bool InAddress(int cellRow, int cellColumn) {
  return cellRow == ADDRESS_ROW && cellColumn >= ADDRESS_FIRST_COLUMN &&
         cellColumn <= ADDRESS_LAST_COLUMN;
}

struct Memory {
  long rssKb = -1;
  long peakKb = -1;
};

// Read with open and read into a stack buffer: no allocation of its own, so
// reading the figures does not move them (stdio's buffers would, under ASan's
// quarantine).
Memory ReadMemory() {
  Memory m;
  char text[4096];
  const int fd = open("/proc/self/status", O_RDONLY);
  if (fd < 0) return m;
  ssize_t total = 0;
  for (ssize_t n; total < static_cast<ssize_t>(sizeof text) - 1 &&
                  (n = read(fd, text + total, sizeof text - 1 - static_cast<size_t>(total))) > 0;)
    total += n;
  close(fd);
  text[total] = '\0';
  if (const char* at = std::strstr(text, "VmRSS:")) std::sscanf(at, "VmRSS: %ld", &m.rssKb);
  if (const char* at = std::strstr(text, "VmHWM:")) std::sscanf(at, "VmHWM: %ld", &m.peakKb);
  return m;
}

// Everything a work-screen start sets, as it stands at one poll.
struct Picture {
  GraphicsSurface surface;
  TextScreen text;
  double amounts[AMOUNT_ROWS][CURRENCY_COLUMNS];
  double totals[TOTAL_ROWS][CURRENCY_COLUMNS];
  std::string entries[AMOUNT_ROWS][CURRENCY_COLUMNS];
  FieldPosition cursor;
  ColourRoles colours;
  int16_t helpPage;
  const void* frame;  // the poll's stack frame: restarts must not nest
  Memory memory;
  long newCalls;
};

void Take(Picture& p, const void* frame) {
  std::memcpy(&p.surface, &Surface, sizeof Surface);
  p.text = Screen;
  std::memcpy(p.amounts, AmountTable, sizeof p.amounts);
  std::memcpy(p.totals, TotalsTable, sizeof p.totals);
  for (int r = 0; r < AMOUNT_ROWS; ++r)
    for (int c = 0; c < CURRENCY_COLUMNS; ++c) p.entries[r][c] = EntryTable[r][c].Text();
  p.cursor = FieldCursor;
  p.colours = ColourSet;
  p.helpPage = HelpPage;
  p.frame = frame;
  p.memory = ReadMemory();
  p.newCalls = NewCalls.load();
}

// A headless host that pictures the state at the first poll of the work
// screen, at the poll after the first R and at the poll after the last key.
class PicturingHost final : public test::ForwardingHost {
 public:
  PicturingHost(std::vector<ScriptEvent> events, Picture& firstStart, Picture& firstRestart,
                Picture& last)
      : ForwardingHost(std::move(events)),
        firstStart_(firstStart),
        firstRestart_(firstRestart),
        last_(last) {}

  KeyRead ReadKey(KeyCode& key) override {
    const void* frame = __builtin_frame_address(0);
    if (Counters.passes > 0) {
      if (!pictured_) {
        Take(firstStart_, frame);
        pictured_ = true;
      }
      if (lastWasR_ && ++restarts_ == 1) Take(firstRestart_, frame);
    }
    const KeyRead read = inner_.ReadKey(key);
    lastWasR_ = read == KeyRead::Key && key == CharKey('R');
    if (read == KeyRead::EndOfInput) Take(last_, frame);
    return read;
  }

  int Restarts() const { return restarts_; }

 private:
  Picture& firstStart_;
  Picture& firstRestart_;
  Picture& last_;
  bool pictured_ = false;
  bool lastWasR_ = false;
  int restarts_ = 0;
};

// Large pictures: static, not on the test's stack.
Picture FirstStart, FirstRestart, Last;

TEST(RestartSoak, TenThousandRestartsLeaveEverythingAsTheFirstStart) {
  // A sale typed and three help pages read, then R, R, R, ...
  std::string script = "x1250{DOWN}1000{DOWN}{RIGHT}5000III";
  script.append(RESTARTS, 'R');
  std::vector<ScriptEvent> events;
  ScriptError error;
  ASSERT_TRUE(ParseScript(script, events, error)) << error.message;

  // The pictures' own pages are touched now, not in the middle of the count.
  for (Picture* p : {&FirstStart, &FirstRestart, &Last}) Take(*p, nullptr);
  ResetRandom();
  Counters = RunCounters{};
  PicturingHost host(std::move(events), FirstStart, FirstRestart, Last);
  ASSERT_EQ(RunProgram(host), 0);
  ASSERT_EQ(host.Restarts(), RESTARTS);

  const Picture& a = FirstStart;
  const Picture& b = Last;
  int pixelsDiffering = 0;
  for (int y = 0; y < SCREEN_HEIGHT; ++y)
    for (int x = 0; x < SCREEN_WIDTH; ++x) {
      const uint8_t p = a.surface.pixels[y][x], q = b.surface.pixels[y][x];
      if (InAddress(y / 8, x / 8) ? (p == 0) != (q == 0) : p != q) ++pixelsDiffering;
    }
  EXPECT_EQ(pixelsDiffering, 0);
  int cellsDiffering = 0;
  for (int r = 0; r < SHADOW_ROWS; ++r)
    for (int c = 0; c < GRID_COLUMNS; ++c) {
      const ShadowCell& p = a.surface.cells[r][c];
      const ShadowCell& q = b.surface.cells[r][c];
      if (p.standing != q.standing || p.character != q.character ||
          (!InAddress(r, c) && p.colour != q.colour))
        ++cellsDiffering;
    }
  EXPECT_EQ(cellsDiffering, 0);
  EXPECT_EQ(std::memcmp(&a.text, &b.text, sizeof a.text), 0);
  EXPECT_EQ(std::memcmp(a.amounts, b.amounts, sizeof a.amounts), 0);
  EXPECT_EQ(std::memcmp(a.totals, b.totals, sizeof a.totals), 0);
  for (int r = 0; r < AMOUNT_ROWS; ++r)
    for (int c = 0; c < CURRENCY_COLUMNS; ++c)
      EXPECT_EQ(b.entries[r][c], a.entries[r][c]) << r << "," << c;
  EXPECT_EQ(b.cursor.row, a.cursor.row);
  EXPECT_EQ(b.cursor.column, a.cursor.column);
  EXPECT_EQ(std::memcmp(&a.colours, &b.colours, sizeof a.colours), 0);
  EXPECT_EQ(b.helpPage, 0);
  EXPECT_EQ(b.frame, a.frame) << "restarts nest: the poll's frame moved";

  // The restarts allocate nothing, so no page is touched after the first one.
  const Picture& f = FirstRestart;
  std::printf(
      "restarts=%d VmRSS kB: first start %ld, first restart %ld, last restart %ld; "
      "VmHWM kB: first start %ld, first restart %ld, last restart %ld\n",
      host.Restarts(), a.memory.rssKb, f.memory.rssKb, b.memory.rssKb, a.memory.peakKb,
      f.memory.peakKb, b.memory.peakKb);
  RecordProperty("restarts", host.Restarts());
  RecordProperty("vmhwm_first_restart_kb", static_cast<int>(f.memory.peakKb));
  RecordProperty("vmhwm_last_restart_kb", static_cast<int>(b.memory.peakKb));
  EXPECT_EQ(b.newCalls, f.newCalls) << "allocations between the first and the last restart";
  ASSERT_GT(f.memory.peakKb, 0) << "/proc/self/status unreadable";
  EXPECT_EQ(b.memory.peakKb, f.memory.peakKb);
  EXPECT_EQ(b.memory.rssKb, f.memory.rssKb);
}

}  // namespace
}  // namespace nus
