#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <gtest/gtest.h>

namespace kvrtest {

// The text of a PDF file as pdftotext (poppler-utils, which tools/setup.sh installs) lays it out. A
// missing pdftotext, a run that does not finish and one that fails (a file it cannot read) fail the
// test and give "".
inline QString pdfText(const QString& file) {
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (tool.isEmpty()) {
        ADD_FAILURE() << "pdftotext (poppler-utils) is not installed: " << file.toStdString() << " is not read";
        return QString();
    }
    QProcess p;
    p.start(tool, {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(60000)) {
        ADD_FAILURE() << "pdftotext did not finish: " << file.toStdString();
        return QString();
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed (exit " << p.exitCode() << ") on " << file.toStdString() << ": "
                      << p.readAllStandardError().toStdString();
        return QString();
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace kvrtest
