// Windows: the report waits for no key in a console. The program is of the
// GUI subsystem, so the cmd or PowerShell that started it has gone back to
// its prompt and reads the console's keys itself; a key taken there would be
// the shell's. The report is shown and the program ends at once.
#include "platform/shared/system/one_key.h"

namespace nus {

bool EnterOneKeyMode() { return false; }
bool OneKeyModeOn() { return false; }
void LeaveOneKeyMode() {}
void StopInOneKeyMode() {}
void RetakeOneKeyMode() {}
void CatchOneKeySignals() {}
KeyRead ReadOneKey(KeyCode&, int) { return KeyRead::EndOfInput; }
bool KeysFromOutputTerminal() { return false; }
bool ShowOnKeyTerminal(std::string_view) { return true; }

}  // namespace nus
