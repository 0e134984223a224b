// libFuzzer target for the RTF reader: any bytes must read without a crash,
// a sanitizer report or a hang, leave only clean text in the document, and
// lay out as the help viewer lays it out.

#include "widgets/rtfinvariants.h"
#include "widgets/rtfreader.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QTextDocument document;
    document.setTextWidth(505); // the help viewer's box, in pixels
    purgely::readRtf(QByteArrayView(data, qsizetype(size)), document);
    const QString bad = purgely::test::firstBadCharacter(document);
    if (!bad.isEmpty()) {
        std::fprintf(stderr, "bad character in the document: %s\n", qPrintable(bad));
        std::abort();
    }
    document.documentLayout()->documentSize();
    return 0;
}
