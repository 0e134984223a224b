#include "platform/sound.h"
#include "support/testmain.h"

#include <QFile>

using namespace purgely;

namespace {

bool canberraMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    return maps.readAll().contains("libcanberra");
}

} // namespace

class TestSound : public QObject
{
    Q_OBJECT

private slots:
    void opensTheSoundLibraryAtTheFirstSoundOnly();
};

// Start-up must not pay for the sound library: it is opened when a sound is
// first played, and a missing file is silent without opening it at all.
void TestSound::opensTheSoundLibraryAtTheFirstSoundOnly()
{
    SystemSoundPlayer player;
    QVERIFY(!canberraMapped());

    player.play(QStringLiteral("missing.wav"));
    QVERIFY(!canberraMapped());

    // A short silent wave file in the test's own current folder.
    QFile wave(QStringLiteral("quiet.wav"));
    QVERIFY(wave.open(QIODevice::WriteOnly));
    const QByteArray samples(64, '\x80');
    QByteArray header("RIFF");
    const auto le32 = [](quint32 v) {
        QByteArray bytes(4, '\0');
        for (int i = 0; i < 4; ++i)
            bytes[i] = char((v >> (8 * i)) & 0xff);
        return bytes;
    };
    header += le32(36 + quint32(samples.size())) + "WAVEfmt " + le32(16);
    header += QByteArray("\x01\x00\x01\x00", 4) + le32(8000) + le32(8000);
    header += QByteArray("\x01\x00\x08\x00", 4) + "data" + le32(quint32(samples.size()));
    wave.write(header + samples);
    wave.close();

    player.play(QStringLiteral("quiet.wav"));
    QVERIFY(canberraMapped());
}

PURGELY_CORE_TEST_MAIN(TestSound)
#include "tst_sound.moc"
