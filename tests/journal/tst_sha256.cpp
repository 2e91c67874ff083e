// SHA-256 against the published test vectors, fed whole and in pieces that
// straddle its 64-byte blocks.
#include <QtTest>

#include "journal/sha256.h"
#include "support/test_main.h"

using namespace vexa;

class Sha256Test : public QObject {
    Q_OBJECT

private slots:
    void vectors_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("digest");
        QTest::newRow("empty") << QByteArray() << "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
        QTest::newRow("abc") << QByteArray("abc") << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
        QTest::newRow("448 bits") << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
                                  << "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";
        QTest::newRow("million a") << QByteArray(1000000, 'a')
                                   << "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";
    }
    void vectors()
    {
        QFETCH(QByteArray, message);
        QFETCH(QString, digest);
        const std::string_view bytes(message.constData(), static_cast<std::size_t>(message.size()));
        QCOMPARE(QString::fromStdString(hexText(sha256(bytes))), digest);
        for (std::size_t piece : {1u, 63u, 65u}) {
            Sha256 hash;
            for (std::size_t at = 0; at < bytes.size(); at += piece)
                hash.add(bytes.substr(at, piece));
            QCOMPARE(QString::fromStdString(hexText(hash.finish())), digest);
        }
    }
};

VEXA_TEST_APPLESS_MAIN(Sha256Test)
#include "tst_sha256.moc"
