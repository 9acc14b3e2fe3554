/*
 * Turns two kinds of awkward input, raw bytes and system error numbers, into text for messages.
 * The two functions are independent of each other, keep no changing state and return a new string
 * on each call. The escaped form is plain ASCII, while the error texts are UTF-8 and may hold
 * accented letters.
 */
#include "platform/shared/text/user_text.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace nus {

std::string EscapedText(std::string_view bytes, size_t limit) {
  static const char HEX[] = "0123456789abcdef";
  // The limit counts input bytes, before escaping, so no escape is ever split; with a limit of 60
  // the result can reach 60 * 4 + 3 = 243 characters.
  const bool cut = limit != 0 && bytes.size() > limit;
  if (cut) bytes = bytes.substr(0, limit);
  std::string out;
  out.reserve(bytes.size() + 3);
  for (char c : bytes) {
    // Plain char may be signed: without the cast a byte such as 0xE8 could turn negative and index
    // HEX out of range.
    const auto byte = static_cast<unsigned char>(c);
    if (byte == '\\') {
      // Doubling keeps a typed \x41 distinct from the escape of a real byte.
      out += "\\\\";
    } else if (byte >= 32 && byte <= 126) {
      out.push_back(c);
    } else {
      out += "\\x";
      // High half first: byte 0x1B gives HEX[1] and HEX[11], so \x1b.
      out.push_back(HEX[byte >> 4]);
      out.push_back(HEX[byte & 15]);
    }
  }
  if (cut) out += "...";
  return out;
}

std::string ItalianErrorText(int error) {
  // The errors that writing to an output, reading keys or talking to a
  // display meets, in the words an Italian system would use.
  static const struct {
    int number;
    const char* text;
  } TEXTS[] = {
      {ENOSPC, "spazio esaurito sul dispositivo"},
#ifdef EDQUOT  // not on Windows
      {EDQUOT, "quota del disco superata"},
#endif
      {EFBIG, "file troppo grande"},
      {EIO, "errore di ingresso/uscita"},
      {EPIPE, "chi leggeva l'uscita l'ha chiusa"},
      {EBADF, "descrittore di file non valido"},
      {EACCES, "permesso negato"},
      {EPERM, "operazione non permessa"},
      {EROFS, "file system in sola lettura"},
      {ENOENT, "file o cartella inesistente"},
      {ENOTDIR, "non è una cartella"},
      {EISDIR, "è una cartella"},
      {ENXIO, "dispositivo inesistente"},
      {ENODEV, "dispositivo non disponibile"},
      {ENOTTY, "non è un terminale"},
      {EAGAIN, "risorsa temporaneamente non disponibile"},
      {EINTR, "chiamata di sistema interrotta"},
      {EBUSY, "dispositivo o risorsa occupati"},
      {EMFILE, "troppi file aperti dal programma"},
      {ENFILE, "troppi file aperti nel sistema"},
      {ECONNRESET, "connessione interrotta dall'altro capo"},
      {ECONNREFUSED, "connessione rifiutata"},
      {ECONNABORTED, "connessione interrotta"},
      {ENOTCONN, "il socket non è connesso"},
      {ENOTSOCK, "non è un socket"},
      {EHOSTUNREACH, "host non raggiungibile"},
      {ENETUNREACH, "rete non raggiungibile"},
      {ENETDOWN, "rete non attiva"},
      {ETIMEDOUT, "tempo di attesa scaduto"},
      {ENAMETOOLONG, "nome di file troppo lungo"},
      {ELOOP, "troppi collegamenti simbolici"},
      {EINVAL, "argomento non valido"},
      {ENOMEM, "memoria esaurita"},
      {ENOSYS, "funzione non implementata"},
  };
  // Linear search; the first entry with the number wins.
  for (const auto& t : TEXTS)
    if (t.number == error) return t.text;
  // Any other: never the C library's English text, but the error's number,
  // and its symbolic name where the C library gives it (EXDEV, ...).
  std::string text = "errore di sistema n. " + std::to_string(error);
#ifdef __GLIBC__
#if __GLIBC_PREREQ(2, 32)
  // strerrorname_np returns null for a number it does not know, and then the number stands alone.
  // On Linux EXDEV gives "errore di sistema n. 18 (EXDEV)".
  if (const char* name = strerrorname_np(error)) text += std::string(" (") + name + ")";
#endif
#endif
  return text;
}

}  // namespace nus
