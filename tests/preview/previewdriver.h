#pragma once

#include "preview/entrytable.h"
#include "preview/previewmodel.h"
#include "preview/previewwindow.h"

#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

namespace purgely::test {

// Finds the preview window's controls by their names and writes stand-ins
// for an item's script into the current folder.

inline EntryTable *entryList(const PreviewWindow *window)
{
    return window->findChild<EntryTable *>(QStringLiteral("lstEntries"));
}

inline PreviewModel *entryModel(const PreviewWindow *window)
{
    return static_cast<PreviewModel *>(entryList(window)->model());
}

inline QString labelText(const PreviewWindow *window, const char *name)
{
    return window->findChild<QLabel *>(QString::fromLatin1(name))->text();
}

inline QString scriptMessages(const PreviewWindow *window)
{
    return window->findChild<QPlainTextEdit *>(QStringLiteral("txtErrors"))->toPlainText();
}

// One record of the machine preview.
inline QByteArray record(const char *state, qint64 size, const QByteArray &path)
{
    return QByteArray(state) + '\0' + QByteArray::number(size) + '\0' + path + '\0';
}

// A stand-in for a clean-up script that says it speaks the contract: it
// answers --preview0 with the bytes of
// listing, says messages on its error output and ends with status.
// afterwards runs last, before the exit (shell commands).
inline void writeStandIn(const QString &batchFile, const QByteArray &listing, int status = 0,
                         const QByteArray &messages = {}, const QByteArray &afterwards = {})
{
    QFile data(batchFile + QStringLiteral(".out"));
    QVERIFY(data.open(QIODevice::WriteOnly));
    data.write(listing);
    data.close();
    QFile script(batchFile);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\n"
                 "# purgely-script-contract: 1\n"
                 "[ \"$1\" = --preview0 ] || exit 64\n"
                 "cat '" +
                 batchFile.toUtf8() +
                 ".out'\n"
                 "printf '%s' '" +
                 messages + "' >&2\n" + afterwards + "\nexit " + QByteArray::number(status) + "\n");
}

} // namespace purgely::test
