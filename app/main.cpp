// nusteligon: the till assistant on the best host this machine offers.
#include "app/program.h"
#include "platform/host_select.h"

int main() {
  auto host = nus::SelectHost();
  return nus::RunProgram(*host);
}
