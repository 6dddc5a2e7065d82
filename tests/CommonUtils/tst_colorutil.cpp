/*
 * Checks that ColorUtil::colorWithHexString turns six hexadecimal digits into a colour and returns
 * an invalid QColor for anything else. The data rows cover accepted spellings and rejected ones: a
 * 0x, 0X or # prefix, bare digits, surrounding blanks, a wrong digit count, non-hex characters and
 * colour names. A separate test checks the optional opacity argument, and another feeds every
 * entry of the tag colour table through the parser.
 */
#include "CategoryDefault.h"
#include "ColorUtil.h"

#include <QTest>

// Colours written as hexadecimal text.
class ColorUtilTest : public QObject
{
    Q_OBJECT
private slots:
    void readsHexText_data();
    void readsHexText();
    void opacityIsKept();
    void everyTagColourIsAColour();
};

void ColorUtilTest::readsHexText_data()
{
    QTest::addColumn<QString>("text");
    // An invalid QColor in this column means the parser must reject the text; readsHexText then
    // compares only validity.
    QTest::addColumn<QColor>("color"); // invalid: no colour
    QTest::newRow("0x prefix") << "0x845d9d" << QColor(0x84, 0x5d, 0x9d);
    QTest::newRow("upper case") << "0XD3537F" << QColor(0xd3, 0x53, 0x7f);
    QTest::newRow("leading zeros") << "0x00b369" << QColor(0x00, 0xb3, 0x69);
    QTest::newRow("hash prefix") << "#f64845" << QColor(0xf6, 0x48, 0x45);
    QTest::newRow("bare digits, blanks around") << " 535350\n" << QColor(0x53, 0x53, 0x50);
    QTest::newRow("empty") << "" << QColor();
    QTest::newRow("prefix only") << "0x" << QColor();
    QTest::newRow("five digits") << "0x845d9" << QColor();
    QTest::newRow("seven digits") << "0x845d9d0" << QColor();
    QTest::newRow("not hexadecimal") << "0x84g d9" << QColor();
    QTest::newRow("a sign") << "0x+45d9d" << QColor();
    QTest::newRow("two prefixes") << "0x0x8459" << QColor();
    QTest::newRow("a colour name") << "purple" << QColor();
}

void ColorUtilTest::readsHexText()
{
    QFETCH(QString, text);
    QFETCH(QColor, color);
    const QColor read = ColorUtil::colorWithHexString(text);
    // Validity is compared first because two invalid QColors are not compared by value here; only
    // valid rows also check the channels.
    QCOMPARE(read.isValid(), color.isValid());
    if (color.isValid())
        QCOMPARE(read, color);
}

void ColorUtilTest::opacityIsKept()
{
    QCOMPARE(ColorUtil::colorWithHexString("0x845d9d").alpha(), 255);
    // An opacity of 0.5 scales to 0.5 × 255 = 127.5, which the parser rounds to 128, while rgb()
    // shows the red, green and blue channels are unchanged.
    QCOMPARE(ColorUtil::colorWithHexString("0x845d9d", 0.5).alpha(), 128);
    QCOMPARE(ColorUtil::colorWithHexString("0x845d9d", 0.5).rgb(), QColor(0x84, 0x5d, 0x9d).rgb());
}

void ColorUtilTest::everyTagColourIsAColour()
{
    const QStringList table = CategoryDefault::designColorType();
    // The count is pinned so that a removed table entry fails here and does not silently shrink
    // the loop below.
    QCOMPARE(table.size(), 18);
    for (const QString &text : table)
        QVERIFY2(ColorUtil::colorWithHexString(text).isValid(), qPrintable(text));
}

QTEST_MAIN(ColorUtilTest)
#include "tst_colorutil.moc"
