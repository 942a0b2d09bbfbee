#pragma once
// Runs a program on a pseudo-terminal of its own and types answers at its prompts, for programs
// (the `age` command, kestrove-crypt) that read passphrases only from a terminal.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

struct PtyResult {
  bool started = false;  // false where no pseudo-terminal can be had
  int exitCode = -1;     // -1: killed after the time limit, or by a signal
  std::string screen;  // everything the program wrote to the terminal
};

// Each time `prompt` appears once more on the terminal, the next of `answers` and Enter are typed.
inline PtyResult RunInPty(const std::vector<std::string>& argv, const std::string& prompt,
                          const std::vector<std::string>& answers, int timeoutSeconds = 120) {
  PtyResult result;
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid < 0) return result;
  result.started = true;
  if (pid == 0) {
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
  std::size_t typed = 0, seen = 0, searchFrom = 0;
  for (char buffer[4096];;) {
    pollfd p{master, POLLIN, 0};
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      break;
    }
    if (poll(&p, 1, 200) <= 0) continue;
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;  // EIO once the program has closed the terminal
    result.screen.append(buffer, std::size_t(n));
    for (std::size_t at; (at = result.screen.find(prompt, searchFrom)) != std::string::npos;) {
      ++seen;
      searchFrom = at + prompt.size();
    }
    for (; typed < seen && typed < answers.size(); ++typed) {
      const std::string line = answers[typed] + "\n";
      if (write(master, line.data(), line.size()) < 0) break;
    }
  }
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}
