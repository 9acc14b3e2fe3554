// The sentence a screen reader says after a key: which field is active, its
// two amounts, and the change due when it has moved. Built here, from the
// calculator's own tables and form, so that a host only hands it on.
#pragma once
#include <cstddef>

#include "console/amount_format.h"
#include "console/text_screen.h"

namespace nus {

inline constexpr size_t ANNOUNCEMENT_CAPACITY = 256;

// A row's two amount fields, euro then lire, as the masks write them.
struct AmountFieldPair {
  int length[2];
  char text[2][AMOUNT_FIELD_MAX];
};

// The change due as last said, so that it is said again only when what the
// screen shows of it changes.
struct SpokenChange {
  bool known = false;
  AmountFieldPair change = {};
};

// Writes "Campo attivo <label> in <currency>, <name>: <euro> euro, <lire>
// lire." and, when the change due differs from `spoken`, " Resto: <euro>
// euro, <lire> lire." (figures as the form shows them). The first reading of
// the change only sets `spoken`. Writes nothing and returns 0 while the form
// is not on `shown` (the presentation, a report). Otherwise returns the
// length; out holds ANNOUNCEMENT_CAPACITY bytes and is always ended by a NUL.
size_t DescribeActiveField(const GraphicsSurface& shown, SpokenChange& spoken, char* out);

}  // namespace nus
