// The sentence a screen reader says after a key, made for the ear: the new
// figure first, the field's name only when the active field changes, the
// change due as a short sentence of its own, and the help page when I turns
// one. Built here, from the calculator's own tables and form, so that a host
// only hands it on.
#pragma once
#include <cstddef>
#include <cstdint>

#include "console/amount_format.h"
#include "console/text_screen.h"

namespace nus {

// Room for the longest sentence: a help page of sixteen rows with its title.
inline constexpr size_t ANNOUNCEMENT_CAPACITY = 2048;

// A row's two amount fields, euro then lire, as the masks write them.
struct AmountFieldPair {
  int length[2];
  char text[2][AMOUNT_FIELD_MAX];
};

// What was said last, so that only what changed is said again: the active
// field (its name is said when it moves), the change due, what is still to
// give after C1, and the help page.
struct SpokenState {
  bool known = false;
  int row = -1;
  int column = -1;
  AmountFieldPair figures = {};
  AmountFieldPair change = {};
  AmountFieldPair stillToGive = {};
  int16_t helpPage = 0;
  // The last sentence written said the change due (as its last part, but
  // for what C2 holds to give after it).
  bool changeDueSaid = false;
};

// Whether the work screen's form stands on `shown` (not the presentation,
// not a report).
bool FormOnScreen(const GraphicsSurface& shown);

// Writes, when I has just turned a help page, "Istruzioni, pagina <n> di 6."
// and the page's rows. Otherwise the active field's figure in its own
// currency, then the other ("12,50 euro, 24203 lire."), led by the field's
// name when the field is not the one last spoken of ("B1, parte contanti, in
// euro: ..."); then "Resto: ..." when the change due differs from what was
// last said (the first reading only notes it; after a digit the typed
// figure then stands alone, "5000 lire. Resto: ..."), and on C1 what C2 holds
// to give when that changed. Amounts are spoken as Italian says them: a
// decimal comma, "meno" for a minus, "1 lira". Writes nothing and returns 0
// while the form is not on `shown`, and when nothing of it changed since
// the last sentence. Otherwise returns the length; out holds
// ANNOUNCEMENT_CAPACITY bytes and is always ended by a NUL.
// `changeDueAgain` is the host's word that the change due last said was
// likely cut off before its end (a screen reader stops speaking at every
// key press): the sentence then ends with "Resto: ..." even though it did
// not move, and is that alone when nothing else changed. Help pages never
// carry it.
size_t DescribeActiveField(const GraphicsSurface& shown, SpokenState& spoken, char* out,
                           bool changeDueAgain = false);

}  // namespace nus
