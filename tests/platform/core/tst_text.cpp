/*
 * Table-driven checks of Text's helpers. The two escaping functions must match fixed expectations,
 * and unescape must undo the component form. md5 must give lowercase hex digests, and uuid must
 * give distinct upper-case strings in 8-4-4-4-12 groups.
 */
#include "Text.h"

#include <QTest>

class TextTest : public QObject
{
    Q_OBJECT
private slots:
    void escaping_data();
    void escaping();
    void md5_data();
    void md5();
    void uuidShape();
};

void TextTest::escaping_data()
{
    QTest::addColumn<QString>("input");
    // component escapes everything but the unreserved -._~, while urlText keeps URL delimiters
    // such as & = + / : ? and escapes blanks, non-ASCII text and percent signs.
    QTest::addColumn<QString>("component");
    QTest::addColumn<QString>("urlText");
    QTest::newRow("blank") << " "
                           << "%20"
                           << "%20";
    QTest::newRow("ampersand") << "&"
                               << "%26"
                               << "&";
    QTest::newRow("equals") << "="
                            << "%3D"
                            << "=";
    QTest::newRow("plus") << "+"
                          << "%2B"
                          << "+";
    QTest::newRow("slash") << "/"
                           << "%2F"
                           << "/";
    QTest::newRow("chinese") << "中"
                             << "%E4%B8%AD"
                             << "%E4%B8%AD";
    QTest::newRow("unreserved") << "-._~"
                                << "-._~"
                                << "-._~";
    QTest::newRow("address") << "http://a.b/c?d=e f"
                             << "http%3A%2F%2Fa.b%2Fc%3Fd%3De%20f"
                             << "http://a.b/c?d=e%20f";
    // A percent sign is escaped as well, so text that already looks escaped is escaped again:
    // a%20b becomes a%2520b.
    QTest::newRow("percent") << "a%20b"
                             << "a%2520b"
                             << "a%2520b";
}

void TextTest::escaping()
{
    QFETCH(QString, input);
    QFETCH(QString, component);
    QFETCH(QString, urlText);
    QCOMPARE(Text::escapeComponent(input), component);
    QCOMPARE(Text::escapeUrlText(input), urlText);
    // Unescaping the component form must give back the original input in every row.
    QCOMPARE(Text::unescape(component), input);
}

void TextTest::md5_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("digest");
    // Digests are 32 lowercase hex characters; the utf-8 row checks that non-ASCII text is hashed
    // as its UTF-8 bytes.
    QTest::newRow("empty") << ""
                           << "d41d8cd98f00b204e9800998ecf8427e";
    QTest::newRow("abc") << "abc"
                         << "900150983cd24fb0d6963f7d28e17f72";
    QTest::newRow("utf-8") << "中"
                           << "aed1dfbc31703955e64806b799b67645";
}

void TextTest::md5()
{
    QFETCH(QString, input);
    QFETCH(QString, digest);
    QCOMPARE(Text::md5(input), digest);
}

void TextTest::uuidShape()
{
    const QString a = Text::uuid();
    QVERIFY(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$").match(a).hasMatch());
    // Two calls must differ, and the pattern admits upper-case hex digits only.
    QVERIFY(a != Text::uuid());
}

QTEST_GUILESS_MAIN(TextTest)
#include "tst_text.moc"
