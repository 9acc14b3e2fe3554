#include "platform/shared/text/user_text.h"

#include <cerrno>
#include <cstring>

namespace nus {

std::string EscapedText(std::string_view bytes, size_t limit) {
  static const char HEX[] = "0123456789abcdef";
  const bool cut = limit != 0 && bytes.size() > limit;
  if (cut) bytes = bytes.substr(0, limit);
  std::string out;
  out.reserve(bytes.size() + 3);
  for (char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\\') {
      out += "\\\\";
    } else if (byte >= 32 && byte <= 126) {
      out.push_back(c);
    } else {
      out += "\\x";
      out.push_back(HEX[byte >> 4]);
      out.push_back(HEX[byte & 15]);
    }
  }
  if (cut) out += "...";
  return out;
}

std::string ItalianErrorText(int error) {
  // The errors that writing to an output or talking to a display meets.
  static const struct {
    int number;
    const char* text;
  } TEXTS[] = {
      {ENOSPC, "spazio esaurito sul dispositivo"},
#ifdef EDQUOT  // not on Windows
      {EDQUOT, "quota disco superata"},
#endif
      {EFBIG, "file troppo grande"},
      {EIO, "errore di ingresso/uscita"},
      {EPIPE, "la lettura dall'altra parte è stata chiusa"},
      {EBADF, "descrittore non aperto in scrittura"},
      {EACCES, "permesso negato"},
      {EPERM, "operazione non permessa"},
      {EROFS, "file system in sola lettura"},
      {ENOENT, "file o cartella inesistente"},
      {ENXIO, "dispositivo inesistente"},
      {EAGAIN, "risorsa temporaneamente non disponibile"},
      {ECONNRESET, "connessione azzerata dall'altra parte"},
      {ECONNREFUSED, "connessione rifiutata"},
      {ENOTCONN, "connessione non attiva"},
      {ETIMEDOUT, "tempo scaduto"},
      {EINVAL, "argomento non valido"},
      {ENOMEM, "memoria esaurita"},
  };
  for (const auto& t : TEXTS)
    if (t.number == error) return t.text;
  return std::string(std::strerror(error)) + " (errno " + std::to_string(error) + ")";
}

}  // namespace nus
