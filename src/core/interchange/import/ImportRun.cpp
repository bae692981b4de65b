/*
 * Closes an import run: the log is written, the run flags of the shared state are reset and, when
 * the run stopped, the counts are cleared and a box tells why. RunImport calls FinishImportRun
 * after its transaction object has gone out of scope, so the box never waits on the user with that
 * transaction open.
 */
#include "core/interchange/import/ImportRun.h"

#include "core/app/AppPaths.h"
#include "platform/prompt/Prompt.h"
#include "platform/text/CodePage.h"

#include <QDir>
#include <QSaveFile>

namespace kvr::import {

void writeImportLog(const QString& folder, const QStringList& records) {
    QDir().mkpath(folder);
    // QSaveFile puts the new log in place only at commit, so a write that fails midway leaves the
    // last run's file.
    QSaveFile file(QDir(folder).filePath(QStringLiteral("IMPERR.LOG")));
    if (!file.open(QIODevice::WriteOnly)) return;
    for (const QString& r : records) // each record ends with its CR LF
        file.write(r.endsWith(QLatin1String("\r\n")) ? codepage::toWindows1252(QStringView(r).chopped(2)) + "\r\n"
                                                       : codepage::toWindows1252(r));
    file.commit();
}

const QString kNothingImported = QStringLiteral("No records were imported.");

void ShowImportError(const QString& text) {
    MsgBox(text, mb::OKOnly | mb::Critical | mb::WholeLines, QStringLiteral("error"));
}

QString runErrorMessage(const ImportState& s, const std::exception& e) {
    return QStringLiteral("File processing error for file: ") + s.fileName + QLatin1Char('\r') +
           QString::fromUtf8(e.what());
}

bool FinishImportRun(ImportState& s, ImportWindow& window, ImportOutcome& outcome, const QStringList& logRecords) {
    writeImportLog(AppPaths::programFolder(), logRecords);
    s.gBusy = false;
    s.gSwimmerMatched = false;
    // In family mode gAthlete may stand on another family member by now.
    s.gAthlete = s.swimmer.Athlete;
    window.setProgressVisible(false);
    if (outcome.ok) return true;
    // The transaction rolled back: no count of the run stands, and the box says so once.
    outcome.exceptionRows.clear();
    for (int i = 0; i < 5; ++i) {
        s.gRecordCounts[i] = 0;
        window.showImportedCount(i, 0);
    }
    QString text = outcome.message;
    // An empty message gets no line break, so the closing sentence then stands alone.
    if (!text.isEmpty() && !text.endsWith(QLatin1Char('\n')) && !text.endsWith(QLatin1Char('\r')))
        text += QStringLiteral("\r\n");
    ShowImportError(text + kNothingImported);
    window.setStatusText(QStringLiteral(" Import Incomplete "));
    return false;
}

} // namespace kvr::import
