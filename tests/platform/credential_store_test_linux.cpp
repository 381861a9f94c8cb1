/*
 * Checks the credential store kept in a file, and when the system store may use that file in place
 * of the secret service. Each test has a temporary folder of its own, and a second store opened on
 * the same path shows what really reached the disk.
 */
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/credential_store.h"

namespace kelvaro {
namespace {

using namespace Qt::StringLiterals;

class CredentialsFile : public testing::Test {
protected:
  QTemporaryDir folder;
  QString path = folder.filePath(u"credentials"_s);
};

TEST_F(CredentialsFile, KeepsTextsAcrossRunsForThisUserAlone) {
  const auto first = fileCredentialStore(path);
  // No file exists yet, which reads as a missing text and not as an error.
  EXPECT_EQ(first->read(u"kvr_jwt_token"_s), std::nullopt);
  first->write(u"kvr_jwt_token"_s, u"token"_s);
  first->write(u"kvr_role"_s, u"owner"_s);
  first->remove(u"kvr_role"_s);
  // Removing a name that was never written must pass without throwing.
  first->remove(u"never_written"_s);

  const auto second = fileCredentialStore(path);
  EXPECT_EQ(second->read(u"kvr_jwt_token"_s), u"token"_s);
  EXPECT_EQ(second->read(u"kvr_role"_s), std::nullopt);

  struct stat info{};
  ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
  // Read and write for the owner, nothing for the group or others.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(CredentialsFile, DamagedIsUnreadableRatherThanEmpty) {
  QFile damaged(path);
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  // JSON cut off in the middle of a text, so it cannot be parsed.
  damaged.write("{\"kvr_dovra_enc_key\": \"abc");
  damaged.close();

  const auto store = fileCredentialStore(path);
  EXPECT_THROW(store->read(u"kvr_dovra_enc_key"_s), CredentialError);
  // Writing has to fail too: taking the file for empty would replace whatever it still holds.
  EXPECT_THROW(store->write(u"kvr_dovra_enc_key"_s, u"new"_s), CredentialError);
}

/// Points the secret service's bus at nothing for the life of the guard.
class NoSessionBus {
public:
  // Keeps the old address. A null value means the variable was not set, which the destructor tells
  // apart from one set to nothing.
  NoSessionBus() : saved_(qgetenv("DBUS_SESSION_BUS_ADDRESS")) {
    qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/kelvaro-test-bus");
  }
  // Not copyable, since a copy would put the variable back while the first guard still needs it
  // changed.
  NoSessionBus(const NoSessionBus&) = delete;
  NoSessionBus& operator=(const NoSessionBus&) = delete;
  ~NoSessionBus() {
    if (saved_.isNull()) {
      qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    } else {
      qputenv("DBUS_SESSION_BUS_ADDRESS", saved_);
    }
  }

private:
  QByteArray saved_;
};

TEST_F(CredentialsFile, StandsInOnlyWhereTheBuildAllowsIt) {
  const NoSessionBus noBus;

  // Given no path, the store has nothing to fall back on, so reads and writes throw.
  const auto strict = systemCredentialStore();
  EXPECT_THROW(strict->read(u"kvr_dovra_enc_key"_s), CredentialError);
  EXPECT_THROW(strict->write(u"kvr_dovra_enc_key"_s, u"key"_s), CredentialError);
  EXPECT_FALSE(QFile::exists(path));

  const auto loopback = systemCredentialStore(path);
  EXPECT_EQ(loopback->read(u"kvr_dovra_enc_key"_s), std::nullopt);
  loopback->write(u"kvr_dovra_enc_key"_s, u"key"_s);
  // Read back through the plain file store, which shows that the text went into the file at this
  // path.
  EXPECT_EQ(fileCredentialStore(path)->read(u"kvr_dovra_enc_key"_s), u"key"_s);
}

}  // namespace
}  // namespace kelvaro
