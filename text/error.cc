/*
 * Builds the messages, codes and Polish reasons that the error classes carry. A failed system call
 * enters through FromErrno, which picks a code and its English message and takes the reason
 * separately from SystemErrorReason. LoadError skips the codes and uses that reason as its
 * message. Windows errors travel in the same int, offset by kWindowsError, and the offset is taken
 * off before a number is shown.
 */
#include "text/error.h"

#include <cerrno>

#include "text/cp1250.h"

namespace zestawnica {

namespace {

// The code whose message an errno is reported under; 0 when the errno has
// no such code and is reported as "I/O error <errno>".
int CodeOfErrno(int err) {
  // Several errnos share a code, so the code alone cannot tell them apart; the finer distinction
  // survives only in the reason. EACCES and EROFS both give 5 here but get different Polish texts.
  switch (err) {
    case ENOENT:
      return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
    case EINVAL:
      return 3;
    case EMFILE:
    case ENFILE:
      return 4;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
      return 5;
    case ENOSPC:
#ifdef EDQUOT
    // Not every platform defines EDQUOT, hence the guard here and in SystemErrorReason.
    case EDQUOT:
#endif
      return 101;
    default:
      return 0;
  }
}

// A separate function because runtime_error takes its message only at construction, so the text
// must be complete before the base is built.
std::string ConvertMessage(const std::string& cp1250_text) {
  std::string message = "'";
  message += Cp1250ToUtf8(cp1250_text);
  message += "' is not a valid integer value";
  return message;
}

}  // namespace

void Error::Place(const std::string& file_name, int64_t line) {
  place_ = file_name + ":" + std::to_string(line);
}

IndexError::IndexError(long long position)
    : Error("List index out of bounds (" + std::to_string(position) + ")"), position_(position) {}

ConvertError::ConvertError(const std::string& cp1250_text)
    : Error(ConvertMessage(cp1250_text)) {}

std::string InOutErrorMessage(int code) {
  switch (code) {
    case 2:
      return "File not found";
    case 3:
      return "Invalid filename";
    case 4:
      return "Too many open files";
    case 5:
      return "File access denied";
    case 100:
      return "Read beyond end of file";
    case 101:
      return "Disk full";
    case 106:
      return "Invalid numeric input";
    default:
      return "I/O error " + std::to_string(code);
  }
}

std::string SystemErrorReason(int err) {
  switch (err) {
    case ENOENT:
      return "nie ma takiego pliku ani folderu";
    case ENOTDIR:
      return "część ścieżki nie jest folderem";
    case EISDIR:
      return "to jest folder, nie plik";
    case EACCES:
    case EPERM:
      return "brak uprawnień";
    case EROFS:
      return "system plików jest tylko do odczytu";
    case ENAMETOOLONG:
      return "za długa nazwa pliku";
    case ELOOP:
      return "za dużo dowiązań symbolicznych po drodze";
    case EEXIST:
      return "plik już istnieje";
    case EMFILE:
    case ENFILE:
      return "za dużo otwartych plików";
    case ENOSPC:
      return "brak miejsca na dysku";
#ifdef EDQUOT
    case EDQUOT:
      return "wyczerpany przydział miejsca na dysku";
#endif
    case EFBIG:
      return "plik byłby za duży";
    case EPIPE:
      return "odbiorca zamknął potok";
    case EIO:
      return "błąd wejścia/wyjścia urządzenia";
    case ENXIO:
    case ENODEV:
      return "brak urządzenia lub odbiorcy";
    case ETXTBSY:
    case EBUSY:
      return "plik lub urządzenie jest zajęte";
    case ENOMEM:
      return "za mało pamięci";
    case EBADF:
      return "plik nie jest otwarty";
    case EINVAL:
      return "nieprawidłowa nazwa lub operacja na pliku";
    case EAGAIN:
      return "zasób chwilowo niedostępny";
    case ECONNREFUSED:
      return "gniazdo nie przyjmuje połączeń";
    case kFileInUse:
      return "plik jest otwarty w innym programie; zamknij go i spróbuj ponownie";
    default:
      // kFileInUse also lies above kWindowsError, but its own case has already caught it. For
      // kWindowsError + 1231 the number shown is 1231.
      if (err > kWindowsError) return "błąd systemu Windows nr " + std::to_string(err - kWindowsError);
      return "błąd systemu nr " + std::to_string(err);
  }
}

// With a code alone there is no errno to word a reason from, so reason() repeats the message,
// except for kFileNotOpen.
InOutError::InOutError(int code)
    : InOutError(code, InOutErrorMessage(code),
                 code == kFileNotOpen ? std::string("plik nie jest otwarty") : InOutErrorMessage(code)) {}

InOutError::InOutError(int code, const std::string& message, const std::string& reason)
    : Error(message), code_(code), reason_(reason) {}

InOutError InOutError::FromErrno(int err) {
  const int code = CodeOfErrno(err);
  if (code != 0) return InOutError(code, InOutErrorMessage(code), SystemErrorReason(err));
  // kFileInUse becomes 32 here, the number Windows itself uses.
  const int number = err > kWindowsError ? err - kWindowsError : err;
  // The message is put together here rather than by InOutErrorMessage, because an errno can equal
  // one of that function's codes: ENETDOWN is 100 on Linux and would read "Read beyond end of
  // file".
  return InOutError(number, "I/O error " + std::to_string(number), SystemErrorReason(err));
}

// The reason serves as both message and reason, under the fixed code kRefused.
InOutError InOutError::Refused(const std::string& reason) { return InOutError(kRefused, reason, reason); }

LoadError::LoadError(const std::string& file_name, int err) : LoadError(file_name, SystemErrorReason(err)) {}

LoadError::LoadError(const std::string& file_name, const std::string& reason)
    : Error(reason), file_name_(file_name) {}

}  // namespace zestawnica
