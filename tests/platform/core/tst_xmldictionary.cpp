/*
 * Feeds XML to XmlDictionary::read and compares the resulting QVariantMap against expected shapes.
 * The root element's name is the top key, attributes become keys prefixed with "_", trimmed text
 * goes under "text", and repeated children turn into a list in document order. Malformed input and
 * any DOCTYPE or entity beyond the predefined ones must give an empty map, ok set to false, and at
 * least one warning.
 */
#include "XmlDictionary.h"

#include <QTest>

using namespace Qt::StringLiterals;

class XmlDictionaryTest : public QObject
{
    Q_OBJECT
private slots:
    void readsAdServerBackground();
    void shapes_data();
    void shapes();
    void refusesEntitiesAndBadInput_data();
    void refusesEntitiesAndBadInput();
};

void XmlDictionaryTest::readsAdServerBackground()
{
    // Starts false so a pass proves read sets ok to true.
    bool ok = false;
    // The &amp; in the attribute must come back as a plain &, and the non-ASCII path must come
    // back unchanged.
    const QVariantMap map = XmlDictionary::read(R"(<?xml version="1.0" encoding="UTF-8"?>
<Background bg_type_phone="1" bg_welcome_phone="http://127.0.0.1/img/欢迎.jpg?a=1&amp;b=2"/>)"_ba,
                                                &ok);
    QVERIFY(ok);
    const QVariantMap expected{
        {"Background",
         QVariantMap{{"_bg_type_phone", "1"}, {"_bg_welcome_phone", u"http://127.0.0.1/img/欢迎.jpg?a=1&b=2"_s}}}};
    QCOMPARE(map, expected);
}

void XmlDictionaryTest::shapes_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QVariantMap>("expected");

    QTest::newRow("nested element under its name")
        << "<Ads><Background bg_type_phone=\"2\"/></Ads>"_ba
        << QVariantMap{{"Ads", QVariantMap{{"Background", QVariantMap{{"_bg_type_phone", "2"}}}}}};
    // The whitespace at both ends is trimmed, the CDATA content stays literal as "&amp;", and the
    // character reference is decoded.
    QTest::newRow("text, trimmed, with CDATA and predefined entities")
        << "<a>\n  x &lt; y <![CDATA[&amp;]]> &#20013;\n</a>"_ba
        << QVariantMap{{"a", QVariantMap{{"text", u"x < y &amp; 中"_s}}}};
    QTest::newRow("whitespace between children is not text")
        << "<a>\n <b>1</b>\n <c/>\n</a>"_ba
        << QVariantMap{{"a", QVariantMap{{"b", QVariantMap{{"text", "1"}}}, {"c", QVariantMap{}}}}};
    // The other element between the items does not split the list; all three item maps stay in
    // document order.
    QTest::newRow("repeated children become a list in order")
        << "<list><item id=\"1\"/><other/><item id=\"2\"/><item id=\"3\"/></list>"_ba
        << QVariantMap{{"list", QVariantMap{{"item", QVariantList{QVariantMap{{"_id", "1"}}, QVariantMap{{"_id", "2"}},
                                                                  QVariantMap{{"_id", "3"}}}},
                                            {"other", QVariantMap{}}}}};
    // When a child element is also called text, the key holds a list with the child's map first
    // and the element's own text second.
    QTest::newRow("child named text keeps both values")
        << "<a>hi<text>there</text></a>"_ba
        << QVariantMap{{"a", QVariantMap{{"text", QVariantList{QVariantMap{{"text", "there"}}, "hi"}}}}};
    QTest::newRow("attribute and text side by side")
        << "<p lang=\"zh\">中文</p>"_ba << QVariantMap{{"p", QVariantMap{{"_lang", "zh"}, {"text", u"中文"_s}}}};
    QTest::newRow("comments and processing instructions are ignored")
        << "<?xml version=\"1.0\"?><!-- c --><a><?pi x?><!-- d --></a>"_ba << QVariantMap{{"a", QVariantMap{}}};
}

void XmlDictionaryTest::shapes()
{
    QFETCH(QByteArray, xml);
    QFETCH(QVariantMap, expected);
    bool ok = false;
    QCOMPARE(XmlDictionary::read(xml, &ok), expected);
    QVERIFY(ok);
}

void XmlDictionaryTest::refusesEntitiesAndBadInput_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not XML") << "{\"Background\": 1}"_ba;
    QTest::newRow("unclosed element") << "<Background bg_type_phone=\"1\">"_ba;
    QTest::newRow("mismatched end tag") << "<a><b></a></b>"_ba;
    QTest::newRow("two roots") << "<a/><b/>"_ba;
    QTest::newRow("undeclared entity") << "<a>&secret;</a>"_ba;
    // This row and the three after it show that a DOCTYPE is refused whether it declares entities
    // internally, nests them, names a SYSTEM entity, or only points at an external DTD.
    QTest::newRow("internal entity in a DTD") << "<!DOCTYPE a [<!ENTITY x \"expanded\">]><a v=\"&x;\">&x;</a>"_ba;
    QTest::newRow("entity expansion bomb")
        << "<!DOCTYPE a [<!ENTITY l \"lol\"><!ENTITY l2 \"&l;&l;&l;&l;&l;&l;&l;&l;\">]><a>&l2;</a>"_ba;
    QTest::newRow("external entity") << "<!DOCTYPE a [<!ENTITY f SYSTEM \"file:///etc/passwd\">]><a>&f;</a>"_ba;
    QTest::newRow("external DTD only") << "<!DOCTYPE a SYSTEM \"http://127.0.0.1:1/x.dtd\"><a/>"_ba;
}

void XmlDictionaryTest::refusesEntitiesAndBadInput()
{
    QFETCH(QByteArray, xml);
    // Starts true so a pass proves read clears ok.
    bool ok = true;
    // Any warning text is accepted, but QTest fails the row if no warning is emitted, so read must
    // warn at least once for each refused input.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(".*"));
    QCOMPARE(XmlDictionary::read(xml, &ok), QVariantMap());
    QVERIFY(!ok);
}

QTEST_GUILESS_MAIN(XmlDictionaryTest)
#include "tst_xmldictionary.moc"
