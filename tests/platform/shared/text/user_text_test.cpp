// System errors as the program's messages show them: in Italian, never in
// the C library's English, whatever the error.
#include "platform/shared/text/user_text.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace nus {
namespace {

TEST(ItalianErrorText, TheErrorsAnOutputMeets) {
  const struct {
    int error;
    const char* text;
  } cases[] = {
      {ENOSPC, "spazio esaurito sul dispositivo"},
      {EPIPE, "chi leggeva l'uscita l'ha chiusa"},
      {ECONNRESET, "connessione interrotta dall'altro capo"},
      {EIO, "errore di ingresso/uscita"},
      {EACCES, "permesso negato"},
  };
  for (const auto& c : cases) EXPECT_EQ(ItalianErrorText(c.error), c.text) << c.error;
}

TEST(ItalianErrorText, NoErrorIsShownInEnglish) {
  for (int error = 1; error < 134; ++error) {
    const std::string text = ItalianErrorText(error);
    EXPECT_FALSE(text.empty()) << error;
    EXPECT_EQ(text.find(std::strerror(error)), std::string::npos) << error << ": " << text;
  }
  // One outside the table names its number.
  EXPECT_EQ(ItalianErrorText(EXDEV).rfind("errore di sistema n. " + std::to_string(EXDEV), 0), 0u);
}

}  // namespace
}  // namespace nus
