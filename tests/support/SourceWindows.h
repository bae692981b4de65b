#pragma once

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace kvrtest {

// The windows the sources under folder name: the top widget of each form, and each window named in
// code (an object name "frm..."), sorted, each once.
inline QStringList windowsOfTheSources(const QString& folder) {
    static const QRegularExpression form(QStringLiteral(R"x(<widget class="[\w:]+" name="(\w+)")x")),
        named(QStringLiteral(R"x(setObjectName\(QStringLiteral\("(frm\w+)"\)\))x"));
    QStringList names;
    QDirIterator it(folder, {QStringLiteral("*.ui"), QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString text = QString::fromUtf8(file.readAll());
        if (file.fileName().endsWith(QLatin1String(".ui"))) {
            if (const QRegularExpressionMatch m = form.match(text); m.hasMatch()) names << m.captured(1);
        } else {
            for (const QRegularExpressionMatch& m : named.globalMatch(text)) names << m.captured(1);
        }
    }
    names.removeDuplicates();
    names.sort();
    return names;
}

} // namespace kvrtest
