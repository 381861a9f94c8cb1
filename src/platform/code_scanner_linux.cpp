#include "platform/code_scanner.h"

namespace kelvaro {

// The system offers programs no camera scanner.
CodeScanner& CodeScanner::system() {
  return absent();
}

}  // namespace kelvaro
