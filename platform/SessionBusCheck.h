#pragma once
#include <QByteArray>
#include <chrono>
#include <thread>

namespace kestrove {

// Whether the user's session bus answers, asked on a thread of its own from the very start of
// the program. Qt connects to that bus on the interface thread the first time anything asks for
// accessibility (a label's text is enough) and waits for it without a limit: a bus that takes
// connections and never answers (a hung desktop) would keep the window from ever showing. The
// check speaks the bus's own handshake (authentication, then Hello) and gives up at a deadline;
// a bus that has not answered by then is passed over for this run (PassOverIfSilent).
class SessionBusCheck {
 public:
  enum class Verdict {
    kAnswered,     // the bus answered Hello
    kSilent,       // it took the connection but did not answer by the deadline
    kUnreachable,  // nothing to connect to: Qt fails as fast
    kUnchecked,    // an address this check does not speak (tcp:, launchd:, autolaunch)
  };

  // Checks the bus the environment names (DBUS_SESSION_BUS_ADDRESS, else the one libdbus takes
  // without it: $XDG_RUNTIME_DIR/bus).
  explicit SessionBusCheck(std::chrono::milliseconds deadline);
  // Checks `address`, in the form of DBUS_SESSION_BUS_ADDRESS.
  SessionBusCheck(const QByteArray& address, std::chrono::milliseconds deadline);
  ~SessionBusCheck();
  SessionBusCheck(const SessionBusCheck&) = delete;
  SessionBusCheck& operator=(const SessionBusCheck&) = delete;

  // Waits for the check, at most until its deadline.
  Verdict Result();

  // A silent bus is replaced, for this process, by an address that fails at once: Qt's
  // accessibility bridge and the screen-lock watch then go on without a session bus instead of
  // waiting for one. True when it did so (and said so on standard error).
  bool PassOverIfSilent();

 private:
  std::thread worker_;
  Verdict verdict_ = Verdict::kUnchecked;
};

}  // namespace kestrove
