#include <QtTest>

#include <string_view>

#include "numbers/utf8.h"
#include "support/test_main.h"

using namespace vexa;

class TestUtf8 : public QObject {
    Q_OBJECT
private slots:
    void checksUtf8_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("valid");
        QTest::newRow("ASCII") << QByteArray("abc") << true;
        QTest::newRow("two, three and four bytes") << QByteArray("\xc3\xa9\xe2\x82\xac\xf0\x9f\x8d\xbe") << true;
        QTest::newRow("overlong") << QByteArray("\xc0\xaf") << false;
        QTest::newRow("overlong three bytes") << QByteArray("\xe0\x80\xaf") << false;
        QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << false;
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << false;
        QTest::newRow("cut short") << QByteArray("ab\xe7\x94") << false;
        QTest::newRow("cut short by ASCII") << QByteArray("\xe7\x94"
                                                          "ab")
                                            << false;
        QTest::newRow("lone continuation") << QByteArray("\x80") << false;
        QTest::newRow("Windows-1252 e acute") << QByteArray("Ros\xe9") << false;
        QTest::newRow("never a lead byte") << QByteArray("\xf8\x88\x80\x80\x80") << false;
    }

    // Whole, and in pieces cut at every place (a character split between
    // two pieces, or between every byte), the answer is the same.
    void checksUtf8()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, valid);
        const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        QCOMPARE(utf8::isValid(text), valid);
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            utf8::Validator pieces;
            pieces.feed(text.substr(0, cut));
            pieces.feed(text.substr(cut));
            QVERIFY2(pieces.valid() == valid, qPrintable(QString("cut at %1").arg(cut)));
        }
        utf8::Validator bytewise;
        for (char c : text)
            bytewise.feed(std::string_view(&c, 1));
        QCOMPARE(bytewise.valid(), valid);
    }

    void encodesCodePoints()
    {
        QCOMPARE(utf8::encode(U','), std::string(","));
        QCOMPARE(utf8::encode(U'\u066B'), std::string("\xd9\xab"));
        QCOMPARE(utf8::encode(U'\u20AC'), std::string("\xe2\x82\xac"));
        QCOMPARE(utf8::encode(U'\U0001F37E'), std::string("\xf0\x9f\x8d\xbe"));
    }
};

VEXA_TEST_APPLESS_MAIN(TestUtf8)
#include "tst_utf8.moc"
