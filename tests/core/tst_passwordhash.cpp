/*
 * Checks that a stored password, hashed or plain, opens for exactly its own text and for nothing
 * close to it. Hashes made by hash() go back through matches(), plain stored text is compared as
 * it stands, and hand-written argon2id strings go through check(), which tells a wrong password
 * from a hash that costs too much to compute. The slots share no state and can run in any order.
 * Qt Test runs a slot once for each row of the table built by its _data partner.
 */
#include "core/passwordhash.h"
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
    void plantedHashesAreRefusedUnchecked_data();
    void plantedHashesAreRefusedUnchecked();
    void whatTheDialogWritesIsChecked();
};

void TestPasswordHash::hashOpensOnlyItsPassword_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("plain letters") << "Secret";
    // Letters outside ASCII would show a conversion that loses or folds them. The last one is a
    // single UTF-16 unit, so cutting one unit off in the test removes a whole character.
    QTest::newRow("not latin") << "pässwörd✓";
}

void TestPasswordHash::hashOpensOnlyItsPassword()
{
    QFETCH(QString, password);
    const std::optional<QString> hashed = PasswordHash::hash(password);
    // hash() can fail and then gives an empty optional. QVERIFY leaves the slot at that point,
    // before *hashed is read.
    QVERIFY(hashed);
    QVERIFY(PasswordHash::isHash(*hashed));
    QVERIFY(!hashed->contains(password));
    QVERIFY(!PasswordHash::isHash(password));

    QVERIFY(PasswordHash::matches(*hashed, password));
    QVERIFY(!PasswordHash::matches(*hashed, password.toUpper()));
    // The rows have no outer spaces, so this is the password plus one space: "Secret " must not
    // open what "Secret" set.
    QVERIFY(!PasswordHash::matches(*hashed, password.trimmed() + QLatin1Char(' ')));
    QVERIFY(!PasswordHash::matches(*hashed, password.left(password.size() - 1)));
    QVERIFY(!PasswordHash::matches(*hashed, QString()));
    // Typing the stored hash itself opens nothing.
    QVERIFY(!PasswordHash::matches(*hashed, *hashed));

    // Salted: the same password never gives the same stored text twice.
    const std::optional<QString> again = PasswordHash::hash(password);
    QVERIFY(again);
    QVERIFY(*again != *hashed);
    // The two texts differ yet both open, so matching has to work from the salt kept in the stored
    // text, not by comparing with a fresh hash.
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
    // Neither side is trimmed: a space that was stored has to be typed too.
    QTest::newRow("stored leading space") << " Secret" << "Secret" << false;
    QTest::newRow("stored trailing space") << "Secret " << "Secret" << false;
    QTest::newRow("spaces on both, same") << " Secret " << " Secret " << true;
    QTest::newRow("nothing typed") << "Secret" << "" << false;
    QTest::newRow("prefix typed") << "Secret" << "Secre" << false;
    QTest::newRow("longer typed") << "Secret" << "Secrets" << false;
    // clang-format on
}

void TestPasswordHash::plainStoredTextComparesExactly()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    // If a row were taken for a hash, the comparison below would say nothing about plain text.
    QVERIFY(!PasswordHash::isHash(stored));
    QCOMPARE(PasswordHash::matches(stored, typed), opens);
}

void TestPasswordHash::plantedHashesAreRefusedUnchecked_data()
{
    // clang-format off
    QTest::addColumn<QString>("parameters"); // between "$argon2id$" and the salt
    // The verdict travels through the table as an int, so the test casts the result of check()
    // before comparing.
    QTest::addColumn<int>("verdict");
    const int uncheckable = int(PasswordHash::Verdict::Uncheckable);
    const int refused = int(PasswordHash::Verdict::Refused);

    // Checked, these would take 4 GiB and minutes, or hours.
    QTest::newRow("4 GiB, 100 passes") << "v=19$m=4194304,t=100,p=1" << uncheckable;
    QTest::newRow("2^32-1 passes") << "v=19$m=65536,t=4294967295,p=1" << uncheckable;
    // Argon2 counts m in KiB. 262144 would be 256 MiB, and this row asks for one KiB more.
    QTest::newRow("memory just over the ceiling") << "v=19$m=262145,t=2,p=1" << uncheckable;
    QTest::newRow("passes just over the ceiling") << "v=19$m=65536,t=5,p=1" << uncheckable;
    QTest::newRow("too many lanes") << "v=19$m=8192,t=1,p=17" << uncheckable;
    // This is ten times 2^64. Arithmetic that wraps at 64 bits would turn it into 0, which lies
    // under any ceiling, so the overflow itself must be noticed.
    QTest::newRow("more than 64 bits") << "v=19$m=184467440737095516160,t=1,p=1" << uncheckable;
    QTest::newRow("parameters missing") << "v=19" << uncheckable;
    QTest::newRow("parameters out of order") << "v=19$t=2,m=65536,p=1" << uncheckable;
    // Within the ceiling the hash is checked, and this one is no hash of
    // anything typed.
    QTest::newRow("small and checked") << "v=19$m=8192,t=1,p=1" << refused;
    // Sixteen lanes are checked and seventeen are not, with the same memory and passes, which puts
    // the lane limit exactly at 16.
    QTest::newRow("lanes within the ceiling") << "v=19$m=8192,t=1,p=16" << refused;
    // clang-format on
}

void TestPasswordHash::plantedHashesAreRefusedUnchecked()
{
    QFETCH(QString, parameters);
    QFETCH(int, verdict);
    const QString stored = QStringLiteral("$argon2id$") + parameters +
                           QStringLiteral("$c29tZXNhbHRzb21lc2FsdA$"
                                          "aGFzaGhhc2hoYXNoaGFzaGhhc2hoYXNoaGFzaGhhc2g");
    // This holds for each row, even those with missing or disordered parameters: text can count as
    // a hash without being one that can be checked.
    QVERIFY(PasswordHash::isHash(stored));

    // matches() folds both verdicts into false, so only check() can show that a costly hash was
    // turned away without the work being done.
    QCOMPARE(int(PasswordHash::check(stored, QStringLiteral("Secret"))), verdict);
    QVERIFY(!PasswordHash::matches(stored, QStringLiteral("Secret")));
}

void TestPasswordHash::whatTheDialogWritesIsChecked()
{
    // The ceiling stands well above what a password set in the program asks.
    const std::optional<QString> hashed = PasswordHash::hash(QStringLiteral("Secret"));
    QVERIFY(hashed);
    QCOMPARE(PasswordHash::check(*hashed, QStringLiteral("Secret")), PasswordHash::Verdict::Opens);
    QCOMPARE(PasswordHash::check(*hashed, QStringLiteral("secret")),
             PasswordHash::Verdict::Refused);
}

PURGELY_CORE_TEST_MAIN(TestPasswordHash)
#include "tst_passwordhash.moc"
