// UTF-16 "Unicode text" as UTF-8: both byte orders, characters split between
// the pieces a file is read in, and broken input.
#include <QtTest>

#include "numbers/utf16.h"
#include "support/test_main.h"

using namespace vexa;
using namespace vexa::utf16;

namespace {

// The UTF-16 bytes of a text, little-endian or big-endian.
QByteArray encoded(const QString& text, ByteOrder order)
{
    QByteArray bytes;
    for (QChar c : text) {
        const auto low = static_cast<char>(c.unicode() & 0xFF);
        const auto high = static_cast<char>(c.unicode() >> 8);
        bytes += order == ByteOrder::LittleEndian ? QByteArray{} + low + high : QByteArray{} + high + low;
    }
    return bytes;
}

std::string decodedInPieces(const QByteArray& bytes, ByteOrder order, int pieceSize)
{
    Decoder decoder(order);
    std::string out;
    for (int at = 0; at < bytes.size(); at += pieceSize)
        decoder.decode(std::string_view(bytes.constData() + at, std::min<int>(pieceSize, bytes.size() - at)), out);
    decoder.finish(out);
    return out;
}

} // namespace

class TestUtf16 : public QObject {
    Q_OBJECT
private slots:
    void byteOrderMarks()
    {
        QCOMPARE(byteOrderMark("\xFF\xFEn\0"), ByteOrder::LittleEndian);
        QCOMPARE(byteOrderMark("\xFE\xFF\0n"), ByteOrder::BigEndian);
        QVERIFY(!byteOrderMark("\xEF\xBB\xBFname"));
        QVERIFY(!byteOrderMark("name"));
        QVERIFY(!byteOrderMark("\xFF"));
    }

    // However the bytes are cut, pairs and characters come out whole.
    void decodesInAnyPieces_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<int>("pieceSize");
        for (int order : {0, 1})
            for (int size : {1, 2, 3, 1 << 16})
                QTest::addRow("%s, pieces of %d", order == 0 ? "LE" : "BE", size) << order << size;
    }

    void decodesInAnyPieces()
    {
        QFETCH(int, order);
        QFETCH(int, pieceSize);
        const auto byteOrder = static_cast<ByteOrder>(order);
        const QString text = QString::fromUtf8("name\tRos\u00e9 \U0001F377 \u20ac\r\n");
        QCOMPARE(QString::fromStdString(decodedInPieces(encoded(text, byteOrder), byteOrder, pieceSize)), text);
    }

    void brokenInputBecomesReplacementCharacters_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("lone high surrogate") << QByteArray("\x3D\xD8"
                                                           "a\0",
                                                           4)
                                             << QString::fromUtf8("\uFFFDa");
        QTest::newRow("lone low surrogate") << QByteArray("\x77\xDF"
                                                          "a\0",
                                                          4)
                                            << QString::fromUtf8("\uFFFDa");
        QTest::newRow("high surrogate at the end") << QByteArray("a\0\x3D\xD8", 4) << QString::fromUtf8("a\uFFFD");
        QTest::newRow("odd byte at the end") << QByteArray("a\0b", 3) << QString::fromUtf8("a\uFFFD");
    }

    void brokenInputBecomesReplacementCharacters()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(QString::fromStdString(decodedInPieces(bytes, ByteOrder::LittleEndian, 1)), text);
    }
};

VEXA_TEST_APPLESS_MAIN(TestUtf16)
#include "tst_utf16.moc"
