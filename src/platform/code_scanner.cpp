#include "platform/code_scanner.h"

namespace kelvaro {

namespace {

class NoCodeScanner final : public CodeScanner {
public:
  bool canScan(ScanKind /*kind*/) const override { return false; }
  void scan(ScanKind /*kind*/, Done done) override { done(std::nullopt); }
};

CodeScanner* installed = nullptr;

}  // namespace

CodeScanner& CodeScanner::absent() {
  static NoCodeScanner scanner;
  return scanner;
}

CodeScanner& CodeScanner::current() {
  return installed ? *installed : system();
}

// Guards may nest, but must end in reverse order for the right scanner to return.
CodeScanner::Installed::Installed(CodeScanner& scanner) : previous_(installed) {
  installed = &scanner;
}

CodeScanner::Installed::~Installed() {
  installed = previous_;
}

}  // namespace kelvaro
