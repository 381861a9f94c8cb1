// Arbitrary text to the readers of whole numbers and of times: none may fail other than by saying no, and a number read
// must read back from its own decimal text.

#include <cstdint>
#include <cstdlib>

#include "platform/date_time.h"
#include "platform/text.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qputenv("TZ", "PKT-5");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  if (const auto number = kelvaro::parseInteger(text)) {
    if (kelvaro::parseInteger(QString::number(*number)) != number) std::abort();
  }
  if (const auto time = kelvaro::DateTime::parse(text)) (void)time->toIso8601String();
  return 0;
}
