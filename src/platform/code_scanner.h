#pragma once

#include <QString>
#include <functional>
#include <optional>

namespace kelvaro {

/// What a scanner is asked to read: a phone's IMEI off its box, or any code (a product's barcode, a QR code).
enum class ScanKind { imei, code };

/// A camera scanner, where the system has one. Pages offer their scan buttons only when it can read the kind.
class CodeScanner {
public:
  using Done = std::function<void(std::optional<QString>)>;

  virtual ~CodeScanner() = default;

  virtual bool canScan(ScanKind kind) const = 0;
  /// Lets the user scan; `done` is called once, on the UI thread, with what was read, or nothing when the scan was
  /// given up or there is no scanner.
  virtual void scan(ScanKind kind, Done done) = 0;

  /// This system's scanner. Linux and Windows give programs none, so there it never scans.
  static CodeScanner& system();
  /// The scanner pages use: the system's, unless one is installed in its place.
  static CodeScanner& current();

  /// Makes `scanner` the current one until the guard ends; tests install their own.
  class Installed {
  public:
    explicit Installed(CodeScanner& scanner);
    ~Installed();
    Installed(const Installed&) = delete;
    Installed& operator=(const Installed&) = delete;

  private:
    CodeScanner* previous_;
  };

protected:
  /// The scanner of a system that has none.
  static CodeScanner& absent();
};

}  // namespace kelvaro
