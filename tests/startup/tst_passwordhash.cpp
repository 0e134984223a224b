/*
 * Checks that a stored password, hashed or plain, opens only for the exact text it stands for. Qt
 * Test runs each test once per row of its matching _data function. The hash test makes its stored
 * text with PasswordHash::hash, while the plain test takes it from the row; both then put it to
 * isHash and matches.
 */
#include "startup/passwordhash.h"
#include "support/testmain.h"

using namespace purgely;

class TestPasswordHash : public QObject
{
    Q_OBJECT

private slots:
    void hashOpensOnlyItsPassword_data();
    void hashOpensOnlyItsPassword();
    void plainStoredTextComparesExactly_data();
    void plainStoredTextComparesExactly();
};

void TestPasswordHash::hashOpensOnlyItsPassword_data()
{
    // Each row needs a letter that upper-casing changes and no space at either end. "1234" or
    // "Secret " would fail, since the test expects the upper-cased text and the trimmed text plus
    // one space to be refused.
    QTest::addColumn<QString>("password");
    QTest::newRow("plain letters") << "Secret";
    QTest::newRow("not latin") << "pässwörd✓";
}

void TestPasswordHash::hashOpensOnlyItsPassword()
{
    QFETCH(QString, password);
    const std::optional<QString> hashed = PasswordHash::hash(password);
    // A failed QVERIFY returns from the test, so an empty optional is never dereferenced below.
    QVERIFY(hashed);
    QVERIFY(PasswordHash::isHash(*hashed));
    QVERIFY(!hashed->contains(password));
    QVERIFY(!PasswordHash::isHash(password));

    QVERIFY(PasswordHash::matches(*hashed, password));
    QVERIFY(!PasswordHash::matches(*hashed, password.toUpper()));
    QVERIFY(!PasswordHash::matches(*hashed, password.trimmed() + QLatin1Char(' ')));
    QVERIFY(!PasswordHash::matches(*hashed, password.left(password.size() - 1)));
    QVERIFY(!PasswordHash::matches(*hashed, QString()));
    // Typing the stored hash itself opens nothing.
    QVERIFY(!PasswordHash::matches(*hashed, *hashed));

    // Salted: the same password never gives the same stored text twice.
    const std::optional<QString> again = PasswordHash::hash(password);
    QVERIFY(again);
    QVERIFY(*again != *hashed);
    QVERIFY(PasswordHash::matches(*again, password));
}

void TestPasswordHash::plainStoredTextComparesExactly_data()
{
    // clang-format off
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");
    QTest::newRow("same") << "Secret" << "Secret" << true;
    QTest::newRow("case differs") << "Secret" << "secret" << false;
    QTest::newRow("typed leading space") << "Secret" << " Secret" << false;
    QTest::newRow("typed trailing space") << "Secret" << "Secret " << false;
    QTest::newRow("stored leading space") << " Secret" << "Secret" << false;
    QTest::newRow("stored trailing space") << "Secret " << "Secret" << false;
    QTest::newRow("spaces on both, same") << " Secret " << " Secret " << true;
    QTest::newRow("nothing typed") << "Secret" << "" << false;
    // Here and in the next row one text begins with the other, so a comparison that stopped at the
    // shorter length would accept both.
    QTest::newRow("prefix typed") << "Secret" << "Secre" << false;
    QTest::newRow("longer typed") << "Secret" << "Secrets" << false;
    // clang-format on
}

void TestPasswordHash::plainStoredTextComparesExactly()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    // A row whose stored text counted as a hash would not exercise plain comparison.
    QVERIFY(!PasswordHash::isHash(stored));
    QCOMPARE(PasswordHash::matches(stored, typed), opens);
}

PURGELY_CORE_TEST_MAIN(TestPasswordHash)
#include "tst_passwordhash.moc"
