// The child program: fork and exec with its pipes, line reading with bounded waits, signals, and reaping.
#include "tests/support/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace hgtest {
namespace {

using Clock = std::chrono::steady_clock;

// Sets the descriptor to -1, so closing twice does nothing and cannot hit a number that has since
// been reused.
void CloseFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

// A child still running is killed and then reaped, so no zombie is left. The check on pid_
// matters: kill with 0 or -1 would signal a whole group of processes.
ChildProcess::~ChildProcess() {
  CloseInput();
  if (pid_ > 0) {
    ::kill(pid_, SIGKILL);
    Reap();
  }
  CloseFd(output_);
}

// False when a child is already held, argv is empty, or a pipe or the fork fails. A program that
// cannot be executed still gives true and shows up later as exit code 127.
bool ChildProcess::Start(const std::vector<std::string>& argv, const std::filesystem::path& errorLog) {
  if (pid_ > 0 || argv.empty()) return false;
  int in[2];
  int out[2];
  // Close-on-exec keeps these pipe ends out of executed programs. The copies dup2 makes onto the
  // standard streams do not carry the flag and stay open in the child.
  if (::pipe2(in, O_CLOEXEC) != 0) return false;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return false;
  }
  // Everything the child needs is made before the fork: after it only calls
  // that are safe in a copy of a threaded process run.
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  errorLog_ = errorLog;
  const std::string logPath = errorLog.string();
  const pid_t parent = ::getpid();
  const pid_t child = ::fork();
  if (child == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // If the parent died before prctl took effect, no death signal will come; a changed parent ID
    // reveals that case.
    if (::getppid() != parent) _exit(127);
    const int log = ::open(logPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (log < 0 || ::dup2(in[0], STDIN_FILENO) < 0 || ::dup2(out[1], STDOUT_FILENO) < 0 ||
        ::dup2(log, STDERR_FILENO) < 0) {
      _exit(127);
    }
    ::execv(args[0], args.data());
    _exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  if (child < 0) {
    ::close(in[1]);
    ::close(out[0]);
    return false;
  }
  pid_ = child;
  input_ = in[1];
  output_ = out[0];
  ::fcntl(output_, F_SETFL, ::fcntl(output_, F_GETFL) | O_NONBLOCK);
  partial_.clear();
  lines_.clear();
  return true;
}

void ChildProcess::Read(Ms wait) {
  if (output_ < 0) {
    // With the output closed there is nothing to poll, so it sleeps instead and keeps the callers'
    // wait loops from spinning.
    if (wait.count() > 0) std::this_thread::sleep_for(wait);
    return;
  }
  pollfd ready{output_, POLLIN, 0};
  if (::poll(&ready, 1, static_cast<int>(wait.count())) <= 0) return;
  char bytes[4096];
  // The descriptor is non-blocking, so this drains what is there. A read of 0 means the output has
  // ended and closes it; an error such as EAGAIN only ends the loop.
  for (;;) {
    const ssize_t got = ::read(output_, bytes, sizeof bytes);
    if (got > 0) {
      partial_.append(bytes, static_cast<size_t>(got));
      continue;
    }
    if (got == 0) CloseFd(output_);
    break;
  }
  // Only whole lines are moved over: "ab\ncd" yields the line "ab" and keeps "cd" until its
  // newline arrives.
  size_t end;
  while ((end = partial_.find('\n')) != std::string::npos) {
    lines_.push_back(partial_.substr(0, end));
    partial_.erase(0, end + 1);
  }
}

bool ChildProcess::HasLine(std::string_view prefix, size_t from) const {
  for (size_t i = from; i < lines_.size(); ++i) {
    if (std::string_view(lines_[i]).starts_with(prefix)) return true;
  }
  return false;
}

std::optional<std::string> ChildProcess::WaitForLine(std::string_view prefix, Ms limit, size_t from) {
  const auto deadline = Clock::now() + limit;
  // i carries on across reads, so each line is compared once. With a limit of 0 only lines already
  // read are looked at.
  for (size_t i = from;; ) {
    for (; i < lines_.size(); ++i) {
      if (std::string_view(lines_[i]).starts_with(prefix)) return lines_[i];
    }
    const auto left = std::chrono::duration_cast<Ms>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    Read(std::min(left, Ms(20)));
  }
}

std::string ChildProcess::ErrorLog() const {
  std::ifstream file(errorLog_, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

bool ChildProcess::WaitForErrorLog(std::string_view text, Ms limit) const {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    if (ErrorLog().find(text) != std::string::npos) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(Ms(20));
  }
}

bool ChildProcess::Signal(int signal) const { return pid_ > 0 && ::kill(pid_, signal) == 0; }

void ChildProcess::CloseInput() { CloseFd(input_); }

// Repeats after short writes and interruptions until the whole text is in the pipe.
bool ChildProcess::Write(std::string_view text) {
  while (input_ >= 0 && !text.empty()) {
    const ssize_t put = ::write(input_, text.data(), text.size());
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    text.remove_prefix(static_cast<size_t>(put));
  }
  return input_ >= 0;
}

// Gives the exit code, -1 when the child was ended by a signal or could not be waited for, and
// nullopt when it is still running at the limit or there is no child.
std::optional<int> ChildProcess::WaitExit(Ms limit) {
  if (pid_ <= 0) return std::nullopt;
  const auto deadline = Clock::now() + limit;
  for (;;) {
    int status = 0;
    const pid_t done = ::waitpid(pid_, &status, WNOHANG);
    if (done == pid_ || (done < 0 && errno != EINTR)) {
      const bool exited = done == pid_ && WIFEXITED(status);
      // The ID may be reused once the child is reaped, so it is forgotten at once and later
      // signals cannot reach another process.
      pid_ = -1;
      // The last lines written before the end stay readable.
      Read(Ms(0));
      return exited ? WEXITSTATUS(status) : -1;
    }
    if (Clock::now() >= deadline) return std::nullopt;
    // Reading while waiting empties the pipe; a child blocked on a full one could never exit.
    Read(Ms(10));
  }
}

void ChildProcess::Reap() {
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

}  // namespace hgtest
