/*
 * Compares `lowerCased` with Qt's own `toLower` on ASCII, accented, Greek and Urdu texts.
 */
#include "platform/lower_cased.h"

#include <gtest/gtest.h>

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

TEST(LowerCased, LowersAsQtDoes) {
  for (const QString& text : {u""_s, u"Samsung A15 · 0300-1234567"_s, u"ABCXYZ@[`{"_s, u"ÄPFEL Straße ÀÖØÞ ×÷ÿµ"_s,
                              u"2 × Fast Charger"_s, u"İstanbul"_s, u"علی Khan"_s, u"ΣΟΦΙΑ"_s}) {
    EXPECT_EQ(lowerCased(text), text.toLower()) << text.toStdString();
    // A temporary must give the same result as the named text above.
    EXPECT_EQ(lowerCased(QString(text)), text.toLower()) << text.toStdString();
  }
}

}  // namespace
}  // namespace kelvaro
