/*
 * Turns a frame into readable text, in one of two forms depending on whether it holds a value.
 */
#include "store/binary/frame.h"

namespace kelvaro {

using namespace Qt::StringLiterals;

QString describe(const Frame& frame) {
  const QString key = frame.key.toString();
  const QString length = QString::number(frame.length);
  if (frame.isDeletion()) return u"Frame.deleted(key: "_s + key + u", length: "_s + length + u')';
  // Dereferencing is sound only because deletions have returned above; a frame holding the null
  // value still comes here.
  return u"Frame(key: "_s + key + u", value: "_s + describe(*frame.value) + u", length: "_s + length + u", offset: "_s +
         QString::number(frame.offset) + u')';
}

}  // namespace kelvaro
