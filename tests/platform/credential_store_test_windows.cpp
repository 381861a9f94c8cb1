#include <QUuid>

#include <gtest/gtest.h>

#include "platform/credential_store.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

TEST(CredentialManager, KeepsForgetsAndTellsMissingFromEmpty) {
  // A name of this run's own, so that the user's real credentials are never touched.
  const QString name = u"test-"_s + QUuid::createUuid().toString(QUuid::WithoutBraces);
  const auto store = systemCredentialStore();
  EXPECT_EQ(store->read(name), std::nullopt);

  store->write(name, u"کلید key"_s);
  EXPECT_EQ(systemCredentialStore()->read(name), u"کلید key"_s);
  store->write(name, QString());
  EXPECT_EQ(store->read(name), QString());

  store->remove(name);
  store->remove(name);
  EXPECT_EQ(store->read(name), std::nullopt);
}

}  // namespace
}  // namespace kelvaro
