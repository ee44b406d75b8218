// Signatures: one made with the key is accepted; a changed byte, another key,
// a damaged signature or a key that is no Ed25519 key is refused.

#include "platform/crypto/Ed25519.h"
#include "TestFiles.h"
#include "UpdateFixtures.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Ed25519, OnlyTheSignedBytesWithTheRightKeyPass) {
    QTemporaryDir scratch;
    const QByteArray publicKey = testsupport::ReadFile(testsupport::TestPublicKeyPath());
    const QByteArray message = QByteArray("release archive bytes ").repeated(1000);
    const QByteArray signature =
        testsupport::SignEd25519(message, testsupport::TestPrivateKeyPath());
    // The cases below rely on this length, since one of them cuts a single byte off.
    ASSERT_EQ(signature.size(), 64);
    EXPECT_TRUE(platform::VerifyEd25519(publicKey, message, signature));

    QByteArray flipped = message;
    // Flips one bit in the middle of 22,000 bytes; the length stays the same, so only the content
    // can cause the refusal.
    flipped[500] = static_cast<char>(flipped[500] ^ 1);
    EXPECT_FALSE(platform::VerifyEd25519(publicKey, flipped, signature));

    QByteArray badSignature = signature;
    badSignature[3] = static_cast<char>(badSignature[3] ^ 0x40);
    EXPECT_FALSE(platform::VerifyEd25519(publicKey, message, badSignature));
    // A signature of the wrong length, even an empty one, has to give a plain refusal.
    EXPECT_FALSE(platform::VerifyEd25519(publicKey, message, signature.left(63)));
    EXPECT_FALSE(platform::VerifyEd25519(publicKey, message, {}));

    const QString otherKey =
        testsupport::MakeEd25519Key(scratch.path(), QStringLiteral("other.pem"));
    // Without a real second key, the refusal below would say nothing about signatures made by
    // another key.
    ASSERT_FALSE(otherKey.isEmpty());
    EXPECT_FALSE(
        platform::VerifyEd25519(publicKey, message, testsupport::SignEd25519(message, otherKey)));

    EXPECT_FALSE(platform::VerifyEd25519("not a key", message, signature));
    EXPECT_EQ(platform::Ed25519Fingerprint(publicKey).size(), 64);
    // An empty fingerprint is how a caller learns that the key could not be used.
    EXPECT_TRUE(platform::Ed25519Fingerprint("not a key").isEmpty());
}
