#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace kelvaro::dev {

/// What the server does instead of answering a request whose path contains `pathPart` (every request when empty),
/// for the next `times` such requests (for ever when negative).
struct Fault {
  enum class Kind {
    /// Answers at once with `status` and `body` as they are.
    answer,
    /// Waits `delay`, then answers as usual; the wait ends early when the server stops.
    delay,
    /// Does the work, then waits `delay` before answering: with a delay past the client's time-out, the work is
    /// done but its answer is lost.
    late,
    /// Does the work, then drops the connection in the middle of the answer.
    drop,
  };

  static Fault failing(std::string pathPart, int status = 500, int times = -1);
  /// A 200 whose body is not JSON.
  static Fault rubbish(std::string pathPart, int times = -1);
  static Fault stalling(std::string pathPart, std::chrono::milliseconds delay, int times = -1);
  static Fault answeringLate(std::string pathPart, std::chrono::milliseconds delay, int times = -1);
  static Fault dropping(std::string pathPart, int times = -1);

  Kind kind = Kind::answer;
  std::string pathPart;
  int status = 500;
  std::string body;
  std::chrono::milliseconds delay{0};
  int times = -1;
};

/// An installer that the update feed offers to any program of an older version.
struct Release {
  std::string version;
  /// The last segment of the download address.
  std::string fileName;
  std::string bytes;
  bool force = false;
  std::string notes;
  /// The digest the feed gives; the installer's own SHA-256 when empty.
  std::string sha256;
};

struct DevServerOptions {
  /// The SQLite file that keeps the data across restarts; ":memory:" keeps nothing.
  std::string dataFile = "dev_server.sqlite";
  /// Must be a loopback address.
  std::string host = "127.0.0.1";
  /// 0 takes any free port.
  int port = 8787;
  /// PBKDF2-HMAC-SHA-256 rounds for new passwords; tests lower it.
  int passwordIterations = 600'000;
  /// Where the server prints what a real one would send by e-mail; the standard output when empty.
  std::function<void(const std::string& line)> console;
};

/// The shop server to develop and test against: an HTTP server on SQLite that answers the paths the program calls
/// under "/api/v1", keeps each shop's data apart, hashes passwords and PINs, and prints e-mail codes to its console.
/// Thread-safe; requests are served on the server's own threads, one at a time.
class DevServer {
public:
  /// Opens the data file. Throws `std::runtime_error` when it cannot, or when the host is not a loopback address.
  explicit DevServer(DevServerOptions options);
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;
  /// Stops serving.
  ~DevServer();

  /// Binds the port and serves in the background. Throws `std::runtime_error` when the port cannot be bound.
  void start();
  /// Ends every wait of a stalled request and stops serving; the data stays in the file.
  void stop();
  /// Serves until `stop` is called from another thread or a signal. For the command line.
  void run();

  int port() const;
  /// "http://" + host + ":" + port + "/api/v1".
  std::string baseUrl() const;

  void addFault(Fault fault);
  void clearFaults();
  void offerRelease(Release release);
  /// Requests served so far whose path contains `pathPart`, faults included.
  int requestCount(const std::string& pathPart = {}) const;

private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace kelvaro::dev
